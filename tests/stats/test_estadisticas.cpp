// The statistics engine over its descriptors, on two company files with documents in both
// currencies: the rows and captions of each window, serie B rows, date ranges, the latest and
// earliest documents, balances, conversions, tickets collecting up to their total, agents'
// commissions, companies left out for their password, and a failing query that stops the fill
// with what was read before it.
#include "rules/informes/estadisticas.h"
#include "rules/informes/fuentes_estadistica.h"

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/recorrido_empresas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/maestros/verificador.h"
#include "support/empresa_prueba.h"
#include "support/movimientos_prueba.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace tpv {
namespace {

using prueba::cabecera_documento;
using prueba::inserta_filas;
using prueba::linea_documento;
using prueba::plazo_tesoreria;
using prueba::ruta_prueba;

// The document helpers take a QString, so the Latin-1 constant is converted once here and shared
// by the tests that write or sum tickets.
const QString Tickets = QString::fromLatin1(TipoTickets);

// A range of days, both included.
FiltroEstadistica entre(const QDate& desde, const QDate& hasta)
{
    // The code stays unset here: filas() puts in the one it is given, and a test that calls the
    // engine directly has to set it after this call.
    FiltroEstadistica f;
    f.con_fechas = true;
    f.desde = desde;
    f.hasta = hasta;
    return f;
}

// Fixture for the fills. The helpers write rows into the company files, and filas() then runs a
// whole fill and returns it as text, so a test reads as documents in and captions out. Serie B is
// not a parameter of filas(): it is read from vp().ModoBActivo when the fill starts, so a test
// switches it between two fills.
class Estadisticas : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // GoogleTest calls just this override, so the base set-up has to be called by hand, ahead
        // of the options set on top of it.
        EmpresaAbierta::SetUp();
        prueba::opciones_estadisticas();
    }

    // Customer 7 in both files: in 01 a ticket of 10,00 handed 20,00, an invoice of 1.664 pts. on
    // 15-03-2025 and one of 25,50 on 01-02-2025, a paid receipt and a pending one; in 02 an
    // invoice of 30,00 on 20-03-2025.
    static void dos_empresas(const QString& contrasena = {})
    {
        // The second company gets a code, name and file of its own because the walk names a
        // company it leaves out by those three, as in "2 - Otra (02.MDB)".
        prueba::EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        // Stored as given. The password test passes the result of crea_verificador, not the clear
        // word; the empty default leaves the company without a password, so the walk reads it.
        otra.contrasena = contrasena;
        prueba::crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
        // Shared by the invoices of customer 7 in both files: the same code stands in 01 and in
        // 02, which is what lets one fill add the two.
        const QVariantMap cli{{QStringLiteral("Cliente"), 7}};
        // Currency 2 is the euro and 1 the peseta. Here 20,00 is handed over for a ticket of
        // 10,00, so what is collected has to stop at the total.
        cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 3, 1), 2, 10.0,
                 {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Entrega"), 20.0}});
        // The opposite case to the ticket before: 5,00 handed over for a total of 8,00 counts as
        // 5,00. The two together give 18,00 sold and 15,00 collected.
        cabecera_documento(QStringLiteral("01.MDB"), Tickets, 2, QDate(2025, 3, 2), 2, 8.0,
                 {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Entrega"), 5.0}});
        // At 166,386 pts. to the euro, 1.664 pts. are 10,0008, which the rows show as 10,00. It is
        // the latest invoice of customer 7 in this file.
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 1, QDate(2025, 3, 15), 1, 1664.0, cli);
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 2, QDate(2025, 2, 1), 2, 25.5, cli);
        // Another customer's invoice on the date of customer 7's first one. It must stay out of
        // customer 7's figures, but it enters those of the company and of the zone of customer 8.
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 3, QDate(2025, 2, 1), 2, 99.0, {{QStringLiteral("Cliente"), 8}});
        // Treasury rows carry a due date, here 01-04-2025, later than the invoices. A range that
        // ends in March therefore leaves this paid receipt out.
        plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1,
              QStringLiteral("Cliente"), 7, QDate(2025, 4, 1), 1664, 1, QStringLiteral("Pagado"));
        // Pending, so it counts in no receipt row and lowers no balance; with it, customer 7 would
        // show two receipts and 35,50 instead of one and 10,00.
        plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2,
              QStringLiteral("Cliente"), 7, QDate(2025, 4, 1), 25.5, 2, QStringLiteral("Pendiente"));
        // Dated after the invoices of 01, so a fill over both files must replace the latest
        // invoice, while the earliest stays the one of 01-02-2025.
        cabecera_documento(QStringLiteral("02.MDB"), TipoFacturasVenta, 1, QDate(2025, 3, 20), 2, 30.0, cli);
    }

    // A line as the tests write it. Discount and tax are percentages and default to 0, so {"A", 1,
    // 1664} is enough for a plain line.
    struct LineaPrueba {
        const char* articulo;
        double cantidad;
        double precio;
        double descuento = 0;
        double iva = 0;
    };
    // A document of `tipo` in 01.MDB with its kept total and its lines, numbered from 1.
    static void documento(const QString& tipo, int numero, const QDate& fecha, int moneda, double total,
                          const QList<LineaPrueba>& lineas, const QVariantMap& otros = {})
    {
        // The kept total is written as given and is not derived from the lines. Figures by
        // article, family or tax type come from the lines: a purchase kept at 12,00 with one line
        // of 2,5 at 4 shows 10,00 bought.
        cabecera_documento(QStringLiteral("01.MDB"), tipo, numero, fecha, moneda, total, otros);
        // Raised before it is used, so the first line gets number 1.
        int n = 0;
        for (const LineaPrueba& l : lineas)
            linea_documento(QStringLiteral("01.MDB"), tipo, numero, ++n, QString::fromLatin1(l.articulo), l.cantidad, l.precio,
                  l.descuento, l.iva);
    }

    // The fill of window `ventana` for `codigo`: each row as "caption=value".
    static QStringList filas(const QString& ventana, const QVariant& codigo, bool otras = false,
                             FiltroEstadistica filtro = {}, ResultadoRecorrido* recorrido = nullptr)
    {
        // The window must have a descriptor, since it is dereferenced from here on. The check is
        // an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
        // value.
        const DescripcionEstadisticas* d = descripcion_estadisticas(ventana);
        EXPECT_NE(d, nullptr);
        // Built outside the try block so that it outlives a failing query: the sums reached before
        // the exception are still there to be turned into rows. Whether the serie B rows take part
        // is settled here, for the whole fill.
        CalculoEstadisticas c(*d, vp().ModoBActivo);
        // The filter is a copy, so setting the code does not touch the caller's, and a test can
        // run several fills with one range.
        filtro.codigo = codigo;
        QString fallo;
        try {
            // The walk calls back once for each company it reads, and the calculation keeps adding
            // into the same object. The schema tells the engine which file to query; it is empty
            // for the open company.
            const ResultadoRecorrido r = recorre_empresas(base_datos(), otras, [&](const EmpresaRecorrida& e) {
                c.suma_fichero(base_datos(), filtro, e.esquema);
            });
            // Reached when the walk has ended without an exception; after a failure the caller's
            // result keeps what it held before.
            if (recorrido)
                *recorrido = r;
        } catch (const ErrorTPV& e) {
            // The text itself is not compared: it just has to be non-empty for the mark added at
            // the end.
            fallo = e.descripcion();
        }
        // Built after the try block on purpose, so a failed fill yields its rows too.
        QStringList r;
        const QList<ValorEstadistica> v = c.valores();
        // The values follow the rows in use, not the whole descriptor: with serie B off its rows
        // are left out, and c.filas() gives the descriptor index of each value. Taking the caption
        // straight from position i would shift the captions after the first row left out.
        for (int i = 0; i < v.size(); ++i)
            r << d->filas.at(c.filas().at(i)).titulo + QLatin1Char('=') + texto_valor(v.at(i));
        // A last entry that is no caption marks the failure, so a test that compares the whole
        // list also proves that the fill ended well.
        if (!fallo.isEmpty())
            r << QStringLiteral("fallo");
        return r;
    }
};

// The balance is what was sold less what was collected: tickets 18,00 - 15,00, plus invoices
// 35,50, less receipts 10,00, gives 28,50. The other file adds its invoice of 30,00, for 58,50.
TEST_F(Estadisticas, CustomerFiguresConvertCurrenciesCollectTicketsUpToTheirTotalAndAddTheOtherFile)
{
    // Written once and filled twice: the second fill differs just in asking for the other
    // companies, so any change in the rows comes from 02.MDB.
    dos_empresas();
    // Tickets 18,00, collected 10,00 + 5,00 (the 10,00 handed back is no payment); invoices
    // 1.664 pts. = 10,00 and 25,50; the paid receipt 1.664 pts. = 10,00.
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7),
              QStringList({"Saldo Actual=28,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                           "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=2", "Importe Total Facturas=35,50",
                           "Nº Total Recibos=1", "Importe Total Recibos=10,00", "Fecha Ultima Factura=15-03-2025",
                           "Importe Ultima Factura=10,00", "Fecha Primera Factura=01-02-2025",
                           "Importe Primera Factura=25,50"}));
    // With the other company: its later invoice is the latest, the sums take it in.
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7, true),
              QStringList({"Saldo Actual=58,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                           "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=3", "Importe Total Facturas=65,50",
                           "Nº Total Recibos=1", "Importe Total Recibos=10,00", "Fecha Ultima Factura=20-03-2025",
                           "Importe Ultima Factura=30,00", "Fecha Primera Factura=01-02-2025",
                           "Importe Primera Factura=25,50"}));
}

// Four rows appear with serie B, between the receipts and the invoice extremes, and the balance
// takes in the note less its collection: 28,50 + 4,00 - 1,50 = 31,00.
TEST_F(Estadisticas, SerieBRowsExistOnlyInSerieBAndEnterTheBalance)
{
    dos_empresas();
    cabecera_documento(QStringLiteral("01.MDB"), TipoNotasVenta, 1, QDate(2025, 3, 3), 2, 4.0, {{QStringLiteral("Cliente"), 7}});
    // A collection of the note, in a table of its own. It is paid, so it counts; the 2,50 still
    // owed is what the balance gains.
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1,
          QStringLiteral("Cliente"), 7, QDate(2025, 3, 3), 1.5, 2, QStringLiteral("Pagado"));
    // The note and its collection are already in the file, and the rows are still twelve: it is
    // the mode that brings the rows in, not the data.
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7).size(), 12);
    // Has to be set before filas() is called, since the calculation takes the mode when it is
    // built.
    vp().ModoBActivo = true;
    const QStringList r = filas(QStringLiteral("frmClientes"), 7);
    // An ASSERT, because the positions read below would be out of range in a shorter list.
    ASSERT_EQ(r.size(), 16);
    EXPECT_EQ(r.at(0), "Saldo Actual=31,00");
    // Rows 8 to 11 are those of serie B. The fifth one taken is the latest invoice's date, which
    // shows that the new rows go before it and that the row after them keeps its caption.
    EXPECT_EQ(r.mid(8, 5), QStringList({"Nº Total Notas=1", "Importe Total Notas=4,00", "Nº Total Cobros de Notas=1",
                                        "Importe Total Cobros de Notas=1,50", "Fecha Ultima Factura=15-03-2025"}));
}

// Both bounds fall on a document: the ticket of 8,00 is of the first day and the invoice of 10,00
// of the last. The balance uses the same selection: 8,00 - 5,00 + 10,00 = 13,00.
TEST_F(Estadisticas, ADateRangeSelectsDocumentsByDateAndReceiptsByDueDateBothDaysIncluded)
{
    dos_empresas();
    // The ticket of 01-03 falls out by one day, and the receipt, due on 01-04, falls out by its
    // due date.
    FiltroEstadistica f = entre(QDate(2025, 3, 2), QDate(2025, 3, 15));
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7, false, f),
              QStringList({"Saldo Actual=13,00", "Nº Total Tickets=1", "Importe Total Tickets=8,00",
                           "Importe Cobrado en Tickets=5,00", "Nº Total Facturas=1", "Importe Total Facturas=10,00",
                           "Nº Total Recibos=0", "Importe Total Recibos=0,00", "Fecha Ultima Factura=15-03-2025",
                           "Importe Ultima Factura=10,00", "Fecha Primera Factura=15-03-2025",
                           "Importe Primera Factura=10,00"}));
    // A range that holds nothing: zeros, and the four invoice rows empty.
    f.desde = QDate(2026, 1, 1);
    // The end comes before the start, so no date can meet both bounds. The fill must still end
    // normally, without the failure mark, as the comparison of the last rows shows.
    f.hasta = QDate(2025, 12, 31);
    const QStringList r = filas(QStringLiteral("frmClientes"), 7, false, f);
    // Counts and sums show a zero when nothing matched, while the extremes have no document to
    // show and stay blank.
    EXPECT_EQ(r.at(1), "Nº Total Tickets=0");
    EXPECT_EQ(r.mid(8), QStringList({"Fecha Ultima Factura=", "Importe Ultima Factura=", "Fecha Primera Factura=",
                                     "Importe Primera Factura="}));
}

// Three fills over the same files: password not given, given, and given but no longer matching.
// The walk's own result tells which files were read and which were left out.
TEST_F(Estadisticas, ACompanyWithItsOwnPasswordIsReadOnlyWhenGivenInTheRunAndIsNamedOtherwise)
{
    // The file keeps this verifier, not the word. The same string is later remembered for the
    // company, which is how the walk can match the two.
    const QString guardada = crea_verificador(QStringLiteral("clave"));
    dos_empresas(guardada);
    ResultadoRecorrido r;
    // The walk's result is asked for here. Leaving a company out is no failure: the walk goes on
    // and reports it in the list of those omitted.
    const QStringList sin = filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(sin.at(4), "Nº Total Facturas=2");
    EXPECT_EQ(r.leidas, QStringList({"01.MDB"}));
    // The label holds code, name and file, so the walk can name the company although its documents
    // were not counted.
    EXPECT_EQ(r.omitidas, QStringList({"2 - Otra (02.MDB)"}));
    EXPECT_EQ(texto_empresas_omitidas(r.omitidas),
              "No se han incluido las empresas con contraseña: 2 - Otra (02.MDB)");

    // Given in lower case although the file was created as 02.MDB: the remembered password has to
    // be found whatever the case of the name.
    recuerda_contrasena_empresa(QStringLiteral("02.mdb"), guardada);
    const QStringList con = filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(con.at(4), "Nº Total Facturas=3");
    // The result is assigned anew by each completed fill, so the company left out by the first one
    // is no longer listed.
    EXPECT_TRUE(r.omitidas.isEmpty());
    // A password changed since it was given counts as not given.
    recuerda_contrasena_empresa(QStringLiteral("02.MDB"), crea_verificador(QStringLiteral("vieja")));
    // The rows are ignored here; the fill is run for its walk. The verifier of another word has
    // replaced the right one under the same file, so the company is left out again.
    filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(r.omitidas.size(), 1);
}

// The walk reads 01 whole and then breaks inside 02, so the rows hold one complete file and part
// of another.
TEST_F(Estadisticas, AFailingQueryStopsTheFillAndKeepsWhatWasReadBeforeIt)
{
    dos_empresas();
    // Removed after both files were filled and from the second one alone: a table missing in 01
    // would stop the fill before there was anything to keep from 02.
    prueba::quita_tabla(ruta_prueba(QStringLiteral("02.MDB")), QStringLiteral("Recibos de Clientes"));
    const QStringList r = filas(QStringLiteral("frmClientes"), 7, true);
    // Checked first and with an ASSERT: without a failure the expectations below would describe a
    // different fill.
    ASSERT_EQ(r.last(), "fallo");
    // The second file's tickets and invoices were read before its receipts failed; its invoice
    // extremes never were. The balance matches the rows shown.
    EXPECT_EQ(r.mid(0, 8), QStringList({"Saldo Actual=58,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                                        "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=3",
                                        "Importe Total Facturas=65,50", "Nº Total Recibos=1", "Importe Total Recibos=10,00"}));
    // The invoice of 20-03-2025 in 02 is counted in the three invoices above, yet the latest date
    // is still that of 01, since the extremes are read after the receipts.
    EXPECT_EQ(r.at(8), "Fecha Ultima Factura=15-03-2025");
}

// The null total makes the engine add up the lines: 2 x 10,00 plus 21 % is 24,20. The balance
// takes off the paid payment: 24,20 - 5,00 = 19,20. The same worked-out total must also serve the
// latest and earliest invoice.
TEST_F(Estadisticas, AHeaderThatKeepsNoTotalIsTotalledByTheEngine)
{
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 1, 10), 2, QVariant(),
             {{QStringLiteral("Proveedor"), 3}});
    // The total comes from this line and nowhere else: quantity 2, price 10, no discount, 21 %
    // tax.
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, 1, QStringLiteral("A"), 2, 10, 0, 21);
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1,
          QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 5, 2, QStringLiteral("Pagado"));
    // Still pending, so it neither counts as a payment nor lowers the balance.
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2,
          QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 9, 2, QStringLiteral("Pendiente"));
    EXPECT_EQ(filas(QStringLiteral("frmProveedores"), 3),
              QStringList({"Saldo Actual=19,20", "Nº Total Facturas=1", "Importe Total Facturas=24,20", "Nº Total Pagos=1",
                           "Importe Total Pagos=5,00", "Fecha Ultima Factura=10-01-2025", "Importe Ultima Factura=24,20",
                           "Fecha Primera Factura=10-01-2025", "Importe Primera Factura=24,20"}));
}

// The profit is sales less purchases, both without tax: 20,00 + 27,00 + 10,00 - 10,00 = 47,00. The
// stock sold adds the quantities of the ticket, the invoice and the delivery note: 2 + 3 + 1 = 6.
TEST_F(Estadisticas, ArticleLinesAddNetAmountsWithoutTaxConvertedByTheirHeaderAndKeepTheLatestPrice)
{
    // Articles are counted only if the file holds them, so A needs its row before its lines mean
    // anything. B gets none, for the last check.
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Articulos"), {{{QStringLiteral("Referencia"), "A"}}});
    // A ticket line of 2 at 11,60 with 16 % VAT adds 20,00; an invoice line of 3 at 10,00 less
    // 10 % adds 27,00; a delivery note in pesetas of 1 at 1.664 pts. adds 10,00.
    documento(Tickets, 1, QDate(2025, 5, 2), 2, 23.2, {{"A", 2, 11.6, 0, 16}});
    // The line of B shares the invoice with A and must not leak into A's stock or amount; later it
    // is the line that an unknown article leaves uncounted.
    documento(TipoFacturasVenta, 1, QDate(2025, 5, 2), 2, 27.0, {{"A", 3, 10, 10}, {"B", 5, 10}});
    documento(TipoAlbaranesVenta, 1, QDate(2025, 4, 1), 1, 1664.0, {{"A", 1, 1664}});
    // The kept total, 12,00, differs from the line's 2,5 x 4 = 10,00, so the purchase row shows
    // that article figures do not come from the header.
    documento(TipoFacturasCompra, 1, QDate(2025, 3, 1), 2, 12.0, {{"A", 2.5, 4}});
    // The invoice and the ticket share the latest date: the invoice, read first, gives the price.
    EXPECT_EQ(filas(QStringLiteral("frmArticulos"), QStringLiteral("A")),
              QStringList({"Beneficio Actual=47,00", "Stock Vendido=6,00", "Importe Total Ventas=57,00",
                           "Stock Comprado=2,50", "Importe Total Compras=10,00", "Fecha Ultima Venta=02-05-2025",
                           "Ultimo Precio Venta=10,00", "Fecha Ultima Compra=01-03-2025", "Ultimo Precio Compra=4,00"}));
    // A later ticket gives its price without tax.
    documento(Tickets, 2, QDate(2025, 6, 1), 2, 11.6, {{"A", 1, 11.6, 0, 16}});
    const QStringList r = filas(QStringLiteral("frmArticulos"), QStringLiteral("A"));
    EXPECT_EQ(r.at(5), "Fecha Ultima Venta=01-06-2025");
    // The ticket's price holds its tax: 11,60 / 1,16 = 10,00.
    EXPECT_EQ(r.at(6), "Ultimo Precio Venta=10,00");
    // An article the file does not hold counts nothing, even with lines of its code.
    const QStringList b = filas(QStringLiteral("frmArticulos"), QStringLiteral("B"));
    // Invoice 1 has 5 units of B, and the stock is still 0,00 because B has no row in Articulos.
    EXPECT_EQ(b.at(1), "Stock Vendido=0,00");
    EXPECT_EQ(b.at(5), "Fecha Ultima Venta=");
}

// The invoice balance leaves out tickets and quotes: 134,50 - 12,00 = 122,50. The treasury balance
// is apart: 10,00 + 3,00 - 5,00 = 8,00.
TEST_F(Estadisticas, CompanyFiguresCoverEveryDocumentAndTreasuryTableWithTwoBalances)
{
    dos_empresas();
    // A quote shows in its own two rows, but its 50,00 is in neither balance.
    cabecera_documento(QStringLiteral("01.MDB"), TipoPresupuestosVenta, 1, QDate(2025, 1, 1), 2, 50.0);
    // Purchases are taken off the first balance, and this invoice, older than the sales ones,
    // leaves the latest invoice as it was.
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 1, 1), 2, 12.0);
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Ingresos"),
                  {{{QStringLiteral("Numero Ingreso"), 1}, {QStringLiteral("Fecha"), QDate(2025, 1, 1)},
                    {QStringLiteral("Importe"), 3.0}, {QStringLiteral("Moneda"), 2}}});
    // In pesetas, so that the conversion is tried on this table too: 832 / 166,386 = 5,0004, shown
    // as 5,00.
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Gastos"),
                  {{{QStringLiteral("Numero Gasto"), 1}, {QStringLiteral("Fecha"), QDate(2025, 1, 1)},
                    {QStringLiteral("Importe"), 832.0}, {QStringLiteral("Moneda"), 1}}});
    // The company window has no record code, so an empty variant is passed and the documents of
    // both customers count.
    const QStringList r = filas(QStringLiteral("frmEmpresas"), QVariant());
    ASSERT_EQ(r.size(), 22);
    // Sales invoices 10,00 + 25,50 + 99,00 less purchases 12,00; receipts 10,00 and income 3,00
    // less expenses 832 pts. = 5,00.
    EXPECT_EQ(r.mid(0, 10), QStringList({"Saldo Actual=122,50", "Saldo Tesoreria=8,00", "Fecha Ultima Factura=15-03-2025",
                                         "Importe Ultima Factura=10,00", "Nº Total Presupuestos=1",
                                         "Importe Total Presupuestos=50,00", "Nº Total Facturas Venta=3",
                                         "Importe Total Facturas Venta=134,50", "Nº Total Facturas Compra=1",
                                         "Importe Total Facturas Compra=12,00"}));
    // Row 21 is the last of the 22, so this also fixes where the expenses stand.
    EXPECT_EQ(r.at(21), "Importe Total Gastos=5,00");
    vp().ModoBActivo = true;
    // Serie B brings eight more rows than the 22 above; just their number is checked here.
    EXPECT_EQ(filas(QStringLiteral("frmEmpresas"), QVariant()).size(), 30);
}

// Calls the sources directly instead of filling a window, for the month by month figures and the
// first date of a source.
TEST_F(Estadisticas, MonthlyFiguresComeFromOneGroupedQueryPerSource)
{
    dos_empresas();
    // Describes the sales invoices of one party: the column holding the date, the column compared
    // with the filter's code, and what is measured, here the document's total.
    const FuenteEstadistica f{OrigenFuente::Cabeceras, TipoFacturasVenta, QStringLiteral("Fecha"), false,
                              SeleccionFuente::Tercero, QStringLiteral("Cliente"), MedidaFuente::TotalDocumento};
    FiltroEstadistica filtro;
    filtro.codigo = 7;
    // No schema is given, so the open file is read and the invoice in 02.MDB takes no part.
    const QList<AgregadoMes> m = agrega_fuente_por_mes(base_datos(), f, filtro);
    // Months without documents are not returned: from February to March there are two entries, not
    // twelve. The indexes below rely on this size.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.at(0).anyo, 2025);
    EXPECT_EQ(m.at(0).mes, 2);
    EXPECT_EQ(m.at(0).valor.cuenta, 1);
    // Customer 8's 99,00 is of the same day, so this amount also proves that the filter works
    // inside a month.
    EXPECT_DOUBLE_EQ(m.at(0).valor.importe, 25.5);
    EXPECT_EQ(m.at(1).mes, 3);
    // Exactly 10,0 and not 10,0008: the 1.664 pts. are rounded to cents when they are converted.
    EXPECT_DOUBLE_EQ(m.at(1).valor.importe, 10.0);
    // The first date follows the same filter, and must agree with the first month returned above.
    EXPECT_EQ(primera_fecha_fuente(base_datos(), f, filtro), QDate(2025, 2, 1));
}

// An agent's commission is worked out from each document by the totals engine: its percentage
// of the total or of the taxable base, rounded to the document's currency and converted; in
// sums, in months and for the latest document, from the file each document is in.
TEST_F(Estadisticas, CommissionsAreWorkedOutFromEachDocumentInItsOwnFile)
{
    // Both files will hold an invoice number 1 with different prices, so a figure worked out from
    // the wrong file gives itself away.
    prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    // Writes an invoice with two lines of the same price, one taxed at 21 % and one free of tax.
    // That makes the base and the total differ, so the two ways of applying the commission give
    // different amounts.
    const auto factura = [](const QString& fichero, int numero, const QDate& fecha, int moneda, const char* aplicar,
                            double precio, int representante = 4) {
        // No total is kept, so a commission on the total has to be worked out from the lines as
        // well.
        cabecera_documento(fichero, TipoFacturasVenta, numero, fecha, moneda, QVariant(),
                 {{QStringLiteral("Representante"), representante},
                  {QStringLiteral("Comision"), 10},
                  {QStringLiteral("Aplicar Comision"), QString::fromLatin1(aplicar)}});
        linea_documento(fichero, TipoFacturasVenta, numero, 1, QStringLiteral("A"), 1, precio, 0, 21);
        linea_documento(fichero, TipoFacturasVenta, numero, 2, QStringLiteral("B"), 1, precio, 0, 0);  // tax-free
    };
    // 10 % of a base of 100,00 (the tax-free line is outside it): 10,00.
    factura(QStringLiteral("01.MDB"), 1, QDate(2025, 2, 3), 2, "Base Imponible", 100);
    // 10 % of the total 16.639 + 3.494 + 16.639 pts. = 36.772 pts.: 3.677 pts. = 22,10.
    factura(QStringLiteral("01.MDB"), 2, QDate(2025, 3, 9), 1, "Total", 16639);
    // Same day as invoice 2, so the search for agent 4's latest document has to skip it. Its
    // commission is 10 % of 1.000 + 210 + 1.000 = 2.210,00.
    factura(QStringLiteral("01.MDB"), 3, QDate(2025, 3, 9), 2, "Total", 1000, 5);  // another agent
    factura(QStringLiteral("02.MDB"), 1, QDate(2025, 3, 20), 2, "Base Imponible", 50);
    // The same kind of source as for totals, with the commission as its measure: sums, months and
    // extremes below go through this one description.
    const FuenteEstadistica f{OrigenFuente::Cabeceras, TipoFacturasVenta, QStringLiteral("Fecha"), false,
                              SeleccionFuente::Tercero, QStringLiteral("Representante"), MedidaFuente::Comision};
    FiltroEstadistica filtro;
    filtro.codigo = 4;
    const AgregadoFuente a = agrega_fuente(base_datos(), f, filtro);
    // Invoices 1 and 2 of the open file. Agent 5's invoice and the one in 02 are out.
    EXPECT_EQ(a.cuenta, 2);
    EXPECT_DOUBLE_EQ(a.importe, 10.0 + 22.10);
    const QList<AgregadoMes> m = agrega_fuente_por_mes(base_datos(), f, filtro);
    ASSERT_EQ(m.size(), 2);
    EXPECT_DOUBLE_EQ(m.at(0).valor.importe, 10.0);
    EXPECT_DOUBLE_EQ(m.at(1).valor.importe, 22.10);
    // The last argument asks for the latest document; its value is the commission, since the
    // source measures that.
    const ExtremoFuente e = extremo_fuente(base_datos(), f, filtro, true);
    EXPECT_EQ(e.numero, 2);
    EXPECT_DOUBLE_EQ(e.valor, 22.10);
    // Taken by type and number without any filter, so the invoice of agent 5 can be asked for: 10
    // % of 2.210,00.
    EXPECT_DOUBLE_EQ(comision_documento(base_datos(), TipoFacturasVenta, 3), 221.0);

    // The filter is replaced whole, which drops the code, so it is set again on the next line.
    filtro = entre(QDate(2025, 3, 1), QDate(2025, 3, 31));
    filtro.codigo = 4;
    // Stays at 0 if the walk never reaches the second file, and the expectation below then fails.
    double otra = 0;
    recorre_empresas(base_datos(), true, [&](const EmpresaRecorrida& r) {
        // The open company comes with an empty schema and is skipped, so the amount is that of 02
        // alone.
        if (!r.esquema.isEmpty())
            otra = agrega_fuente(base_datos(), f, filtro, r.esquema).importe;
    });
    // 10 % of the base of 50,00. Invoice 1 of the open file has a base of 100,00, so reading the
    // lines from there would give 10,00.
    EXPECT_DOUBLE_EQ(otra, 5.0);
    EXPECT_DOUBLE_EQ(agrega_fuente(base_datos(), f, filtro).importe, 22.10);
}

// The pass that sums an article's lines also finds its latest and earliest line, and that line
// read alone is the one the query of its own finds: among lines of one date the lowest document
// number, then line, whatever order they were written in; a line without a header has no date; a
// date the pass cannot order exactly is left to the query.
TEST_F(Estadisticas, TheExtremeLinesFoundWhileSummingAreTheOnesTheirOwnQueryFinds)
{
    // A source over lines instead of headers. It selects by article, so it names no party column.
    const FuenteEstadistica f{OrigenFuente::Lineas, TipoFacturasVenta, QStringLiteral("Fecha"), false,
                              SeleccionFuente::Articulo, QString(), MedidaFuente::Lineas};
    FiltroEstadistica filtro;
    filtro.codigo = QStringLiteral("A");
    const QString fichero = QStringLiteral("01.MDB");
    // Each extreme read with the line the pass found and without it; they must agree.
    auto extremos = [&](const char* caso) {
        // The last argument asks the summing pass to note the latest and the earliest line as well
        // as adding up.
        const AgregadoFuente a = agrega_fuente(base_datos(), f, filtro, {}, {true, true});
        // Holds what the independent query found, the latest at index 0 and the earliest at index
        // 1, in the order of the loop below.
        std::vector<ExtremoFuente> r;
        for (bool ultimo : {true, false}) {
            const ExtremoFuente sola = extremo_fuente(base_datos(), f, filtro, ultimo);
            // The line found by the pass is handed over by pointer, so the summary must outlive
            // the call. When the pass could not settle the line, the answer still has to match the
            // query's.
            const ExtremoFuente sabida = extremo_fuente(base_datos(), f, filtro, ultimo, {}, ultimo ? &a.ultima : &a.primera);
            EXPECT_EQ(sabida.hay, sola.hay) << caso;
            EXPECT_EQ(sabida.fecha, sola.fecha) << caso;
            EXPECT_EQ(sabida.numero, sola.numero) << caso;
            EXPECT_DOUBLE_EQ(sabida.valor, sola.valor) << caso;
            r.push_back(sola);
        }
        // Both are returned so that a test can check two things: what the pass noted about itself,
        // and which line the query chose.
        return std::pair(a, r);
    };

    // Without its row in Articulos the article would count nothing, and there would be no extremes
    // to compare.
    inserta_filas(ruta_prueba(fichero), QStringLiteral("Articulos"), {{{QStringLiteral("Referencia"), "A"}}});
    // Only a line whose invoice is missing: no extreme, and the pass knows it.
    linea_documento(fichero, TipoFacturasVenta, 9, 1, QStringLiteral("A"), 1, 99);
    // These two names are reused for the later cases, which assign to them through std::tie.
    auto [a, r] = extremos("sin cabecera");
    // Known and absent are two different answers: the pass is sure that there is no dated line.
    // Not known would send the reader back to the query.
    EXPECT_TRUE(a.ultima.conocida);
    EXPECT_FALSE(a.ultima.hay);
    EXPECT_FALSE(r.at(0).hay);

    // Two invoices on the latest day and two on the earliest, the higher numbers and lines
    // written first.
    cabecera_documento(fichero, TipoFacturasVenta, 5, QDate(2025, 6, 1), 2, 0.0);
    // The lines of article A have different prices from here on, each with quantity 1, so the
    // value returned tells which line was chosen.
    linea_documento(fichero, TipoFacturasVenta, 5, 1, QStringLiteral("A"), 1, 7);
    cabecera_documento(fichero, TipoFacturasVenta, 3, QDate(2025, 6, 1), 2, 0.0);
    linea_documento(fichero, TipoFacturasVenta, 3, 4, QStringLiteral("A"), 1, 5);
    // The article between the two lines of A is another one; it must neither win nor disturb the
    // order.
    linea_documento(fichero, TipoFacturasVenta, 3, 3, QStringLiteral("B"), 1, 1);
    linea_documento(fichero, TipoFacturasVenta, 3, 2, QStringLiteral("A"), 1, 6);
    cabecera_documento(fichero, TipoFacturasVenta, 2, QDate(2025, 1, 10), 2, 0.0);
    linea_documento(fichero, TipoFacturasVenta, 2, 1, QStringLiteral("A"), 1, 4);
    cabecera_documento(fichero, TipoFacturasVenta, 1, QDate(2025, 1, 10), 2, 0.0);
    linea_documento(fichero, TipoFacturasVenta, 1, 2, QStringLiteral("A"), 1, 3);
    linea_documento(fichero, TipoFacturasVenta, 1, 1, QStringLiteral("A"), 1, 2);
    // The orphan line of invoice 9 is still in the file and goes on being ignored for want of a
    // date.
    std::tie(a, r) = extremos("empates");
    EXPECT_TRUE(a.ultima.conocida);
    EXPECT_EQ(a.ultima.numero, 3);
    EXPECT_EQ(a.ultima.linea, 2);
    EXPECT_EQ(a.primera.numero, 1);
    EXPECT_EQ(a.primera.linea, 1);
    EXPECT_EQ(r.at(0).fecha, QDate(2025, 6, 1));
    EXPECT_DOUBLE_EQ(r.at(0).valor, 6);
    EXPECT_EQ(r.at(1).fecha, QDate(2025, 1, 10));
    EXPECT_DOUBLE_EQ(r.at(1).valor, 2);

    // A stored date longer than the pass keeps: it leaves both extremes to the query.
    cabecera_documento(fichero, TipoFacturasVenta, 8, QDate(2025, 12, 31), 2, 0.0);
    // The header is written first with an ordinary date, as the helper takes a QDate, and its text
    // is replaced afterwards. The number is enough to pick it, since no other sales invoice here
    // is number 8.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Fecha\" = '2025-12-31, la fecha que traía el albarán del proveedor' "
                                         "WHERE \"Numero\" = 8")
                              .arg(tipo_documento(TipoFacturasVenta).cabecera));
    linea_documento(fichero, TipoFacturasVenta, 8, 1, QStringLiteral("A"), 1, 8);
    std::tie(a, r) = extremos("fecha larga");
    // One such date is enough to give up both extremes, although it could only be the latest. The
    // comparison inside extremos() has already shown that the answers still agree.
    EXPECT_FALSE(a.ultima.conocida);
    EXPECT_FALSE(a.primera.conocida);
}

// The family reaches the lines through its articles: 2 of A in the ticket give 20,00 without tax,
// 3 of B bought give 12,00, and the balance is 8,00. The till instead goes by the column kept in
// each document.
TEST_F(Estadisticas, AFamilyCountsTheLinesOfItsArticlesAndATillWhatWasBookedOnIt)
{
    // C belongs to another family, so its line in the same ticket must stay out of family 4.
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Articulos"),
                  {{{QStringLiteral("Referencia"), "A"}, {QStringLiteral("Familia"), 4}},
                   {{QStringLiteral("Referencia"), "B"}, {QStringLiteral("Familia"), 4}},
                   {{QStringLiteral("Referencia"), "C"}, {QStringLiteral("Familia"), 5}}});
    // One ticket serves both halves of the test: its lines count for the family, and its header
    // for till 2.
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 5, 2), 2, 23.2,
             {{QStringLiteral("Caja"), 2}, {QStringLiteral("Entrega"), 50.0}});
    linea_documento(QStringLiteral("01.MDB"), Tickets, 1, 1, QStringLiteral("A"), 2, 11.6, 0, 16);
    linea_documento(QStringLiteral("01.MDB"), Tickets, 1, 2, QStringLiteral("C"), 1, 11.6, 0, 16);
    documento(TipoFacturasCompra, 1, QDate(2025, 3, 1), 2, 12.0, {{"B", 3, 4}});
    EXPECT_EQ(filas(QStringLiteral("frmFamilias"), 4),
              QStringList({"Saldo Actual=8,00", "Stock Vendido=2,00", "Importe Vendido=20,00", "Stock Comprado=3,00",
                           "Importe Comprado=12,00", "Fecha Ultima Venta=02-05-2025", "Fecha Ultima Compra=01-03-2025"}));

    // The party column passed here is the till, with no customer, since the till's figures select
    // by that column. Receipts add and payments take off: 6,00 - 2,50 = 3,50.
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1,
          QStringLiteral("Caja"), 2, QDate(2025, 4, 1), 6, 2, QStringLiteral("Pagado"));
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1,
          QStringLiteral("Caja"), 2, QDate(2025, 4, 1), 2.5, 2, QStringLiteral("Pagado"));
    // The ticket collected its total (23,20), not the 50,00 handed over; it takes no part in the
    // balance, which is the treasury's.
    const QStringList r = filas(QStringLiteral("frmCajas"), 2);
    // All the till's rows are counted, though just the first five are compared below.
    ASSERT_EQ(r.size(), 15);
    EXPECT_EQ(r.mid(0, 5), QStringList({"Saldo Actual=3,50", "Nº Total Tickets=1", "Importe Total Tickets=23,20",
                                        "Nº Total Recibos=1", "Importe Total Recibos=6,00"}));
}

// One fill of a window's tab and the rows it must show.
struct CasoFilas {
    // Printed when the case fails, so it should say what the rows prove.
    const char* caso;
    const char* ventana;
    // A variant, because records are known by number or, as articles are, by text.
    QVariant codigo;
    bool serie_b;
    bool otras;
    FiltroEstadistica filtro;
    // The whole list in order, so a missing, extra or moved row fails the case, and so does the
    // failure mark of filas().
    QStringList filas;
};

// Runs a table of fills over one set of documents, which a test writes once before its cases. The
// fills just read, so the order of the cases does not matter.
class EstadisticasCasos : public Estadisticas {
protected:
    static void comprueba(const QList<CasoFilas>& casos)
    {
        for (const CasoFilas& c : casos) {
            // Set for every case, so none inherits the mode of the one before. After the loop the
            // last case's mode remains, and a test that goes on filling has to set it again.
            vp().ModoBActivo = c.serie_b;
            // A failed case does not stop the loop, so one run reports all those that differ.
            EXPECT_EQ(filas(QString::fromLatin1(c.ventana), c.codigo, c.otras, c.filtro), c.filas) << c.caso;
        }
    }
    // A sales invoice or note of agent `agente` earning `comision` % on `aplicar`, with one line
    // of `precio` at `iva` %; its kept total is `total` (in its own currency).
    static void venta_agente(const QString& fichero, const QString& tipo, int numero, const QDate& fecha, int moneda,
                             double comision, const char* aplicar, double precio, double iva, double total, int agente = 4)
    {
        // The kept total feeds the amount rows, and the commission is worked out from percentage,
        // base and line. They are passed apart, so they have to be made to agree by the caller:
        // 100 at 21 % goes with 121.
        cabecera_documento(fichero, tipo, numero, fecha, moneda, total,
                 {{QStringLiteral("Representante"), agente},
                  {QStringLiteral("Comision"), comision},
                  {QStringLiteral("Aplicar Comision"), QString::fromLatin1(aplicar)}});
        linea_documento(fichero, tipo, numero, 1, QStringLiteral("A"), 1, precio, 0, iva);
    }
    // Payments always go to agent 4, the one the tests add up. The date is the due date, which is
    // what a range looks at.
    static void pago_agente(const QString& fichero, int numero, const QDate& vence, double importe, int moneda,
                            const char* estado)
    {
        plazo_tesoreria(fichero, QStringLiteral("Pagos a Representantes"), QStringLiteral("Numero Pago"), numero,
              QStringLiteral("Representante"), 4, vence, importe, moneda, QString::fromLatin1(estado));
    }
};

// Agent 4 in two files. In 01: invoice 1 of 02-02-2025 earning 10 % of its base of 100,00 (the
// line's 121,00 with tax); invoice 2 of 09-03-2025 in pesetas, 20.133 pts. = 121,00, earning 10 %
// of that total, 2.013 pts. = 12,10; invoice 3 of the same day, 50,00 without commission (the
// lower number of that day is the latest); another agent's invoice; payments of 4,00 (paid, due
// 01-03-2025), 7,00 (pending) and 3.328 pts. = 20,00 (paid, due 10-04-2025); a note of 20,00
// earning 10 % of its total. In 02: an invoice of 09-03-2025 too, 60,50 earning 5,00, and a
// paid payment of 2,00.
TEST_F(EstadisticasCasos, AnAgentEarnsEachDocumentsCommissionLessThePaidPaymentsOverEveryFile)
{
    // Agent 4 without a range: commissions 10,00 + 12,10 + 0,00 less payments 4,00 + 20,00 gives
    // -1,90. The balance can be negative, and the invoice amounts, 292,00, are no part of it.
    prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    const QString uno = QStringLiteral("01.MDB"), dos = QStringLiteral("02.MDB");
    venta_agente(uno, TipoFacturasVenta, 1, QDate(2025, 2, 2), 2, 10, "Base Imponible", 100, 21, 121);
    // The line, 16.639 pts. plus 21 %, comes to 20.133 pts., which matches the kept total. The
    // commission is rounded to whole pesetas before conversion: 2.013 / 166,386 = 12,10.
    venta_agente(uno, TipoFacturasVenta, 2, QDate(2025, 3, 9), 1, 10, "Total", 16639, 21, 20133);
    // Its number is higher than that of the invoice before, on the same day, so it must not become
    // the latest one. It still counts as an invoice, with no commission.
    venta_agente(uno, TipoFacturasVenta, 3, QDate(2025, 3, 9), 2, 0, "Total", 50, 0, 50);
    venta_agente(uno, TipoFacturasVenta, 4, QDate(2025, 3, 30), 2, 10, "Total", 1000, 0, 1000, 5);
    pago_agente(uno, 1, QDate(2025, 3, 1), 4, 2, "Pagado");
    pago_agente(uno, 2, QDate(2025, 3, 2), 7, 2, "Pendiente");
    pago_agente(uno, 3, QDate(2025, 4, 10), 3328, 1, "Pagado");
    // Counts just in the serie B case, where its 2,00 takes the balance from -1,90 to 0,10.
    venta_agente(uno, TipoNotasVenta, 1, QDate(2025, 3, 15), 2, 10, "Total", 20, 0, 20);
    // Same day as the latest invoice of 01: a tie between files, which must not replace the one
    // already found.
    venta_agente(dos, TipoFacturasVenta, 1, QDate(2025, 3, 9), 2, 10, "Base Imponible", 50, 21, 60.5);
    pago_agente(dos, 1, QDate(2025, 3, 5), 2, 2, "Pagado");

    // The closing three rows are the same in most of the cases below, so they are appended to the
    // lists instead of repeated.
    const QStringList ultima{"Fecha Ultima Factura=09-03-2025", "Importe Ultima Factura=121,00",
                             "Comision Ultima Factura=12,10"};
    // Over both files the balance is 22,10 + 5,00 - 24,00 - 2,00 = 1,10. In the range that ends on
    // 08-03 the latest invoice is searched again inside it, so invoice 1 takes the place of
    // invoice 2.
    comprueba({
        {"serie B off: nine rows, the balance is the invoices' commissions less the paid payments",
         "frmRepresentantes", 4, false, false, {},
         QStringList{"Saldo Actual=-1,90", "Nº Total Facturas=3", "Importe Total Facturas=292,00",
                     "Importe Comisiones Facturas=22,10", "Nº Total Pagos=2", "Importe Total Pagos=24,00"} +
             ultima},
        {"serie B on: the notes' three rows before the latest invoice's, their commission in the balance",
         "frmRepresentantes", 4, true, false, {},
         QStringList{"Saldo Actual=0,10", "Nº Total Facturas=3", "Importe Total Facturas=292,00",
                     "Importe Comisiones Facturas=22,10", "Nº Total Pagos=2", "Importe Total Pagos=24,00",
                     "Nº Total Notas=1", "Importe Total Notas=20,00", "Importe Comisiones Notas=2,00"} +
             ultima},
        {"a range takes the invoices and the due dates on both bounds", "frmRepresentantes", 4, false, false,
         entre(QDate(2025, 3, 1), QDate(2025, 3, 9)),
         QStringList{"Saldo Actual=8,10", "Nº Total Facturas=2", "Importe Total Facturas=171,00",
                     "Importe Comisiones Facturas=12,10", "Nº Total Pagos=1", "Importe Total Pagos=4,00"} +
             ultima},
        {"the latest invoice is the latest inside the range", "frmRepresentantes", 4, false, false,
         entre(QDate(2025, 1, 1), QDate(2025, 3, 8)),
         {"Saldo Actual=6,00", "Nº Total Facturas=1", "Importe Total Facturas=121,00",
          "Importe Comisiones Facturas=10,00", "Nº Total Pagos=1", "Importe Total Pagos=4,00",
          "Fecha Ultima Factura=02-02-2025", "Importe Ultima Factura=121,00", "Comision Ultima Factura=10,00"}},
        {"both files add up; on equal dates the first file's invoice stays the latest", "frmRepresentantes", 4, false,
         true, {},
         QStringList{"Saldo Actual=1,10", "Nº Total Facturas=4", "Importe Total Facturas=352,50",
                     "Importe Comisiones Facturas=27,10", "Nº Total Pagos=3", "Importe Total Pagos=26,00"} +
             ultima},
        {"an agent without documents or payments", "frmRepresentantes", 9, false, true, {},
         {"Saldo Actual=0,00", "Nº Total Facturas=0", "Importe Total Facturas=0,00", "Importe Comisiones Facturas=0,00",
          "Nº Total Pagos=0", "Importe Total Pagos=0,00", "Fecha Ultima Factura=", "Importe Ultima Factura=",
          "Comision Ultima Factura="}},
    });

    // A later invoice in the second file becomes the latest, with its own total and commission.
    venta_agente(dos, TipoFacturasVenta, 2, QDate(2025, 3, 20), 2, 10, "Total", 30, 0, 30);
    // The table above leaves the mode of its last case; setting it here keeps this fill
    // independent of the order of the cases.
    vp().ModoBActivo = false;
    const QStringList r = filas(QStringLiteral("frmRepresentantes"), 4, true);
    // The new invoice adds 10 % of 30,00 to the balance over both files: 1,10 + 3,00 = 4,10.
    EXPECT_EQ(r.at(0), "Saldo Actual=4,10");
    // From row 6 to the end: date, amount and commission must all come from the same invoice.
    EXPECT_EQ(r.mid(6), QStringList({"Fecha Ultima Factura=20-03-2025", "Importe Ultima Factura=30,00",
                                     "Comision Ultima Factura=3,00"}));
    const DescripcionEstadisticas& d = *descripcion_estadisticas(QStringLiteral("frmRepresentantes"));
    EXPECT_EQ(d.ancho_concepto, 2000);
    EXPECT_EQ(d.ancho_concepto_b, 2300);
    EXPECT_EQ(titulo_estadisticas(d, "4", "Luis Vega"), "Estadísticas del representante : 4 - Luis Vega");
}

// Zones reach documents through their customers, in each file by that file's customers.
TEST_F(EstadisticasCasos, AZoneCountsTheDocumentsOfItsCustomersInEachFile)
{
    // These documents name customers that have no row in Clientes yet; the zone figures depend on
    // the rows added below.
    dos_empresas();
    // The note and its collection show in the serie B case alone, adding 4,00 - 1,50 to the 25,50
    // of zone 3.
    cabecera_documento(QStringLiteral("01.MDB"), TipoNotasVenta, 1, QDate(2025, 3, 3), 2, 4.0, {{QStringLiteral("Cliente"), 7}});
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1,
          QStringLiteral("Cliente"), 7, QDate(2025, 3, 3), 1.5, 2, QStringLiteral("Pagado"));
    // Customer 7 is of zone 3 in 01 and of zone 4 in 02; customer 8 of zone 4.
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Clientes"),
                  {{{QStringLiteral("Codigo"), 7}, {QStringLiteral("Zona"), 3}},
                   {{QStringLiteral("Codigo"), 8}, {QStringLiteral("Zona"), 4}}});
    // The same code in another zone: taking the customers of 01 for the documents of 02 would give
    // the invoice of 30,00 to zone 3.
    inserta_filas(ruta_prueba(QStringLiteral("02.MDB")), QStringLiteral("Clientes"),
                  {{{QStringLiteral("Codigo"), 7}, {QStringLiteral("Zona"), 4}}});
    // Tickets have no row for zones and no part in their balance: zone 3 is 35,50 - 10,00 = 25,50.
    // Zone 4 joins 99,00 from one file and 30,00 from the other, for 129,00.
    comprueba({
        {"zone 3: customer 7's invoices and paid receipt", "frmZonas", 3, false, false, {},
         {"Saldo Actual=25,50", "Nº Total Facturas=2", "Importe Total Facturas=35,50", "Nº Total Recibos=1",
          "Importe Total Recibos=10,00", "Fecha Ultima Factura=15-03-2025", "Importe Ultima Factura=10,00",
          "Fecha Primera Factura=01-02-2025", "Importe Primera Factura=25,50"}},
        {"zone 3 with serie B: the note and its collection", "frmZonas", 3, true, false, {},
         {"Saldo Actual=28,00", "Nº Total Facturas=2", "Importe Total Facturas=35,50", "Nº Total Recibos=1",
          "Importe Total Recibos=10,00", "Nº Total Notas=1", "Importe Total Notas=4,00", "Nº Total Cobros de Notas=1",
          "Importe Total Cobros de Notas=1,50", "Fecha Ultima Factura=15-03-2025", "Importe Ultima Factura=10,00",
          "Fecha Primera Factura=01-02-2025", "Importe Primera Factura=25,50"}},
        {"zone 3 over both files: customer 7 is of another zone in 02", "frmZonas", 3, false, true, {},
         {"Saldo Actual=25,50", "Nº Total Facturas=2", "Importe Total Facturas=35,50", "Nº Total Recibos=1",
          "Importe Total Recibos=10,00", "Fecha Ultima Factura=15-03-2025", "Importe Ultima Factura=10,00",
          "Fecha Primera Factura=01-02-2025", "Importe Primera Factura=25,50"}},
        {"zone 4 over both files: customer 8 in 01 and customer 7 in 02", "frmZonas", 4, false, true, {},
         {"Saldo Actual=129,00", "Nº Total Facturas=2", "Importe Total Facturas=129,00", "Nº Total Recibos=0",
          "Importe Total Recibos=0,00", "Fecha Ultima Factura=20-03-2025", "Importe Ultima Factura=30,00",
          "Fecha Primera Factura=01-02-2025", "Importe Primera Factura=99,00"}},
        {"zone 3 in March: the receipt falls due in April", "frmZonas", 3, false, false,
         entre(QDate(2025, 3, 1), QDate(2025, 3, 31)),
         {"Saldo Actual=10,00", "Nº Total Facturas=1", "Importe Total Facturas=10,00", "Nº Total Recibos=0",
          "Importe Total Recibos=0,00", "Fecha Ultima Factura=15-03-2025", "Importe Ultima Factura=10,00",
          "Fecha Primera Factura=15-03-2025", "Importe Primera Factura=10,00"}},
    });
}

// A tax type counts the lines of its articles: sales (invoices, delivery notes and tickets, a
// ticket's price holding its tax) against purchases, serie B notes apart; a note's sale is no
// latest sale.
TEST_F(EstadisticasCasos, ATaxTypeCountsTheLinesOfItsArticles)
{
    // A and B share tax type 1, so its sales come from two documents: 20,00 from the ticket and
    // 27,00 from the invoice, 47,00 in all. What selects is the article's own type, not the tax on
    // the line.
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Articulos"),
                  {{{QStringLiteral("Referencia"), "A"}, {QStringLiteral("Tipo Impuesto"), 1}},
                   {{QStringLiteral("Referencia"), "B"}, {QStringLiteral("Tipo Impuesto"), 1}},
                   {{QStringLiteral("Referencia"), "C"}, {QStringLiteral("Tipo Impuesto"), 2}}});
    documento(Tickets, 1, QDate(2025, 5, 2), 2, 23.2, {{"A", 2, 11.6, 0, 16}});
    // One invoice split between two tax types: B's line is 27,00 after its discount, and C's is
    // 50,00.
    documento(TipoFacturasVenta, 1, QDate(2025, 4, 10), 2, 77.0, {{"B", 3, 10, 10}, {"C", 5, 10}});
    documento(TipoFacturasCompra, 1, QDate(2025, 3, 1), 2, 10.0, {{"A", 2.5, 4}});
    // Later than any other sale, yet the latest sale stays 02-05-2025 even with serie B on.
    documento(TipoNotasVenta, 1, QDate(2025, 5, 20), 2, 5.0, {{"B", 1, 5}});
    // The one purchase of tax type 2, and a note: its 8,00 lowers the balance from 50,00 to 42,00,
    // while the latest purchase stays blank.
    documento(TipoNotasCompra, 1, QDate(2025, 5, 21), 2, 8.0, {{"C", 2, 4}});
    // With serie B the note's sale is added to the balance of type 1: 47,00 - 10,00 + 5,00 =
    // 42,00. It gets rows of its own, so the stock and amount sold do not change.
    comprueba({
        {"tax type 1", "frmTiposImpuestos", 1, false, false, {},
         {"Saldo Actual=37,00", "Stock Vendido=5,00", "Importe Vendido=47,00", "Stock Comprado=2,50",
          "Importe Comprado=10,00", "Fecha Ultima Venta=02-05-2025", "Fecha Ultima Compra=01-03-2025"}},
        {"tax type 1 with serie B", "frmTiposImpuestos", 1, true, false, {},
         {"Saldo Actual=42,00", "Stock Vendido=5,00", "Importe Vendido=47,00", "Stock Comprado=2,50",
          "Importe Comprado=10,00", "Stock Notas Venta=1,00", "Importe Notas Venta=5,00", "Stock Notas Compra=0,00",
          "Importe Notas Compra=0,00", "Fecha Ultima Venta=02-05-2025", "Fecha Ultima Compra=01-03-2025"}},
        {"tax type 1 in April", "frmTiposImpuestos", 1, false, false, entre(QDate(2025, 4, 1), QDate(2025, 4, 30)),
         {"Saldo Actual=27,00", "Stock Vendido=3,00", "Importe Vendido=27,00", "Stock Comprado=0,00",
          "Importe Comprado=0,00", "Fecha Ultima Venta=10-04-2025", "Fecha Ultima Compra="}},
        {"tax type 2 with serie B", "frmTiposImpuestos", 2, true, false, {},
         {"Saldo Actual=42,00", "Stock Vendido=5,00", "Importe Vendido=50,00", "Stock Comprado=0,00",
          "Importe Comprado=0,00", "Stock Notas Venta=0,00", "Importe Notas Venta=0,00", "Stock Notas Compra=2,00",
          "Importe Notas Compra=8,00", "Fecha Ultima Venta=10-04-2025", "Fecha Ultima Compra="}},
    });
}

// A shop assistant: the tickets served and the paid payments, in both currencies and files.
TEST_F(EstadisticasCasos, AShopAssistantCountsTheTicketsServedAndThePaidPayments)
{
    // This window shows counts and sums without a balance row, so tickets and payments are never
    // set against each other.
    prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    const QVariantMap de2{{QStringLiteral("Dependiente"), 2}};
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 3, 1), 2, 10.0, de2);
    // Pesetas again: 10,00 + 10,00 gives the 20,00 of the first case.
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 2, QDate(2025, 3, 20), 1, 1664.0, de2);
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 3, QDate(2025, 3, 2), 2, 40.0, {{QStringLiteral("Dependiente"), 3}});
    cabecera_documento(QStringLiteral("02.MDB"), Tickets, 1, QDate(2025, 3, 5), 2, 7.0, de2);
    // Table and columns are named once because the three payments below differ just in number,
    // date, amount, currency and state.
    const QString pagos = QStringLiteral("Pagos a Dependientes"), numero = QStringLiteral("Numero Pago"),
                  dependiente = QStringLiteral("Dependiente");
    plazo_tesoreria(QStringLiteral("01.MDB"), pagos, numero, 1, dependiente, 2, QDate(2025, 3, 31), 5, 2, QStringLiteral("Pagado"));
    plazo_tesoreria(QStringLiteral("01.MDB"), pagos, numero, 2, dependiente, 2, QDate(2025, 3, 31), 3, 2, QStringLiteral("Pendiente"));
    // Paid, in pesetas and due in April: 5,00 + 5,00 gives 10,00 without a range.
    plazo_tesoreria(QStringLiteral("01.MDB"), pagos, numero, 3, dependiente, 2, QDate(2025, 4, 30), 832, 1, QStringLiteral("Pagado"));
    // In the range from 1 to 5 March the tickets left are 10,00 in 01 and 7,00 in 02. Both paid
    // payments fall due later, so they drop to zero.
    comprueba({
        {"assistant 2", "frmDependientes", 2, false, false, {},
         {"Nº Total Tickets=2", "Importe Total Tickets=20,00", "Nº Total Pagos=2", "Importe Total Pagos=10,00"}},
        {"serie B adds no row", "frmDependientes", 2, true, false, {},
         {"Nº Total Tickets=2", "Importe Total Tickets=20,00", "Nº Total Pagos=2", "Importe Total Pagos=10,00"}},
        {"both files", "frmDependientes", 2, false, true, {},
         {"Nº Total Tickets=3", "Importe Total Tickets=27,00", "Nº Total Pagos=2", "Importe Total Pagos=10,00"}},
        {"March: tickets by date, payments by due date", "frmDependientes", 2, false, true,
         entre(QDate(2025, 3, 1), QDate(2025, 3, 5)),
         {"Nº Total Tickets=2", "Importe Total Tickets=17,00", "Nº Total Pagos=0", "Importe Total Pagos=0,00"}},
        {"another assistant", "frmDependientes", 3, false, true, {},
         {"Nº Total Tickets=1", "Importe Total Tickets=40,00", "Nº Total Pagos=0", "Importe Total Pagos=0,00"}},
    });
}

TEST_F(Estadisticas, PrintTitlesNameTheRecordWithTheWindowsWords)
{
    EXPECT_EQ(titulo_estadisticas(*descripcion_estadisticas(QStringLiteral("frmClientes")), "12", "Pérez"),
              "Estadísticas del cliente : 12 - Pérez");
    // The company's title leaves out the code it is given, unlike the customer's.
    EXPECT_EQ(titulo_estadisticas(*descripcion_estadisticas(QStringLiteral("frmEmpresas")), "1", "Mi Empresa"),
              "Estadísticas de la empresa : Mi Empresa");
    EXPECT_EQ(subtitulo_fechas(true, "01-01-2004", "31-12-2004"), "Desde 01-01-2004 Hasta 31-12-2004");
    // Without a range the subtitle is empty even though dates are passed, so the flag decides and
    // not the texts.
    EXPECT_EQ(subtitulo_fechas(false, "01-01-2004", "31-12-2004"), "");
}

// A record's code as every tab's sources compare it: typed blanks aside, a whole number for a
// party, the text as it is for an article or for anything that is no whole number.
TEST(CodigoFuente, ArticlesByTextOtherRecordsByWholeNumber)
{
    // Blanks are trimmed in both kinds of code. "007" keeps its zeros as an article, while
    // "12345678901" stays text although a 64-bit integer could hold it. Text that merely begins
    // with a number, as "7,5" or "7 OR 1=1", is kept whole and never cut down to 7.
    const struct {
        SeleccionFuente seleccion;
        const char* codigo;
        // An empty variant for a source that selects everything: the code typed is not used at
        // all.
        QVariant esperado;
    } casos[] = {
        {SeleccionFuente::Articulo, " A1 ", QStringLiteral("A1")},
        {SeleccionFuente::Articulo, "007", QStringLiteral("007")},
        {SeleccionFuente::Tercero, "7", 7LL},
        {SeleccionFuente::Tercero, " 5 ", 5LL},
        {SeleccionFuente::ZonaCliente, "-3", -3LL},
        {SeleccionFuente::Tercero, "7,5", QStringLiteral("7,5")},
        {SeleccionFuente::Tercero, "-", QStringLiteral("-")},
        {SeleccionFuente::Tercero, "12345678901", QStringLiteral("12345678901")},
        {SeleccionFuente::Tercero, "7 OR 1=1", QStringLiteral("7 OR 1=1")},
        {SeleccionFuente::Todas, "7", QVariant()},
    };
    for (const auto& c : casos) {
        const QVariant v = codigo_fuente(c.seleccion, QString::fromUtf8(c.codigo));
        // The type is compared apart because QVariant treats equal numbers of different integer
        // types as equal: an int 7 would pass the next line in place of the 64-bit 7 expected
        // here.
        EXPECT_EQ(v.typeId(), c.esperado.typeId()) << c.codigo;
        EXPECT_EQ(v, c.esperado) << c.codigo;
    }
}

}  // namespace
}  // namespace tpv
