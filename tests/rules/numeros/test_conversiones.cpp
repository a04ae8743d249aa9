// Display formatting and reading of typed text.
#include "rules/numeros/conversiones.h"

#include "base/error.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "support/entorno.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace tpv;

namespace {

// The decimals in vp() and the marks in formato_numerico() are shared state that several tests
// change. Resetting before and after each test keeps the results independent of the order they run
// in, here and in the suites that follow.
class Conversiones : public ::testing::Test {
protected:
    void SetUp() override { prueba::reinicia_estado(); }
    void TearDown() override { prueba::reinicia_estado(); }
};

struct CasoFormato {
    QVariant valor;
    // No value means formatting without a kind, which is not the same as kind 0.
    std::optional<int> tipo;
    const char* esperado;
};

TEST_F(Conversiones, FormateaByTypeAndKind)
{
    vp().DecimalesPesetas = 0;
    vp().DecimalesEuros = 2;
    // The C++ type of the value matters as much as the kind: 1250.0 without a kind is grouped as
    // 1.250, while the int 1250 stays 1250 even as Euros. Without a kind a double shows up to
    // fifteen significant digits, and a fractional one is not grouped (1234567,5). A rate keeps
    // between two and six decimals: 1.5 gives 1,50 and 1.23456789 gives 1,234568. A negative that
    // rounds to zero loses its sign. FechaVacia and null values print as nothing, but 31-12-1899
    // is an ordinary date.
    const CasoFormato casos[] = {
        // amounts with the decimals of their kind
        {1500000.0, Euros, "1.500.000,00"},
        {1500000.0, Pesetas, "1.500.000"},
        {0.5, Pesetas, "1"},
        {-0.5, Pesetas, "-1"},
        {-1234.5, Euros, "-1.234,50"},
        {123456789012.0, Euros, "123.456.789.012,00"},
        // half away from zero on the decimal value
        {1.005, Euros, "1,01"},
        {2.675, Euros, "2,68"},
        {-1.005, Euros, "-1,01"},
        {0.125, Euros, "0,13"},
        {9.995, Euros, "10,00"},
        {999999.995, Euros, "1.000.000,00"},
        {-0.004, Euros, "0,00"},
        {0.1 + 0.2, Euros, "0,30"},
        // no kind
        {2.0, std::nullopt, "2"},
        {2.5, std::nullopt, "2,5"},
        {1250.0, std::nullopt, "1.250"},
        {-1250.0, std::nullopt, "-1.250"},
        {1234567.5, std::nullopt, "1234567,5"},
        {0.1 + 0.2, std::nullopt, "0,3"},
        {0.0, std::nullopt, "0"},
        {1.0 / 3.0, std::nullopt, "0,333333333333333"},
        {QVariant(166.386f), std::nullopt, "166,386"},
        {QVariant(0.1f), std::nullopt, "0,1"},
        // rates
        {166.386, Tasa, "166,386"},
        {1.5, Tasa, "1,50"},
        {1.23456789, Tasa, "1,234568"},
        {1234.5, Tasa, "1.234,50"},
        {QVariant(166.386f), Tasa, "166,386"},
        // any other kind, 99 included: grouped, no decimals
        {1234.56, CodigoPostal, "1.235"},
        {1234.4, 7, "1.234"},
        // whole numbers: never grouped; 99 pads to five digits
        {1250, std::nullopt, "1250"},
        {1250, Euros, "1250"},
        {801, CodigoPostal, "00801"},
        {123456, CodigoPostal, "123456"},
        {-5, CodigoPostal, "-00005"},
        {QVariant::fromValue<short>(801), CodigoPostal, "00801"},
        {QVariant::fromValue<qlonglong>(-70000), std::nullopt, "-70000"},
        {0, std::nullopt, "0"},
        // other types
        {QVariant::fromValue<uchar>(200), Euros, "200"},
        {QVariant::fromValue<char>(65), std::nullopt, "65"},
        {QStringLiteral("abc"), Euros, "abc"},
        {QStringLiteral(" 12 "), std::nullopt, " 12 "},
        {true, std::nullopt, "Si"},
        {false, Euros, "No"},
        {QDate(2004, 3, 1), std::nullopt, "01-03-2004"},
        {QDate(1999, 12, 31), std::nullopt, "31-12-1999"},
        {QDate(987, 10, 9), std::nullopt, "09-10-0987"},
        {QDate(1899, 12, 31), std::nullopt, "31-12-1899"},
        {QDateTime(QDate(2004, 3, 1), QTime(10, 30)), std::nullopt, "01-03-2004"},
        {FechaVacia, std::nullopt, ""},
        {QDate(), std::nullopt, ""},
        {QVariant(), Euros, ""},
        {QVariant(QMetaType(QMetaType::Double)), Euros, ""},  // a null field
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatea(c.valor, c.tipo), QString::fromUtf8(c.esperado))
            << c.valor.typeName() << " " << c.valor.toString().toStdString() << " tipo " << c.tipo.value_or(-1);
}

TEST_F(Conversiones, FormateaReadsTheDecimalsAndTheFormatOnEveryCall)
{
    // Decimals unlike the usual ones, different for each kind, so that a cached or mixed-up
    // setting would show: 1.2345 at three gives 1,235, 2.25 at one gives 2,3 and 12.5 at none
    // gives 13.
    vp().DecimalesEuros = 3;
    vp().DecimalesCantidades = 1;
    vp().DecimalesDescuento = 0;
    vp().DecimalesTotal = 4;
    EXPECT_EQ(formatea(1.2345, Euros), QStringLiteral("1,235"));
    EXPECT_EQ(formatea(2.25, Cantidades), QStringLiteral("2,3"));
    EXPECT_EQ(formatea(12.5, Descuento), QStringLiteral("13"));
    EXPECT_EQ(formatea(7.0, TotalDocumento), QStringLiteral("7,0000"));

    // formato_numerico() returns a reference to the shared format, so assigning to it changes the
    // following calls at once. Writing and reading must both follow, hence the a_doble check on
    // "1,250.5".
    formato_numerico().decimal = QLatin1Char('.');
    formato_numerico().miles = QLatin1Char(',');
    EXPECT_EQ(formatea(1250.5, Euros), QStringLiteral("1,250.500"));
    EXPECT_EQ(formatea(2.5), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(a_doble(QStringLiteral("1,250.5")), 1250.5);
}

// An amount is worked on as it is shown, without writing it out and reading it back: the number
// rounded for a kind is the one its text stands for, on the halves that the binary value holds
// below the decimal (1,005; 2,675; -0,125), for every kind, in either number format.
TEST_F(Conversiones, RoundsAsItIsShownWithoutGoingThroughTheText)
{
    vp().DecimalesPesetas = 0;
    vp().DecimalesEuros = 2;
    vp().DecimalesCantidades = 3;
    vp().DecimalesDescuento = 1;
    vp().DecimalesTotal = 2;
    const struct {
        double valor;
        int tipo;
        double esperado;
    } casos[] = {
        {1.005, Euros, 1.01},         {2.675, Euros, 2.68},         {-0.125, Euros, -0.13},
        {11362.5, Pesetas, 11363},    {-0.4, Pesetas, 0},           {1.0005, Cantidades, 1.001},
        {12.25, Descuento, 12.3},     {1234567.125, TotalDocumento, 1234567.13},
        {166.3860004, Tasa, 166.386}, {2.5, 0, 3},                  {2.5, CodigoPostal, 3},
    };
    for (const auto& c : casos)
        EXPECT_EQ(redondea_como(c.valor, c.tipo), c.esperado) << c.valor << " " << c.tipo;
    // Runs once with a decimal comma and once with a decimal point. The rounding must not depend
    // on the marks, whereas the text is written and read back with whichever pair is set.
    for (const bool sistema : {false, true}) {
        formato_numerico().decimal = QLatin1Char(sistema ? '.' : ',');
        formato_numerico().miles = QLatin1Char(sistema ? ',' : '.');
        for (int tipo : {int(Pesetas), int(Euros), int(Cantidades), int(Descuento), int(TotalDocumento), int(Tasa)})
            for (int k = -3000; k <= 3000; ++k) {
                // Runs from -3001.495 to 3001.505 in uneven steps, so it crosses zero and the
                // thousands separator and gives many different last decimals. For k = 1000 it is
                // 1000.505, a half at two decimals.
                const double x = k * 1.0005 + 0.005;
                // Exact equality is intended: the rounded number and the text read back must be
                // the same double. ASSERT stops at the first mismatch instead of reporting
                // thousands.
                ASSERT_EQ(redondea_como(x, tipo), a_doble(formatea(QVariant(x), tipo))) << x << " " << tipo;
            }
    }
}

// A figure already at its kind's decimals (what a listing's cells and a document's totals hand
// over) reads exactly as its whole number of cents: every cent from -30,00 to 30,00, and cents
// up to fifteen digits, where a double still tells them apart.
TEST_F(Conversiones, FigureAtItsDecimalsReadsAsItsCents)
{
    vp().DecimalesEuros = 2;
    vp().DecimalesCantidades = 3;
    // Builds the expected text from the whole number of cents with integers and strings alone, so
    // no floating-point rounding can hide an error in formatea. For k = -5 and n = 2, "5" is
    // padded to "005", split into "0" and "05", and comes out as "-0,05".
    auto texto = [](long long k, int n) {
        const bool negativo = k < 0;
        std::string d = std::to_string(negativo ? -k : k);
        // Pads to n + 1 digits, which leaves at least one digit before the comma; without it the
        // substr lengths below would go under zero for small values and wrap around.
        if (d.size() <= static_cast<std::size_t>(n))
            d.insert(0, static_cast<std::size_t>(n) + 1 - d.size(), '0');
        const std::string entero = d.substr(0, d.size() - static_cast<std::size_t>(n));
        std::string r;
        for (std::size_t i = 0; i < entero.size(); ++i) {
            // A dot goes in wherever the digits still to come are a multiple of three: in "1234"
            // that is at i = 1, with three left. The i > 0 test keeps "123" from starting with a
            // dot.
            if (i > 0 && (entero.size() - i) % 3 == 0)
                r += '.';
            r += entero[i];
        }
        if (n > 0)
            r += ',' + d.substr(d.size() - static_cast<std::size_t>(n));
        return QString::fromStdString((negativo ? "-" : "") + r);
    };
    std::vector<long long> centimos;
    for (long long k = -3000; k <= 3000; ++k)
        centimos.push_back(k);
    // These have fourteen and fifteen digits, at the edge of what a double keeps exactly in
    // decimal: 999999999999999 cents must read 9.999.999.999.999,99, with nothing lost or carried.
    for (long long k : {99999999999999LL, 999999999999999LL, -999999999999999LL, 123456789012345LL, 100000000000001LL})
        centimos.push_back(k);
    for (long long k : centimos)
        ASSERT_EQ(formatea(QVariant(static_cast<double>(k) / 100), Euros), texto(k, 2)) << k;
    // The same at three decimals, where the split falls elsewhere: 999 gives 0,999 and 1001 gives
    // 1,001.
    for (long long k : {1LL, -1LL, 999LL, 1001LL, 123456789LL, 999999999999999LL})
        ASSERT_EQ(formatea(QVariant(static_cast<double>(k) / 1000), Cantidades), texto(k, 3)) << k;
    // Negative zero must not show a minus sign.
    EXPECT_EQ(formatea(QVariant(-0.0), Euros), "0,00");
    // Past fifteen digits the general form rounds to fifteen significant ones.
    EXPECT_EQ(formatea(QVariant(12345678901234567.0), Euros), "12.345.678.901.234.600,00");
}

TEST_F(Conversiones, ToDouble)
{
    // The dot is dropped as a thousands mark wherever it stands, so "1.5" reads 15. One sign is
    // accepted, before or after the number, but not two. Unreadable text gives 0 instead of an
    // error, so a caller that has to tell the two apart must ask es_numerico first.
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"", 0},         {"1.250,5", 1250.5}, {"1.5", 15},    {"  12,5  ", 12.5}, {"-3", -3},
        {"3-", -3},      {"+3", 3},           {"- 3", -3},    {"5,", 5},          {",5", 0.5},
        {"1.000.000", 1e6}, {"abc", 0},       {"1,2,3", 0},   {",", 0},           {".", 0},
        {"-", 0},        {"1 000", 0},        {"--5", 0},     {"-3-", 0},         {"12a", 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(a_doble(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST_F(Conversiones, ToSingle)
{
    // Leading minus signs cancel in pairs here: "--7,5" is 7.5 and "---5" is -5, where a_doble
    // gives 0 for "--5". Text too large for a float also gives 0 and not infinity.
    const struct {
        const char* texto;
        float esperado;
    } casos[] = {
        {"", 0}, {"-", 0}, {"--", 0}, {"--7,5", 7.5f}, {"---5", -5}, {"abc", 0}, {"166,386", 166.386f},
        {"10000000000000000000000000000000000000000", 0},  // beyond the single range
    };
    for (const auto& c : casos)
        EXPECT_FLOAT_EQ(a_simple(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// What is typed in the box of a real field: the rules of a_simple, the decimal typed kept whole.
TEST_F(Conversiones, ToNumberOfARealField)
{
    // Compared exactly, because closeness would miss the point: near 300000 a float moves in steps
    // of 0.03125, so 300000,01 read through one would come back as 300000.
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"", 0}, {"-", 0}, {"--7,5", 7.5}, {"---5", -5}, {"abc", 0}, {"300000,01", 300000.01},
        {"12.345.678,99", 12345678.99}, {"99999999999999", 99999999999999.0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(a_numero(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// A value of a single-precision field as shown: a rate, margin or measure at the 7 significant
// digits such a field keeps, money with its cents, a kind as for any double.
TEST_F(Conversiones, FormateaASinglePrecisionField)
{
    vp().DecimalesEuros = 2;
    // Seven significant digits, but never fewer than the cents: 100 / 3 gives 33,33333, while
    // 300000.01 keeps its two decimals although that takes eight digits. 1234567.999 rounds at the
    // cent to a whole number and is then grouped, 1.234.568. With a kind, the decimals of that
    // kind apply instead.
    const CasoFormato casos[] = {
        {166.386, std::nullopt, "166,386"},
        {100.0 / 3, std::nullopt, "33,33333"},
        {2.123456789, std::nullopt, "2,123457"},
        {0.00123456789, std::nullopt, "0,001234568"},
        {-0.5, std::nullopt, "-0,5"},
        {21.0, std::nullopt, "21"},
        {1500.0, std::nullopt, "1.500"},
        {10 / 1.16, std::nullopt, "8,62069"},
        {300000.01, std::nullopt, "300000,01"},
        {12345678.99, std::nullopt, "12345678,99"},
        {9999999999999.99, std::nullopt, "9999999999999,99"},
        {1234567.999, std::nullopt, "1.234.568"},
        {300000.01, Euros, "300.000,01"},
        {4.785, Euros, "4,79"},
        {QVariant(166.386f), std::nullopt, "166,386"},
        {QVariant(), std::nullopt, ""},
        {QVariant(QMetaType(QMetaType::Double)), Euros, ""},
        {QStringLiteral("abc"), std::nullopt, "abc"},
        {1250, std::nullopt, "1250"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatea_simple(c.valor, c.tipo), QString::fromUtf8(c.esperado))
            << c.valor.typeName() << " " << c.valor.toString().toStdString() << " tipo " << c.tipo.value_or(-1);
    // By the field's type: only a single-precision field is cut to its digits.
    EXPECT_EQ(formatea_campo(QVariant(100.0 / 3), TipoCampo::Simple), "33,33333");
    // A double-precision field keeps the fifteen significant digits of formatea, so the same value
    // shows thirteen decimals instead of five.
    EXPECT_EQ(formatea_campo(QVariant(100.0 / 3), TipoCampo::Doble), "33,3333333333333");
    EXPECT_EQ(formatea_campo(QStringLiteral("García"), TipoCampo::Texto), "García");
}

TEST_F(Conversiones, SettingsNumbersReadWithEitherDecimalMark)
{
    // A single mark is the decimal one whichever it is, so "1.000" reads 1 here, where a_doble
    // gives 1000. With both marks, the last is the decimal and the other must group in threes.
    // Failure is an empty optional, so a bad setting can be told from a real 0.
    const struct {
        const char* texto;
        std::optional<double> esperado;
    } casos[] = {
        {"166.386", 166.386},   {"166,386", 166.386},   {"150.5", 150.5},     {"150,5", 150.5},
        {"2", 2},               {" 3 ", 3},             {"-1.5", -1.5},       {"1,5-", -1.5},
        {"1.000", 1},           {"0,001", 0.001},       {"5.", 5},            {",5", 0.5},
        // both marks: only the grouped form a formatted rate can take
        {"1.000,5", 1000.5},    {"1,000.5", 1000.5},    {"1.234.567,5", 1234567.5},
        // not numbers
        {"", std::nullopt},     {" ", std::nullopt},    {"x", std::nullopt},  {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt}, {"1,000.5,0", std::nullopt}, {".", std::nullopt}, {"1 000", std::nullopt},
        {"12a", std::nullopt},
    };
    // The same whatever the program's number format is.
    for (const FormatoNumerico f : {FormatoNumerico{}, FormatoNumerico{QLatin1Char('.'), QLatin1Char(',')}}) {
        // Overwrites the shared format for the rest of the test; TearDown puts it back.
        formato_numerico() = f;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            const std::optional<double> leido = numero_de_ajuste(QString::fromUtf8(c.texto));
            // ASSERT and not EXPECT: if the reading failed where a number was expected, the test
            // has to stop before *leido is dereferenced.
            ASSERT_EQ(leido.has_value(), c.esperado.has_value());
            if (c.esperado)
                EXPECT_DOUBLE_EQ(*leido, *c.esperado);
        }
    }
}

TEST_F(Conversiones, IntegerConversionsRoundHalfToEvenAndGiveZeroOutOfRange)
{
    // Halves go to the even neighbour: 2,5 gives 2 and 3,5 gives 4, unlike formatea, which rounds
    // away from zero. Although it is compared as an int, a_entero covers a 16-bit range, so 32768
    // gives 0 there and 32768 from a_largo, whose own limit is 32 bits. Out of range means 0, not
    // the nearest limit.
    const struct {
        const char* texto;
        int entero;
        std::int32_t largo;
    } casos[] = {
        {"", 0, 0},
        {"2,5", 2, 2},
        {"3,5", 4, 4},
        {"12,5", 12, 12},
        {"13,5", 14, 14},
        {"-2,5", -2, -2},
        {"1.000", 1000, 1000},
        {"32767", 32767, 32767},
        {"32768", 0, 32768},
        {"-32768", -32768, -32768},
        {"-32769", 0, -32769},
        {"2147483647", 0, 2147483647},
        {"2147483648", 0, 0},
        {"-2147483648", 0, std::numeric_limits<std::int32_t>::min()},
        {"abc", 0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(a_entero(QString::fromUtf8(c.texto)), c.entero) << c.texto;
        EXPECT_EQ(a_largo(QString::fromUtf8(c.texto)), c.largo) << c.texto;
    }
}

// Turns an expected error into a number that can be compared. 0 means nothing was thrown, so a
// missing error shows up as a mismatch. It also requires a description on each error; exceptions
// of other types pass through and fail the test.
int numero_error(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorTPV& e) {
        EXPECT_FALSE(e.descripcion().isEmpty());
        return e.numero();
    }
    return 0;
}

TEST_F(Conversiones, ToByteFailsOnUnreadableOrOutOfRangeText)
{
    // Empty text is 0, but unlike a_entero, text that cannot be read is an error. Rounding comes
    // before the range check: -0,4 becomes 0 and is accepted, while 255,5 goes to the even 256 and
    // overflows.
    EXPECT_EQ(a_byte(QString()), 0);
    EXPECT_EQ(a_byte(QStringLiteral("0")), 0);
    EXPECT_EQ(a_byte(QStringLiteral("255")), 255);
    EXPECT_EQ(a_byte(QStringLiteral(" 2,5 ")), 2);
    EXPECT_EQ(a_byte(QStringLiteral("-0,4")), 0);

    const struct {
        const char* texto;
        int error;
    } fallos[] = {
        {"256", nerror::Desbordamiento},
        {"255,5", nerror::Desbordamiento},
        {"-1", nerror::Desbordamiento},
        {"abc", nerror::TipoNoCoincide},
        {"1 2", nerror::TipoNoCoincide},
    };
    for (const auto& f : fallos)
        EXPECT_EQ(numero_error([&] { a_byte(QString::fromUtf8(f.texto)); }), f.error) << f.texto;
}

TEST_F(Conversiones, ToDateReadsTheDayBeforeTheMonth)
{
    // A date typed without a year takes the current one, so the expected value for "15-03" has to
    // be worked out at run time.
    const int este_anyo = QDate::currentDate().year();
    const struct {
        const char* texto;
        QDate esperada;
    } casos[] = {
        {"", FechaVacia},
        {"   ", FechaVacia},
        {"01-03-2004", QDate(2004, 3, 1)},
        {"1/3/04", QDate(2004, 3, 1)},
        {"1-3/2004", QDate(2004, 3, 1)},
        {" 29-02-2004 ", QDate(2004, 2, 29)},
        {"1-3-29", QDate(2029, 3, 1)},
        {"1-3-30", QDate(1930, 3, 1)},
        {"1-3-99", QDate(1999, 3, 1)},
        {"15-03", QDate(este_anyo, 3, 15)},
        {"31/12/1899", QDate(1899, 12, 31)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(a_fecha(QString::fromUtf8(c.texto)), c.esperada) << c.texto;

    // Dates that do not exist are refused, not moved to the next valid day: 31-02-2004 does not
    // become 2 March. Year-first order, a three-digit year, a missing month, dots as separators
    // and a time of day are refused as well.
    for (const char* malo : {"31-02-2004", "29-02-2005", "abc", "2004-03-01", "1-3-204", "15", "1--2004",
                             "01-03-2004 10:00", "1.3.2004", "13-13-2004"})
        EXPECT_EQ(numero_error([&] { a_fecha(QString::fromUtf8(malo)); }), nerror::TipoNoCoincide) << malo;
}

TEST_F(Conversiones, EmptyDateRoundTrip)
{
    EXPECT_EQ(a_fecha(QString()), FechaVacia);
    EXPECT_EQ(formatea(a_fecha(QString())), QString());
    EXPECT_EQ(formatea(QDateTime(FechaVacia, QTime(10, 30))), QString()) << "a time of day alone shows no date";
    // The round trip holds at 1930 and 2029 because formatea writes the year in four digits, so
    // the rule for two-digit years does not come into it.
    for (const QDate& d : {QDate(2004, 3, 1), QDate(1930, 1, 1), QDate(2029, 12, 31), QDate(1999, 2, 28)})
        EXPECT_EQ(a_fecha(formatea(d)), d) << formatea(d).toStdString();
}

TEST_F(Conversiones, IsNumeric)
{
    // Accepts the same forms as a_doble. The refused ones, such as "" or "08 001", are texts
    // a_doble would turn into a silent 0.
    for (const char* si : {"12", " 12 ", "1.250,5", "-3", "3-", ",5"})
        EXPECT_TRUE(es_numerico(QString::fromUtf8(si))) << si;
    for (const char* no : {"", " ", "08 001", "08A01", "-", ",", "1,2,3"})
        EXPECT_FALSE(es_numerico(QString::fromUtf8(no))) << no;
}

TEST_F(Conversiones, CodeOfAListEntry)
{
    // The code is whatever stands before the first dash, read as a number: "1.250 - Almacén" gives
    // 1250. If that part is not a number the result is 0, as with "a- b".
    const struct {
        const char* texto;
        std::int32_t esperado;
    } casos[] = {
        {"12 - Tienda centro", 12},
        {"7 - Juan", 7},
        {"12-Tienda", 12},  // the whole code, with or without the blank before the dash
        {"1.250 - Almacén", 1250},
        {"a- b", 0},
        {"x - y - z", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codigo_de_lista(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
    // An error, not 0, when there is no dash or nothing before it. "-5 - Cinco" falls here because
    // its first dash is the minus sign, so a negative code cannot be read from a list.
    for (const char* malo : {"Sin guion", "", "-5 - Cinco", "- nada"})
        EXPECT_EQ(numero_error([&] { codigo_de_lista(QString::fromUtf8(malo)); }), nerror::ArgumentoNoValido) << malo;
}

TEST_F(Conversiones, DropsTheParentheses)
{
    // Groups are removed from the end for as long as the text finishes in one, along with the
    // blanks before them: "a (b) (d)" becomes "a (b)" and then "a". A group in the middle stays,
    // and so does a closing parenthesis with no opening one.
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"1.250,75 (7,52)", "1.250,75"},
        {"a (b) (d)", "a"},
        {"(x)", ""},
        {"a (b) c", "a (b) c"},
        {"abc)", "abc)"},
        {"", ""},
        {"12,00   (2.000)", "12,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(quita_parentesis(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

}  // namespace
