// Ticket totals from the shown lines: amounts worked back from tax-inclusive prices to one base
// per rate in the order the rates appear, the prompt-payment discount taken off each base, the
// total built from the shown bases and tax, and the change.
#include "rules/totales_ticket.h"

#include "base/variables.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// A line with no texts, like the empty row at the end of the ticket. It counts as amount 0,00 at
// rate 0, so it adds a base of its own unless another line already has rate 0.
const LineaTicket Vacia{};

// The three shown texts of a base, in a form that can be written in the cases and compared with
// ==.
struct Fila {
    QString base, tipo, cuota;
    bool operator==(const Fila&) const = default;
};

// Keeps the order of the bases, so comparing the result also checks that the rates come in the
// order in which they first appear.
std::vector<Fila> filas(const TotalesTicket& t)
{
    std::vector<Fila> r;
    for (const BaseTicket& b : t.bases)
        r.push_back({b.texto_base, b.texto_tipo, b.texto_cuota});
    return r;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fila.
// Without it a failed comparison would print the raw bytes of the object.
void PrintTo(const Fila& f, std::ostream* os)
{
    *os << "{" << f.base.toStdString() << " | " << f.tipo.toStdString() << " | " << f.cuota.toStdString() << "}";
}

// Input and expected result as the texts on screen, with decimal comma. A line gives quantity,
// price with tax, discount and rate: {"2,5", "10", "10", "7,5"} is 25,00 gross, 2,50 of discount
// and 22,50 net.
struct Caso {
    const char* nombre;
    std::vector<LineaTicket> lineas;
    QString pronto_pago;
    std::vector<QString> importes;
    QString bruto, dtos, pp, neto;
    std::vector<Fila> bases;
    QString suma_bases, suma_iva, total;
};

// The last case shows how rounding travels: 1,00 at 16 % gives a base of 0,86, the 3 % discount
// leaves 0,83, and its tax is 0,13. The total is their sum, 0,96, although the net amount is 0,97.
TEST(TotalesTicket, BasesPorTipoYTotalDesdeLoMostrado)
{
    const std::vector<Caso> casos = {
        {"una linea y la fila vacia del final",
         {{"1", "11,60", "", "16"}, Vacia},
         "",
         {"11,60", "0,00"},
         "11,60", "0,00", "0,00", "11,60",
         {{"10,00", "16", "1,60"}, {"0,00", "0", "0,00"}},
         "10,00", "1,60", "11,60"},
        {"dos tipos en el orden en que aparecen; el tipo 0 comparte cubo con la fila vacia",
         {{"2", "1,07", "", "7"}, {"1", "11,60", "", "16"}, {"3", "1", "", "0"}, {"1", "2,14", "", "7"}, Vacia},
         "",
         {"2,14", "11,60", "3,00", "2,14", "0,00"},
         "18,88", "0,00", "0,00", "18,88",
         {{"4,00", "7", "0,28"}, {"10,00", "16", "1,60"}, {"3,00", "0", "0,00"}},
         "17,00", "1,88", "18,88"},
        {"descuento de pronto pago sobre cada base",
         {{"1", "11,60", "", "16"}},
         "10",
         {"11,60"},
         "11,60", "0,00", "1,16", "10,44",
         {{"9,00", "16", "1,44"}},
         "9,00", "1,44", "10,44"},
        {"descuento de linea y tipo con decimales",
         {{"2,5", "10", "10", "7,5"}},
         "",
         {"22,50"},
         "25,00", "2,50", "0,00", "22,50",
         {{"20,93", "7,5", "1,57"}},
         "20,93", "1,57", "22,50"},
        {"un abono da importes y bases negativos",
         {{"-2", "5,80", "", "16"}},
         "",
         {"-11,60"},
         "-11,60", "0,00", "0,00", "-11,60",
         {{"-10,00", "16", "-1,60"}},
         "-10,00", "-1,60", "-11,60"},
        {"texto que no es un numero cuenta como 0",
         {{"abc", "3", "-", "x"}},
         "",
         {"0,00"},
         "0,00", "0,00", "0,00", "0,00",
         {{"0,00", "0", "0,00"}},
         "0,00", "0,00", "0,00"},
        {"el total se hace con las bases y cuotas mostradas, no con el neto",
         {{"1", "1,00", "", "16"}},
         "3",
         {"1,00"},
         "1,00", "0,00", "0,03", "0,97",
         {{"0,83", "16", "0,13"}},
         "0,83", "0,13", "0,96"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesTicket t = calcula_totales_ticket(c.lineas, c.pronto_pago, false);
        EXPECT_EQ(t.importes, c.importes);
        EXPECT_EQ(t.suma_bruto, c.bruto);
        EXPECT_EQ(t.dtos_lineales, c.dtos);
        EXPECT_EQ(t.importe_pronto_pago, c.pp);
        EXPECT_EQ(t.suma_neto, c.neto);
        EXPECT_EQ(filas(t), c.bases);
        EXPECT_EQ(t.suma_bases, c.suma_bases);
        EXPECT_EQ(t.suma_iva, c.suma_iva);
        EXPECT_EQ(t.texto_total, c.total);
    }
}

// The price is 100 plus the rate, so each base comes to exactly 100,00: 112 at 12 % is 100 and 12
// of tax. The total is 1200 of bases plus 78 of tax, the sum of 1 to 12.
TEST(TotalesTicket, MasDeDiezTiposDistintosTienenCadaUnoSuBase)
{
    std::vector<LineaTicket> lineas;
    for (int tipo = 1; tipo <= 12; ++tipo)
        lineas.push_back({"1", QString::number(100 + tipo), "", QString::number(tipo)});
    const TotalesTicket t = calcula_totales_ticket(lineas, "", false);
    ASSERT_EQ(t.bases.size(), 12u);
    EXPECT_EQ(t.bases.back().texto_tipo, "12");
    EXPECT_EQ(t.bases.back().texto_base, "100,00");
    EXPECT_EQ(t.texto_total, "1.278,00");
}

TEST(TotalesTicket, TotalEnLaOtraMonedaYDecimalesDeLaPrincipal)
{
    // Pesetas per euro. 11,60 × 166,386 is 1930,08, shown without decimals as 1.930.
    vp().RelacionMonedas = 166.386f;
    // A ticket in euros shows pesetas beside its total.
    EXPECT_EQ(calcula_totales_ticket({{"1", "11,60", "", "16"}}, "", false).total_otra_moneda, "1.930");

    // A company whose principal currency is the peseta: amounts without decimals, the total with
    // the decimals of document totals, and euros beside it.
    vp().MonedaPrincipal = 1;
    vp().DecimalesPesetas = 0;
    vp().DecimalesTotal = 0;
    // 1930 / 1,16 is 1663,79, shown as 1.664; 16 % of that is 266,24, shown as 266; the two add up
    // to 1.930 again. In euros, 1930 / 166,386 gives 11,60.
    const TotalesTicket p = calcula_totales_ticket({{"1", "1930", "", "16"}}, "", true);
    EXPECT_EQ(p.importes.front(), "1.930");
    EXPECT_EQ(p.bases.front().texto_base, "1.664");
    EXPECT_EQ(p.bases.front().texto_cuota, "266");
    EXPECT_EQ(p.texto_total, "1.930");
    EXPECT_EQ(p.total_otra_moneda, "11,60");
}

TEST(TotalesTicket, Cambio)
{
    vp().RelacionMonedas = 166.386f;
    struct CasoCambio {
        const char* total;
        const char* entrega;
        bool a_cuenta;
        const char* cambio;
        const char* otra;
    };
    // 20,00 less 11,60 leaves 8,40, which is 1.398 pesetas. Too little money, or a payment on
    // account, gives a plain "0", while an exact payment gives a computed "0,00". For a negative
    // total the change is the amount to hand back, 11,60.
    const CasoCambio casos[] = {
        {"11,60", "20,00", false, "8,40", "1.398"},
        {"11,60", "11,60", false, "0,00", "0"},
        {"11,60", "10,00", false, "0", "0"},
        {"11,60", "50", true, "0", "0"},
        {"-11,60", "0", false, "11,60", "1.930"},
        {"1.250,00", "2.000", false, "750,00", "124.790"},
    };
    for (const CasoCambio& c : casos) {
        SCOPED_TRACE(c.total + std::string(" / ") + c.entrega);
        const CambioTicket r = calcula_cambio_ticket(c.total, c.entrega, c.a_cuenta, false);
        EXPECT_EQ(r.cambio, c.cambio);
        EXPECT_EQ(r.otra_moneda, c.otra);
    }
    // With the peseta as principal currency the conversion goes the other way: 70 pesetas of
    // change / 166,386 are 0,42 euros.
    EXPECT_EQ(calcula_cambio_ticket("1.930", "2.000", false, true).otra_moneda, "0,42");
}

}  // namespace
}  // namespace tpv
