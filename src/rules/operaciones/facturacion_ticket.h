#pragma once
// Invoicing one ticket already sold: the customer who asks for an invoice of a counter sale gets
// a sales invoice of the ticket's lines, and the ticket is taken out of the cash close, in one
// transaction (BEGIN IMMEDIATE, with every number taken inside it):
//
//  1. a counter-ticket: a new ticket of the same till repeating the ticket's header (its own
//     customer, not the invoice's) and lines with the quantities negated at the quantity
//     decimals, "Entrega" minus the ticket's total, dated at the moment of invoicing;
//  2. the invoice for the customer: the customer's name, address and payment method, the
//     ticket's currency, remarks and prompt-payment discount, and the ticket's lines with their
//     prices made net of IVA at the decimals of that currency (a ticket's prices include it). An
//     exempt customer ("Impuestos" "E") pays no tax: its lines carry IVA 0 and RE 0 at the net
//     price, as a ticket sold to it would;
//  3. one receipt of the invoice's total, already paid, issued and due that day, booked to the
//     ticket's till, in the invoice's currency;
//  4. the link row in "Tickets en Facturas de Venta" (invoice, ticket), and the marks: the
//     ticket and the counter-ticket both get "Facturado" and "Documento" "En Factura nº " + the
//     invoice's number, the form the cash close writes on the tickets it invoices.
//
// The cash close lists the till's tickets that are not invoiced and the paid receipts due on the
// day. With the ticket marked, the sale is counted once, by the invoice's receipt; the
// counter-ticket is marked as well, so that it neither reduces a closing invoice nor ends up in
// one, and it cannot be changed, deleted or invoiced again: it records that the ticket was
// replaced by the invoice and nothing else. It is not linked: deleting the invoice releases the
// ticket it lists (which then counts again in the cash close, as the sale it is), while the
// counter-ticket stays marked with the invoice it was made for and never counts.
//
// No stock moves: the ticket took it when it was sold. Both documents are saved without stock
// movement, and the invoice lists the ticket in the link table, so the store moves none for its
// lines when it is saved again nor gives any back when it is deleted; deleting it releases the
// ticket ("Facturado" False, "Documento" empty, its link row gone).
//
// Refused with nothing written (ErrorTPV with the Spanish message): a ticket that is not stored,
// one already invoiced (marked, or listed in the link table: by this or by the cash close), one
// deferred (a sale not yet made), and a customer that does not exist. Any failure rolls all of it
// back. The success message and the printing are the caller's, after this returns.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

namespace tpv {

// Error numbers of the refusals.
inline constexpr int ErrorFacturaTicketSinTicket = 3501;   // no ticket has that number
inline constexpr int ErrorFacturaTicketFacturado = 3502;   // the ticket is invoiced already
inline constexpr int ErrorFacturaTicketSinCliente = 3503;  // no customer has that code
inline constexpr int ErrorFacturaTicketAplazado = 3504;    // the ticket is deferred, not sold

struct ResultadoFacturaTicket {
    std::int32_t numero_factura = 0;
    std::int32_t numero_contraticket = 0;
    std::int32_t numero_recibo = 0;
    double total = 0;  // the invoice's total, in its currency: the receipt's amount
    int copias = 1;    // prints of the invoice the customer takes ("Copias", 1 when it says 0)
};

// The mark written on the tickets an invoice takes in: "En Factura nº 27".
QString marca_factura_ticket(std::int32_t numero_factura);

// Invoices ticket `numero_ticket` for customer `cliente` at the moment `ahora`, as the header
// comment says. Throws ErrorTPV with everything rolled back.
ResultadoFacturaTicket factura_ticket(QSqlDatabase db, std::int32_t numero_ticket, std::int32_t cliente,
                                      const QDateTime& ahora = QDateTime::currentDateTime());

// What the invoicing dialog shows of a ticket before it is invoiced.
struct ResumenTicket {
    QDate fecha;
    QTime hora;
    std::int32_t caja = 0;
    std::optional<QString> nombre_caja;  // nullopt when no till has that code
    std::int32_t dependiente = 0;
    std::optional<QString> nombre_dependiente;
    int moneda = 0;
    double total = 0;  // in its currency
};

// The ticket's summary; nullopt when no ticket has that number.
std::optional<ResumenTicket> resumen_ticket(QSqlDatabase db, std::int32_t numero_ticket);

// The summary as four lines joined by a line feed: "Fecha: 14-03-2025  Hora: 10:30:15",
// "Caja: 1 - Caja Principal", "Dependiente: 3 - Ana", "Importe: 12,50" (a code without its
// record shows "3 -  ¡¡ NO EXISTE !! "); " ¡¡ NO EXISTE !! " for no ticket.
QString texto_resumen_ticket(const std::optional<ResumenTicket>& resumen);

}  // namespace tpv
