// The one conversion between pesetas and euros: the rate as the decimal it shows, the target
// currency's decimals, and every place of the rules layer that shows an amount in the other
// currency telling the same figure, checked against exact whole-number arithmetic.
#include "rules/numeros/moneda.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/contabilidad/asientos_contables.h"
#include "rules/impresos/textos_salida.h"
#include "rules/documentos/totales.h"
#include "rules/documentos/totales_ticket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tpv {
namespace {

// 166,386 pesetas to the euro, in thousandths: conversions worked in whole numbers, rounded half
// away from zero, as the operator would work them on paper.
constexpr std::int64_t RelacionMilesimas = 166386;

// Whole pesetas for `centimos` euro cents (not negative).
std::int64_t pesetas_exactas(std::int64_t centimos)
{
    return (centimos * RelacionMilesimas + 50000) / 100000;
}

// Euro cents for `pesetas` whole pesetas (not negative).
std::int64_t centimos_exactos(std::int64_t pesetas)
{
    return (pesetas * 100000 * 2 + RelacionMilesimas) / (2 * RelacionMilesimas);
}

// The same conversion with the rate as the single-precision value holds it (166,38600158...):
// the figure the places that read the rate raw showed.
double con_relacion_simple(double importe, bool a_pesetas)
{
    const double r = 166.386f;
    return a_pesetas ? importe * r : importe / r;
}

class Moneda : public ::testing::Test {
protected:
    void SetUp() override
    {
        vp().RelacionMonedas = 166.386f;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesTotal = 2;
        vp().MonedaDual = true;
    }
};

TEST_F(Moneda, TheRateIsTheDecimalItShows)
{
    EXPECT_EQ(relacion_monedas(), 166.386);
    EXPECT_NE(relacion_monedas(), double(166.386f));
    vp().RelacionMonedas = 0.0f;
    EXPECT_EQ(relacion_monedas(), 0.0);
    // A rate changed meanwhile (the options saved) is the one taken from then on.
    vp().RelacionMonedas = 200.5f;
    EXPECT_EQ(relacion_monedas(), 200.5);
    EXPECT_EQ(convierte(401.0, Pesetas, Euros), 2.0);
    vp().RelacionMonedas = 166.386f;
    EXPECT_EQ(relacion_monedas(), 166.386);
}

TEST_F(Moneda, ConvertsWithTheTargetCurrencysDecimals)
{
    const struct {
        double importe;
        int de, a;
        double esperado;
        const char* por_que;
    } casos[] = {
        {17686, Pesetas, Euros, 106.30, "17686 / 166,386 = 106,295...: the raw single gave 106,29"},
        {68.29, Euros, Pesetas, 11362, "68,29 x 166,386 = 11.362,49...: the raw single gave 11.363"},
        {1000, Pesetas, Euros, 6.01, "1.000 pts"},
        {10, Euros, Pesetas, 1664, "10 euros"},
        {-68.29, Euros, Pesetas, -11362, "a negative amount rounds away from zero as its magnitude does"},
        {-17686, Pesetas, Euros, -106.30, "a refund in pesetas"},
        {0, Pesetas, Euros, 0, "nothing"},
        {12.345, Euros, Euros, 12.35, "one currency: only the rounding of the currency"},
        {1664.4, Pesetas, Pesetas, 1664, "pesetas keep no decimals"},
        {1000, 0, Pesetas, 166386, "a currency code other than pesetas counts as euros"},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(convierte(c.importe, c.de, c.a), c.esperado) << c.por_que;

    vp().DecimalesPesetas = 2;
    EXPECT_DOUBLE_EQ(convierte(68.29, Euros, Pesetas), 11362.5) << "pesetas with two decimals: 11.362,49994 -> ,50";
    vp().RelacionMonedas = 0.0f;
    EXPECT_EQ(convierte(1000, Pesetas, Euros), 0.0) << "no rate, no figure out of nothing";
    EXPECT_EQ(convierte(12.5, Euros, Euros), 12.5) << "one currency needs no rate";
}

// Both directions over many amounts: every cent from 0,01 to 3.000,00 euros, every peseta from 1
// to 500.000 (every half-cent boundary among them). The one function, the ticket's
// other-currency label, the totals engine's components, the treasury rows' sums in the
// principal currency and the accounting export's amounts all give the exact figure, the amounts
// where the raw single erred among them; the ticket totals and the dual-currency text of the
// printouts are asked for every amount where it erred and for a sample of the rest.
TEST_F(Moneda, ASweepGivesTheSameInEveryPlaceThatConverts)
{
    const struct {
        int de, a;
        std::int64_t ultimo;  // in units of `de`'s smallest amount
        double unidad;
        double (*exacto)(std::int64_t);  // the exact figure in `a`
        const char* etiqueta;            // the other currency's name in the dual-currency text
    } sentidos[] = {
        {Euros, Pesetas, 300000, 0.01, [](std::int64_t c) { return double(pesetas_exactas(c)); }, " pts.)"},
        {Pesetas, Euros, 500000, 1, [](std::int64_t p) { return double(centimos_exactos(p)) / 100; }, " euros)"},
    };
    for (const auto& s : sentidos) {
        const bool de_pesetas = s.de == Pesetas;
        int erraba = 0;
        for (std::int64_t k = 1; k <= s.ultimo; ++k) {
            const double importe = double(k) * s.unidad;
            const QString esperado = formatea(QVariant(s.exacto(k)), s.a);
            const bool disputado = formatea(QVariant(con_relacion_simple(importe, !de_pesetas)), s.a) != esperado;
            erraba += disputado;

            ASSERT_EQ(formatea(QVariant(convierte(importe, s.de, s.a)), s.a), esperado) << importe;
            ASSERT_EQ(en_otra_moneda(importe, de_pesetas), esperado) << importe;
            vp().MonedaPrincipal = std::int16_t(s.a);
            TotalesDocumento t;
            t.moneda = s.de;
            t.suma_neto = importe;
            ASSERT_EQ(texto_componente(t, QStringLiteral("Suma Neto")), esperado) << importe;
            ASSERT_EQ(formatea(QVariant(importe_tesoreria_principal(importe, s.de)), s.a), esperado) << importe;
            const ImporteContable contable = importe_contable(importe, s.de);
            ASSERT_EQ(formatea(QVariant(de_pesetas ? contable.euro : contable.pta), s.a), esperado) << importe;
            if (disputado || k % 997 == 0) {
                const QString mostrado = formatea(QVariant(importe), s.de);
                const TotalesTicket tt = calcula_totales_ticket({{"1", mostrado, "", "0"}}, "", de_pesetas);
                ASSERT_EQ(tt.total_otra_moneda, esperado) << importe;
                vp().MonedaPrincipal = std::int16_t(s.de);
                ASSERT_EQ(importe_dual(importe), mostrado + " (" + esperado + s.etiqueta) << importe;
            }
        }
        EXPECT_GT(erraba, 0) << "the sweep must hold amounts where the raw single rate erred";
    }
}

}  // namespace
}  // namespace tpv
