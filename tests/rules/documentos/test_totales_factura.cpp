// The invoice's screen totals from the rows of its grid: line amounts, prompt-payment discount
// (the header's or the delivery notes'), one base row per IVA rate with its RE attached by rate,
// "Sumas:" counting each base once, TOTAL as the engine keeps it, the commission, and the
// other-currency figures.
#include "rules/documentos/totales_factura.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Hand-built grid rows go through calcula_totales_factura() and the texts that come back are
// compared with figures worked out by hand. Small builders make the rows, either loose sale lines
// or the heading, lines and discount of a delivery note, and cabecera() supplies the document's
// own settings. The plain cases sit in one table run by a single loop. Separate tests take
// delivery notes, commission, pesetas and many rates, where a case needs its own setup. bases()
// reduces the result's tax rows to their shown texts so that a whole list compares at once, order
// included.
FilaFactura linea(double cantidad, double precio, double iva, double re = 0, double descuento = 0)
{
    FilaFactura f;
    f.linea.articulo = QStringLiteral("A");
    f.linea.descripcion = QStringLiteral("Artículo");
    f.linea.cantidad = cantidad;
    f.linea.precio = precio;
    f.linea.iva = iva;
    f.linea.re = re;
    f.linea.descuento = descuento;
    return f;
}

// A default row, like the unused one at the end of a grid: it still takes a place in importes, as
// "0,00", but gives no base row.
const FilaFactura Vacia{};

// Quantity and price stay at their defaults, so the heading shows "0,00" in importes and adds
// nothing to the sums.
FilaFactura cabecera_albaran(std::int32_t n)
{
    FilaFactura f;
    f.tipo = TipoFilaFactura::CabeceraAlbaran;
    f.albaran = n;
    f.linea.descripcion = QStringLiteral("Albarán nº %1 del 03-02-2025").arg(n);
    return f;
}

// Takes the row by value and changes just its kind and note number, so a linea(...) call can be
// wrapped directly and keeps its figures.
FilaFactura de_albaran(std::int32_t n, FilaFactura f)
{
    f.tipo = TipoFilaFactura::LineaAlbaran;
    f.albaran = n;
    return f;
}

// The discount is passed as a positive amount and the quantity of -1 turns it negative: 3 shows as
// "-3,00" among the line amounts.
FilaFactura dto_albaran(std::int32_t n, double importe, const QString& texto)
{
    FilaFactura f;
    f.tipo = TipoFilaFactura::DtoPPAlbaran;
    f.albaran = n;
    f.linea.descripcion = texto;
    f.linea.cantidad = -1;
    f.linea.precio = importe;
    return f;
}

// The defaulted comparison covers all five texts, which lets EXPECT_EQ compare whole vectors of
// rows.
struct Base {
    QString base, iva, cuota_iva, re, cuota_re;
    bool operator==(const Base&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Base; without it a failed comparison would print raw bytes.
void PrintTo(const Base& b, std::ostream* os)
{
    *os << "{" << b.base.toStdString() << " | " << b.iva.toStdString() << " | " << b.cuota_iva.toStdString() << " | "
        << b.re.toStdString() << " | " << b.cuota_re.toStdString() << "}";
}

std::vector<Base> bases(const TotalesFactura& t)
{
    std::vector<Base> r;
    for (const BaseFactura& b : t.bases)
        r.push_back({b.texto_base, b.texto_iva, b.texto_cuota_iva, b.texto_re, b.texto_cuota_re});
    return r;
}

CabeceraTotales cabecera(double pp = 0, double gastos = 0, double portes = 0)
{
    CabeceraTotales c;
    c.moneda = Euros;
    c.descuento_pp = pp;
    c.gastos = gastos;
    c.portes = portes;
    return c;
}

// The table fills this by position, and many neighbouring fields are QString, so two swapped
// values or reordered fields would still compile and check the wrong figure.
struct Caso {
    const char* nombre;
    std::vector<FilaFactura> filas;
    CabeceraTotales cabecera;
    std::vector<QString> importes;
    // The net is the gross less both discounts: 20,00 - 2,00 - 0,00 = 18,00 in the line discount
    // case, 100,00 - 0,00 - 5,00 = 95,00 in the prompt-payment one.
    QString bruto, dtos, pp, neto;
    std::vector<Base> bases;
    // suma_bases leaves out lines at 0 %, so the total can exceed the three sums: 100,00 + 16,00 +
    // 0,00 plus the untaxed 50,00 gives 166,00.
    QString suma_bases, suma_iva, suma_re, total;
};

TEST(TotalesFactura, AmountsBasesSumsAndTotalFromTheRows)
{
    // Some of the sums behind the table. Shared RE: 4 % of 100 + 100 is 8,00, and the bases still
    // add up to 200,00, not 400,00. Prompt payment: 100 - 5 = 95, 16 % of it is 15,20, and 1 + 2
    // untaxed make 113,20. Half cent: each 0,125 becomes 0,13 before adding, hence 0,26 and not
    // 0,25; 21 % of that is 0,0546, shown as 0,05.
    const std::vector<Caso> casos = {
        {"empty invoice: no base row, total is expenses plus carriage",
         {Vacia}, cabecera(0, 3, 2),
         {"0,00"}, "0,00", "0,00", "0,00", "0,00",
         {},
         "0,00", "0,00", "0,00", "5,00"},
        {"16 % and 7 % for a customer with RE 4 and 1: each base row has its IVA and its RE",
         {linea(1, 100, 16, 4), linea(2, 50, 7, 1), Vacia}, cabecera(),
         {"100,00", "100,00", "0,00"}, "200,00", "0,00", "0,00", "200,00",
         {{"100,00", "16", "16,00", "4", "4,00"}, {"100,00", "7", "7,00", "1", "1,00"}},
         "200,00", "23,00", "5,00", "228,00"},
        {"two IVA rates sharing RE 4: a row of its own for the RE, its base counted once",
         {linea(1, 100, 16, 4), linea(1, 100, 7, 4)}, cabecera(),
         {"100,00", "100,00"}, "200,00", "0,00", "0,00", "200,00",
         {{"100,00", "16", "16,00", "", ""}, {"100,00", "7", "7,00", "", ""}, {"200,00", "", "", "4", "8,00"}},
         "200,00", "23,00", "8,00", "231,00"},
        {"RE on only some lines of an IVA rate is not put beside that rate's base",
         {linea(1, 100, 16, 4), linea(1, 50, 16)}, cabecera(),
         {"100,00", "50,00"}, "150,00", "0,00", "0,00", "150,00",
         {{"150,00", "16", "24,00", "", ""}, {"100,00", "", "", "4", "4,00"}},
         "150,00", "24,00", "4,00", "178,00"},
        {"lines at 0 %: no base row, in the net and the total",
         {linea(1, 100, 16), linea(1, 50, 0)}, cabecera(),
         {"100,00", "50,00"}, "150,00", "0,00", "0,00", "150,00",
         {{"100,00", "16", "16,00", "", ""}},
         "100,00", "16,00", "0,00", "166,00"},
        {"5 % prompt payment on 100 at 16 %, with expenses and carriage untaxed",
         {linea(1, 100, 16)}, cabecera(5, 1, 2),
         {"100,00"}, "100,00", "0,00", "5,00", "95,00",
         {{"95,00", "16", "15,20", "", ""}},
         "95,00", "15,20", "0,00", "113,20"},
        {"line discount",
         {linea(2, 10, 21, 0, 10)}, cabecera(),
         {"18,00"}, "20,00", "2,00", "0,00", "18,00",
         {{"18,00", "21", "3,78", "", ""}},
         "18,00", "3,78", "0,00", "21,78"},
        {"a half cent rounds away from zero on each shown amount",
         {linea(1, 0.125, 21), linea(1, 0.125, 21)}, cabecera(),
         {"0,13", "0,13"}, "0,26", "0,00", "0,00", "0,26",
         {{"0,26", "21", "0,05", "", ""}},
         "0,26", "0,05", "0,00", "0,31"},
    };
    for (const Caso& c : casos) {
        // Names the case in any failure message, since every case runs through the same
        // assertions.
        SCOPED_TRACE(c.nombre);
        const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, c.filas, c.cabecera);
        EXPECT_EQ(t.importes, c.importes);
        EXPECT_EQ(t.suma_bruto, c.bruto);
        EXPECT_EQ(t.dtos_lineales, c.dtos);
        EXPECT_EQ(t.importe_pronto_pago, c.pp);
        EXPECT_EQ(t.suma_neto, c.neto);
        EXPECT_EQ(bases(t), c.bases);
        EXPECT_EQ(t.suma_bases, c.suma_bases);
        EXPECT_EQ(t.suma_iva, c.suma_iva);
        EXPECT_EQ(t.suma_re, c.suma_re);
        EXPECT_EQ(t.texto_total, c.total);
        // No row here comes from a delivery note, so the percentage stays the header's.
        EXPECT_FALSE(t.porcentaje_de_albaranes);
    }
}

TEST(TotalesFactura, ADeliveryNotesDiscountRowIsThePromptPaymentAmountNotASale)
{
    // Note 12 shown by its rows alone: 100 + 50 at 16 % and its 2 % discount of 3,00. The
    // header's own 10 % gives way to the note's discount, and the percent is what it amounts to.
    const std::vector<FilaFactura> filas = {cabecera_albaran(12), de_albaran(12, linea(1, 100, 16)),
                                            de_albaran(12, linea(1, 50, 16)),
                                            dto_albaran(12, 3, QStringLiteral("Dto. PP: 2,00% s/ 150,00")),
                                            linea(1, 50, 16)};
    const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, cabecera(10));
    // The discount row keeps its place among the amounts, yet the gross below is 100 + 50 + 50 =
    // 200,00 without it.
    EXPECT_EQ(t.importes, (std::vector<QString>{"0,00", "100,00", "50,00", "-3,00", "50,00"}));
    EXPECT_EQ(t.suma_bruto, "200,00");
    EXPECT_EQ(t.importe_pronto_pago, "3,00");
    EXPECT_TRUE(t.porcentaje_de_albaranes);
    // 3,00 over the whole gross of 200,00 is 1,50 %, neither the header's 10 nor the 2,00 in the
    // note's text.
    EXPECT_EQ(t.porcentaje_pronto_pago, "1,50");
    EXPECT_EQ(t.suma_neto, "197,00");
    // The discount comes off the base before tax: 200 - 3 = 197, and 16 % of that is 31,52, which
    // makes the total 228,52.
    EXPECT_EQ(bases(t), (std::vector<Base>{{"197,00", "16", "31,52", "", ""}}));
    EXPECT_EQ(t.texto_total, "228,52");
}

TEST(TotalesFactura, ADiscountOverAZeroGrossShowsZeroPercent)
{
    const std::vector<FilaFactura> filas = {cabecera_albaran(3), dto_albaran(3, 5, QStringLiteral("Dto. PP: 5,00% s/ 0,00"))};
    const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, cabecera());
    // With a gross of zero there is nothing to divide the 5,00 by, so the percentage is expected
    // as zero while the amount still lowers the net.
    EXPECT_EQ(t.porcentaje_pronto_pago, "0,00");
    EXPECT_EQ(t.importe_pronto_pago, "5,00");
    EXPECT_EQ(t.suma_neto, "-5,00");
    EXPECT_EQ(t.texto_total, "-5,00");
}

TEST(TotalesFactura, StoredNoteFiguresWinOverTheRowsShownOfIt)
{
    // The note in pesetas: 5 x 1.001 pts are 30,08 EUR. Its rows show the price converted
    // (6,02 EUR, which five times would be 30,10), but the note is added up in pesetas and
    // converted once, as the engine adds up the stored invoice.
    AlbaranTotales a;
    // The same number as the rows below, which is what ties these stored figures to them.
    a.numero = 4;
    a.cabecera.moneda = Pesetas;
    // 5 x 1001 = 5005 pesetas, and 5005 / 166,386 = 30,08 euros.
    a.lineas.append(LineaTotales{QStringLiteral("A"), 5, 1001, 0, 0, 0});
    const std::vector<FilaFactura> filas = {cabecera_albaran(4), de_albaran(4, linea(5, 6.02, 0))};
    const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, cabecera(), {a});
    EXPECT_EQ(t.texto_total, "30,08");
    // The line amounts still follow the rows shown, 5 x 6,02, even though the total comes from the
    // stored figures.
    EXPECT_EQ(t.importes, (std::vector<QString>{"0,00", "30,10"}));
    // Without the note's stored figures, its rows stand for it.
    EXPECT_EQ(calcula_totales_factura(TipoFacturasVenta, filas, cabecera()).texto_total, "30,10");
}

TEST(TotalesFactura, CommissionOnTheTotalOrOnTheTaxableBaseAndTheOtherCurrency)
{
    const std::vector<FilaFactura> filas = {linea(1, 100, 16, 4), linea(1, 20, 0)};
    CabeceraTotales c = cabecera();
    c.comision = 10;
    c.comision_total = true;
    TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, c);
    // 100 + 16 of IVA + 4 of RE + the untaxed 20. The 10 % commission is then 14,00, and at
    // 166,386 the two become 23.294 and 2.329 pesetas.
    EXPECT_EQ(t.texto_total, "140,00");
    EXPECT_EQ(t.texto_comision, "14,00");
    EXPECT_EQ(t.total_otra_moneda, "23.294");
    EXPECT_EQ(t.comision_otra_moneda, "2.329");
    c.comision_total = false;  // "Base Imponible": the tax-free line is no part of it
    t = calcula_totales_factura(TipoFacturasVenta, filas, c);
    // 10 % of the 100 taxed at 16 %, with neither the taxes nor the 20 at 0 %; 10 x 166,386 =
    // 1.663,86, shown as 1.664.
    EXPECT_EQ(t.texto_comision, "10,00");
    EXPECT_EQ(t.comision_otra_moneda, "1.664");
}

TEST(TotalesFactura, ADocumentInPesetasShowsPesetasDecimalsAndItsTotalInEuros)
{
    vp().DecimalesTotal = 0;
    CabeceraTotales c = cabecera();
    c.moneda = Pesetas;
    FilaFactura f = linea(3, 333.4, 16);
    const TotalesFactura t = calcula_totales_factura(TipoNotasVenta, {f}, c);
    // The price is rounded to 333 before it is multiplied, giving 999; 3 x 333,4 would have shown
    // 1.000.
    EXPECT_EQ(t.importes, (std::vector<QString>{"999"}));
    EXPECT_EQ(bases(t), (std::vector<Base>{{"999", "16", "160", "", ""}}));
    // 16 % of 999 is 159,84, shown as 160, and 999 + 160 = 1.159; divided by 166,386 that is 6,97
    // euros.
    EXPECT_EQ(t.texto_total, "1.159");
    EXPECT_EQ(t.total_otra_moneda, "6,97");
}

TEST(TotalesFactura, EveryRateHasItsBaseBeyondTen)
{
    std::vector<FilaFactura> filas;
    for (int i = 1; i <= 12; ++i)
        filas.push_back(linea(1, 10, i, i / 10.0));
    const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, cabecera());
    // An ASSERT, because back() on an empty list below would be undefined behaviour.
    ASSERT_EQ(t.bases.size(), 12u);
    EXPECT_EQ(bases(t).back(), (Base{"10,00", "12", "1,20", "1,2", "0,12"}));
    EXPECT_EQ(t.suma_bases, "120,00");
}

// An 11th and a 12th distinct rate are counted like the first ten: each has its base row with its
// recargo beside it, and "Sumas:" and the TOTAL include them, as the engine keeps the total.
TEST(TotalesFactura, TheEleventhAndTwelfthRatesCountInTheSumsAndTheTotal)
{
    // The rates run from 1 to tipos on 100 each, so IVA adds up to 1 + 2 + ... + 11 = 66 and RE to
    // a tenth of it, 6,60: 1.100 + 66 + 6,60 = 1.172,60. A twelfth rate adds 100 + 12 + 1,20.
    const struct {
        int tipos;
        const char *suma_bases, *suma_iva, *suma_re, *total;
    } casos[] = {{11, "1.100,00", "66,00", "6,60", "1.172,60"}, {12, "1.200,00", "78,00", "7,80", "1.285,80"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipos);
        std::vector<FilaFactura> filas;
        for (int i = 1; i <= c.tipos; ++i)
            filas.push_back(linea(1, 100, i, i / 10.0));
        const TotalesFactura t = calcula_totales_factura(TipoFacturasVenta, filas, cabecera());
        ASSERT_EQ(t.bases.size(), size_t(c.tipos));
        // On a base of 100 the tax amount equals the rate, so the expected texts come straight
        // from i. Dividing by 10.0 keeps the fraction that integer division would drop.
        for (int i = 1; i <= c.tipos; ++i)
            EXPECT_EQ(bases(t)[size_t(i - 1)], (Base{"100,00", QString::number(i), formatea(QVariant(double(i)), Euros),
                                                     formatea_simple(QVariant(i / 10.0)),
                                                     formatea(QVariant(i / 10.0), Euros)}))
                << i;
        EXPECT_EQ(t.suma_bases, c.suma_bases);
        EXPECT_EQ(t.suma_iva, c.suma_iva);
        EXPECT_EQ(t.suma_re, c.suma_re);
        EXPECT_EQ(t.texto_total, c.total);
        // Compares the numbers behind the text, so a difference hidden by rounding to cents would
        // still show.
        EXPECT_DOUBLE_EQ(t.total, t.documento.total);
    }
}

}  // namespace
}  // namespace tpv
