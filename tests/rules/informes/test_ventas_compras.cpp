// The sales and purchases report on a small company: every kind in its order, the rows, the
// subtotals and the four sums; a delivery note taken into an invoice and a ticket invoiced on its
// own, each counted once; an invoice kept in pesetas converted before it is added; the ranges by
// party, article, family and date; serie B off; hostile bounds.
#include "rules/informes/ventas_compras.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/facturacion_ticket.h"
#include "rules/impresos/textos_salida.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tpv {
namespace {

// The expected rows hold this same text in their first cell, so the name of the document type is
// also what the report prints.
const QString Tickets = QString::fromLatin1(TipoTickets);

// For tickets the price includes the tax: 116 at 16 % is listed as 100,00 and 12.1 at 21 % as
// 10,00. For the other kinds the price is net, and a 20 stays 20,00.
struct Linea {
    const char* articulo;
    double cantidad, precio, iva = 21, descuento = 0, coste = 0;
};

// Each test starts from the same documents. Some are there only to be left out, so an extra row or
// a sum that is too high points to a kind that should not have been read.
class VentasCompras : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        // Without decimals for pesetas, invoice 31 is listed as "1.664" while the euro rows show
        // two decimals.
        vp().DecimalesPesetas = 0;
        vp().DecimalesCantidades = 2;
        vp().RelacionMonedas = 166.386f;
        vp().ModoBActivo = true;
        inserta_parte(QStringLiteral("Clientes"), 1, QStringLiteral("Ana"));
        inserta_parte(QStringLiteral("Clientes"), 2, QStringLiteral("Bea"));
        inserta_parte(QStringLiteral("Proveedores"), 5, QStringLiteral("Prov Cinco"));
        articulo("A1", "Tornillo", 1);
        articulo("A2", "Tuerca", 1);
        articulo("B1", "Martillo", 2);
        // Z9 has no documents here, so it must not show up in the general report; the test of a
        // sale and its return gives it some.
        articulo("Z9", "Sin ventas", 3);

        documento(Tickets, 10, 1, QDate(2025, 3, 10), {{"A1", 1, 116, 16, 0, 50}});
        // 2 x 12,1 less 10 % is 21,78, or 18,00 without tax. The cost 3.234 is rounded before it
        // is multiplied: 3,23 x 2 = 6,46, where rounding at the end would give 6,47.
        documento(Tickets, 11, 2, QDate(2025, 3, 12), {{"A1", 2, 12.1, 21, 10, 3.234}});
        // A delivery note later turned into an invoice: it stands there as "ALBARAN20".
        documento(TipoAlbaranesVenta, 20, 1, QDate(2025, 3, 11), {{"A2", 3, 10, 21, 0, 1.234}});
        // Invoice 29 repeats the goods of delivery note 20. The report must list the note, with
        // its own date of 11 March, and leave the invoice out.
        convierte_documento(base_datos(), TipoAlbaranesVenta, 20, TipoFacturasVenta, 29,
                            QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        documento(TipoFacturasVenta, 30, 1, QDate(2025, 3, 15), {{"B1", 1, 20, 21, 0, 5}});
        // Kept in pesetas, for a customer that no longer exists: saved for it, then deleted.
        inserta_parte(QStringLiteral("Clientes"), 3, QStringLiteral("Baja"));
        // The last argument stores the document in pesetas. 1664 / 166,386 comes to 10,00 euros,
        // which is what this line adds to the subtotal of B1.
        documento(TipoFacturasVenta, 31, 3, QDate(2025, 3, 20), {{"B1", 1, 1664}}, 1);
        // The customer has to exist when the invoice is saved, so it is removed only afterwards.
        // The row keeps the code and shows the text for a missing name beside it.
        ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Codigo\" = 3"));
        // A ticket invoiced on its own: a counter-ticket and an invoice of its lines.
        documento(Tickets, 12, 1, QDate(2025, 3, 13), {{"A2", 1, 12.1}});
        // Leaves three documents for one sale. Ticket 12 alone must be listed, with its amount of
        // 10,00 counted once.
        factura_ticket(base_datos(), 12, 1, QDateTime(QDate(2025, 3, 16), QTime(12, 0)));
        documento(TipoNotasVenta, 40, 2, QDate(2025, 3, 18), {{"B1", 1, 5}});
        // A quotation is not a sale: if it were read, A1 would gain 7 units.
        documento(TipoPresupuestosVenta, 50, 1, QDate(2025, 3, 18), {{"A1", 7, 1}});

        documento(TipoAlbaranesCompra, 60, 5, QDate(2025, 3, 2), {{"A1", 10, 4}});
        documento(TipoFacturasCompra, 61, 5, QDate(2025, 3, 3), {{"A1", 5, 4.2, 21, 10}});
        // An order to a supplier is not yet a purchase. Its 99 units would stand out at once in
        // the total of 15,00.
        documento(TipoPedidosProveedores, 62, 5, QDate(2025, 3, 3), {{"A1", 99, 1}});
    }
    void TearDown() override
    {
        // The settings do not belong to the fixture object, so they are put back to their
        // defaults; otherwise these decimals and the active serie B could reach whatever test runs
        // next.
        vp() = {};
        EmpresaAbierta::TearDown();
    }

    static void articulo(const char* ref, const char* descripcion, int familia)
    {
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromLatin1(ref)},
                                              {QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)},
                                              {QStringLiteral("Familia"), familia}});
    }

    // Builds the document with the test helper, fills in what is not passed through it, and saves
    // it with the same storage class the program uses. The currency is euros unless the caller
    // says otherwise.
    static void documento(const QString& tipo, int numero, int tercero, const QDate& fecha, std::initializer_list<Linea> lineas,
                          int moneda = 2)
    {
        prueba::DocumentoPrueba p(tipo, 1);
        p.numero(numero).fecha(fecha).moneda(moneda);
        for (const Linea& l : lineas)
            p.linea(QString::fromLatin1(l.articulo), l.cantidad, l.precio, l.iva);
        Documento d = p.documento();
        d.cabecera.tercero = tercero;
        // The helper is given only article, quantity, price and tax, so discount and cost are
        // added here. This relies on the document having its lines in the same order and number as
        // the list.
        for (std::size_t i = 0; i < d.lineas.size(); ++i) {
            d.lineas[i].descuento = std::data(lineas)[i].descuento;
            d.lineas[i].coste = std::data(lineas)[i].coste;
        }
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, QDateTime(fecha, QTime(10, 0)));
    }

    static ResultadoVentas informe(PeticionVentas p) { return ventas_compras(base_datos(), p); }
    static PeticionVentas ventas() { return PeticionVentas{QStringLiteral("Ventas")}; }
    // The sales report with what `f` changes.
    template <typename F>
    static PeticionVentas con(F f)
    {
        // Each case starts from the plain sales request and states only what it changes, so cases
        // do not affect one another.
        PeticionVentas p = ventas();
        f(p);
        return p;
    }

    // Every row's texts, as the list view asks for them.
    static std::vector<QStringList> celdas(const ResultadoVentas& r)
    {
        // Goes through the count and the row accessor instead of the stored data, so that the
        // texts compared are those the view would get.
        std::vector<QStringList> s;
        for (int f = 0; f < r.filas.cuenta(); ++f)
            s.push_back(r.filas.celdas(f));
        return s;
    }
    // "Documento Numero" of every row, subtotals as "=" and the article's code.
    static QStringList documentos(const ResultadoVentas& r)
    {
        QStringList s;
        // Taking two characters from the article column turns "A1 - Tornillo" into "=A1"; this
        // works because the codes used here are two characters long.
        for (const QStringList& f : celdas(r))
            s << (f[0] == TextoSubtotalArticulo ? QStringLiteral("=") + f[4].left(2) : f[0] + QLatin1Char(' ') + f[1]);
        return s;
    }
    static QStringList sumas(const ResultadoVentas& r)
    {
        // The order is quantity, amount, cost, profit and then the counter. The expected lists
        // below depend on it.
        return {r.suma_cantidad, r.suma_importe, r.suma_coste, r.suma_beneficio, r.contador};
    }
};

TEST_F(VentasCompras, EveryKindInOrderWithSubtotalsSumsAndEachSaleOnce)
{
    const ResultadoVentas r = informe(ventas());
    const QString a1 = QStringLiteral("A1 - Tornillo"), a2 = QStringLiteral("A2 - Tuerca"), b1 = QStringLiteral("B1 - Martillo");
    const QString sub = TextoSubtotalArticulo;
    // Articles go by code. Within one article the kinds follow a fixed order, tickets, delivery
    // notes, invoices and notes, and within a kind the highest number comes first, so invoice 31
    // stands before 30.
    const std::vector<QStringList> esperadas{
        {Tickets, "11", "12-03-2025", "2 - Bea", a1, "2,00", "10,00", "18,00", "3,23", "6,46", "11,54"},
        {Tickets, "10", "10-03-2025", "1 - Ana", a1, "1,00", "100,00", "100,00", "50,00", "50,00", "50,00"},
        {sub, "", "", "", a1, "3,00", "", "118,00", "", "56,46", "61,54"},
        // The invoiced ticket once (its counter-ticket and its invoice are not listed), and the
        // delivery note once, though an invoice took it in.
        {Tickets, "12", "13-03-2025", "1 - Ana", a2, "1,00", "10,00", "10,00", "0,00", "0,00", "10,00"},
        {TipoAlbaranesVenta, "20", "11-03-2025", "1 - Ana", a2, "3,00", "10,00", "30,00", "1,23", "3,69", "26,31"},
        {sub, "", "", "", a2, "4,00", "", "40,00", "", "3,69", "36,31"},
        // Each line in its own currency; the subtotal in euros, the pesetas converted.
        {TipoFacturasVenta, "31", "20-03-2025", "3 - " + TextoNoExiste, b1, "1,00", "1.664", "1.664", "0", "0", "1.664"},
        {TipoFacturasVenta, "30", "15-03-2025", "1 - Ana", b1, "1,00", "20,00", "20,00", "5,00", "5,00", "15,00"},
        {TipoNotasVenta, "40", "18-03-2025", "2 - Bea", b1, "1,00", "5,00", "5,00", "0,00", "0,00", "5,00"},
        {sub, "", "", "", b1, "3,00", "", "35,00", "", "5,00", "30,00"},
    };
    const std::vector<QStringList> hechas = celdas(r);
    // Fatal because the loop below indexes both lists. On a mismatch the message shows which
    // documents came out.
    ASSERT_EQ(hechas.size(), esperadas.size()) << documentos(r).join(QLatin1Char('|')).toStdString();
    for (std::size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(hechas[i], esperadas[i]) << i;
    // These are positions among all the rows, and each one points at the subtotal that closes its
    // article.
    EXPECT_EQ(r.subtotales, (std::vector<int>{2, 5, 9}));
    // The sums add up the subtotals: 118 + 40 + 35 = 193 and 56,46 + 3,69 + 5 = 65,15. The counter
    // leaves the three subtotals out of the ten rows, hence 7.
    EXPECT_EQ(sumas(r), (QStringList{"10,00", "193,00", "65,15", "127,85", "Documentos listados: 7"}));
    // A document row is identified by its kind and number together, since numbers may repeat
    // between kinds. The subtotal in row 5 stands for no document and has no valid key.
    EXPECT_EQ(r.filas.clave(4), QVariant(QVariantList{TipoAlbaranesVenta, 20}));
    EXPECT_FALSE(r.filas.clave(5).isValid());
    EXPECT_EQ(r.filas.columnas.size(), 11);
}

TEST_F(VentasCompras, PurchasesHaveEightColumnsNoTicketsAndZeroCostSums)
{
    PeticionVentas p;
    p.tipo = QStringLiteral("Compras");
    const ResultadoVentas r = informe(p);
    ASSERT_EQ(r.filas.columnas.size(), 8);
    EXPECT_EQ(r.filas.columnas[3].titulo, QStringLiteral("Proveedor"));
    // The second row applies its discount: 5 x 4,20 less 10 % = 18,90. Supplier prices are taken
    // as net, so no tax is removed.
    const std::vector<QStringList> esperadas{
        {TipoAlbaranesCompra, "60", "02-03-2025", "5 - Prov Cinco", "A1 - Tornillo", "10,00", "4,00", "40,00"},
        {TipoFacturasCompra, "61", "03-03-2025", "5 - Prov Cinco", "A1 - Tornillo", "5,00", "4,20", "18,90"},
        {TextoSubtotalArticulo, "", "", "", "A1 - Tornillo", "15,00", "", "58,90"},
    };
    EXPECT_EQ(celdas(r), esperadas);
    // Cost and profit have no columns in purchases, yet their sums are still the text "0,00" and
    // not empty.
    EXPECT_EQ(sumas(r), (QStringList{"15,00", "58,90", "0,00", "0,00", "Documentos listados: 2"}));
}

TEST_F(VentasCompras, RangesNarrowTheRowsAndTheSums)
{
    struct Caso {
        const char* nombre;
        PeticionVentas p;
        QStringList filas;
        QString importe;
    };
    // The amount checks that the sums follow the rows. For customer 1 it is 100 + 10 + 30 + 20 =
    // 160,00, and for the two dates 18 + 30 = 48,00.
    const Caso casos[] = {
        {"customer 1", con([](PeticionVentas& p) { p.tercero = {true, "1", "1"}; }),
         {"Tickets de Venta 10", "=A1", "Tickets de Venta 12", "Albaranes de Venta 20", "=A2", "Facturas de Venta 30", "=B1"},
         "160,00"},
        {"dates, both days whole", con([](PeticionVentas& p) { p.fecha = {true, "11-03-2025", "12-03-2025"}; }),
         {"Tickets de Venta 11", "=A1", "Albaranes de Venta 20", "=A2"}, "48,00"},
        {"article codes", con([](PeticionVentas& p) { p.articulo = {true, "A2", "B1"}; }),
         {"Tickets de Venta 12", "Albaranes de Venta 20", "=A2", "Facturas de Venta 31", "Facturas de Venta 30",
          "Notas de Venta 40", "=B1"},
         "75,00"},
        {"family 2", con([](PeticionVentas& p) {
             // This names the article field the range applies to, so the bounds below are families
             // and not article codes.
             p.modelo = QStringLiteral("Familia");
             p.articulo = {true, "2", "2"};
         }),
         {"Facturas de Venta 31", "Facturas de Venta 30", "Notas de Venta 40", "=B1"}, "35,00"},
        {"only subtotals", con([](PeticionVentas& p) { p.solo_subtotales = true; }), {"=A1", "=A2", "=B1"}, "193,00"},
        {"every range at once", con([](PeticionVentas& p) {
             // All three ranges have to hold at once. Ticket 10 meets the first two but is dated
             // 10 March, two days too early, which leaves ticket 11 alone.
             p.tercero = {true, "1", "2"};
             p.articulo = {true, "A1", "A1"};
             p.fecha = {true, "12-03-2025", "31-12-2025"};
         }),
         {"Tickets de Venta 11", "=A1"}, "18,00"},
    };
    for (const Caso& c : casos) {
        const ResultadoVentas r = informe(c.p);
        EXPECT_EQ(documentos(r), c.filas) << c.nombre;
        EXPECT_EQ(r.suma_importe, c.importe) << c.nombre;
    }
    // Picks the "only subtotals" case by its position, so the index must change if a case is put
    // in before it.
    const ResultadoVentas solo = informe(casos[4].p);
    // The counter follows the rows listed, and here there are none of documents. The sums still
    // cover every sale, 193,00.
    EXPECT_EQ(solo.contador, QStringLiteral("Documentos listados: 0"));
    EXPECT_EQ(solo.subtotales, (std::vector<int>{0, 1, 2}));
}

TEST_F(VentasCompras, SerieBOffReadsNoNotes)
{
    // Switched off after the fixture has stored note 40, so the note exists and it is the report
    // that passes over it. The total drops by its 5,00, from 193,00 to 188,00.
    vp().ModoBActivo = false;
    const ResultadoVentas r = informe(ventas());
    EXPECT_FALSE(documentos(r).contains(QStringLiteral("Notas de Venta 40")));
    EXPECT_EQ(r.suma_importe, QStringLiteral("188,00"));
}

TEST_F(VentasCompras, ASaleAndItsReturnListTheirRowsButNoSubtotal)
{
    documento(Tickets, 15, 1, QDate(2025, 4, 1), {{"Z9", 2, 12.1}});
    // The negative quantity cancels the earlier sale: 2 - 2 units and 20,00 - 20,00. Both
    // documents stay listed and counted, but the article gets no subtotal row.
    documento(Tickets, 16, 1, QDate(2025, 4, 2), {{"Z9", -2, 12.1}});
    PeticionVentas p = ventas();
    p.articulo = {true, "Z9", "Z9"};
    const ResultadoVentas r = informe(p);
    EXPECT_EQ(documentos(r), (QStringList{"Tickets de Venta 16", "Tickets de Venta 15"}));
    EXPECT_TRUE(r.subtotales.empty());
    EXPECT_EQ(sumas(r), (QStringList{"0,00", "0,00", "0,00", "0,00", "Documentos listados: 2"}));
}

TEST_F(VentasCompras, ALineKeepingTheCodeInOtherCaseIsListedUnderItsArticleAndProgressIsHeardAsItReads)
{
    // The line keeps the code in lower case. It must fall within the range A1 to A1, join the same
    // subtotal, and be listed with the article's own spelling.
    documento(Tickets, 17, 2, QDate(2025, 3, 14), {{"a1", 1, 12.1}});
    std::vector<int> oido;
    const ResultadoVentas r = ventas_compras(base_datos(), con([](PeticionVentas& p) { p.articulo = {true, "A1", "A1"}; }),
                                             [&](int v) { oido.push_back(v); });
    EXPECT_EQ(documentos(r), (QStringList{"Tickets de Venta 17", "Tickets de Venta 11", "Tickets de Venta 10", "=A1"}));
    EXPECT_EQ(r.filas.celda(0, 4), QStringLiteral("A1 - Tornillo"));
    // From 0 to 100, never back, and told between as each kind is read.
    ASSERT_GE(oido.size(), 3u);
    EXPECT_EQ(oido.front(), 0);
    EXPECT_EQ(oido.back(), 100);
    // Equal neighbours pass this check, so the same percentage may be reported twice.
    EXPECT_TRUE(std::is_sorted(oido.begin(), oido.end()));
    EXPECT_TRUE(std::any_of(oido.begin(), oido.end(), [](int v) { return v > 0 && v < 100; }));
}

TEST_F(VentasCompras, EachArticleKeepsItsOwnDescriptionWhereverTheFileKeepsIt)
{
    // Codes and descriptions are read apart and met again by the article's row: rows far apart
    // in the file, in an order other than the codes', and a description missing.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET rowid = 9000000000 - rowid * 1000000 WHERE \"Referencia\" <> 'A2'"));
    // A2 was left out of the change above and keeps its low row number, while the others land near
    // 9000000000, beyond 32 bits and in reverse order. Its missing description must leave "A2 - "
    // and not borrow a neighbour's text.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Descripcion\" = NULL WHERE \"Referencia\" = 'A2'"));
    // The same outcome is required without a range and with one that covers all three articles, in
    // case the two requests read the articles differently.
    for (const PeticionVentas& p : {ventas(), con([](PeticionVentas& p) { p.articulo = {true, "A1", "B1"}; })}) {
        const ResultadoVentas r = informe(p);
        QStringList articulos;
        for (int fila : r.subtotales)
            articulos << r.filas.celda(fila, 4);
        EXPECT_EQ(articulos, (QStringList{"A1 - Tornillo", "A2 - ", "B1 - Martillo"}));
    }
}

TEST_F(VentasCompras, DocumentsNumberedFarApartAndOutOfTurnKeepTheirHeadersAndComeNewestFirst)
{
    // This number is close to the largest signed 32-bit value, 2147483647, and leaves a huge gap
    // between it and the others.
    documento(Tickets, 2000000000, 2, QDate(2025, 3, 20), {{"A1", 4, 12.1}});
    // Saved last and with the latest date, yet it has the lowest number and is listed last of the
    // four. Within a kind it is the number that decides the order, not the date.
    documento(Tickets, 5, 1, QDate(2025, 3, 21), {{"A1", 1, 12.1}});
    // Every article: each line finds its header among all those read.
    const ResultadoVentas r = informe(ventas());
    EXPECT_EQ(documentos(r).mid(0, 5), (QStringList{"Tickets de Venta 2000000000", "Tickets de Venta 11", "Tickets de Venta 10",
                                                    "Tickets de Venta 5", "=A1"}));
    ASSERT_GE(r.filas.cuenta(), 5);
    EXPECT_EQ(r.filas.celdas(0).mid(1, 4), (QStringList{"2000000000", "20-03-2025", "2 - Bea", "A1 - Tornillo"}));
    EXPECT_EQ(r.filas.celdas(3).mid(1, 4), (QStringList{"5", "21-03-2025", "1 - Ana", "A1 - Tornillo"}));
    // The 118,00 of the fixture plus 4 x 10,00 and 1 x 10,00.
    EXPECT_EQ(r.filas.celda(4, 7), QStringLiteral("168,00"));
}

TEST_F(VentasCompras, PriceAndAmountAreTheEnginesWhateverTheLineKeeps)
{
    // The report works a line's price and amount out itself: for every value a line may keep
    // they must be what the engine makes of the same expression.
    const char* casos[] = {
        "\"Descuento\" = NULL",
        "\"IVA\" = -100",                        // a division by zero
        "\"Descuento\" = '5abc'",                // text in a number's field
        "\"Precio\" = '12abc'",
        "\"Cantidad\" = NULL",
        "\"Cantidad\" = 0, \"Precio\" = -5",     // nothing sold at a negative price
        "\"Cantidad\" = 1e308, \"Precio\" = 1e308",
        "\"Cantidad\" = 3, \"Precio\" = 7.77, \"Descuento\" = 12.5, \"IVA\" = 4",
    };
    const QString lineas = QStringLiteral("\"Lineas Tickets de Venta\"");
    for (const char* cambio : casos) {
        SCOPED_TRACE(cambio);
        // Every case changes ticket 10, so its line goes back to known values first; otherwise the
        // NULL or text of one case would remain in the next.
        ejecuta(base_datos(), QStringLiteral("UPDATE %1 SET \"Cantidad\" = 1, \"Precio\" = 116, \"IVA\" = 16, \"Descuento\" = 0 "
                                             "WHERE \"Numero\" = 10").arg(lineas));
        ejecuta(base_datos(), QStringLiteral("UPDATE %1 SET %2 WHERE \"Numero\" = 10").arg(lineas, QString::fromUtf8(cambio)));
        // Has the database evaluate the expression on the stored line and formats the answer as
        // the report does, so that only the arithmetic is compared. A NULL answer, as SQLite gives
        // for a division by zero, turns into 0.
        const auto engine = [&](const char* expresion) {
            return formatea(valor_unico(base_datos(), QStringLiteral("SELECT %1 FROM %2 WHERE \"Numero\" = 10")
                                                          .arg(QString::fromUtf8(expresion), lineas))
                                .toDouble(),
                            Euros);
        };
        const ResultadoVentas r = informe(ventas());
        const QStringList filas = documentos(r);
        // The list has one entry per row, so the position found in it is also the row number in
        // the report. A failed search gives -1, hence the fatal check that follows.
        const int fila = int(filas.indexOf(QStringLiteral("Tickets de Venta 10")));
        ASSERT_GE(fila, 0);
        // The unit price takes off the tax but not the discount: 7.77 at 4 % gives 7,47. The
        // divisor 100.0 keeps a whole-number tax from being divided as an integer.
        EXPECT_EQ(r.filas.celda(fila, 6), engine("\"Precio\" / (1 + \"IVA\" / 100.0)"));
        // In the last case 3 x 7.77 less 12.5 % is 20.39625, and without the 4 % tax that is
        // 19,61.
        EXPECT_EQ(r.filas.celda(fila, 7), engine("(\"Cantidad\" * \"Precio\" * (1 - \"Descuento\" / 100.0)) / (1 + \"IVA\" / 100.0)"));
    }
}

TEST_F(VentasCompras, HostileBoundsAreRefusedOrComparedAsTheTextTyped)
{
    struct Caso {
        const char* nombre;
        PeticionVentas p;
        int error;  // 0: runs
        int filas;
    };
    // Customers, families and dates must be read as values, and a bound that cannot be is an
    // error. Article codes are plain text, so any text is accepted and simply matches nothing.
    // Reversed bounds are no error either; they give an empty report.
    const Caso casos[] = {
        {"empty customer", con([](PeticionVentas& p) { p.tercero = {true, "", "9"}; }), ErrorVentasLimite, 0},
        {"customer with SQL", con([](PeticionVentas& p) { p.tercero = {true, "1", "1; DROP TABLE Clientes"}; }),
         ErrorVentasLimite, 0},
        {"customer beyond 32 bits", con([](PeticionVentas& p) { p.tercero = {true, "1", "99999999999"}; }), ErrorVentasLimite, 0},
        {"family no number", con([](PeticionVentas& p) {
             p.modelo = QStringLiteral("Familia");
             p.articulo = {true, "1", "uno"};
         }),
         ErrorVentasLimite, 0},
        {"article field not in the table", con([](PeticionVentas& p) {
             // The field name would become part of the statement, so a name that is not a field of
             // the table is refused even though both bounds are good numbers.
             p.modelo = QStringLiteral("Familia\" OR 1=1 --");
             p.articulo = {true, "1", "2"};
         }),
         ErrorVentasLimite, 0},
        {"no such date", con([](PeticionVentas& p) { p.fecha = {true, "31-02-2025", "01-03-2025"}; }), ErrorVentasLimite, 0},
        {"empty date", con([](PeticionVentas& p) { p.fecha = {true, "01-03-2025", ""}; }), ErrorVentasLimite, 0},
        {"article code with SQL", con([](PeticionVentas& p) { p.articulo = {true, "' OR 1=1 --", "' OR 1=1 --"}; }), 0, 0},
        {"both article codes empty", con([](PeticionVentas& p) { p.articulo = {true, "", ""}; }), 0, 0},
        {"bounds reversed", con([](PeticionVentas& p) { p.tercero = {true, "2", "1"}; }), 0, 0},
    };
    for (const Caso& c : casos) {
        // Declared outside the call so that it is still there when the report throws. It then
        // stays as constructed, with no rows, which is the count the refused cases expect.
        ResultadoVentas r;
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { r = informe(c.p); }, &texto), c.error) << c.nombre;
        EXPECT_EQ(r.filas.cuenta(), c.filas) << c.nombre;
        // A refusal must also carry a message for the user, not just its code.
        if (c.error)
            EXPECT_FALSE(texto.isEmpty()) << c.nombre;
    }
    // Ana and Bea are still there after all the cases; the third customer was already deleted by
    // the fixture.
    EXPECT_EQ(filas(QStringLiteral("Clientes")), 2);
}

}  // namespace
}  // namespace tpv
