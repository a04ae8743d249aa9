// Calculated fields on a real company file: the figures of document headers, articles,
// families, customers, zones and suppliers for one record, and the same definitions over a
// whole table giving, record by record, what the one-record form gives.
#include "rules/maestros/campos_calculados.h"

#include "rules/numeros/conversiones.h"
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tpv {
namespace {

// One document line as the tests write it, filled by position: article, quantity, price, discount,
// tax, cost. The last three default to zero, so {"A", 1, 100} is one undiscounted, tax-free unit
// at 100 with no cost. The fields cannot hold NULL, so the test on NULL fields writes its rows by
// hand.
struct Linea {
    const char* articulo;
    double cantidad;
    double precio;
    double descuento = 0;
    double iva = 0;
    double coste = 0;
};

// Bare document types, without the table prefix. documento() puts "Cabecera " or "Lineas " in
// front to reach the two tables, and it compares the purchase names to decide whether a line
// carries a cost, so these texts must match the table names exactly.
const QString Ticket = QStringLiteral("Tickets de Venta");
const QString Factura = QStringLiteral("Facturas de Venta");
const QString Albaran = QStringLiteral("Albaranes de Venta");
const QString NotaVenta = QStringLiteral("Notas de Venta");
const QString FacturaCompra = QStringLiteral("Facturas de Compra");
const QString AlbaranCompra = QStringLiteral("Albaranes de Compra");
const QString NotaCompra = QStringLiteral("Notas de Compra");

// Fixture for the tests that need an open company. Its helpers are static and write straight to
// the current company's tables, so a test builds its documents first, checks literal figures with
// comprueba(), and then compares the whole-table and one-record forms over the same data.
class CamposCalculados : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the settings below are the ones in force when a test body
        // starts, whatever the base left in them.
        EmpresaAbierta::SetUp();
        VariablesPublicas& v = vp();
        // Currency 2 is the principal one, so rows marked with currency 1 are converted before
        // they enter a total. At the rate below, 1000 becomes 1000 / 166.386 = 6,01.
        v.MonedaPrincipal = 2;
        v.DecimalesEuros = 2;
        // With no decimals in pesetas, an amount is rounded to whole pesetas before conversion:
        // 1663.86 becomes 1664, and that shows as 10,00.
        v.DecimalesPesetas = 0;
        // Two decimals for quantities is why the expected units read "3,50", and why even a count
        // of lines reads "3,00". The counts of customers, tills and the like print as plain
        // integers instead.
        v.DecimalesCantidades = 2;
        v.DecimalesTotal = 2;
        v.RelacionMonedas = 166.386f;
    }

    // Writes one header and its lines. The header map is taken by value, so the number and
    // currency can be added without touching the caller's map, which some tests reuse for several
    // documents. An empty list of lines leaves a document that has a header and nothing else.
    static void documento(const QString& tipo, int numero, const std::vector<Linea>& lineas, QVariantMap cabecera = {})
    {
        cabecera.insert(QStringLiteral("Numero"), numero);
        // The principal currency is filled in only when the caller gave none; documents in pesetas
        // pass their own value of 1.
        if (!cabecera.contains(QStringLiteral("Moneda")))
            cabecera.insert(QStringLiteral("Moneda"), 2);
        inserta(QStringLiteral("Cabecera ") + tipo, cabecera);
        // Lines are numbered from 1 in the order of the list. Tests that later alter a line by its
        // "Linea" value rely on this.
        int n = 0;
        for (const Linea& l : lineas) {
            QVariantMap fila{{QStringLiteral("Numero"), numero},
                             {QStringLiteral("Linea"), ++n},
                             {QStringLiteral("Articulo"), QString::fromUtf8(l.articulo)},
                             {QStringLiteral("Cantidad"), l.cantidad},
                             {QStringLiteral("Precio"), l.precio},
                             {QStringLiteral("Descuento"), l.descuento},
                             {QStringLiteral("IVA"), l.iva}};
            // Lines of the purchase types are written without the "Coste" field, so a cost given
            // in their Linea is dropped without notice.
            if (tipo != FacturaCompra && tipo != AlbaranCompra && tipo != NotaCompra &&
                tipo != QLatin1String("Pedidos a Proveedores"))
                fila.insert(QStringLiteral("Coste"), l.coste);
            inserta(QStringLiteral("Lineas ") + tipo, fila);
        }
    }

    // Takes day, month, year, the order in which the expected texts show a date, and turns them
    // round for QDate. The result is a header map holding just the date, ready to hand to
    // documento() or to extend with more fields.
    static QVariantMap fecha(int d, int m, int y) { return {{QStringLiteral("Fecha"), QDate(y, m, d)}}; }

    // The reference and family are written over whatever the extra fields hold. Fields not named
    // here or in the extras are left to the table, as with article "NADA", which has neither price
    // nor stock.
    static void articulo(const char* referencia, int familia, QVariantMap otros = {})
    {
        otros.insert(QStringLiteral("Referencia"), QString::fromUtf8(referencia));
        otros.insert(QStringLiteral("Familia"), familia);
        inserta(QStringLiteral("Articulos"), otros);
    }

    // Adds one collection or payment that belongs to a document. The document's number goes in
    // "Factura" even when the document is a note. No customer or supplier is written, so such a
    // row can be reached through its document but not through a party.
    static void cobro(const QString& tabla, int numero, int factura, double importe, const char* estado)
    {
        // Each treasury table names its key column differently, so the column is picked from the
        // start of the table's name, and anything else is taken as a payment.
        const QString clave = tabla.startsWith(QLatin1String("Recibos")) ? QStringLiteral("Numero Recibo")
                              : tabla.startsWith(QLatin1String("Cobros")) ? QStringLiteral("Numero Cobro")
                                                                          : QStringLiteral("Numero Pago");
        // Odd numbers are marked as currency 1 and even ones as 2. The document tests use this:
        // receipt 1 of 100 is marked as pesetas and still counts as 100,00 towards its invoice, so
        // a document's collected total takes the amount as it stands. Converted, it would be 0,60.
        inserta(tabla, {{clave, numero},
                        {QStringLiteral("Factura"), factura},
                        {QStringLiteral("Importe"), importe},
                        {QStringLiteral("Estado"), QString::fromUtf8(estado)},
                        {QStringLiteral("Moneda"), numero % 2 ? 1 : 2}});
    }

    // The one-record form on the test company. The name goes through UTF-8 because several names
    // hold non-ASCII characters, as "Nº Total Tickets" does.
    static QString valor(const QString& tabla, const QVariant& clave, const char* nombre)
    {
        return valor_campo_calculado(base_datos(), tabla, clave, QString::fromUtf8(nombre));
    }

    // One expected figure. The key is a variant because documents and parties are found by number
    // and articles by reference. The expected value is the formatted text, with a decimal comma;
    // an empty text means there is no value, which differs from "0,00".
    struct Caso {
        QString tabla;
        QVariant clave;
        const char* nombre;
        const char* esperado;
    };

    // Uses EXPECT, so one wrong figure does not hide the others. The message gives table, key and
    // name, since the failing line is the same for all the cases.
    static void comprueba(const std::vector<Caso>& casos)
    {
        for (const Caso& c : casos)
            EXPECT_EQ(valor(c.tabla, c.clave, c.nombre), QString::fromUtf8(c.esperado))
                << qPrintable(c.tabla) << " " << qPrintable(c.clave.toString()) << " " << c.nombre;
    }

    // Every name of every table: the whole-table form gives each record what the one-record form
    // gives it.
    static void todas_las_tablas_coinciden()
    {
        // These are the tables for which the names test expects a non-empty list. The two purchase
        // types it expects to be empty are left out, because the check below demands at least one
        // name.
        const char* tablas[] = {"Cabecera Presupuestos de Venta", "Cabecera Facturas ProForma", "Cabecera Pedidos de Clientes",
                                "Cabecera Albaranes de Venta",    "Cabecera Tickets de Venta",  "Cabecera Facturas de Venta",
                                "Cabecera Notas de Venta",        "Cabecera Facturas de Compra", "Cabecera Notas de Compra",
                                "Articulos",                      "Familias",
                                "Clientes",                       "Zonas",
                                "Proveedores",                    "Representantes",
                                "Cajas",                          "Dependientes"};
        for (const char* t : tablas) {
            const QString tabla = QString::fromUtf8(t);
            // Without this check an empty list of names would let the loops run zero times and
            // pass. ASSERT returns from this helper only: the remaining tables are skipped, but
            // the calling test goes on.
            ASSERT_FALSE(campos_calculados(tabla).isEmpty()) << t;
            // The keys come from the whole-table result, and each is fed back to the one-record
            // form. The two forms must therefore agree on the formatted text and on a key that
            // both understand.
            for (const QString& nombre : campos_calculados(tabla))
                for (const ValorCalculado& v : valores_campo_calculado(base_datos(), tabla, nombre))
                    EXPECT_EQ(v.valor, valor_campo_calculado(base_datos(), tabla, v.clave, nombre))
                        << t << " " << qPrintable(v.clave.toString()) << " " << qPrintable(nombre);
            varios_nombres_coinciden(tabla);
        }
    }

    // Every name of the table at once, derived names before what they derive from, one name twice
    // and one the table lacks: each list is what its name gives alone.
    static void varios_nombres_coinciden(const QString& tabla)
    {
        // The list has "Coste" ahead of "Beneficio", so reversing it asks for the profit before
        // the cost it is worked out from. A result that depended on the order of the request would
        // show up here.
        QStringList nombres = campos_calculados(tabla);
        std::reverse(nombres.begin(), nombres.end());
        // For purchase invoices the request becomes "Pendiente Pago", "Ninguno", "Total Pagado",
        // "Pendiente Pago": the unknown name sits in the middle, so losing its place would shift
        // the lists after it.
        nombres.insert(nombres.size() / 2, QStringLiteral("Ninguno"));
        nombres.append(nombres.first());
        const QList<QList<ValorCalculado>> juntos = valores_campos_calculados(base_datos(), tabla, nombres);
        // One list comes back per name asked for, unknown and repeated names included. The size is
        // checked first because the loop reads both lists by the same index.
        ASSERT_EQ(juntos.size(), nombres.size()) << qPrintable(tabla);
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            const QList<ValorCalculado> solo = valores_campo_calculado(base_datos(), tabla, nombres.at(i));
            // The lengths must agree before the records are compared one by one, or at(k) could
            // run past the end of the shorter list.
            ASSERT_EQ(juntos.at(i).size(), solo.size()) << qPrintable(tabla) << " " << qPrintable(nombres.at(i));
            for (qsizetype k = 0; k < solo.size(); ++k) {
                // Comparing keys by position also requires the records to come in the same order
                // whether the name is asked for alone or with others.
                EXPECT_EQ(juntos.at(i).at(k).clave, solo.at(k).clave) << qPrintable(tabla) << " " << qPrintable(nombres.at(i));
                EXPECT_EQ(juntos.at(i).at(k).valor, solo.at(k).valor)
                    << qPrintable(tabla) << " " << qPrintable(solo.at(k).clave.toString()) << " " << qPrintable(nombres.at(i));
            }
        }
    }
};

// Full header table names, as the calculated fields are asked for. The bare types above are for
// writing documents; these are for reading their figures.
const QString CabAlbaran = QStringLiteral("Cabecera Albaranes de Venta");
const QString CabTicket = QStringLiteral("Cabecera Tickets de Venta");
const QString CabFactura = QStringLiteral("Cabecera Facturas de Venta");
const QString CabNota = QStringLiteral("Cabecera Notas de Venta");
const QString CabFacturaCompra = QStringLiteral("Cabecera Facturas de Compra");
const QString CabNotaCompra = QStringLiteral("Cabecera Notas de Compra");

// A plain TEST without the company fixture: the names depend on the table's name alone and no data
// is read. QStringList equality also checks the order, so moving a name within its list makes this
// fail.
TEST(CamposCalculadosNombres, NamesOfEachTableInTestOrder)
{
    const QStringList venta{"Coste", "Beneficio", "Total Cantidad", "Numero Lineas"};
    // Tickets and sales notes have the sales names plus what has been collected and what is
    // pending, placed in the middle of the list. Sales invoices add the included tickets at the
    // end.
    const QStringList ticket{"Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro", "Total Cantidad", "Numero Lineas"};
    const QStringList compra{"Total Pagado", "Pendiente Pago"};
    const std::pair<const char*, QStringList> casos[] = {
        {"Cabecera Presupuestos de Venta", venta},
        {"Cabecera Facturas ProForma", venta},
        {"Cabecera Pedidos de Clientes", venta},
        {"Cabecera Albaranes de Venta", venta},
        {"Cabecera Tickets de Venta", ticket},
        {"Cabecera Facturas de Venta", ticket + QStringList{"Tickets Incluidos"}},
        {"Cabecera Notas de Venta", ticket},
        {"Cabecera Facturas de Compra", compra},
        {"Cabecera Notas de Compra", compra},
        {"Articulos",
         {"Beneficio Actual", "Stock Vendido", "Importe Total Ventas", "Stock Comprado", "Importe Total Compras",
          "Stock Notas Venta", "Importe Notas Venta", "Stock Notas Compra", "Importe Notas Compra", "Fecha Ultima Venta",
          "Ultimo Precio Venta", "Fecha Ultima Compra", "Valor Ultimo", "Coste Promedio", "Valor Promedio", "PVP1 con IVA"}},
        {"Familias",
         {"Saldo Actual", "Stock Vendido", "Importe Vendido", "Stock Comprado", "Importe Comprado", "Stock Notas Venta",
          "Importe Notas Venta", "Stock Notas Compra", "Importe Notas Compra", "Fecha Ultima Venta", "Fecha Ultima Compra"}},
        {"Clientes",
         {"Saldo Actual", "Nº Total Tickets", "Importe Total Tickets", "Importe Cobrado en Tickets", "Nº Total Facturas",
          "Importe Total Facturas", "Nº Total Recibos", "Importe Total Recibos", "Nº Total Notas", "Importe Total Notas",
          "Nº Total Cobros de Notas", "Importe Total Cobros de Notas", "Fecha Ultima Factura", "Importe Ultima Factura",
          "Fecha Primera Factura", "Importe Primera Factura"}},
        {"Zonas",
         {"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Recibos", "Importe Total Recibos",
          "Nº Total Notas", "Importe Total Notas", "Nº Total Cobros de Notas", "Importe Total Cobros de Notas",
          "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura", "Importe Primera Factura"}},
        {"Proveedores",
         {"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Pagos", "Importe Total Pagos",
          "Nº Total Notas", "Importe Total Notas", "Nº Total Pagos de Notas", "Importe Total Pagos de Notas",
          "Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura", "Importe Primera Factura"}},
        {"Representantes",
         {"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Importe Comisiones Facturas", "Nº Total Pagos",
          "Importe Total Pagos", "Nº Total Notas", "Importe Total Notas", "Importe Comisiones Notas",
          "Fecha Ultima Factura", "Importe Ultima Factura", "Comision Ultima Factura"}},
        {"Cajas",
         {"Saldo Actual", "Nº Total Tickets", "Importe Total Tickets", "Nº Total Recibos", "Importe Total Recibos",
          "Nº Total Ingresos", "Importe Total Ingresos", "Nº Total Pagos a Proveedores",
          "Importe Total Pagos a Proveedores", "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes",
          "Nº Total Pagos a Dependientes", "Importe Total Pagos a Dependientes", "Nº Total Gastos", "Importe Total Gastos",
          "Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta", "Nº Total Pagos Notas Compra",
          "Importe Total Pagos Notas Compra"}},
        {"Dependientes",
         {"Saldo Actual", "Nº Total Tickets", "Importe Total Tickets", "Nº Total Pagos", "Importe Total Pagos",
          "Fecha Ultimo Ticket", "Importe Ultimo Ticket", "Fecha Primer Ticket", "Importe Primer Ticket"}},
        {"Cabecera Pedidos a Proveedores", {}},
        {"Cabecera Albaranes de Compra", {}},
    };
    // The table's name is added to the message because the comparison itself shows just the two
    // lists.
    for (const auto& [tabla, nombres] : casos)
        EXPECT_EQ(campos_calculados(QString::fromUtf8(tabla)), nombres) << tabla;
    // Table names are matched with their letter case: "Clientes" has names, "clientes" has none.
    EXPECT_TRUE(campos_calculados(QStringLiteral("clientes")).isEmpty());
}

TEST_F(CamposCalculados, DocumentHeaders)
{
    // A header with no lines. Its figures are "0,00", the same as for note 99, which has no header
    // at all. Tickets differ: asking for the collected total of one that does not exist throws.
    documento(Albaran, 5, {});
    // Invoice 7 and sales note 4 bring this delivery note in by reference. Its total with tax is 4
    // x 10 x 1,16 = 46,40, which is what the note's pending amount picks up.
    documento(Albaran, 12, {{"A", 4, 10, 0, 16, 2.125}});          // cost 8,50
    // The net is 10 + 10 + 1 = 21,00 and the cost 1 + 2 + 0,50 = 3,50, which leaves the expected
    // profit of 17,50.
    documento(Albaran, 13, {{"A", 1, 10, 0, 16, 1}, {"B", 2, 5, 0, 16, 1}, {"C", 0.5, 2, 0, 16, 1}});
    documento(Ticket, 1, {{"A", 1, 42.30, 0, 16, 20}}, {{QStringLiteral("Entrega"), 50}});
    // Ticket prices include tax, so the total is 42,30 itself. 30 handed over leaves 12,30
    // pending, while the 50 of ticket 1 collects 42,30 and no more.
    documento(Ticket, 2, {{"A", 1, 42.30, 0, 16, 20}}, {{QStringLiteral("Entrega"), 30}});
    // With "Cuenta" set, the 60 handed over counts in full, so the pending amount goes negative:
    // 42,30 - 60,00 = -17,70.
    documento(Ticket, 3, {{"A", 1, 42.30, 0, 16, 20}},
              {{QStringLiteral("Entrega"), 60}, {QStringLiteral("Cuenta"), true}});
    documento(Ticket, 4, {{"A", 1, 11.60, 0, 16, 5}, {"B", 2, 1.50, 0, 0, 1}});  // a tax-free line
    // The first line refers to delivery note 12, so its own 9 units at a cost of 99 are ignored
    // and the note's 8,50 is used: 8,50 + 2 x 3,50 = 15,50. The reference still counts as one
    // line.
    documento(Factura, 7, {{"ALBARAN12", 9, 99, 0, 16, 99}, {"A", 2, 10, 0, 16, 3.5}});
    // Invoice prices are before tax: 100 becomes 116,00. With one paid receipt of 100, 16,00 is
    // left pending, and the profit is taken on the base, 100 - 60.
    documento(Factura, 8, {{"A", 1, 100, 0, 16, 60}});
    cobro(QStringLiteral("Recibos de Clientes"), 1, 8, 100, "Pagado");
    // A pending receipt must not reduce what is owed. If it counted, the collected total would be
    // 150,00.
    cobro(QStringLiteral("Recibos de Clientes"), 2, 8, 50, "Pendiente");
    // The tickets are inserted out of order on purpose; the expected list is ascending,
    // "17,18,25".
    for (int t : {25, 17, 18})
        inserta(QStringLiteral("Tickets en Facturas de Venta"),
                {{QStringLiteral("Numero Factura"), 8}, {QStringLiteral("Numero Ticket"), t}});
    // Two lines whose names differ in letter case alone. The first stands for note 12 and costs
    // 8,50, the second is an ordinary line costing 1, together 9,50. The first line's own price of
    // 1 enters nowhere.
    documento(NotaVenta, 4, {{"Albaran12", 1, 1, 0, 0, 1}, {"albaran12", 1, 20, 0, 0, 1}});
    cobro(QStringLiteral("Cobros de Notas de Venta"), 1, 4, 5, "Pagado");
    // 10 x 5 at 16% is 58,00; the payment of 20 leaves 38,00.
    documento(FacturaCompra, 3, {{"A", 10, 5, 0, 16}});
    cobro(QStringLiteral("Pagos a Proveedores"), 1, 3, 20, "Pagado");
    documento(NotaCompra, 3, {{"A", 1, 10}});

    // A table or name that is not handled gives an empty text, and names are compared with their
    // letter case, so "coste" is unknown. A key may come as a number or as text: "13" finds the
    // same note as 13.
    comprueba({
        // tables and names not handled
        {QStringLiteral("Cabecera Albaranes de Compra"), 5, "Coste", ""},
        {CabAlbaran, 5, "coste", ""},
        {CabFacturaCompra, 3, "Coste", ""},
        {QStringLiteral("Tipos de Impuestos"), 1, "Saldo Actual", ""},
        // no lines: zero in each format
        {CabAlbaran, 5, "Coste", "0,00"},
        {CabAlbaran, 5, "Numero Lineas", "0,00"},
        {CabAlbaran, 5, "Total Cantidad", "0,00"},
        {CabAlbaran, 5, "Beneficio", "0,00"},
        {CabAlbaran, 99, "Coste", "0,00"},
        // delivery note 13: three lines, 3,5 units, net 20,00 of cost 3,50
        {CabAlbaran, 13, "Numero Lineas", "3,00"},
        {CabAlbaran, QStringLiteral("13"), "Total Cantidad", "3,50"},
        {CabAlbaran, 13, "Coste", "3,50"},
        {CabAlbaran, 13, "Beneficio", "17,50"},
        // tickets: change handed back is not collected; on account the whole amount handed over
        {CabTicket, 1, "Total Cobrado", "42,30"},
        {CabTicket, 1, "Pendiente Cobro", "0,00"},
        {CabTicket, 2, "Total Cobrado", "30,00"},
        {CabTicket, 2, "Pendiente Cobro", "12,30"},
        {CabTicket, 3, "Total Cobrado", "60,00"},
        {CabTicket, 3, "Pendiente Cobro", "-17,70"},
        {CabTicket, 1, "Beneficio", "16,47"},  // base 36,47 - cost 20
        {CabTicket, 4, "Beneficio", "6,00"},   // base 10,00 and 3,00 tax-free - cost 7
        // invoices: the cost of an included delivery note at its shown cents, plus 2 x 3,50
        {CabFactura, 7, "Coste", "15,50"},
        {CabFactura, 7, "Numero Lineas", "2,00"},
        {CabFactura, 8, "Total Cobrado", "100,00"},
        {CabFactura, 8, "Pendiente Cobro", "16,00"},
        {CabFactura, 8, "Beneficio", "40,00"},
        {CabFactura, 8, "Tickets Incluidos", "17,18,25"},
        {CabFactura, 7, "Tickets Incluidos", ""},
        // notes: "Albaran12" refers to note 12, "albaran12" is an article line
        {CabNota, 4, "Coste", "9,50"},
        {CabNota, 4, "Total Cobrado", "5,00"},
        {CabNota, 4, "Pendiente Cobro", "61,40"},  // note 12 brought in (46,40) and 20,00, less 5
        // purchases
        {CabFacturaCompra, 3, "Total Pagado", "20,00"},
        {CabFacturaCompra, 3, "Pendiente Pago", "38,00"},
        {CabNotaCompra, 3, "Total Pagado", "0,00"},
        {CabNotaCompra, 3, "Pendiente Pago", "10,00"},
    });
    // Runs over the same documents, so the empty note, the references to note 12 and the ticket on
    // account also go through the whole-table form.
    todas_las_tablas_coinciden();

    // a ticket that does not exist is an error, never a value
    EXPECT_THROW(valor(CabTicket, 404, "Total Cobrado"), ErrorTPV);
}

TEST_F(CamposCalculados, Articles)
{
    inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("IVA"), 16}});
    // The last price of 5.555 is there for the rounding: it shows as 5,56, and 4 x 5,56 = 22,24,
    // whereas the raw price would give 22,22.
    articulo("A", 1, {{QStringLiteral("Stock"), 4}, {QStringLiteral("PVP 1"), 10}, {QStringLiteral("Tipo Impuesto"), 1},
                      {QStringLiteral("Ultimo Precio Compra"), 5.555}});
    // Tax type 9 is not inserted, so the price with tax stays at 10,00 instead of failing or
    // coming out empty.
    articulo("B", 1, {{QStringLiteral("PVP 1"), 10}, {QStringLiteral("Tipo Impuesto"), 9}});
    articulo("NADA", 2);
    // The apostrophe would end a quoted text if the reference were pasted into a statement, so
    // this article is found only if the reference reaches the engine properly.
    articulo("O'Neil", 2);
    articulo("K", 2);
    articulo("M", 2);

    // article A: tickets 2 x 11,60 at 16% and a refund of 1; invoice 2 x 10 less 10%
    documento(Ticket, 1, {{"A", 2, 11.60, 0, 16}}, fecha(20, 3, 2004));
    // A refund is a negative quantity and lowers both sums. Ticket prices carry 16% tax, so the
    // two tickets give 2 - 1 = 1 unit and 20 - 10 = 10,00.
    documento(Ticket, 2, {{"A", -1, 11.60, 0, 16}}, fecha(21, 3, 2004));
    // 2 x 10 less 10% is 18,00. The "ALBARAN1" line adds nothing to article A: the delivery note's
    // own line already counts below, so the sale is not taken twice.
    documento(Factura, 1, {{"A", 2, 10, 10}, {"ALBARAN1", 5, 5}}, fecha(10, 3, 2004));
    // This date is earlier than both tickets but is still the expected last sale, so tickets give
    // no last-sale date or price. Its number is lower than that of the other delivery note, so the
    // date decides and not the number.
    documento(Albaran, 1, {{"A", 1, 12}}, fecha(15, 3, 2004));
    documento(Albaran, 2, {{"A", 1, 11}}, fecha(10, 3, 2004));
    documento(FacturaCompra, 1, {{"A", 10, 5}}, fecha(1, 3, 2004));
    // The average cost takes in invoices and delivery notes of purchase: (50 + 60) / 20 = 5,50,
    // and the stock of 4 at that cost is 22,00.
    documento(AlbaranCompra, 1, {{"A", 10, 6}}, fecha(2, 3, 2004));
    documento(NotaVenta, 1, {{"A", 1, 30}});
    // Notes are kept apart from ordinary sales and purchases: the purchased stock stays at 20,00.
    // They do enter the article's profit, where 30 is added and 4 taken off.
    documento(NotaCompra, 1, {{"A", 1, 4}});
    // article B: invoice and delivery note of the same day; the invoice's price stays
    documento(Factura, 2, {{"B", 1, 7}}, fecha(10, 3, 2004));
    // The date ties with invoice 2, and the expected last price is 7,00, so a delivery note must
    // be strictly later to replace an invoice.
    documento(Albaran, 3, {{"B", 1, 8}}, fecha(10, 3, 2004));
    // article K: quantities with decimals, 2,5 on tickets and 0,5 on an invoice
    documento(Ticket, 3, {{"K", 2.5, 1, 0, 0}});
    documento(Factura, 3, {{"K", 0.5, 1}});
    // article M named in another letter case on some lines
    documento(Ticket, 4, {{"m", 1, 1, 0, 0}, {"M", 2, 1, 0, 0}});
    // The lower-case lines on both document types must add to article "M": 1 + 2 + 4 = 7 units,
    // and 7,00 at a price of 1.
    documento(Factura, 5, {{"m", 4, 1}});
    // article O'Neil; lines of a reference that no article has never count
    documento(Factura, 4, {{"O'Neil", 3, 1}, {"BORRADO", 3, 1}}, fecha(1, 1, 2005));

    const QString A = QStringLiteral("Articulos");
    comprueba({
        {A, QStringLiteral("A"), "Stock Vendido", "5,00"},            // tickets 2 - 1, invoice 2, notes 1 + 1
        {A, QStringLiteral("A"), "Importe Total Ventas", "51,00"},    // 20 - 10 + 18 + 12 + 11
        {A, QStringLiteral("a"), "Importe Total Ventas", "51,00"},    // references compare without letter case
        {A, QStringLiteral("A"), "Stock Comprado", "20,00"},
        {A, QStringLiteral("A"), "Importe Total Compras", "110,00"},
        {A, QStringLiteral("A"), "Coste Promedio", "5,50"},
        {A, QStringLiteral("A"), "Valor Promedio", "22,00"},
        {A, QStringLiteral("A"), "Valor Ultimo", "22,24"},             // 4 x 5,56 (the single field as it shows)
        {A, QStringLiteral("A"), "Stock Notas Venta", "1,00"},
        {A, QStringLiteral("A"), "Importe Notas Venta", "30,00"},
        {A, QStringLiteral("A"), "Stock Notas Compra", "1,00"},
        {A, QStringLiteral("A"), "Importe Notas Compra", "4,00"},
        {A, QStringLiteral("A"), "Beneficio Actual", "-33,00"},        // 51 - 110 + 30 - 4
        {A, QStringLiteral("A"), "Fecha Ultima Venta", "15-03-2004"},  // the later delivery note, not the tickets
        {A, QStringLiteral("A"), "Ultimo Precio Venta", "12,00"},
        {A, QStringLiteral("A"), "Fecha Ultima Compra", "02-03-2004"},
        {A, QStringLiteral("A"), "PVP1 con IVA", "11,60"},
        {A, QStringLiteral("B"), "PVP1 con IVA", "10,00"},             // a tax type that does not exist
        {A, QStringLiteral("B"), "Fecha Ultima Venta", "10-03-2004"},
        {A, QStringLiteral("B"), "Ultimo Precio Venta", "7,00"},
        {A, QStringLiteral("K"), "Stock Vendido", "3,00"},  // kilos and metres keep their fraction
        {A, QStringLiteral("M"), "Stock Vendido", "7,00"},
        {A, QStringLiteral("m"), "Importe Total Ventas", "7,00"},
        {A, QStringLiteral("O'Neil"), "Stock Vendido", "3,00"},
        // an article that no line names
        {A, QStringLiteral("NADA"), "Stock Vendido", "0,00"},
        {A, QStringLiteral("NADA"), "Importe Total Ventas", "0,00"},
        {A, QStringLiteral("NADA"), "Fecha Ultima Venta", ""},
        {A, QStringLiteral("NADA"), "Ultimo Precio Venta", ""},
        {A, QStringLiteral("NADA"), "Coste Promedio", "0,00"},
        {A, QStringLiteral("BORRADO"), "Stock Vendido", "0,00"},
        {A, QStringLiteral("BORRADO"), "Valor Ultimo", "0,00"},
        // family names are not article names
        {A, QStringLiteral("A"), "Importe Vendido", ""},
        {A, QStringLiteral("A"), "Saldo Actual", ""},
    });
    // The mixed letter cases, the apostrophe and the lines of a missing article now go through the
    // whole-table form as well.
    todas_las_tablas_coinciden();
}

TEST_F(CamposCalculados, Families)
{
    // Families 1 and 2 are the only ones created. Article "X" is placed in family 7, whose figures
    // must stay at zero even though a sale exists.
    for (int f : {1, 2})
        inserta_parte(QStringLiteral("Familias"), f, QStringLiteral("Familia"));
    articulo("A", 1);
    articulo("B", 1);
    articulo("T", 2);   // sold on tickets only
    articulo("X", 7);   // a family that does not exist
    documento(Factura, 1, {{"A", 1, 60}, {"B", 0.5, 40}}, fecha(1, 3, 2004));
    // The price of zero separates the sums: this note adds 0,5 units and a later date but no
    // amount, so the units reach 1 + 0,5 + 0,5 = 2,00 while the amount stays at 60 + 20 = 80,00.
    documento(Albaran, 1, {{"A", 0.5, 0}}, fecha(5, 3, 2004));
    documento(NotaVenta, 1, {{"B", 1, 20}});
    documento(FacturaCompra, 1, {{"A", 1, 70}}, fecha(1, 2, 2004));
    // The same idea for purchases: one more unit and a later date, with the amount left at 70,00.
    documento(AlbaranCompra, 1, {{"B", 1, 0}}, fecha(9, 2, 2004));
    // The last term of the family's balance: 80 - 70 + 20 - 10 = 20,00.
    documento(NotaCompra, 1, {{"A", 1, 10}});
    // Family 2 sells on tickets alone and is expected to show no units, amount or date. Ticket
    // lines count for an article but not for its family.
    documento(Ticket, 1, {{"T", 5, 10, 0, 16}});
    documento(Factura, 2, {{"X", 5, 10}});

    const QString F = QStringLiteral("Familias");
    comprueba({
        {F, 1, "Importe Vendido", "80,00"},
        {F, 1, "Stock Vendido", "2,00"},  // invoices 1,5 and a delivery note 0,5
        {F, 1, "Importe Comprado", "70,00"},
        {F, 1, "Importe Notas Venta", "20,00"},
        {F, 1, "Importe Notas Compra", "10,00"},
        {F, 1, "Saldo Actual", "20,00"},
        {F, 1, "Fecha Ultima Venta", "05-03-2004"},
        {F, 1, "Fecha Ultima Compra", "09-02-2004"},
        {F, 1, "Stock Comprado", "2,00"},
        {F, 2, "Stock Vendido", "0,00"},
        {F, 2, "Importe Vendido", "0,00"},
        {F, 2, "Fecha Ultima Venta", ""},
        {F, 7, "Stock Vendido", "0,00"},
        {F, 1, "Importe Total Ventas", ""},
    });
    todas_las_tablas_coinciden();
}

TEST_F(CamposCalculados, CustomersZonesAndSuppliers)
{
    for (int z : {1, 2})
        inserta_parte(QStringLiteral("Zonas"), z, QStringLiteral("Zona"));
    const std::pair<int, int> clientes[] = {{1, 1}, {2, 1}, {3, 9}, {4, 2}};  // code, zone (9 does not exist)
    for (const auto& [codigo, zona] : clientes)
        inserta_parte(QStringLiteral("Clientes"), codigo, QStringLiteral("Cliente"), {{QStringLiteral("Zona"), zona}});
    // Supplier 3 gets no documents, to show what an empty party gives: "0" and "0,00" for counts
    // and sums, an empty text for the first and last invoice.
    for (int p : {1, 2, 3})
        inserta_parte(QStringLiteral("Proveedores"), p, QStringLiteral("Proveedor"));
    // Adds the party's column to a set of header fields, so one helper serves customers and
    // suppliers. The extras come by value and can be a date, a currency or nothing.
    auto de = [](const char* campo, int parte, QVariantMap otros = {}) {
        otros.insert(QString::fromUtf8(campo), parte);
        return otros;
    };
    auto con_fecha = [](int d, int m, int y) { return fecha(d, m, y); };
    // Customer 1: a ticket of 7,50 paid with 10,00 (the change is no payment), a ticket of
    // 1.664 pesetas (10,00 €) paid with 1.000 pesetas (6,01 €).
    documento(Ticket, 1, {{"T", 1, 7.5}}, de("Cliente", 1, {{QStringLiteral("Entrega"), 10}}));
    // Both sides are converted and rounded ticket by ticket. The customer's tickets add up to 7,50
    // + 10,00 = 17,50 and what was collected to 7,50 + 6,01 = 13,51.
    documento(Ticket, 2, {{"T", 1, 1664}},
              de("Cliente", 1, {{QStringLiteral("Entrega"), 1000}, {QStringLiteral("Moneda"), 1}}));
    documento(Factura, 1, {{"A", 1, 100}}, de("Cliente", 1, con_fecha(15, 1, 2004)));
    // Written before invoice 2, which shares its date. Since 2 is the expected last invoice,
    // neither the order of insertion nor the higher number decides the tie.
    documento(Factura, 3, {{"A", 1, 20}}, de("Cliente", 1, con_fecha(1, 3, 2004)));
    documento(Factura, 2, {{"A", 1, 50}}, de("Cliente", 1, con_fecha(1, 3, 2004)));  // same date: the lower number
    documento(Factura, 4, {{"A", 1, 40}}, de("Cliente", 2, con_fecha(10, 2, 2004)));
    // Customer 3 belongs to a zone that does not exist, so these 99 must appear in no zone: zone 1
    // stays at 170 + 40 = 210,00.
    documento(Factura, 5, {{"A", 1, 99}}, de("Cliente", 3, con_fecha(10, 2, 2004)));
    documento(NotaVenta, 1, {{"A", 1, 30}}, de("Cliente", 1));
    // A treasury row that names its party, unlike those of cobro(), and states its currency
    // explicitly. The key and party columns travel with the row because they differ from table to
    // table.
    struct Plazo {
        const char* tabla;
        const char* clave;
        const char* parte;
        int numero;
        int codigo;
        double importe;
        int moneda;
        const char* estado;
    };
    // Here the row's currency matters: a customer's receipts are 60,00 plus 1664 pesetas as 10,00,
    // giving 70,00. The payment of 110 to supplier 2 exceeds what was invoiced, so that balance is
    // negative, -10,00.
    const Plazo plazos[] = {
        {"Recibos de Clientes", "Numero Recibo", "Cliente", 1, 1, 60, 2, "Pagado"},
        {"Recibos de Clientes", "Numero Recibo", "Cliente", 2, 1, 90, 2, "Pendiente"},
        {"Recibos de Clientes", "Numero Recibo", "Cliente", 3, 1, 1663.86, 1, "Pagado"},  // 1.664 pesetas: 10,00
        {"Cobros de Notas de Venta", "Numero Cobro", "Cliente", 1, 1, 5, 2, "Pagado"},
        {"Pagos a Proveedores", "Numero Pago", "Proveedor", 1, 1, 60, 2, "Pagado"},
        {"Pagos a Proveedores", "Numero Pago", "Proveedor", 2, 1, 90, 2, "Pendiente"},
        {"Pagos a Proveedores", "Numero Pago", "Proveedor", 3, 2, 110, 2, "Pagado"},
    };
    for (const Plazo& p : plazos)
        inserta(QString::fromUtf8(p.tabla), {{QString::fromUtf8(p.clave), p.numero},
                                             {QString::fromUtf8(p.parte), p.codigo},
                                             {QStringLiteral("Importe"), p.importe},
                                             {QStringLiteral("Moneda"), p.moneda},
                                             {QStringLiteral("Estado"), QString::fromUtf8(p.estado)}});
    documento(FacturaCompra, 1, {{"A", 1, 100}}, de("Proveedor", 1, con_fecha(1, 3, 2004)));
    // The older invoice has the higher number, so first and last are told apart by date: invoice 2
    // is the first and invoice 1 the last.
    documento(FacturaCompra, 2, {{"A", 1, 50}}, de("Proveedor", 1, con_fecha(15, 1, 2004)));
    documento(NotaCompra, 1, {{"A", 1, 30}}, de("Proveedor", 1));
    // 16639 / 166.386 rounds to 100,00. The amount is converted at the document level, so supplier
    // 2's balance comes out in euros: 100 - 110.
    documento(FacturaCompra, 3, {{"A", 1, 16639}}, de("Proveedor", 2, {{QStringLiteral("Moneda"), 1}}));  // 100,00 €

    const QString C = QStringLiteral("Clientes");
    const QString Z = QStringLiteral("Zonas");
    const QString P = QStringLiteral("Proveedores");
    // Kept in a variable because the same expectations are checked twice, before and after the
    // totals are stored in the headers.
    const std::vector<Caso> casos{
        {C, 1, "Nº Total Tickets", "2"},
        {C, 1, "Importe Total Tickets", "17,50"},
        {C, 1, "Importe Cobrado en Tickets", "13,51"},
        {C, 1, "Nº Total Facturas", "3"},
        {C, 1, "Importe Total Facturas", "170,00"},
        {C, 1, "Nº Total Recibos", "2"},  // the pending one does not count
        {C, 1, "Importe Total Recibos", "70,00"},
        {C, 1, "Nº Total Notas", "1"},
        {C, 1, "Importe Total Notas", "30,00"},
        {C, 1, "Nº Total Cobros de Notas", "1"},
        {C, 1, "Importe Total Cobros de Notas", "5,00"},
        {C, 1, "Saldo Actual", "128,99"},  // 17,50 - 13,51 + 170 - 70 + 30 - 5
        {C, 1, "Fecha Ultima Factura", "01-03-2004"},
        {C, 1, "Importe Ultima Factura", "50,00"},
        {C, 1, "Fecha Primera Factura", "15-01-2004"},
        {C, 1, "Importe Primera Factura", "100,00"},
        {C, 2, "Fecha Primera Factura", "10-02-2004"},
        {C, 2, "Fecha Ultima Factura", "10-02-2004"},
        {C, 2, "Saldo Actual", "40,00"},
        {C, 4, "Nº Total Tickets", "0"},
        {C, 4, "Importe Cobrado en Tickets", "0,00"},
        {C, 4, "Saldo Actual", "0,00"},
        {C, 4, "Fecha Ultima Factura", ""},
        {C, 4, "Importe Primera Factura", ""},
        {C, 1, "saldo actual", ""},
        {Z, 1, "Nº Total Facturas", "4"},  // customers 1 and 2
        {Z, 1, "Importe Total Facturas", "210,00"},
        {Z, 1, "Saldo Actual", "165,00"},  // 210 + 30 - 70 - 5: no tickets
        {Z, 1, "Fecha Primera Factura", "15-01-2004"},
        {Z, 1, "Importe Ultima Factura", "50,00"},
        {Z, 2, "Nº Total Facturas", "0"},
        {Z, 2, "Saldo Actual", "0,00"},
        {Z, 9, "Importe Total Facturas", "0,00"},  // the zone "Zonas" lacks holds nobody's invoices
        {Z, 1, "Nº Total Tickets", ""},
        {Z, 1, "Importe Cobrado en Tickets", ""},
        {P, 1, "Nº Total Facturas", "2"},
        {P, 1, "Importe Total Facturas", "150,00"},
        {P, 1, "Nº Total Pagos", "1"},
        {P, 1, "Importe Total Pagos", "60,00"},
        {P, 1, "Importe Total Notas", "30,00"},
        {P, 1, "Nº Total Pagos de Notas", "0"},
        {P, 1, "Saldo Actual", "120,00"},
        {P, 1, "Fecha Ultima Factura", "01-03-2004"},
        {P, 1, "Importe Ultima Factura", "100,00"},
        {P, 1, "Fecha Primera Factura", "15-01-2004"},
        {P, 1, "Importe Primera Factura", "50,00"},
        {P, 2, "Importe Total Facturas", "100,00"},
        {P, 2, "Saldo Actual", "-10,00"},
        {P, 3, "Nº Total Facturas", "0"},
        {P, 3, "Saldo Actual", "0,00"},
        {P, 3, "Importe Ultima Factura", ""},
        {P, 1, "Nº Total Tickets", ""},
        {P, 1, "Comision Ultima Factura", ""},
    };
    // From the documents' lines, then from the totals their headers keep.
    comprueba(casos);
    todas_las_tablas_coinciden();
    // This call is the one change between the two rounds, so a figure that differs in the second
    // comes from the stored totals. The documents in pesetas matter most here, as their stored
    // totals still have to be converted.
    guarda_totales_todos(base_datos());
    comprueba(casos);
    todas_las_tablas_coinciden();
}

// Sales agents, tills and shop assistants over one set of documents and treasury rows: the rows
// that name the record count, paid rows only where a state applies, amounts in the principal
// currency at their shown cents.
TEST_F(CamposCalculados, AgentsTillsAndShopAssistants)
{
    for (int c : {1, 2, 3}) {
        // The agent's own rate of 50 differs from the 10 on the documents. The expected 12,10 on a
        // total of 121,00 shows that the document's rate is the one applied.
        inserta_parte(QStringLiteral("Representantes"), c, QStringLiteral("R"), {{QStringLiteral("Comision"), 50}});
        // The opening balance of 500 is not part of the calculated balance: till 3 has no
        // movements and must show 0,00.
        inserta_parte(QStringLiteral("Cajas"), c, QStringLiteral("C"), {{QStringLiteral("Saldo Inicial"), 500}});
        inserta_parte(QStringLiteral("Dependientes"), c, QStringLiteral("D"));
    }
    // Header fields for a document with a 10% commission. "Total" applies the rate to the amount
    // with tax and "Base Imponible" to the taxed base, so the same lines can give different
    // commissions.
    auto comision = [](int representante, const char* aplicar, QVariantMap otros) {
        otros.insert(QStringLiteral("Representante"), representante);
        otros.insert(QStringLiteral("Comision"), 10);
        otros.insert(QStringLiteral("Aplicar Comision"), QString::fromUtf8(aplicar));
        return otros;
    };
    // agent 1: total 121,00 on base 100,00, commission on the total; total 171,00 on the same
    // base (a tax-free line of 50,00), commission on the base
    documento(Factura, 1, {{"A", 1, 100, 0, 21}}, comision(1, "Total", fecha(1, 3, 2004)));
    documento(Factura, 2, {{"A", 1, 100, 0, 21}, {"B", 1, 50, 0, 0}}, comision(1, "Base Imponible", fecha(5, 3, 2004)));
    // 30 at 10% tax totals 33,00 and yields 3,00 on the base. The agent's balance is then 12,10 +
    // 10,00 + 3,00 less the 15 paid, 10,10.
    documento(NotaVenta, 1, {{"A", 1, 30, 0, 10}}, comision(1, "Base Imponible", fecha(2, 3, 2004)));
    // agent 3: an invoice in pesetas, 16.639 with a commission of 1.664
    QVariantMap pesetas = comision(3, "Total", fecha(1, 1, 2004));
    // Set before the document is written, so documento() keeps it instead of filling in currency
    // 2. The commission is rounded in pesetas, 1663,9 to 1664, and shows as 10,00.
    pesetas.insert(QStringLiteral("Moneda"), 1);
    documento(Factura, 3, {{"A", 1, 16639}}, pesetas);

    // The assistant and the date are variants so that either can be missing. A missing assistant
    // is still written as an empty value, while a missing date leaves the field out altogether.
    auto ticket = [](int numero, double precio, int caja, QVariant dependiente, QVariant dia) {
        QVariantMap h{{QStringLiteral("Caja"), caja}, {QStringLiteral("Dependiente"), dependiente}};
        if (dia.isValid())
            h.insert(QStringLiteral("Fecha"), dia);
        documento(Ticket, numero, {{"A", 1, precio, 0, 16}}, h);
    };
    ticket(1, 10, 2, 1, QDate(2004, 3, 1));
    // Assistant 1 now has two dated tickets, 10 on the 1st and 50 on the 5th, so the first and the
    // last differ in both date and amount.
    ticket(2, 50, 2, 1, QDate(2004, 3, 5));
    // No assistant here, so the 42,30 belongs to till 1 and to nobody's ticket total.
    ticket(3, 42.30, 1, {}, QDate(2004, 3, 5));
    ticket(4, 7, 2, 3, {});  // no date: the earliest
    // Dated, yet still after the undated ticket 4. Assistant 3's first ticket is the one of 7,00
    // with an empty date, and this one is the last.
    ticket(5, 1, 2, 3, QDate(2004, 2, 2));

    // A treasury row of any kind. A null state or party field means that the column is not
    // written, and the currency defaults to the principal one.
    struct Movimiento {
        const char* tabla;
        int numero;
        int caja;
        double importe;
        const char* estado;
        const char* campo = nullptr;  // the party field, when the row names one
        int parte = 0;
        int moneda = 2;
    };
    // The rows are spread over two tills so each term of the balance is used. Till 1 gives 100 +
    // 20 + 10 - 30 - 15 = 85,00 and till 2 gives 6,01 - 15 - 25 - 4 = -37,99. The pending rows of
    // 40, 5 and 10 must enter nowhere.
    const Movimiento movimientos[] = {
        {"Recibos de Clientes", 1, 1, 100, "Pagado"},
        {"Recibos de Clientes", 2, 1, 40, "Pendiente"},
        {"Recibos de Clientes", 3, 2, 1000, "Pagado", nullptr, 0, 1},  // 6,01
        {"Ingresos", 1, 1, 20, nullptr},
        {"Gastos", 1, 1, 15, nullptr},
        {"Pagos a Proveedores", 1, 1, 30, "Pagado"},
        {"Cobros de Notas de Venta", 1, 1, 10, "Pagado"},
        {"Pagos de Notas de Compra", 1, 2, 4, "Pagado"},
        {"Pagos a Representantes", 1, 2, 15, "Pagado", "Representante", 1},
        {"Pagos a Representantes", 2, 2, 5, "Pendiente", "Representante", 1},
        {"Pagos a Dependientes", 1, 2, 25, "Pagado", "Dependiente", 1},
        {"Pagos a Dependientes", 2, 2, 10, "Pendiente", "Dependiente", 1},
    };
    for (const Movimiento& m : movimientos) {
        const QString tabla = QString::fromUtf8(m.tabla);
        // The choice made in cobro(), extended with the income and expense tables, which have key
        // columns of their own.
        const QString clave = tabla.startsWith(QLatin1String("Recibos"))   ? QStringLiteral("Numero Recibo")
                              : tabla.startsWith(QLatin1String("Cobros"))  ? QStringLiteral("Numero Cobro")
                              : tabla == QLatin1String("Ingresos")         ? QStringLiteral("Numero Ingreso")
                              : tabla == QLatin1String("Gastos")           ? QStringLiteral("Numero Gasto")
                                                                           : QStringLiteral("Numero Pago");
        QVariantMap fila{{clave, m.numero},
                         {QStringLiteral("Caja"), m.caja},
                         {QStringLiteral("Importe"), m.importe},
                         {QStringLiteral("Moneda"), m.moneda}};
        // Income and expense rows carry no state and are expected to count all the same, so the
        // paid-only condition cannot be applied to those tables.
        if (m.estado)
            fila.insert(QStringLiteral("Estado"), QString::fromUtf8(m.estado));
        if (m.campo)
            fila.insert(QString::fromUtf8(m.campo), m.parte);
        inserta(tabla, fila);
    }

    const QString R = QStringLiteral("Representantes");
    const QString C = QStringLiteral("Cajas");
    const QString D = QStringLiteral("Dependientes");
    // Besides the sums, these cases pin down names that belong elsewhere: "Fecha Primera Factura"
    // exists for customers but not for agents, and a name in other letter case gives an empty
    // text.
    comprueba({
        // agent 1: 12,10 + 10,00 on invoices, 3,00 on the note, 15 paid
        {R, 1, "Nº Total Facturas", "2"},
        {R, 1, "Importe Total Facturas", "292,00"},
        {R, 1, "Importe Comisiones Facturas", "22,10"},
        {R, 1, "Nº Total Pagos", "1"},
        {R, 1, "Importe Total Pagos", "15,00"},
        {R, 1, "Nº Total Notas", "1"},
        {R, 1, "Importe Total Notas", "33,00"},
        {R, 1, "Importe Comisiones Notas", "3,00"},
        {R, 1, "Saldo Actual", "10,10"},
        {R, 1, "Fecha Ultima Factura", "05-03-2004"},
        {R, 1, "Importe Ultima Factura", "171,00"},
        {R, 1, "Comision Ultima Factura", "10,00"},
        // nothing on agent 2
        {R, 2, "Nº Total Facturas", "0"},
        {R, 2, "Importe Comisiones Facturas", "0,00"},
        {R, 2, "Saldo Actual", "0,00"},
        {R, 2, "Fecha Ultima Factura", ""},
        {R, 2, "Importe Ultima Factura", ""},
        {R, 2, "Comision Ultima Factura", ""},
        // agent 3: the invoice in pesetas enters in euros
        {R, 3, "Importe Total Facturas", "100,00"},
        {R, QStringLiteral("3"), "Saldo Actual", "10,00"},
        {R, 1, "Fecha Primera Factura", ""},
        {R, 1, "saldo actual", ""},
        // till 1: 100 + 20 + 10 - 30 - 15; the pending receipt and the tickets are no term
        {C, 1, "Nº Total Tickets", "1"},
        {C, 1, "Importe Total Tickets", "42,30"},
        {C, 1, "Nº Total Recibos", "1"},
        {C, 1, "Importe Total Recibos", "100,00"},
        {C, 1, "Nº Total Ingresos", "1"},
        {C, 1, "Importe Total Gastos", "15,00"},
        {C, 1, "Importe Total Cobros Notas Venta", "10,00"},
        {C, 1, "Saldo Actual", "85,00"},
        // till 2: 6,01 received in pesetas, less 15 + 25 + 4 paid to agents, assistants, notes
        {C, 2, "Nº Total Tickets", "4"},
        {C, 2, "Importe Total Tickets", "68,00"},
        {C, 2, "Importe Total Recibos", "6,01"},
        {C, 2, "Nº Total Pagos a Representantes", "1"},
        {C, 2, "Importe Total Pagos a Dependientes", "25,00"},
        {C, 2, "Nº Total Pagos Notas Compra", "1"},
        {C, 2, "Saldo Actual", "-37,99"},
        {C, 3, "Nº Total Gastos", "0"},
        {C, 3, "Importe Total Ingresos", "0,00"},
        {C, 3, "Saldo Actual", "0,00"},
        {C, 1, "Nº total tickets", ""},
        // assistant 1: tickets of 10 and 50, 25 paid
        {D, 1, "Nº Total Tickets", "2"},
        {D, 1, "Importe Total Tickets", "60,00"},
        {D, 1, "Nº Total Pagos", "1"},
        {D, 1, "Importe Total Pagos", "25,00"},
        {D, 1, "Saldo Actual", "35,00"},
        {D, 1, "Fecha Ultimo Ticket", "05-03-2004"},
        {D, 1, "Importe Ultimo Ticket", "50,00"},
        {D, 1, "Fecha Primer Ticket", "01-03-2004"},
        {D, 1, "Importe Primer Ticket", "10,00"},
        // assistant 2: nothing; assistant 3: the undated ticket is the first
        {D, 2, "Nº Total Pagos", "0"},
        {D, 2, "Saldo Actual", "0,00"},
        {D, 2, "Fecha Ultimo Ticket", ""},
        {D, 2, "Importe Primer Ticket", ""},
        {D, 3, "Fecha Primer Ticket", ""},
        {D, 3, "Importe Primer Ticket", "7,00"},
        {D, 3, "Fecha Ultimo Ticket", "02-02-2004"},
        {D, 3, "Importe Ultimo Ticket", "1,00"},
    });
    todas_las_tablas_coinciden();
}

// Sales of every kind with serie B on, over articles, families, customers and zones: the names of a
// table asked for at once give what each gives alone, passes shared or not.
TEST_F(CamposCalculados, SeveralNamesAtOnceOverSalesOfEveryKind)
{
    // Switched on before any document is written, so all the figures below are worked out with the
    // setting active. No other test here changes it.
    vp().ModoBActivo = true;
    inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("IVA"), 16}});
    for (int f : {1, 2})
        inserta_parte(QStringLiteral("Familias"), f, QStringLiteral("Familia"));
    inserta_parte(QStringLiteral("Zonas"), 1, QStringLiteral("Zona"));
    for (int c : {1, 2})
        inserta_parte(QStringLiteral("Clientes"), c, QStringLiteral("Cliente"), {{QStringLiteral("Zona"), 1}});
    // Article A has stock, price, tax type and last purchase price, so the fields read from its
    // own record are not trivially zero.
    articulo("A", 1, {{QStringLiteral("Stock"), 3}, {QStringLiteral("PVP 1"), 10}, {QStringLiteral("Tipo Impuesto"), 1},
                      {QStringLiteral("Ultimo Precio Compra"), 4}});
    articulo("B", 2, {{QStringLiteral("Stock"), 1}});
    // Article C appears on no line, so the whole-table pass must still give it a value for each
    // name.
    articulo("C", 2);
    // Shared by several documents of customer 1. The 50 handed over exceeds ticket 1's total of 2
    // x 11,60 + 5,80 = 29,00, so the case of change handed back is included.
    const QVariantMap ana{{QStringLiteral("Cliente"), 1}, {QStringLiteral("Fecha"), QDate(2004, 3, 1)},
                          {QStringLiteral("Entrega"), 50}};
    const QVariantMap bea{{QStringLiteral("Cliente"), 2}, {QStringLiteral("Fecha"), QDate(2004, 3, 5)}};
    documento(Ticket, 1, {{"A", 2, 11.60, 0, 16, 3}, {"B", 1, 5.80, 0, 16, 2}}, ana);
    // A refund under the lower-case reference: it must be taken off article A, 2 - 1 units and 20
    // - 10 in amount.
    documento(Ticket, 2, {{"a", -1, 11.60, 0, 16, 3}}, bea);
    documento(Albaran, 1, {{"A", 3, 10, 10, 16, 3}}, ana);
    documento(Albaran, 2, {{"B", 2, 4, 0, 16, 2}}, bea);
    // The second line stands for delivery note 1, whose 3 x 10 less 10% is 27. Article A sums to
    // 10 on tickets, 27 on the note and 10 here, 47,00; taking the reference as well would give
    // 74,00.
    documento(Factura, 1, {{"A", 1, 10, 0, 16, 3}, {"ALBARAN1", 1, 27}}, ana);
    documento(Factura, 2, {{"B", 4, 5, 5, 16, 2}}, bea);
    documento(NotaVenta, 1, {{"A", 2, 9, 0, 0, 3}}, ana);
    documento(NotaVenta, 2, {{"B", 1, 6, 0, 0, 2}}, bea);
    documento(FacturaCompra, 1, {{"A", 10, 4}, {"B", 5, 2}});
    documento(NotaCompra, 1, {{"B", 2, 1.5}});
    cobro(QStringLiteral("Recibos de Clientes"), 1, 1, 20, "Pagado");
    // The 18 settles sales note 1 in full, 2 x 9 without tax.
    cobro(QStringLiteral("Cobros de Notas de Venta"), 1, 1, 18, "Pagado");

    // Article A on every kind of sale: tickets 2 - 1, delivery note 3, invoice 1; the sales note's
    // 2 count apart.
    comprueba({{QStringLiteral("Articulos"), QStringLiteral("A"), "Stock Vendido", "5,00"},
               {QStringLiteral("Articulos"), QStringLiteral("A"), "Importe Total Ventas", "47,00"},
               {QStringLiteral("Articulos"), QStringLiteral("A"), "Stock Notas Venta", "2,00"}});
    // This is the main check of the test: names that read the same lines are asked for together,
    // in reverse order and with one repeated.
    todas_las_tablas_coinciden();
}

// Line fields that are NULL or hold text (a file written by another program): the whole table's
// sums take each line as the engine works its amount out, as the one-record form does, and a line
// without an article counts for none.
TEST_F(CamposCalculados, WholeTableLineAmountsFromNullAndTextFields)
{
    articulo("A", 1);
    articulo("B", 1);
    articulo("C", 1);
    // The header is written directly and the lines follow by hand, because documento() takes
    // numbers and could not store a NULL.
    inserta(QStringLiteral("Cabecera ") + Ticket, {{QStringLiteral("Numero"), 1}, {QStringLiteral("Moneda"), 2}});
    const QString lineas = QStringLiteral("Lineas ") + Ticket;
    // The numeric fields are variants, so each can be a number or NULL on its own.
    struct Fila {
        const char* articulo;  // nullptr: NULL
        QVariant cantidad, precio, descuento, iva;
    };
    const QVariant nulo;
    // Units and amounts are tested apart. A line without a price still adds its unit, so A has 2 +
    // 1 = 3 units for 20,00. A line without a discount adds its 3 units to B but no amount. A line
    // without a quantity adds neither.
    const std::vector<Fila> filas = {
        {"A", 2, 12.1, 0, 21},                 // 2 x 12,10 with its tax: 20,00
        {"A", 1, nulo, 0, 21},                 // no price: nothing
        {"B", 3, 10, nulo, 0},                 // no discount: the whole amount is NULL, nothing
        {"B", 1, 0, 0, 0},                     // a price kept as text (below): 5 as the engine reads it
        {"C", 2, 10, 50, 0},                   // tax kept as text (below): read as 0
        {"C", nulo, 10, 0, 0},                 // no quantity: nothing
        {nullptr, 4, 10, 0, 0},                // no article
    };
    int n = 0;
    for (const Fila& f : filas)
        inserta(lineas, {{QStringLiteral("Numero"), 1},
                         {QStringLiteral("Linea"), ++n},
                         {QStringLiteral("Articulo"), f.articulo ? QVariant(QString::fromUtf8(f.articulo)) : nulo},
                         {QStringLiteral("Cantidad"), f.cantidad},
                         {QStringLiteral("Precio"), f.precio},
                         {QStringLiteral("Descuento"), f.descuento},
                         {QStringLiteral("IVA"), f.iva}});
    // Text where a number belongs, as only another program writes it.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Precio\" = '5 uds' WHERE \"Linea\" = 4").arg(lineas));
    // A tax of "x" counts as zero, so the price is taken as tax-free: 2 x 10 less 50% = 10,00.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"IVA\" = 'x' WHERE \"Linea\" = 5").arg(lineas));
    const QString A = QStringLiteral("Articulos");
    comprueba({
        {A, QStringLiteral("A"), "Importe Total Ventas", "20,00"},
        {A, QStringLiteral("A"), "Stock Vendido", "3,00"},
        {A, QStringLiteral("B"), "Importe Total Ventas", "5,00"},
        {A, QStringLiteral("B"), "Stock Vendido", "4,00"},
        {A, QStringLiteral("C"), "Importe Total Ventas", "10,00"},
        {A, QStringLiteral("C"), "Stock Vendido", "2,00"},
    });
    todas_las_tablas_coinciden();
}

// A ticket line whose cost is kept as text (a file filled by another program): the whole-table
// pass, the one-record form and the "Coste" column read that cost by the one rule of every line
// field, as the engine converts it ("2,5" is 2, "5 uds" is 5, "x" is 0).
TEST_F(CamposCalculados, TicketProfitReadsACostKeptAsTextAsTheCostColumnDoes)
{
    // The second line has two units at no price, so it changes the cost and not the takings. The
    // cost is 3,30 + 2 x the text as read, and the profit is 25,00 less that.
    documento(Ticket, 1, {{"A", 1, 25, 0, 0, 3.30}, {"B", 2, 0, 0, 0, 0}});  // takings 25,00
    // Local type that hides the fixture's Caso inside this test: the text stored, the cost column
    // expected and the profit expected.
    struct Caso {
        const char* coste;
        const char* columna;
        const char* beneficio;
    };
    // "2,5" stops at the comma and is read as 2, giving 3,30 + 4 = 7,30. "2.5" is read whole,
    // giving 8,30, and "x" adds nothing.
    const Caso casos[] = {
        {"2,5", "7,30", "17,70"},
        {"2.5", "8,30", "16,70"},
        {"5 uds", "13,30", "11,70"},
        {"x", "3,30", "21,70"},
    };
    for (const Caso& c : casos) {
        // Each round overwrites the same line of the single ticket. The text is passed as a
        // parameter, so it arrives exactly as written in the table of cases.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Tickets de Venta\" SET \"Coste\" = ? WHERE \"Linea\" = 2"),
                {QString::fromUtf8(c.coste)});
        EXPECT_EQ(valor(CabTicket, 1, "Coste"), QString::fromUtf8(c.columna)) << c.coste;
        EXPECT_EQ(valor(CabTicket, 1, "Beneficio"), QString::fromUtf8(c.beneficio)) << c.coste;
        const QList<ValorCalculado> todos = valores_campo_calculado(base_datos(), CabTicket, QStringLiteral("Beneficio"));
        // There is one ticket, so one record is expected; the check also protects the call to
        // first() below.
        ASSERT_EQ(todos.size(), 1) << c.coste;
        EXPECT_EQ(todos.first().valor, QString::fromUtf8(c.beneficio)) << c.coste;
    }
}

// A whole table's sums over more article texts than any small fixture has, the same article
// named in two letter cases: every article gets its own lines, whatever the number of texts.
TEST_F(CamposCalculados, WholeTableSumsOverThousandsOfArticleTexts)
{
    // Odd references appear in two spellings, so the 3000 articles give 4500 distinct texts on the
    // lines.
    constexpr int Articulos = 3000;
    // The loop makes 9000 inserts, and one transaction around them avoids a separate commit for
    // each.
    ASSERT_TRUE(base_datos().transaction());
    for (int i = 1; i <= Articulos; ++i) {
        const QString ref = QStringLiteral("Ref%1").arg(i);
        inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), ref}, {QStringLiteral("Familia"), i % 7}});
        // "Ref1" becomes "REF1" on the invoice, while "Ref2" stays as it is. The two spellings
        // must add up under one article.
        const QString otra = i % 2 ? ref.toUpper() : ref;
        // Lines without headers are enough, since the two names asked for below are sums over
        // lines. The quantity equals the article's number, so a line credited to the wrong article
        // changes a figure.
        inserta(QStringLiteral("Lineas ") + Ticket, {{QStringLiteral("Numero"), i}, {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Articulo"), ref}, {QStringLiteral("Cantidad"), i},
                                                     {QStringLiteral("Precio"), 1}});
        inserta(QStringLiteral("Lineas ") + Factura, {{QStringLiteral("Numero"), i}, {QStringLiteral("Linea"), 1},
                                                      {QStringLiteral("Articulo"), otra}, {QStringLiteral("Cantidad"), 1},
                                                      {QStringLiteral("Precio"), 2}});
    }
    ASSERT_TRUE(base_datos().commit());
    const QList<QList<ValorCalculado>> v = valores_campos_calculados(
        base_datos(), QStringLiteral("Articulos"), {QStringLiteral("Stock Vendido"), QStringLiteral("Importe Total Ventas")});
    // Stops here if a record is missing or repeated, before the loop reads both lists by position.
    ASSERT_EQ(v.at(0).size(), Articulos);
    for (qsizetype k = 0; k < v.at(0).size(); ++k) {
        // The article's number is recovered from its key, "Ref17" giving 17, so the check does not
        // assume an order of the records.
        const int i = v.at(0).at(k).clave.toString().mid(3).toInt();
        // The ticket's i units plus one from the invoice. For article 17 that is 18 units, and the
        // amount below is 17 x 1 + 1 x 2 = 19.
        EXPECT_EQ(a_doble(v.at(0).at(k).valor), i + 1.0) << i;
        EXPECT_EQ(a_doble(v.at(1).at(k).valor), i + 2.0) << i;
    }
}

}  // namespace
}  // namespace tpv
