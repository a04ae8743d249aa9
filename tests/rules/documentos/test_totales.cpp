// The totals of stored documents on a real company file: the figures of invoices and tickets,
// every tax rate counted, RE bases never counted twice, delivery notes brought in (also from the
// other currency) and a note bringing in no other, the named components in the principal
// currency, a line "ALBARAN<n>" a delivery note only in the types that take them in, the
// delivery-note recognisers, the amount of one treasury row, and the total kept in
// every header agreeing with the engine.
#include "rules/documentos/totales.h"

#include "rules/documentos/tipos_documento.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/vista_factura.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/adjunto.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <vector>

namespace tpv {
namespace {

struct LineaPrueba {
    const char* articulo;
    double cantidad;
    double precio;
    double descuento = 0;
    double iva = 0;
    double re = 0;
};

class Totales : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // The start-up options (2 decimals for euros, quantities, discounts and totals, none
        // for pesetas, 166,386 pesetas to the euro), with euros as the principal currency.
        vp().MonedaPrincipal = 2;
    }

    static void documento(const QString& tipo, int numero, const std::vector<LineaPrueba>& lineas,
                          QVariantMap cabecera = {})
    {
        cabecera.insert(QStringLiteral("Numero"), numero);
        if (!cabecera.contains(QStringLiteral("Moneda")))
            cabecera.insert(QStringLiteral("Moneda"), 2);
        inserta(QStringLiteral("Cabecera ") + tipo, cabecera);
        int n = 0;
        for (const LineaPrueba& l : lineas)
            inserta(QStringLiteral("Lineas ") + tipo, {{QStringLiteral("Numero"), numero},
                                                        {QStringLiteral("Linea"), ++n},
                                                        {QStringLiteral("Articulo"), QString::fromUtf8(l.articulo)},
                                                        {QStringLiteral("Cantidad"), l.cantidad},
                                                        {QStringLiteral("Precio"), l.precio},
                                                        {QStringLiteral("Descuento"), l.descuento},
                                                        {QStringLiteral("IVA"), l.iva},
                                                        {QStringLiteral("RE"), l.re}});
    }

    static TotalesDocumento totales(const QString& tipo, int numero, bool destacado = false)
    {
        return calcula_totales_documento(base_datos(), tipo, numero, {}, destacado);
    }
};

const QString Factura = QStringLiteral("Facturas de Venta");
const QString Ticket = QStringLiteral("Tickets de Venta");
const QString AlbaranVenta = QStringLiteral("Albaranes de Venta");
const QString AlbaranCompra = QStringLiteral("Albaranes de Compra");
const QString FacturaCompra = QStringLiteral("Facturas de Compra");

// The figures of one document: the worked examples, and the decisions that every rate counts, an
// RE base is added once, a tax-free line stays out of the taxable base (but not out of the
// total), and amounts above single precision keep their cent.
TEST_F(Totales, ADocumentsFiguresFollowTheWorkedExamples)
{
    struct Caso {
        const char* nombre;
        QString tipo;
        std::vector<LineaPrueba> lineas;
        QVariantMap cabecera;
        double bruto, dtos, dto_pp, neto, base, iva, re, total;
        int tasas_iva;
        double exenta = 0;
    };
    const QString pp = QStringLiteral("Descuento PP");
    const std::vector<Caso> casos = {
        {"factura con descuentos y gastos", Factura, {{"A", 3, 10, 10, 16}},
         {{pp, 2}, {QStringLiteral("Gastos"), 5}}, 30, 3, 0.54, 26.46, 26.46, 4.2336, 0, 35.69, 1},
        {"ticket con IVA incluido", Ticket, {{"A", 2, 5.80, 0, 16}}, {}, 11.60, 0, 0, 11.60, 10, 1.60, 0, 11.60, 1},
        {"seis tipos de IVA, todos cuentan", Factura,
         {{"A", 1, 100, 0, 1}, {"B", 1, 100, 0, 2}, {"C", 1, 100, 0, 3}, {"D", 1, 100, 0, 4}, {"E", 1, 100, 0, 5},
          {"F", 1, 100, 0, 6}},
         {}, 600, 0, 0, 600, 600, 21, 0, 621, 6},
        {"RE en parte de las lineas de un tipo", Factura, {{"A", 1, 100, 0, 16, 4}, {"B", 1, 50, 0, 16}}, {},
         150, 0, 0, 150, 150, 24, 4, 178, 1},
        {"RE sin IVA", Factura, {{"A", 1, 100, 0, 0, 4}}, {}, 100, 0, 0, 100, 100, 0, 4, 104, 0},
        {"IVA 0 sin RE fuera de la base", Factura, {{"A", 1, 100, 0, 0}, {"B", 1, 10, 0, 16}}, {},
         110, 0, 0, 110, 10, 1.6, 0, 111.6, 1, 100},
        {"linea exenta con pronto pago", Factura, {{"A", 1, 100, 0, 21}, {"B", 1, 50, 0, 0}}, {{pp, 10}},
         150, 0, 15, 135, 90, 18.9, 0, 153.9, 1, 45},
        {"ticket con una linea exenta", Ticket, {{"A", 1, 12.10, 0, 21}, {"B", 2, 1.25, 0, 0}}, {},
         14.60, 0, 0, 14.60, 10, 2.10, 0, 14.60, 1, 2.50},
        {"importe por encima de la precision simple", Factura, {{"A", 3, 43690.67, 0, 16}}, {},
         131072.01, 0, 0, 131072.01, 131072.01, 20971.5216, 0, 152043.53, 1},
        {"cantidades con decimales", Factura, {{"A", 1.25, 2, 0, 0}, {"B", 0.333, 3, 0, 0}}, {},
         3.49, 0, 0, 3.49, 0, 0, 0, 3.49, 0, 3.49},
        {"pronto pago del ticket redondeado a su moneda", Ticket, {{"A", 1, 10.01, 0, 16}}, {{pp, 3}},
         10.01, 0, 0.30, 9.71, 10.01 / 1.16 - 0.26, (10.01 / 1.16 - 0.26) * 0.16, 0, 9.71, 1},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        documento(c.tipo, ++numero, c.lineas, c.cabecera);
        const TotalesDocumento t = totales(c.tipo, numero);
        EXPECT_TRUE(t.existe);
        EXPECT_EQ(t.moneda, 2);
        EXPECT_NEAR(t.suma_bruto, c.bruto, 1e-9);
        EXPECT_NEAR(t.dtos_lineales, c.dtos, 1e-9);
        EXPECT_NEAR(t.importe_dto_pp, c.dto_pp, 1e-9);
        EXPECT_NEAR(t.suma_neto, c.neto, 1e-9);
        EXPECT_NEAR(t.base_imponible, c.base, 1e-9);
        EXPECT_NEAR(t.base_exenta, c.exenta, 1e-9);
        EXPECT_NEAR(t.importe_iva, c.iva, 1e-9);
        EXPECT_NEAR(t.importe_re, c.re, 1e-9);
        EXPECT_DOUBLE_EQ(t.total, c.total);
        EXPECT_EQ(t.iva.size(), c.tasas_iva);
    }
    // The printed slots are the first five rates; the sixth is counted but has no slot.
    const TotalesDocumento seis = totales(Factura, 3);
    EXPECT_EQ(seis.ranura_iva(5).tipo, 5);
    EXPECT_EQ(seis.ranura_iva(6).tipo, 0);
    EXPECT_EQ(seis.ranura_re(1).tipo, 0);
}

TEST_F(Totales, ADocumentThatDoesNotExistTotalsNothing)
{
    const TotalesDocumento t = totales(Factura, 77);
    EXPECT_FALSE(t.existe);
    EXPECT_EQ(t.total, 0);
    EXPECT_TRUE(t.iva.isEmpty());
    EXPECT_EQ(componente_total(base_datos(), Factura, 77, QStringLiteral("Total")), QStringLiteral("0,00"));
    EXPECT_EQ(totales(QStringLiteral("Movimientos"), 1).total, 0);
}

TEST_F(Totales, TheCommissionIsTakenOnTheTotalOrOnTheBase)
{
    const QString aplicar = QStringLiteral("Aplicar Comision");
    const QString comision = QStringLiteral("Comision");
    documento(Factura, 1, {{"A", 1, 100, 0, 21}}, {{aplicar, QStringLiteral("Total")}, {comision, 10}});
    documento(Factura, 2, {{"A", 1, 100, 0, 21}}, {{aplicar, QStringLiteral("Base Imponible")}, {comision, 10}});
    documento(Factura, 3, {{"A", 1, 100, 0, 21}}, {{comision, 5}});
    EXPECT_DOUBLE_EQ(totales(Factura, 1).comision, 12.10);
    EXPECT_DOUBLE_EQ(totales(Factura, 2).comision, 10);
    EXPECT_DOUBLE_EQ(totales(Factura, 3).comision, 5);
    EXPECT_EQ(total_documento_moneda(base_datos(), Factura, 1), QStringLiteral("12,10"));

    // A tax-free line: in the total the commission may be taken on, never in the base.
    documento(Factura, 4, {{"A", 1, 100, 0, 21}, {"B", 1, 50, 0, 0}},
              {{aplicar, QStringLiteral("Base Imponible")}, {comision, 10}});
    documento(Factura, 5, {{"A", 1, 100, 0, 21}, {"B", 1, 50, 0, 0}},
              {{aplicar, QStringLiteral("Total")}, {comision, 10}});
    EXPECT_EQ(componente_total(base_datos(), Factura, 4, QStringLiteral("Base Imponible")), QStringLiteral("100,00"));
    EXPECT_EQ(total_documento_moneda(base_datos(), Factura, 4), QStringLiteral("10,00"));
    EXPECT_EQ(componente_total(base_datos(), Factura, 5, QStringLiteral("Total")), QStringLiteral("171,00"));
    EXPECT_EQ(total_documento_moneda(base_datos(), Factura, 5), QStringLiteral("17,10"));

    vp().MonedaPrincipal = 1;
    EXPECT_EQ(total_documento_moneda(base_datos(), Factura, 2), QStringLiteral("1.664"));
}

// An invoice brings in its delivery notes: their lines enter its rates, their prompt-payment
// amount replaces its own percentage, their expenses stay out; a note in the other currency is
// converted first; a purchase invoice brings in purchase notes.
TEST_F(Totales, AnInvoiceBringsInItsDeliveryNotes)
{
    const QString pp = QStringLiteral("Descuento PP");
    documento(AlbaranVenta, 12, {{"A", 2, 50, 0, 16}, {"B", 1, 100, 0, 4}},
              {{pp, 5}, {QStringLiteral("Gastos"), 7}});
    documento(Factura, 1, {{"ALBARAN12", 99, 99, 0, 16}, {"C", 1, 100, 0, 16}}, {{pp, 50}});
    TotalesDocumento t = totales(Factura, 1);
    EXPECT_DOUBLE_EQ(t.suma_bruto, 300);
    EXPECT_DOUBLE_EQ(t.importe_dto_pp, 10);  // the note's 5 % of 200; the invoice's 50 % ignored
    EXPECT_NEAR(t.porcentaje_dto_pp, 3.33, 1e-9);
    EXPECT_DOUBLE_EQ(t.suma_neto, 290);
    ASSERT_EQ(t.iva.size(), 2);
    EXPECT_EQ(t.iva[0].tipo, 16);
    EXPECT_NEAR(t.iva[0].base + t.iva[1].base, 290, 1e-9);
    EXPECT_NEAR(t.base_imponible, 290, 1e-9);
    EXPECT_NEAR(t.importe_iva, 200 * (29.0 / 30) * 0.16 + 100 * (29.0 / 30) * 0.04, 1e-9);
    EXPECT_DOUBLE_EQ(t.gastos, 0);

    // Without a discount of their own, the invoice's percentage applies to the whole.
    documento(AlbaranVenta, 13, {{"A", 1, 100, 0, 16}});
    documento(Factura, 2, {{"Albaran 13", 1, 1, 0, 0}}, {{pp, 10}});
    t = totales(Factura, 2);
    EXPECT_DOUBLE_EQ(t.importe_dto_pp, 10);
    EXPECT_DOUBLE_EQ(t.total, 104.4);

    // A note kept in pesetas, in an invoice in euros.
    documento(AlbaranVenta, 14, {{"A", 1, 166386, 0, 16}}, {{QStringLiteral("Moneda"), 1}});
    documento(Factura, 3, {{"ALBARAN14", 0, 0}});
    t = totales(Factura, 3);
    EXPECT_NEAR(t.suma_bruto, 1000, 1e-9);
    EXPECT_DOUBLE_EQ(t.total, 1160);

    // The same reference in a purchase invoice is a purchase note; tickets include none.
    documento(AlbaranCompra, 12, {{"A", 1, 40, 0, 16}});
    documento(FacturaCompra, 1, {{"ALBARAN12", 1, 1}});
    EXPECT_DOUBLE_EQ(totales(FacturaCompra, 1).total, 46.4);
    documento(Ticket, 1, {{"ALBARAN12", 1, 2, 0, 0}});
    EXPECT_DOUBLE_EQ(totales(Ticket, 1).total, 2);
}

// A delivery note brings in no other: its own line "ALBARAN<n>" is an ordinary line, so notes
// that name each other (or themselves) total their lines and nothing loops.
TEST_F(Totales, ADeliveryNoteBringsInNoOtherSoReferencesCannotChain)
{
    documento(AlbaranCompra, 1, {{"ALBARAN2", 1, 1}, {"A", 1, 10, 0, 16}});
    documento(AlbaranCompra, 2, {{"ALBARAN1", 1, 1}});
    documento(AlbaranCompra, 3, {{"ALBARAN3", 1, 1}});
    documento(FacturaCompra, 1, {{"ALBARAN1", 1, 1}});
    const struct {
        QString tipo;
        int numero;
        double bruto, total;
    } casos[] = {{FacturaCompra, 1, 11, 12.6}, {AlbaranCompra, 1, 11, 12.6}, {AlbaranCompra, 3, 1, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString() + " " + std::to_string(c.numero));
        const TotalesDocumento t = totales(c.tipo, c.numero);
        EXPECT_DOUBLE_EQ(t.suma_bruto, c.bruto);
        EXPECT_DOUBLE_EQ(t.total, c.total);
    }
}

// A line "ALBARAN5" stands for delivery note 5 only in the types that take delivery notes in:
// the sales invoices and notes bring in the sales note, the purchase ones the purchase note. In
// every other type it is an ordinary line of 2 x 10, in the stored totals and on screen alike.
TEST_F(Totales, AnAlbaranLineIsADeliveryNoteOnlyWhereTheTypeTakesThemIn)
{
    documento(AlbaranVenta, 5, {{"A", 1, 100, 0, 16}});
    documento(AlbaranCompra, 5, {{"A", 1, 50, 0, 16}});
    const struct {
        const QString& tipo;
        double total;
    } casos[] = {
        {TipoPresupuestosVenta, 20}, {TipoFacturasProForma, 20}, {TipoPedidosClientes, 20},
        {TipoAlbaranesVenta, 20},    {TipoFacturasVenta, 116},   {TipoNotasVenta, 116},
        {TipoPedidosProveedores, 20}, {TipoAlbaranesCompra, 20}, {TipoFacturasCompra, 58},
        {TipoNotasCompra, 58},       {Ticket, 20},
    };
    ASSERT_EQ(std::size(casos), tabla_tipos_documento().size()) << "every type has its case";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        documento(c.tipo, 7, {{"ALBARAN5", 2, 10}});
        EXPECT_DOUBLE_EQ(totales(c.tipo, 7).total, c.total);
        const std::optional<VistaFactura> v = vista_factura(base_datos(), c.tipo, 7);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->totales.texto_total, formatea(QVariant(c.total), TotalDocumento));
        // An ordinary line is one row with its own amount; a note's line opens out.
        const bool ordinaria = c.total == 20;
        EXPECT_EQ(v->filas.front().tipo, ordinaria ? TipoFilaFactura::Linea : TipoFilaFactura::CabeceraAlbaran);
        EXPECT_EQ(v->totales.importes.front(), ordinaria ? QStringLiteral("20,00") : QStringLiteral("0,00"));
        EXPECT_EQ(v->filas.size(), ordinaria ? 1u : 2u);
    }
}

// Every name of the components, in the principal currency; "Total" with the decimals of totals.
TEST_F(Totales, EveryNamedComponentComesInThePrincipalCurrency)
{
    vp().DecimalesTotal = 3;
    documento(Factura, 1,
              {{"A", 2, 50, 10, 16, 4}, {"B", 1, 100, 0, 7, 1}, {"C", 1, 10, 0, 4, 0.5}},
              {{QStringLiteral("Descuento PP"), 10}, {QStringLiteral("Gastos"), 3}, {QStringLiteral("Portes"), 2}});
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"Suma Bruto", "210,00"},     {"Dtos. Lineales", "10,00"}, {"Importe Dto. PP", "20,00"},
        {"Suma Neto", "180,00"},      {"Base Imponible", "180,00"}, {"Importe IVA", "19,62"},
        {"Importe RE", "4,19"},       {"Gastos", "3,00"},          {"Portes", "2,00"},
        {"Base 4%", "9,00"},          {"Base 7%", "90,00"},        {"Base 16%", "81,00"},
        {"IVA 4%", "0,36"},           {"IVA 7%", "6,30"},          {"IVA 16%", "12,96"},
        {"RE 0.5%", "0,05"},          {"RE 1%", "0,90"},           {"RE 4%", "3,24"},
        {"Total", "208,810"},         {"Bruto menos Dto.Lin.", "208,81"},
        {"Total Destacado", "111,61"},
    };
    for (const auto& [nombre, texto] : casos)
        EXPECT_EQ(componente_total(base_datos(), Factura, 1, QString::fromUtf8(nombre)), QString::fromUtf8(texto))
            << nombre;

    // Rates missing from the document give zero.
    documento(Factura, 2, {{"A", 1, 10, 0, 16}});
    EXPECT_EQ(componente_total(base_datos(), Factura, 2, QStringLiteral("IVA 7%")), QStringLiteral("0,00"));
}

TEST_F(Totales, TotalDestacadoLeavesOutTheFirstLine)
{
    documento(Ticket, 1, {{"A", 1, 11.60, 0, 16}, {"B", 2, 5, 0, 16}});
    documento(AlbaranVenta, 5, {{"A", 1, 10, 0, 0}});
    documento(Factura, 1, {{"ALBARAN5", 1, 1}, {"B", 1, 3, 0, 0}});
    EXPECT_EQ(componente_total(base_datos(), Ticket, 1, QStringLiteral("Total")), QStringLiteral("21,60"));
    EXPECT_EQ(componente_total(base_datos(), Ticket, 1, QStringLiteral("Total Destacado")), QStringLiteral("10,00"));
    EXPECT_DOUBLE_EQ(totales(Factura, 1, true).total, 13);
}

// The principal currency: pesetas shown in euros, euros in pesetas, no text for another code.
TEST_F(Totales, ThePrincipalCurrencyShowsPesetasInEurosAndEurosInPesetas)
{
    vp().DecimalesPesetas = 2;
    documento(Factura, 1, {{"A", 1, 16638.6}}, {{QStringLiteral("Moneda"), 1}});
    documento(Factura, 2, {{"A", 1, 100}}, {{QStringLiteral("Moneda"), 2}});
    documento(Factura, 3, {{"A", 1, 100}}, {{QStringLiteral("Moneda"), 0}});
    EXPECT_EQ(componente_total(base_datos(), Factura, 1, QStringLiteral("Total")), QStringLiteral("100,00"));
    vp().MonedaPrincipal = 1;
    vp().DecimalesPesetas = 0;
    EXPECT_EQ(componente_total(base_datos(), Factura, 2, QStringLiteral("Suma Neto")), QStringLiteral("16.639"));
    EXPECT_EQ(componente_total(base_datos(), Factura, 3, QStringLiteral("Suma Neto")), QStringLiteral("16.639"));
    vp().MonedaPrincipal = 3;
    EXPECT_EQ(componente_total(base_datos(), Factura, 2, QStringLiteral("Total")), QString());
}

// Another company's document, read through its file attached under the program's alias: its
// lines and the delivery notes it includes all come from that file.
TEST_F(Totales, AnotherCompanysDocumentIsReadFromItsAttachedFile)
{
    const QString otra = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    prueba::inserta_filas(otra, QStringLiteral("Cabecera Albaranes de Venta"), {{{"Numero", 12}, {"Moneda", 2}}});
    prueba::inserta_filas(otra, QStringLiteral("Lineas Albaranes de Venta"),
                          {{{"Numero", 12}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 1}, {"Precio", 100}, {"IVA", 21}}});
    prueba::inserta_filas(otra, QStringLiteral("Cabecera Facturas de Venta"), {{{"Numero", 1}, {"Moneda", 2}}});
    prueba::inserta_filas(otra, QStringLiteral("Lineas Facturas de Venta"),
                          {{{"Numero", 1}, {"Linea", 1}, {"Articulo", "ALBARAN12"}},
                           {{"Numero", 1}, {"Linea", 2}, {"Articulo", "B"}, {"Cantidad", 2}, {"Precio", 5}, {"IVA", 10}}});
    documento(Factura, 1, {{"A", 1, 1}});  // the open company's own invoice 1 stays apart
    {
        FicheroAdjunto adjunto(base_datos(), QStringLiteral("02.MDB"));
        EXPECT_DOUBLE_EQ(calcula_totales_documento(base_datos(), Factura, 1, adjunto.alias()).total, 132);
        EXPECT_EQ(componente_total(base_datos(), Factura, 1, QStringLiteral("Base Imponible"), adjunto.alias()),
                  QStringLiteral("110,00"));
        EXPECT_FALSE(calcula_totales_documento(base_datos(), Factura, 2, adjunto.alias()).existe);
    }
    EXPECT_DOUBLE_EQ(totales(Factura, 1).total, 1);
}

TEST_F(Totales, DeliveryNoteLinesAreToldByTheirArticle)
{
    const std::vector<std::pair<QVariant, bool>> casos = {
        {QStringLiteral("ALBARAN"), true},    {QStringLiteral("Albaran 15"), true},
        {QStringLiteral("ALBARANES"), true},  {QStringLiteral("albaran15"), false},
        {QStringLiteral("Albarán15"), false}, {QStringLiteral("ALBARA"), false},
        {QStringLiteral(""), false},          {QVariant(), false},
        {QStringLiteral("AlBaRaN1"), false},
    };
    for (const auto& [valor, albaran] : casos) {
        EXPECT_EQ(es_linea_albaran(valor), albaran) << valor.toString().toStdString();
        EXPECT_EQ(tipo_linea(valor.toString()), albaran ? QStringLiteral("albaran") : QStringLiteral("normal"))
            << valor.toString().toStdString();
    }
    EXPECT_EQ(numero_albaran_linea(QStringLiteral("ALBARAN12")), 12);
    EXPECT_EQ(numero_albaran_linea(QStringLiteral("Albaran 15")), 15);
    EXPECT_EQ(numero_albaran_linea(QStringLiteral("ALBARANES")), 0);
    EXPECT_EQ(numero_albaran_linea(QStringLiteral("ALBARAN")), 0);

    documento(Factura, 1, {{"A", 1, 1}, {"ALBARAN3", 1, 1}});
    documento(Factura, 2, {{"A", 1, 1}});
    const QString lineas = QStringLiteral("Lineas Facturas de Venta");
    EXPECT_TRUE(tiene_albaranes(base_datos(), lineas, 1));
    EXPECT_FALSE(tiene_albaranes(base_datos(), lineas, 2));
    EXPECT_FALSE(tiene_albaranes(base_datos(), lineas, 3));
}

TEST_F(Totales, ARowsAmountComesInThePrincipalCurrency)
{
    vp().DecimalesPesetas = 2;
    const QString recibos = QStringLiteral("Recibos de Clientes");
    inserta(recibos, {{QStringLiteral("Numero Recibo"), 1}, {QStringLiteral("Importe"), 16638.6},
                      {QStringLiteral("Moneda"), 1}});
    inserta(recibos, {{QStringLiteral("Numero Recibo"), 2}, {QStringLiteral("Importe"), 12.345},
                      {QStringLiteral("Moneda"), 2}});
    EXPECT_EQ(suma_importe_tabla(base_datos(), 1, recibos), QStringLiteral("100,00"));
    EXPECT_EQ(suma_importe_tabla(base_datos(), 2, recibos), QStringLiteral("12,35"));
    EXPECT_EQ(suma_importe_tabla(base_datos(), 3, recibos), QStringLiteral("0,00"));
    EXPECT_THROW(suma_importe_tabla(base_datos(), 1, QStringLiteral("No Existe")), ErrorTPV);
}

// The total kept in each header is the engine's, one by one and in one pass.
TEST_F(Totales, TheTotalKeptInEachHeaderIsTheEngines)
{
    documento(Factura, 1, {{"A", 3, 10, 10, 16}}, {{QStringLiteral("Descuento PP"), 2}, {QStringLiteral("Gastos"), 5}});
    documento(Factura, 2, {});
    documento(AlbaranVenta, 4, {{"A", 1, 10, 0, 16}});
    documento(Factura, 3, {{"ALBARAN4", 1, 1}, {"B", 2, 1.5, 0, 4}});
    documento(Ticket, 1, {{"A", 2, 5.80, 0, 16}});
    EXPECT_EQ(guarda_totales_todos(base_datos()), 5);
    const auto guardado = [&](const QString& tipo, int numero) {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"Total Documento\" FROM \"Cabecera %1\" WHERE Numero = ?").arg(tipo),
                           {numero})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(guardado(Factura, 1), 35.69);
    EXPECT_DOUBLE_EQ(guardado(Factura, 3), 11.6 + 3.12);
    EXPECT_DOUBLE_EQ(guardado(Ticket, 1), 11.60);
    for (const auto& [numero, total] : totales_de_tipo(base_datos(), Factura))
        EXPECT_DOUBLE_EQ(total, total_documento(base_datos(), Factura, numero)) << numero;

    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Tickets de Venta\" SET Cantidad = 3"));
    guarda_total_documento(base_datos(), Ticket, 1);
    EXPECT_DOUBLE_EQ(guardado(Ticket, 1), 17.40);
}

// The documents of a range of days and the sum of their kept totals in the principal currency,
// each at the cents the lists show (two tickets of one peseta show 0,01 euros each); a date with a
// time counts for its day, the days at either end are in, those beyond are not, and a header that
// keeps no total is totalled by the engine.
TEST_F(Totales, APeriodIsSummedFromTheKeptTotals)
{
    vp().RelacionMonedas = 166.386f;
    struct Cabecera {
        int numero;
        QVariant fecha;
        int moneda;
        QVariant guardado;
    };
    const Cabecera cabeceras[] = {
        {1, QDate(2024, 4, 30), 2, 100.0},
        {2, QDate(2024, 5, 1), 2, 10.0},
        {3, QDateTime(QDate(2024, 5, 31), QTime(18, 30)), 1, 1663.86},
        {4, QDate(2024, 5, 15), 2, QVariant()},
        {5, QDate(2024, 5, 20), 1, 1.0},
        {6, QDate(2024, 5, 20), 1, 1.0},
        {7, QDate(2024, 6, 1), 2, 100.0},
    };
    for (const Cabecera& c : cabeceras)
        documento(Ticket, c.numero, c.numero == 4 ? std::vector<LineaPrueba>{{"A", 2, 2.5}} : std::vector<LineaPrueba>{},
                  {{QStringLiteral("Fecha"), c.fecha},
                   {QStringLiteral("Moneda"), c.moneda},
                   {QStringLiteral("Total Documento"), c.guardado}});
    const QDate desde(2024, 5, 1), hasta(2024, 5, 31);
    const struct {
        int principal;
        QVariant total;
    } casos[] = {{2, 10.0 + 10.0 + 5.0 + 0.02}, {1, 1663.86 + 1663.86 + 831.93 + 2.0}, {0, QVariant()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.principal);
        vp().MonedaPrincipal = c.principal;
        const SumaDocumentos s = suma_totales_periodo(base_datos(), Ticket, desde, hasta);
        EXPECT_EQ(s.documentos, 5);
        EXPECT_EQ(s.total.isNull(), c.total.isNull());
        EXPECT_DOUBLE_EQ(s.total.toDouble(), c.total.toDouble());
    }
    vp().MonedaPrincipal = 2;
    EXPECT_EQ(suma_totales_periodo(base_datos(), Ticket, QDate(2025, 1, 1), QDate(2025, 1, 31)).documentos, 0);
    EXPECT_THROW(suma_totales_periodo(base_datos(), QStringLiteral("Articulos"), desde, hasta), ErrorTPV);
}

// The set form gives, document by document, what the engine gives one at a time: lines stored
// out of their "Linea" order (the slot order and the line left out by "Total Destacado" follow
// "Linea"), tax-free lines (also in a delivery note brought in), a header without lines, lines
// whose header is missing, delivery notes brought in, more rates than the printed slots, a
// commission on the base, and a failing reference that stops the pass.
TEST_F(Totales, TheSetFormGivesWhatTheEngineGivesOneAtATime)
{
    const auto linea = [](const QString& tipo, int numero, int orden, const char* articulo, double cantidad,
                          double precio, double iva) {
        inserta(QStringLiteral("Lineas ") + tipo, {{QStringLiteral("Numero"), numero},
                                                    {QStringLiteral("Linea"), orden},
                                                    {QStringLiteral("Articulo"), QString::fromUtf8(articulo)},
                                                    {QStringLiteral("Cantidad"), cantidad},
                                                    {QStringLiteral("Precio"), precio},
                                                    {QStringLiteral("IVA"), iva}});
    };
    for (const QString& tipo : {Factura, Ticket}) {
        for (int n : {1, 2, 4, 7}) {
            QVariantMap h{{QStringLiteral("Numero"), n}, {QStringLiteral("Moneda"), 2}, {QStringLiteral("Descuento PP"), n}};
            if (tipo == Factura)  // tickets carry no commission
                h.insert({{QStringLiteral("Comision"), 10}, {QStringLiteral("Aplicar Comision"), QStringLiteral("Base Imponible")}});
            inserta(QStringLiteral("Cabecera ") + tipo, h);
        }
        linea(tipo, 1, 3, "C", 1, 30, 4);  // stored first, totalled last
        linea(tipo, 1, 1, "A", 2, 10.05, 16);
        linea(tipo, 1, 2, "B", 1.5, 7, 7);
        linea(tipo, 1, 4, "Z", 3, 2.5, 0);  // tax-free
        linea(tipo, 3, 1, "X", 1, 1000, 16);  // no header 3
        linea(tipo, 4, 1, "ALBARAN9", 1, 1, 16);
        linea(tipo, 4, 2, "D", 1, 5, 16);
        for (int k = 1; k <= 7; ++k)
            linea(tipo, 7, k, "E", k, 1.1 * k, k);
        linea(tipo, 8, 1, "Y", 1, 1000, 16);  // no header 8, after the last one
    }
    documento(AlbaranVenta, 9, {{"A", 3, 20, 10, 21}, {"B", 2, 7, 0, 0}}, {{QStringLiteral("Descuento PP"), 5}});

    for (const QString& tipo : {Factura, Ticket})
        for (const bool destacado : {false, true}) {
            SCOPED_TRACE(tipo.toStdString() + (destacado ? " destacado" : ""));
            QList<std::int32_t> vistos;
            recorre_totales(
                base_datos(), tipo,
                [&](std::int32_t n, const TotalesDocumento& t) {
                    vistos.append(n);
                    const TotalesDocumento u = calcula_totales_documento(base_datos(), tipo, n, {}, destacado);
                    EXPECT_TRUE(t.existe);
                    EXPECT_EQ(t.suma_bruto, u.suma_bruto) << n;
                    EXPECT_EQ(t.importe_dto_pp, u.importe_dto_pp) << n;
                    EXPECT_EQ(t.base_imponible, u.base_imponible) << n;
                    EXPECT_EQ(t.base_exenta, u.base_exenta) << n;
                    EXPECT_EQ(t.comision, u.comision) << n;
                    EXPECT_EQ(t.importe_iva, u.importe_iva) << n;
                    EXPECT_EQ(t.total, u.total) << n;
                    ASSERT_EQ(t.iva.size(), u.iva.size()) << n;
                    for (qsizetype k = 0; k < t.iva.size(); ++k) {
                        EXPECT_EQ(t.iva[k].tipo, u.iva[k].tipo) << n;
                        EXPECT_EQ(t.iva[k].base, u.iva[k].base) << n;
                    }
                },
                destacado);
            EXPECT_EQ(vistos, (QList<std::int32_t>{1, 2, 4, 7}));
        }
    // The first line by "Linea" is the one left out, and the slots follow "Linea".
    double conjunto = 0;
    recorre_totales(
        base_datos(), Factura,
        [&](std::int32_t n, const TotalesDocumento& t) {
            if (n == 1) {
                conjunto = t.suma_bruto;
                EXPECT_EQ(t.iva.first().tipo, 7);
            }
        },
        true);
    EXPECT_DOUBLE_EQ(conjunto, 1.5 * 7 + 30 + 3 * 2.5);

    // A note brought in whose own line names another note (that names itself) adds that line
    // as it stands, in the pass as one by one.
    linea(Factura, 2, 1, "ALBARAN10", 1, 1, 0);
    documento(AlbaranVenta, 10, {{"ALBARAN11", 1, 1}});
    documento(AlbaranCompra, 11, {{"ALBARAN11", 1, 1}});
    double pasada = 0;
    recorre_totales(base_datos(), Factura, [&](std::int32_t n, const TotalesDocumento& t) {
        if (n == 2)
            pasada = t.suma_bruto;
    });
    EXPECT_DOUBLE_EQ(pasada, 1);
    EXPECT_DOUBLE_EQ(totales(Factura, 2).suma_bruto, 1);
}

// The selection form reads only the documents its query chooses, with the values bound, from
// the file it names (delivery notes brought in included), hands each document's chosen header
// fields beside its totals, and gives what the engine gives one by one.
TEST_F(Totales, TheSelectionFormReadsTheChosenDocumentsOfTheFileItNames)
{
    const QString otra = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    for (const QString& ruta : {prueba::ruta_prueba(QStringLiteral("01.MDB")), otra}) {
        const bool propia = ruta != otra;
        prueba::inserta_filas(ruta, QStringLiteral("Cabecera Albaranes de Venta"), {{{"Numero", 12}, {"Moneda", 2}}});
        prueba::inserta_filas(ruta, QStringLiteral("Lineas Albaranes de Venta"),
                              {{{"Numero", 12}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 1},
                                {"Precio", propia ? 50 : 100}, {"IVA", 21}}});
        for (int n = 1; n <= 4; ++n)
            prueba::inserta_filas(ruta, QStringLiteral("Cabecera Facturas de Venta"),
                                  {{{"Numero", n}, {"Moneda", 2}, {"Representante", n % 2 ? 4 : 5},
                                    {"Comision", 10}, {"Aplicar Comision", n == 3 ? "Total" : "Base Imponible"},
                                    {"Fecha", QStringLiteral("2025-0%1-10").arg(n)}}});
        prueba::inserta_filas(ruta, QStringLiteral("Lineas Facturas de Venta"),
                              {{{"Numero", 1}, {"Linea", 1}, {"Articulo", "ALBARAN12"}},
                               {{"Numero", 1}, {"Linea", 2}, {"Articulo", "B"}, {"Cantidad", 2}, {"Precio", 5}, {"IVA", 10}},
                               {{"Numero", 2}, {"Linea", 1}, {"Articulo", "B"}, {"Cantidad", 1}, {"Precio", 7}, {"IVA", 10}},
                               {{"Numero", 3}, {"Linea", 1}, {"Articulo", "C"}, {"Cantidad", 3}, {"Precio", 10}, {"IVA", 0}}});
    }
    FicheroAdjunto adjunto(base_datos(), QStringLiteral("02.MDB"));
    const QString hostil = QStringLiteral("4 OR 1=1");
    for (const QString& esquema : {QString(), adjunto.alias()}) {
        SCOPED_TRACE(esquema.toStdString());
        QList<std::int32_t> vistos;
        QStringList fechas;
        recorre_totales_seleccion(
            base_datos(), Factura,
            QStringLiteral("SELECT M.\"Numero\" FROM ") + nombre_sql(esquema, QStringLiteral("Cabecera Facturas de Venta")) +
                QStringLiteral(" AS M WHERE M.\"Representante\" = ?"),
            {4}, esquema, {QStringLiteral("Fecha"), QStringLiteral("No Existe")},
            [&](std::int32_t n, const TotalesDocumento& t, const QVariantList& campos) {
                vistos << n;
                fechas << campos.value(0).toString();
                EXPECT_TRUE(campos.value(1).isNull());
                const TotalesDocumento u = calcula_totales_documento(base_datos(), Factura, n, esquema);
                EXPECT_EQ(t.total, u.total) << n;
                EXPECT_EQ(t.base_imponible, u.base_imponible) << n;
                EXPECT_EQ(t.comision, u.comision) << n;
            });
        EXPECT_EQ(vistos, (QList<std::int32_t>{1, 3}));
        EXPECT_EQ(fechas, (QStringList{QStringLiteral("2025-01-10"), QStringLiteral("2025-03-10")}));
        // A value is a value: text that reads as SQL chooses nothing.
        int ninguno = 0;
        recorre_totales_seleccion(
            base_datos(), Factura,
            QStringLiteral("SELECT M.\"Numero\" FROM ") + nombre_sql(esquema, QStringLiteral("Cabecera Facturas de Venta")) +
                QStringLiteral(" AS M WHERE M.\"Representante\" = ?"),
            {hostil}, esquema, {}, [&](std::int32_t, const TotalesDocumento&, const QVariantList&) { ++ninguno; });
        EXPECT_EQ(ninguno, 0);
    }
    // The delivery note each file's invoice 1 brings in is that file's own.
    double propia = 0, ajena = 0;
    const QString sql = QStringLiteral("SELECT 1");
    recorre_totales_seleccion(base_datos(), Factura, sql, {}, {}, {},
                              [&](std::int32_t, const TotalesDocumento& t, const QVariantList&) { propia = t.suma_bruto; });
    recorre_totales_seleccion(base_datos(), Factura, sql, {}, adjunto.alias(), {},
                              [&](std::int32_t, const TotalesDocumento& t, const QVariantList&) { ajena = t.suma_bruto; });
    EXPECT_DOUBLE_EQ(propia, 60);
    EXPECT_DOUBLE_EQ(ajena, 110);
}

}  // namespace
}  // namespace tpv
