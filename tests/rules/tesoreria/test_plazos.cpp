// The instalment schedule of a payment method: due dates from the document date and each
// instalment's days (across month ends and leap years), the party's payment days applied only
// when it has some, amounts that always add up to the total, and the check that a method's
// percentages make 100,00 whatever their order.

#include "rules/tesoreria/plazos.h"
#include "rules/numeros/redondeo.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tpv;

namespace {

// Builds a payment method from two parallel lists: the number of instalments is the length of
// dias, and porcentajes is read with the same index without a check, so it must be at least as
// long. Nothing verifies here that the percentages make 100. Slots beyond the given ones keep
// whatever FormaPago starts with.
FormaPago forma(std::vector<int> dias, std::vector<double> porcentajes)
{
    FormaPago f;
    f.numero_pagos = int(dias.size());
    for (std::size_t k = 0; k < dias.size(); ++k) {
        f.dias[k] = dias[k];
        f.porcentajes[k] = porcentajes[k];
    }
    return f;
}

// Gives veces copies of valor followed by the values of despues, for lists where the last
// percentage absorbs the rounding. repetido(11, 8.33, {8.37}) makes twelve values: 11 × 8.33 =
// 91.63, and 8.37 more is 100.
std::vector<double> repetido(int veces, double valor, std::vector<double> despues = {})
{
    std::vector<double> r(std::size_t(veces), valor);
    r.insert(r.end(), despues.begin(), despues.end());
    return r;
}

// One row of the table: the input of calcula_plazos and what it must return. vencimientos and
// importes run in parallel, entry k of both belonging to instalment k + 1.
struct CasoPlazos {
    const char* nombre;
    FormaPago forma;
    QDate fecha;
    double total;
    int decimales;
    std::vector<QDate> vencimientos;
    std::vector<double> importes;
};

TEST(CalculaPlazos, DueDatesAndAmountsOfATableOfMethods)
{
    // Days are counted from the document date, not from the previous instalment and not as months:
    // 31 January 2024 plus 30 is 1 March. Each amount but the last is its rounded share and the
    // last is the remainder: 1001 pesetas give 334 and 334, leaving 333. One cent in halves rounds
    // the first up to 0.01, so the second is 0; the credit note rounds -6.006 to -6.01 and leaves
    // -4.
    const std::vector<CasoPlazos> casos{
        {"cash", forma({0}, {100}), QDate(2024, 5, 17), 250.4, 2, {QDate(2024, 5, 17)}, {250.4}},
        {"thirds over the leap February", forma({30, 60, 90}, {33.33, 33.33, 33.34}), QDate(2024, 1, 31), 100, 2,
         {QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 4, 30)}, {33.33, 33.33, 33.34}},
        {"month end of a common year", forma({28, 365}, {50, 50}), QDate(2023, 1, 31), 0.01, 2,
         {QDate(2023, 2, 28), QDate(2024, 1, 31)}, {0.01, 0}},
        {"a year from the 29th of February", forma({365}, {100}), QDate(2024, 2, 29), 10, 2, {QDate(2025, 2, 28)}, {10}},
        {"pesetas do not divide evenly", forma({0, 30, 60}, {33.33, 33.33, 33.34}), QDate(2024, 12, 15), 1001, 0,
         {QDate(2024, 12, 15), QDate(2025, 1, 14), QDate(2025, 2, 13)}, {334, 334, 333}},
        {"the last takes the difference of twelve", forma({30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360},
                                                         repetido(11, 8.33, {8.37})),
         QDate(2024, 1, 1), 1000.01, 2,
         {QDate(2024, 1, 31), QDate(2024, 3, 1), QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 5, 30),
          QDate(2024, 6, 29), QDate(2024, 7, 29), QDate(2024, 8, 28), QDate(2024, 9, 27), QDate(2024, 10, 27),
          QDate(2024, 11, 26), QDate(2024, 12, 26)},
         {83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.3, 83.71}},
        {"a credit note", forma({0, 30}, {60, 40}), QDate(2024, 6, 1), -10.01, 2, {QDate(2024, 6, 1), QDate(2024, 7, 1)},
         {-6.01, -4}},
        {"no instalments", forma({}, {}), QDate(2024, 6, 1), 100, 2, {}, {}},
    };
    for (const CasoPlazos& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<Plazo> p = calcula_plazos(c.forma, c.fecha, c.total, c.decimales);
        std::vector<QDate> vencimientos;
        std::vector<double> importes;
        for (const Plazo& x : p) {
            vencimientos.push_back(x.vencimiento);
            importes.push_back(x.importe);
        }
        EXPECT_EQ(vencimientos, c.vencimientos);
        // Stops the case on a different count, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(importes.size(), c.importes.size());
        for (std::size_t k = 0; k < importes.size(); ++k)
            EXPECT_DOUBLE_EQ(importes[k], c.importes[k]) << "instalment " << k + 1;
    }
}

TEST(CalculaPlazos, AmountsAddUpToTheTotalForOneToTwelveInstalments)
{
    for (int n = 1; n <= MaximoPagos; ++n) {
        // Each instalment the nearest hundredth of 100 / n, the last one what the others leave.
        std::vector<int> dias;
        std::vector<double> porcentajes;
        for (int k = 0; k < n; ++k) {
            dias.push_back(30 * k);
            // For seven instalments this gives six of 14.29 and a last one of 14.26. The outer
            // rounding removes the binary residue that the subtraction leaves, so the percentage
            // is a clean hundredth like one typed by hand.
            porcentajes.push_back(k + 1 < n ? redondea(100.0 / n, 2) : redondea(100 - (n - 1) * redondea(100.0 / n, 2), 2));
        }
        // The totals include amounts smaller than a cent per instalment and a negative one. With
        // 0.01 in twelve, the first eleven shares round to 0 and the last has to carry the whole
        // cent.
        for (double total : {0.01, 0.07, 99.99, 1000.0, 1234.57, 333333.33, -50.03}) {
            SCOPED_TRACE(testing::Message() << n << " instalments of " << total);
            const std::vector<Plazo> p = calcula_plazos(forma(dias, porcentajes), QDate(2024, 1, 31), total, 2);
            ASSERT_EQ(int(p.size()), n);
            double suma = 0;
            for (const Plazo& x : p) {
                // Rounding again must change nothing: no instalment may hide a fraction of a cent
                // that would only show in the sum.
                EXPECT_DOUBLE_EQ(x.importe, redondea(x.importe, 2));
                suma += x.importe;
            }
            // The sum is rounded before comparing because adding up to twelve doubles can leave a
            // residue far below a cent.
            EXPECT_DOUBLE_EQ(redondea(suma, 2), total);
        }
    }
}

TEST(CalculaPlazos, MoreThanTwelveInstalmentsGiveTwelve)
{
    FormaPago f = forma(std::vector<int>(12, 10), repetido(11, 8.33, {8.37}));
    // Raised after forma has filled the twelve slots, since forma takes the count from its list.
    // The schedule must stop at twelve and treat the twelfth as the last: 120 × 8.33 % is 9.996,
    // rounded to 10 eleven times, and the remainder is 10.
    f.numero_pagos = 15;
    const std::vector<Plazo> p = calcula_plazos(f, QDate(2024, 1, 1), 120, 2);
    ASSERT_EQ(p.size(), 12u);
    EXPECT_DOUBLE_EQ(p.back().importe, 120 - 11 * 10.0);
}

TEST(CalculaPlazos, PaymentDaysMoveTheDueDatesOnlyWhenThePartyHasSome)
{
    struct Llamada {
        QDate vencimiento;
        int dia1, dia2;
    };
    // Filled by the rule below through its reference capture, so the test can tell whether the
    // rule was called and with which dates and days.
    std::vector<Llamada> llamadas;
    // Stands in for the party's payment-day rule: the given day of the month after.
    const AjusteDiaPago ajuste = [&](const QDate& v, int d1, int d2) {
        llamadas.push_back({v, d1, d2});
        // Moving to the month after makes an adjusted date impossible to confuse with the computed
        // one: 20-03 with day 25 becomes 25-04.
        const QDate siguiente = v.addMonths(1);
        return QDate(siguiente.year(), siguiente.month(), d1 != 0 ? d1 : d2);
    };
    const FormaPago f = forma({0, 30}, {50, 50});

    // With both payment days at 0 the rule must not be called at all, even though it was supplied;
    // 20-03 plus 30 days stays at 19-04.
    std::vector<Plazo> p = calcula_plazos(f, QDate(2024, 3, 20), 100, 2, 0, 0, ajuste);
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(p.at(1).vencimiento, QDate(2024, 4, 19));

    // One day other than 0 is enough, here the second. The rule is called once per instalment, in
    // order, and receives the date as computed from the document, not the already moved date of
    // the instalment before.
    p = calcula_plazos(f, QDate(2024, 3, 20), 100, 2, 0, 25, ajuste);
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas.at(0).vencimiento, QDate(2024, 3, 20));
    EXPECT_EQ(llamadas.at(1).vencimiento, QDate(2024, 4, 19));
    EXPECT_EQ(llamadas.at(1).dia1, 0);
    EXPECT_EQ(llamadas.at(1).dia2, 25);
    EXPECT_EQ(p.at(0).vencimiento, QDate(2024, 4, 25));
    EXPECT_EQ(p.at(1).vencimiento, QDate(2024, 5, 25));
    EXPECT_DOUBLE_EQ(p.at(1).importe, 50);

    // Without the rule the dates stay as computed.
    p = calcula_plazos(f, QDate(2024, 3, 20), 100, 2, 10, 25);
    EXPECT_EQ(p.at(1).vencimiento, QDate(2024, 4, 19));
}

TEST(SumanCien, HundredthsAsShownWhateverTheOrder)
{
    // The order matters because adding the same doubles in another order can end in a different
    // last bit, so comparing their plain sum with 100 could accept one order and refuse the other.
    // A difference of one hundredth is still refused: three times 33.33 is 99.99, and 60 with
    // 40.01 is 100.01. An empty list adds up to 0 and fails.
    const struct {
        const char* nombre;
        std::vector<double> porcentajes;
        bool pasa;
    } casos[] = {
        {"halves", {50, 50}, true},
        {"quarters", {25, 25, 25, 25}, true},
        {"thirds", {33.33, 33.33, 33.34}, true},
        {"thirds in another order", {33.34, 33.33, 33.33}, true},
        {"thirds short of a hundredth", {33.33, 33.33, 33.33}, false},
        {"one alone", {100}, true},
        {"twelfths", repetido(11, 8.33, {8.37}), true},
        {"twelfths the other way round", {8.37, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33, 8.33}, true},
        {"sixths", {16.66, 16.66, 16.67, 16.67, 16.67, 16.67}, true},
        {"sixths the other way round", {16.65, 16.67, 16.67, 16.67, 16.67, 16.67}, true},
        {"elevenths", repetido(10, 9.09, {9.1}), true},
        {"elevenths the other way round", {9.1, 9.09, 9.09, 9.09, 9.09, 9.09, 9.09, 9.09, 9.09, 9.09, 9.09}, true},
        {"a negative instalment", {150, -50}, true},
        {"short", {60, 30}, false},
        {"over", {60, 40.01}, false},
        {"twelve empty fields", repetido(12, 0), false},
        {"none", {}, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(suman_cien(c.porcentajes), c.pasa) << c.nombre;
}

TEST(SumanCien, TheSameWhetherEachPercentageComesAsItsSingleOrAsItsDecimal)
{
    // Each percentage is rounded to hundredths before adding: 33.335 counts as 33.34, so one of
    // them with two 33.33 makes 100, while two of them with one 33.33 make 100.01.
    const struct {
        const char* nombre;
        std::vector<double> porcentajes;
        bool pasa;
    } casos[] = {
        {"thirds", {33.33, 33.33, 33.34}, true},
        {"twelfths", repetido(11, 8.33, {8.37}), true},
        {"elevenths", repetido(10, 9.09, {9.1}), true},
        // Half a hundredth rounds away from zero as it shows, whichever form it comes in.
        {"halves of a hundredth", {16.665, 16.665, 16.67, 16.67, 16.66, 16.66}, true},
        {"half a hundredth up to the hundred", {33.335, 33.33, 33.33}, true},
        {"half a hundredth over it", {33.335, 33.335, 33.33}, false},
        {"thirds short of a hundredth", {33.33, 33.33, 33.33}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<double> simples;
        // The trip through float leaves the error of single precision in the double, as in a
        // percentage kept as a single. The verdict must be the same for both forms, including at
        // the half hundredth, where that error could tip the rounding.
        for (double p : c.porcentajes)
            simples.push_back(static_cast<double>(static_cast<float>(p)));
        EXPECT_EQ(suman_cien(c.porcentajes), c.pasa);
        EXPECT_EQ(suman_cien(simples), c.pasa);
    }
}

TEST(PorcentajesValidos, OnlyTheInstalmentsTheMethodWillHaveCount)
{
    // Only the first pagos percentages count. Three lowered to two leaves 40 + 30 = 70 and fails,
    // while a leftover 30 in a closed third field does no harm to 50 + 50. A method of no
    // instalments is valid whatever its fields hold, although suman_cien refuses an empty list.
    const struct {
        const char* nombre;
        int pagos;
        std::vector<double> porcentajes;
        bool pasa;
    } casos[] = {
        {"three lowered to two", 2, {40, 30, 30}, false},
        {"three", 3, {40, 30, 30}, true},
        {"two, with a closed third", 2, {50, 50, 30}, true},
        {"one of twelve fields", 1, repetido(1, 100, repetido(11, 0)), true},
        {"twelve empty fields", 12, repetido(12, 0), false},
        {"none, whatever the fields hold", 0, {40, 30}, true},
        {"none and no fields", 0, {}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(porcentajes_validos(c.pagos, c.porcentajes), c.pasa) << c.nombre;
}

}  // namespace
