// Invoicing one sold ticket: the counter-ticket, the invoice, its paid receipt, the link and the
// marks written together; net prices by currency and an exempt customer; the refusals that write
// nothing; a failure at any point leaving nothing behind; the summary the dialog shows.
#include "rules/operaciones/facturacion_ticket.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/documentos/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// The sale and the invoicing fall on different days and at different times, seconds included, so
// each assertion on a date or an hour tells which of the two moments was written.
const QDateTime Venta(QDate(2025, 3, 14), QTime(10, 30, 15));
const QDateTime Ahora(QDate(2025, 3, 20), QTime(17, 5, 9));
const QString Tickets = QString::fromLatin1(TipoTickets);

// The error `f` throws: its number and text; number 0 when it throws none.
template <typename F>
ErrorTPV error_de(F&& f)
{
    // Only ErrorTPV is turned into a value. An exception of another type passes through and fails
    // the test instead of being read as a refusal.
    try {
        f();
    } catch (const ErrorTPV& e) {
        return e;
    }
    return ErrorTPV(0, QString());
}

// Fixture with two customers and two articles that each test sells from. The tests compare stored
// rows, so the values set here come back as expected values further down.
class FacturacionTicket : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the rows below are inserted into the database it
        // prepares.
        EmpresaAbierta::SetUp();
        // The receipt test expects Soria as Lugar Libramiento, a town the company and customer 7
        // share.
        inserta(QStringLiteral("Datos Empresa"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Poblacion"), QStringLiteral("Soria")}});
        // Customer 7 is the taxed one. Payment method 4 must reach the invoice in place of the
        // ticket's own text, and Copias 3 must come back in the result's copias.
        inserta_parte(QStringLiteral("Clientes"), 7, QStringLiteral("Ferretería Sol"),
                      {{QStringLiteral("Domicilio"), QStringLiteral("C/ Mayor 3")},
                       {QStringLiteral("Codigo Postal"), 42001},
                       {QStringLiteral("Poblacion"), QStringLiteral("Soria")},
                       {QStringLiteral("Provincia"), QStringLiteral("Soria")},
                       {QStringLiteral("Pais"), QStringLiteral("España")},
                       {QStringLiteral("Telefono 1"), QStringLiteral("975 000 000")},
                       {QStringLiteral("Forma de Pago"), 4},
                       {QStringLiteral("Impuestos"), QStringLiteral("R")},
                       {QStringLiteral("Copias"), 3}});
        // Customer 8 has E in Impuestos, which makes the invoice's lines carry rate 0. No Copias
        // is given, and the result is then expected to ask for 1 copy.
        inserta_parte(QStringLiteral("Clientes"), 8, QStringLiteral("Embajada"), {{QStringLiteral("Impuestos"), QStringLiteral("E")}});
        prueba::asegura_articulo(QStringLiteral("A"), 10);
        prueba::asegura_articulo(QStringLiteral("B"), 10);
        prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Rojo"), 4);
    }

    // A ticket of customer 1 at till 2, shop assistant 3, sold at `Venta`.
    static std::int32_t ticket(prueba::DocumentoPrueba d)
    {
        d.campo(QStringLiteral("Observaciones"), QStringLiteral("Regalo"));
        // On a ticket the payment method is a text. The counter-ticket repeats it, while the
        // invoice takes the customer's numeric code.
        d.campo(QStringLiteral("Forma de Pago"), QStringLiteral("Tarjeta"));
        // An amount handed over that matches no total, so a counter-ticket that copied it, rather
        // than writing minus the ticket's total, would be noticed.
        d.campo(QStringLiteral("Entrega"), 50.0);
        Documento t = d.documento();
        t.cabecera.caja = 2;
        t.cabecera.dependiente = 3;
        // This 5 % enters every total expected below. It is taken off the sum and rounded, which
        // is where the cent between ticket and invoice comes from.
        t.cabecera.descuento_pp = 5;
        // The flag true stores a new document, dated at the sale. The edit of an invoice further
        // down passes false together with the document as it was read.
        AlmacenDocumentos(base_datos(), Tickets).guarda(t, true, Venta);
        return t.cabecera.numero;
    }
    // Two units sold and one returned, at prices with IVA included: 2 x 11.60 - 12.10 = 11.10, and
    // less 5 % rounded to 0.56 the ticket comes to 10.54. Both prices are 10 net, 11.60 / 1.16 and
    // 12.10 / 1.21, so a wrong rate on either line shows in the invoice.
    static std::int32_t ticket_habitual()
    {
        return ticket(prueba::DocumentoPrueba(Tickets)
                          .linea(QStringLiteral("A"), 2, 11.60, 16, QStringLiteral("M"), QStringLiteral("Rojo"))
                          .linea(QStringLiteral("B"), -1, 12.10, 21));
    }

    // Everything an invoicing may touch, as text.
    static QStringList estado()
    {
        QStringList r;
        // Each query has an ORDER BY because SQL promises no row order without one, and two equal
        // states could then compare as different.
        for (const char* sql : {"SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1",
                                "SELECT * FROM \"Articulos por Tallas\" ORDER BY 1, 2",
                                "SELECT * FROM \"Cabecera Tickets de Venta\" ORDER BY \"Numero\"",
                                "SELECT * FROM \"Lineas Tickets de Venta\" ORDER BY \"Numero\", \"Linea\"",
                                "SELECT * FROM \"Cabecera Facturas de Venta\" ORDER BY \"Numero\"",
                                "SELECT * FROM \"Lineas Facturas de Venta\" ORDER BY \"Numero\", \"Linea\"",
                                "SELECT * FROM \"Recibos de Clientes\" ORDER BY 1",
                                "SELECT * FROM \"Tickets en Facturas de Venta\" ORDER BY 1, 2"})
            r << prueba::filas_texto(QString::fromUtf8(sql));
        return r;
    }
    static QVariantMap cabecera(const QString& tabla, std::int32_t numero)
    {
        // The table name goes into the text because an identifier cannot be bound as a parameter;
        // the number is bound.
        return primera_fila(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Numero\" = ?").arg(tabla), {numero});
    }
    // Gives one text per line with its columns joined by a vertical bar, such as
    // 1|A|M|Rojo|2|10|16|0, where an article without size or colour leaves those places blank.
    static QStringList lineas(const QString& tabla, std::int32_t numero)
    {
        return prueba::filas_texto(QStringLiteral("SELECT \"Linea\", \"Articulo\", \"Talla\", \"Color\", \"Cantidad\", "
                                                  "\"Precio\", \"IVA\", \"RE\" FROM \"%1\" WHERE \"Numero\" = %2 "
                                                  "ORDER BY \"Linea\"")
                                       .arg(tabla)
                                       .arg(numero));
    }
};

// Follows one successful invoicing through all it writes. The order of the checks is the result,
// the counter-ticket, the invoice, the receipt and then the link and marks, and the later parts
// use the numbers the result returned.
TEST_F(FacturacionTicket, TheCounterTicketInvoiceReceiptLinkAndMarksAreWrittenTogether)
{
    const std::int32_t t = ticket_habitual();
    // Receipt 120 already exists, so the new one must be 121: receipts continue from the highest
    // number whatever the invoice. It even names invoice 1, the number the new invoice will get,
    // and must survive next to the new receipt.
    inserta(QStringLiteral("Recibos de Clientes"), {{QStringLiteral("Numero Recibo"), 120}, {QStringLiteral("Factura"), 1}});
    // Read once the ticket is stored, so that the comparison at the end shows only what the
    // invoicing did. All columns are taken, not just the stock.
    const QStringList existencias = prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos\" ORDER BY 1")) +
                                    prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos por Tallas\""));

    const ResultadoFacturaTicket r = factura_ticket(base_datos(), t, 7, Ahora);
    // The counter-ticket is numbered in the tickets' own series, right after the last one, which
    // here is the ticket itself.
    EXPECT_EQ(r.numero_contraticket, t + 1);
    EXPECT_EQ(r.numero_factura, 1);
    EXPECT_EQ(r.numero_recibo, 121);
    EXPECT_EQ(r.copias, 3);
    // The invoice's own total: 2 x 10,00 at 16 % and -1 x 10,00 at 21 %, less 5 %: 10,545. The
    // ticket's was 11,10 less its rounded 0,56: one cent apart, and the receipt is the invoice's.
    EXPECT_DOUBLE_EQ(r.total, 10.55);
    // The call must end the transaction it works in; one left open would keep later writes of this
    // connection uncommitted.
    EXPECT_FALSE(en_transaccion(base_datos()));

    // The counter-ticket: the ticket's header, now; its lines negated; minus its total handed over.
    const QVariantMap c = cabecera(QStringLiteral("Cabecera Tickets de Venta"), r.numero_contraticket);
    EXPECT_EQ(c.value("Fecha").toDate(), Ahora.date());
    EXPECT_EQ(c.value("Hora").toDateTime().time(), Ahora.time());
    EXPECT_EQ(c.value("Moneda").toInt(), 2);
    // The counter-ticket cancels the original sale, so it stays with customer 1; customer 7
    // appears only on the invoice and its receipt.
    EXPECT_EQ(c.value("Cliente").toInt(), 1);
    EXPECT_EQ(c.value("Caja").toInt(), 2);
    EXPECT_EQ(c.value("Dependiente").toInt(), 3);
    EXPECT_EQ(c.value("Forma de Pago").toString(), "Tarjeta");
    EXPECT_EQ(c.value("Observaciones").toString(), "Regalo");
    EXPECT_DOUBLE_EQ(c.value("Descuento PP").toDouble(), 5);
    // Minus the ticket's total, 11.10 - 0.56 = 10.54, and not minus the invoice's 10.55: the two
    // tickets have to cancel each other exactly.
    EXPECT_NEAR(c.value("Entrega").toDouble(), -10.54, 1e-5);
    EXPECT_EQ(c.value("Aplazado").toInt(), 0);
    // Only the quantities change sign, 2 to -2 and -1 to 1. Prices stay with IVA included, as
    // tickets keep them.
    EXPECT_EQ(lineas(QStringLiteral("Lineas Tickets de Venta"), r.numero_contraticket),
              (QStringList{"1|A|M|Rojo|-2|11.6|16|0", "2|B|||1|12.1|21|0"}));

    // The invoice: the customer's data, the ticket's currency, remarks and discount; prices net
    // of IVA, the rates kept.
    const QVariantMap f = cabecera(QStringLiteral("Cabecera Facturas de Venta"), r.numero_factura);
    EXPECT_EQ(f.value("Fecha").toDate(), Ahora.date());
    EXPECT_EQ(f.value("Cliente").toInt(), 7);
    EXPECT_EQ(f.value("Moneda").toInt(), 2);
    EXPECT_EQ(f.value("Observaciones").toString(), "Regalo");
    EXPECT_EQ(f.value("Representante").toInt(), 0);
    EXPECT_EQ(f.value("Aplicar Comision").toString(), "Total");
    // The code from the customer's record, not the ticket's Tarjeta.
    EXPECT_EQ(f.value("Forma de Pago").toInt(), 4);
    EXPECT_EQ(f.value("Razon Social").toString(), "Ferretería Sol");
    EXPECT_EQ(f.value("Domicilio").toString(), "C/ Mayor 3");
    EXPECT_EQ(f.value("Codigo Postal").toInt(), 42001);
    EXPECT_EQ(f.value("Pais").toString(), "España");
    EXPECT_EQ(f.value("Telefono").toString(), "975 000 000");
    EXPECT_EQ(f.value("Tipo Portes").toString(), "D");
    EXPECT_DOUBLE_EQ(f.value("Descuento PP").toDouble(), 5);
    // The new invoice belongs to no cash close and is not itself marked as invoiced; the mark goes
    // on the tickets.
    EXPECT_EQ(f.value("Cierre Caja").toInt(), 0);
    EXPECT_EQ(f.value("Facturado").toInt(), 0);
    // Quantities keep the ticket's signs, so the returned unit is a negative line here too. Prices
    // lose their IVA, 11.60 / 1.16 = 10 and 12.10 / 1.21 = 10, and each line keeps its own rate.
    EXPECT_EQ(lineas(QStringLiteral("Lineas Facturas de Venta"), r.numero_factura),
              (QStringList{"1|A|M|Rojo|2|10|16|0", "2|B|||-1|10|21|0"}));

    // One receipt of the whole total, paid that day at the ticket's till.
    const QVariantMap rc =
        primera_fila(QStringLiteral("SELECT * FROM \"Recibos de Clientes\" WHERE \"Numero Recibo\" = ?"), {r.numero_recibo});
    EXPECT_EQ(rc.value("Factura").toInt(), r.numero_factura);
    EXPECT_EQ(rc.value("Orden").toInt(), 1);
    EXPECT_EQ(rc.value("Cliente").toInt(), 7);
    // The till comes from the ticket, since the money was taken there.
    EXPECT_EQ(rc.value("Caja").toInt(), 2);
    EXPECT_EQ(rc.value("Lugar Libramiento").toString(), "Soria");
    EXPECT_EQ(rc.value("Fecha Libramiento").toDate(), Ahora.date());
    // The due date equals the issue date because the receipt is born paid.
    EXPECT_EQ(rc.value("Vencimiento").toDate(), Ahora.date());
    // The text carries the invoice's number and the date of the invoicing, day first, not the date
    // of the sale.
    EXPECT_EQ(rc.value("Descripcion").toString(), "Cobro Factura nº 1 del 20-03-2025");
    EXPECT_EQ(rc.value("Clausulas").toString(), " ");
    // The invoice's 10.55, although the ticket collected 10.54; the receipt has to settle the
    // invoice in full.
    EXPECT_NEAR(rc.value("Importe").toDouble(), 10.55, 1e-5);
    EXPECT_EQ(rc.value("Estado").toString(), "Pagado");
    EXPECT_EQ(rc.value("Banco").toString(), "");
    EXPECT_EQ(rc.value("Moneda").toInt(), 2);
    // Two receipts in all: the one inserted at the start and a single new one.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT COUNT(*) FROM \"Recibos de Clientes\"")), QStringList{"2"});

    // The link, and both tickets marked by the invoice; no stock moved.
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT * FROM \"Tickets en Facturas de Venta\"")),
              QStringList{QStringLiteral("1|%1").arg(t)});
    for (const std::int32_t n : {t, r.numero_contraticket}) {
        const QVariantMap m = cabecera(QStringLiteral("Cabecera Tickets de Venta"), n);
        EXPECT_EQ(m.value("Facturado").toInt(), 1) << n;
        EXPECT_EQ(m.value("Documento").toString(), "En Factura nº 1") << n;
    }
    EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos\" ORDER BY 1")) +
                  prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos por Tallas\"")),
              existencias);
}

// Runs one line of 3 units through different currencies, rates and customers. The net price is
// rounded to the decimals of the currency before it is multiplied, which decides the totals.
TEST_F(FacturacionTicket, PricesAreMadeNetInTheTicketsCurrencyAndAnExemptCustomerPaysNoTax)
{
    // First case: 11.60 / 1.16 = 10, 3 x 10 = 30, less 5 % 28.50, plus 16 % 33.06. In currency 1,
    // without decimals, 1000 / 1.16 = 862.07 becomes 862, so 3 units make 2586, less 129 is 2457,
    // plus 393 of IVA 2850. The exempt customer stops before the tax, at 28.50 and 2457. Without
    // IVA, 3 x 7.35 = 22.05 less 5 % rounds to 20.95.
    const struct {
        int moneda;
        double precio;
        double iva;
        int cliente;
        const char* linea;  // the invoice's line: quantity|price|IVA|RE
        double total;       // after the ticket's 5 % prompt-payment discount
    } casos[] = {
        {2, 11.60, 16, 7, "3|10|16|0", 33.06},
        {1, 1000, 16, 7, "3|862|16|0", 2850},
        {2, 24.20, 21, 7, "3|20|21|0", 68.97},
        // Exempt: the net price, no IVA.
        {2, 11.60, 16, 8, "3|10|0|0", 28.50},
        {1, 1000, 16, 8, "3|862|0|0", 2457},
        // A ticket line without tax keeps its price.
        {2, 7.35, 0, 7, "3|7.35|0|0", 20.95},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.moneda).arg(c.precio).arg(c.cliente).toStdString());
        // Each case sells and invoices a new ticket in the same database, so rows are looked up by
        // the returned invoice number and never by position.
        const std::int32_t t = ticket(prueba::DocumentoPrueba(Tickets).moneda(c.moneda).linea(QStringLiteral("B"), 3, c.precio, c.iva));
        const ResultadoFacturaTicket r = factura_ticket(base_datos(), t, c.cliente, Ahora);
        EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT \"Cantidad\", \"Precio\", \"IVA\", \"RE\" FROM "
                                                     "\"Lineas Facturas de Venta\" WHERE \"Numero\" = %1")
                                          .arg(r.numero_factura)),
                  QStringList{QString::fromUtf8(c.linea)});
        EXPECT_NEAR(r.total, c.total, 1e-9);
        EXPECT_EQ(cabecera(QStringLiteral("Cabecera Facturas de Venta"), r.numero_factura).value("Moneda").toInt(), c.moneda);
        EXPECT_EQ(r.copias, c.cliente == 7 ? 3 : 1);
    }
}

// Prepares one ticket for each kind of refusal and checks the error number, the exact message
// shown to the user, and that nothing was written.
TEST_F(FacturacionTicket, ARefusedInvoicingWritesNothing)
{
    // This ticket can be invoiced, so in its case the missing customer is the only possible cause
    // of the refusal.
    const std::int32_t vendido = ticket_habitual();
    const std::int32_t cierre = ticket_habitual();
    const std::int32_t enlazado = ticket_habitual();
    const std::int32_t facturado = ticket_habitual();
    Documento aplazado = prueba::DocumentoPrueba(Tickets).linea(QStringLiteral("B"), 1, 2).documento();
    // Aplazado has no member of its own in the header and travels in the map of other fields.
    aplazado.cabecera.otros.insert(QStringLiteral("Aplazado"), true);
    AlmacenDocumentos(base_datos(), Tickets).guarda(aplazado, true, Venta);
    // Invoiced by the cash close (marked and linked), listed alone by an invoice, and once here.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Facturado\" = 1, "
                                         "\"Documento\" = 'En Factura nº 40' WHERE \"Numero\" = ?"),
            {cierre});
    inserta(QStringLiteral("Tickets en Facturas de Venta"), {{QStringLiteral("Numero Factura"), 40}, {QStringLiteral("Numero Ticket"), cierre}});
    // Linked but not marked. The link alone must be enough to refuse, and the message then takes
    // its number, 41, from the link row.
    inserta(QStringLiteral("Tickets en Facturas de Venta"), {{QStringLiteral("Numero Factura"), 41}, {QStringLiteral("Numero Ticket"), enlazado}});
    // This one succeeds and gets invoice number 1, since 40 and 41 exist only as links and not as
    // invoices. The messages below rely on that 1.
    const ResultadoFacturaTicket primera = factura_ticket(base_datos(), facturado, 7, Ahora);

    const struct {
        std::int32_t ticket;
        std::int32_t cliente;
        int error;
        QString texto;
    } casos[] = {
        {999, 7, ErrorFacturaTicketSinTicket, QStringLiteral("No se han encontrado el ticket num. 999")},
        {vendido, 77, ErrorFacturaTicketSinCliente, QStringLiteral("El cliente 77 no existe.")},
        {cierre, 7, ErrorFacturaTicketFacturado, QStringLiteral("El ticket nº %1 ya está facturado (En Factura nº 40).").arg(cierre)},
        {enlazado, 7, ErrorFacturaTicketFacturado, QStringLiteral("El ticket nº %1 ya está facturado (En Factura nº 41).").arg(enlazado)},
        // A second attempt, on the ticket or on its counter-ticket, and for another customer.
        {facturado, 8, ErrorFacturaTicketFacturado, QStringLiteral("El ticket nº %1 ya está facturado (En Factura nº 1).").arg(facturado)},
        {primera.numero_contraticket, 7, ErrorFacturaTicketFacturado,
         QStringLiteral("El ticket nº %1 ya está facturado (En Factura nº 1).").arg(primera.numero_contraticket)},
        {aplazado.cabecera.numero, 7, ErrorFacturaTicketAplazado,
         QStringLiteral("El ticket nº %1 está aplazado: termínelo antes de facturarlo.").arg(aplazado.cabecera.numero)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Taken again for every case, after the successful invoicing above, so only the refused
        // call lies between the two states.
        const QStringList antes = estado();
        const ErrorTPV e = error_de([&] { factura_ticket(base_datos(), c.ticket, c.cliente, Ahora); });
        EXPECT_EQ(e.numero(), c.error);
        EXPECT_EQ(e.descripcion(), c.texto);
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
}

// Makes one write fail at a time by means of a trigger, at three stages of the invoicing, and
// expects the state from before the call.
TEST_F(FacturacionTicket, AFailureAtAnyPointLeavesNothingBehind)
{
    // RAISE(ABORT) in SQLite undoes only the statement that fired the trigger and keeps the
    // transaction open with its earlier writes. What was already written disappears only if
    // factura_ticket rolls back.
    const char* casos[] = {
        // After the counter-ticket was written.
        "CREATE TRIGGER falla BEFORE INSERT ON \"Cabecera Facturas de Venta\" BEGIN SELECT RAISE(ABORT, 'factura'); END",
        // After the invoice was written: its link or the marks.
        "CREATE TRIGGER falla BEFORE UPDATE OF \"Facturado\" ON \"Cabecera Tickets de Venta\" "
        "BEGIN SELECT RAISE(ABORT, 'marca'); END",
        // The receipt, the last write.
        "CREATE TRIGGER falla BEFORE INSERT ON \"Recibos de Clientes\" BEGIN SELECT RAISE(ABORT, 'recibo'); END",
    };
    const std::int32_t t = ticket_habitual();
    for (const char* disparador : casos) {
        SCOPED_TRACE(disparador);
        // The trigger is created before the state is read and lies outside it, so it does not
        // disturb the comparison.
        ejecuta(base_datos(), QString::fromUtf8(disparador));
        const QStringList antes = estado();
        EXPECT_NE(error_de([&] { factura_ticket(base_datos(), t, 7, Ahora); }).numero(), 0);
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        // All three triggers share a name; without the drop the next CREATE would fail and the old
        // trigger would still fire.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
    }
    // Nothing was left half-done: the ticket can still be invoiced.
    EXPECT_EQ(factura_ticket(base_datos(), t, 7, Ahora).numero_factura, 1);
}

// Covers the invoice's later life: it is edited, deleted with or without its receipt, and its
// ticket invoiced anew. The goods left with the ticket, so neither the edit nor the deletion of
// the invoice may move stock.
TEST_F(FacturacionTicket, TheInvoiceMovesNoStockWhenEditedAndItsDeletionReleasesTheTicket)
{
    const auto existencias = [] {
        return prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Stock\" FROM \"Articulos\" ORDER BY 1")) +
               prueba::filas_texto(QStringLiteral("SELECT * FROM \"Articulos por Tallas\" ORDER BY 1, 2"));
    };
    AlmacenDocumentos facturas(base_datos(), TipoFacturasVenta);
    // Each pass sells a new ticket. The flag goes to elimina and decides whether the receipt is
    // deleted with the invoice or stays behind.
    for (const bool con_recibos : {false, true}) {
        SCOPED_TRACE(con_recibos ? "with its receipt" : "keeping its receipt");
        const std::int32_t t = ticket_habitual();
        const ResultadoFacturaTicket r = factura_ticket(base_datos(), t, 7, Ahora);
        const QStringList antes = existencias();
        // An edit of the invoice: 2 -> 5 of the size article, which the ticket already sold.
        Documento f = *facturas.lee(r.numero_factura);
        // The copy from before the edit goes to guarda as the document that was read, so it has to
        // be made before the quantity changes.
        const Documento leida = f;
        f.lineas[0].cantidad = 5;
        facturas.guarda(f, false, Ahora, leida);
        EXPECT_EQ(existencias(), antes);

        facturas.elimina(r.numero_factura, con_recibos);
        EXPECT_EQ(existencias(), antes);
        const QVariantMap m = cabecera(QStringLiteral("Cabecera Tickets de Venta"), t);
        // Deleting the invoice undoes both marks and the link of the sold ticket. All three must
        // go, because either the mark or the link alone refuses a new invoicing.
        EXPECT_EQ(m.value("Facturado").toInt(), 0);
        EXPECT_EQ(m.value("Documento").toString(), "");
        EXPECT_EQ(prueba::filas_texto(
                      QStringLiteral("SELECT * FROM \"Tickets en Facturas de Venta\" WHERE \"Numero Ticket\" = %1").arg(t)),
                  QStringList{});
        EXPECT_EQ(prueba::filas_texto(QStringLiteral("SELECT COUNT(*) FROM \"Recibos de Clientes\" WHERE \"Factura\" = %1")
                                          .arg(r.numero_factura)),
                  QStringList{con_recibos ? "0" : "1"});
        // The counter-ticket keeps its mark: it never counts in a cash close, nor is invoiced.
        EXPECT_EQ(cabecera(QStringLiteral("Cabecera Tickets de Venta"), r.numero_contraticket).value("Documento").toString(),
                  marca_factura_ticket(r.numero_factura));
        EXPECT_EQ(error_de([&] { factura_ticket(base_datos(), r.numero_contraticket, 7, Ahora); }).numero(),
                  ErrorFacturaTicketFacturado);
        // The released ticket is a sale again, and may be invoiced again.
        EXPECT_GT(factura_ticket(base_datos(), t, 7, Ahora).numero_factura, 0);
    }
}

TEST_F(FacturacionTicket, TheSummaryShowsTheTicketItsTillAssistantAndAmount)
{
    // Codes 2 and 3 are the till and the assistant the ticket helper sets. The names live in their
    // own tables, which the fixture leaves without these rows.
    inserta_parte(QStringLiteral("Cajas"), 2, QStringLiteral("Caja Principal"));
    inserta_parte(QStringLiteral("Dependientes"), 3, QStringLiteral("Ana"));
    const std::int32_t t = ticket_habitual();
    // The date and hour are those of the sale, and 10,54 is the ticket's total after discount,
    // with a decimal comma.
    EXPECT_EQ(texto_resumen_ticket(resumen_ticket(base_datos(), t)),
              "Fecha: 14-03-2025  Hora: 10:30:15\nCaja: 2 - Caja Principal\nDependiente: 3 - Ana\nImporte: 10,54");
    // With the assistant gone the summary still appears: the code 3 stays and a notice takes the
    // place of the name.
    ejecuta(base_datos(), QStringLiteral("DELETE FROM \"Dependientes\""));
    EXPECT_EQ(texto_resumen_ticket(resumen_ticket(base_datos(), t)).section(QLatin1Char('\n'), 2, 2),
              "Dependiente: 3 -  ¡¡ NO EXISTE !! ");
    // An unknown ticket gives an empty result here, while factura_ticket throws for the same
    // number. The text function turns that empty value into the notice.
    EXPECT_EQ(resumen_ticket(base_datos(), 999), std::nullopt);
    EXPECT_EQ(texto_resumen_ticket(std::nullopt), " ¡¡ NO EXISTE !! ");
}

}  // namespace
}  // namespace tpv
