#pragma once
// The cash close of one till on one day, without a window: what the close window
// (pos/cierre_caja.h) lists and shows in its labels, what the close printouts print, and the
// closing invoices that take the till's tickets in.
//
// The close as data (`lee_cierre`). Read in a fixed number of grouped queries whatever the
// number of rows (the pending tickets' headers, their lines, one query per treasury table with
// the party's name joined in, the till, the earlier close), never a query per ticket or row:
//  - the tickets: every ticket of the till that is finished, not deferred, and not invoiced (its
//    "Facturado" false and no row of "Tickets en Facturas de Venta" lists it), whatever its date,
//    in number order. Its total is the totals engine's over its lines (rules/documentos/totales.h), in the
//    principal currency at the decimals of document totals; what was handed over ("Entrega", in
//    the ticket's own currency) is converted into the principal currency before it is compared:
//    the ticket counts its total, or what was handed over when that is less, or what was handed
//    over whatever its total when it was paid on account ("Cuenta"). Its cost is the sum of
//    quantity x unit cost of its lines, in the principal currency;
//  - the deferred tickets of the till (sales not yet made) are listed apart, for information:
//    they count in no sum and no closing invoice takes them in, so they can still be finished;
//  - the treasury movements of the day on that till (rules/tesoreria/tesoreria.h): receipts of customers,
//    collections of sales notes and the payments to suppliers, agents and shop assistants and of
//    purchase notes whose "Vencimiento" is the day and whose "Estado" is "Pagado"; income and
//    expenses whose "Fecha" is the day. The collections of sales notes and the payments of
//    purchase notes are read only with serie B on (`vp().ModoBActivo`). Each in number order,
//    the sections in the order `ClaseMovimiento` lists them;
//  - amounts kept in the other currency are converted into the principal currency (rounded to
//    their own currency first, as shown) before they are added: every sum, "Total Disponible"
//    and the printouts are in the principal currency;
//  - "Total Disponible": the till's "Saldo Inicial" (rounded to the principal currency) plus the
//    cash tickets, the receipts, the income and (serie B) the collections of sales notes, minus
//    every kind of payment and the expenses. Card tickets do not enter it, and neither does a
//    receipt of the card customer (`vp().ClienteTarjeta`, the card closing invoice's paid
//    receipt): it is listed and counted but not added.
//
// Cash or card (`grupo_pago`): a ticket is a cash ticket when its "Forma de Pago" is exactly
// "Efectivo"; every other one, "Tarjeta", an empty text (a ticket saved before the field
// existed) or any other word, belongs to the one group named "Tarjeta". It is counted there
// once, taken into the card closing invoice and marked like the others, so it is never counted
// again at the next close. The list, the sums, the closing invoices and every printout use this
// one rule.
//
// The closing (`factura_cierre`) is one write transaction (BEGIN IMMEDIATE). The close is read
// again inside it, so the amounts invoiced and the tickets taken in come from the same read: a
// ticket saved after the window showed its list (by another till, another connection) is either
// in both or in neither, never in one. For each group that has tickets (cash first, then card),
// through the document store (rules/operaciones/almacen_documentos.h):
//  - a sales invoice marked "Cierre Caja", dated the close day, in the principal currency, made
//    out to the company's ticket customer (cash, `vp().ClienteTickets`) or card customer
//    (`vp().ClienteTarjeta`) with that customer's name, address, telephone, agent, commission
//    and payment method (empty texts and 0 when no customer has the code), "Aplicar Comision"
//    "Total", "Tipo Portes" "D";
//  - one line per IVA and RE rate pair found among the group's ticket lines, in ascending IVA
//    then RE: "Tickets en Efectivo " / "Tickets de Tarjeta " and the close day, quantity 1, the
//    price the tax-included amount of those lines (after each line's discount and the ticket's
//    prompt-payment share, as the totals engine works it out, converted into the principal
//    currency) made net of that IVA and RE and rounded to the principal currency, the rate pair
//    as found (a genuine 0 % stays 0 %), the cost of those lines. The invoice's totals are then
//    the engine's over these lines. No highlighted ("Destacado") amount is ever left out: the mark
//    is shown and printed, and every recorded sale is invoiced whole;
//  - one paid receipt in "Recibos de Clientes" of what the close counted for the group (the
//    money taken, so that a close listed again shows the same "Total Disponible"), for the
//    invoice's customer, on the till, issued and due the close day, "Lugar Libramiento" the
//    company's town, "Orden" 1, the line's description;
//  - a row in "Tickets en Facturas de Venta" (invoice, ticket) for each ticket taken in, and the
//    ticket's "Facturado" set and "Documento" "En Factura nº " + the invoice's number. No stock
//    moves: the tickets moved it.
// A failure anywhere rolls all of it back: no invoice, line, receipt, link or mark stays. The
// messages (`mensajes_cierre`) are for the caller to show after this returns; nothing here
// shows anything or yields to events.
//
// The "Destacado" mark (serie B): the window may mark ticket rows, and the mark carries the
// ticket's total over its lines from the second on (`total_destacado`), to be shown and printed.
// It changes no sum and nothing that the closing writes.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// The closing could not start: the till has nothing pending to invoice.
inline constexpr int ErrorCierreSinTickets = 3601;

// ---------------------------------------------------------------- cash and card

enum class GrupoPago { Efectivo, Tarjeta };

// The group of a ticket by its stored "Forma de Pago" (see the header comment).
GrupoPago grupo_pago(const QString& forma_pago);
// "Efectivo" or "Tarjeta".
QString nombre_grupo(GrupoPago grupo);

// ---------------------------------------------------------------- the close as data

// One ticket of the close.
struct TicketCierre {
    std::int32_t numero = 0;
    QDate fecha;
    QTime hora;
    QString forma_pago;  // as stored (may be empty)
    GrupoPago grupo = GrupoPago::Tarjeta;
    int moneda = 0;       // the ticket's own currency
    bool cuenta = false;  // paid on account
    bool aplazado = false;
    double total = 0;    // the engine's total, principal currency, decimals of document totals
    double entrega = 0;  // what was handed over, principal currency
    double importe = 0;  // what the close counts of it, principal currency
    double coste = 0;    // quantity x unit cost of its lines, principal currency
    // The serie B mark, set by `alterna_destacado`: the ticket's total over its lines from the
    // second on, in the principal currency. Shown and printed only.
    bool destacado = false;
    double importe_destacado = 0;
};

// The kinds of treasury movement of the close, in the order the close lists them.
enum class ClaseMovimiento {
    ReciboCliente,       // "Recibos de Clientes"
    Ingreso,             // "Ingresos"
    CobroNotaVenta,      // "Cobros de Notas de Venta" (serie B)
    PagoProveedor,       // "Pagos a Proveedores"
    PagoRepresentante,   // "Pagos a Representantes"
    PagoDependiente,     // "Pagos a Dependientes"
    Gasto,               // "Gastos"
    PagoNotaCompra,      // "Pagos de Notas de Compra" (serie B)
};
inline constexpr int ClasesMovimiento = 8;

// The treasury table of each kind.
QString tabla_movimiento(ClaseMovimiento clase);
// The list's text of its rows: "Recibo de Cliente", "Ingreso", "Cobro Nota de Venta", "Pago a
// Proveedor", "Pago a Representante", "Pago a Dependiente", "Gasto", "Pago Nota de Compra".
QString texto_movimiento(ClaseMovimiento clase);
// What follows the count in its caption: " Recibos Clientes:", " Ingresos:", " Cobros Notas:",
// " Pagos Prov.:", " Pagos Repr.:", " Pagos Dep.:", " Gastos:", " Pagos Notas:".
QString texto_cuenta_movimiento(ClaseMovimiento clase);
// True for the kinds that add to "Total Disponible" (receipts, income, collections).
bool suma_al_disponible(ClaseMovimiento clase);
// True for the serie B kinds (collections of sales notes, payments of purchase notes).
bool es_serie_b(ClaseMovimiento clase);

// The list's text of a ticket row.
inline constexpr const char* TextoTicketCierre = "Ticket de Venta";
// What follows the count in the ticket captions.
QString texto_cuenta_tickets(GrupoPago grupo);  // " Tickets Efectivo:", " Tickets Tarjeta:"

// One treasury movement of the close.
struct MovimientoCierre {
    ClaseMovimiento clase = ClaseMovimiento::ReciboCliente;
    std::int32_t numero = 0;
    QDate fecha;         // "Vencimiento" or "Fecha": the close day
    int moneda = 0;      // its own currency
    double importe = 0;  // as stored, rounded to its own currency
    double principal = 0;  // the same in the principal currency, rounded to its decimals
    std::int32_t tercero = 0;  // the party (0 for income and expenses)
    // The list's description: "Cliente: 5 - Name", "Prov.: ", "Repr.: ", "Cam.: " and the party
    // (its code, " - " and " ¡¡ NO EXISTE !! " when it is not stored), "Causante: " + "Causante"
    // for income and expenses.
    QString descripcion;
    bool en_suma = true;  // false for the card customer's receipt: listed and counted, not added
};

// A count and what it adds up to, in the principal currency.
struct SumaCierre {
    qint64 cuenta = 0;
    double importe = 0;
};

struct CierreCaja {
    std::int32_t caja = 0;
    QString texto_caja;  // "1 - CENTRO"; "1 -  ¡¡ NO EXISTE !! " when no till has the code
    QDate fecha;
    bool serie_b = false;  // `vp().ModoBActivo` when it was read: the serie B kinds are in it

    std::vector<TicketCierre> tickets;    // pending, in number order
    std::vector<TicketCierre> aplazados;  // deferred, in number order; in no sum
    std::vector<MovimientoCierre> movimientos;  // kind by kind, each in number order

    SumaCierre efectivo;  // cash tickets
    SumaCierre tarjeta;   // card tickets
    double coste_efectivo = 0;
    double coste_tarjeta = 0;
    std::array<SumaCierre, ClasesMovimiento> sumas{};  // by `ClaseMovimiento`
    double saldo_inicial = 0;     // the till's "Saldo Inicial", principal currency (0 without till)
    double total_disponible = 0;  // see the header comment

    const SumaCierre& suma(ClaseMovimiento clase) const { return sumas[static_cast<int>(clase)]; }
    const SumaCierre& suma(GrupoPago grupo) const { return grupo == GrupoPago::Efectivo ? efectivo : tarjeta; }
    double coste(GrupoPago grupo) const { return grupo == GrupoPago::Efectivo ? coste_efectivo : coste_tarjeta; }
};

// The close of till `caja` on day `fecha` (see the header comment). Throws ErrorTPV (with a
// Spanish message) on a database failure.
CierreCaja lee_cierre(QSqlDatabase db, std::int32_t caja, const QDate& fecha);

// ---------------------------------------------------------------- texts of the window and the printouts

// An amount of the close as shown: both currencies (`importe_dual`, rules/impresos/textos_salida.h) when
// `dual`, else the principal currency.
QString texto_importe_cierre(double importe, bool dual);
// The time of a ticket row: "Hora: 10:30:15", "APLAZADO. Hora: 10:30:15" for a deferred one.
QString descripcion_ticket_cierre(const TicketCierre& t);

// ---------------------------------------------------------------- earlier close

// The highest number of a sales invoice marked "Cierre Caja" dated `fecha` (of any till: closing
// invoices carry none); nullopt when there is none.
std::optional<std::int32_t> cierre_anterior(QSqlDatabase db, const QDate& fecha);
// "Ya existe un cierre de caja con fecha dd-mm-yyyy" + line feed + "en la factura de venta nº n".
QString aviso_cierre_anterior(const QDate& fecha, std::int32_t factura);

// ---------------------------------------------------------------- the "Destacado" mark

// The ticket's total over its lines from the second on, tax included, in the principal currency
// at its decimals (0 for a ticket of one line or none).
double total_destacado(QSqlDatabase db, std::int32_t ticket);
// Marks the ticket `ticket` of the close "Destacado" with its `total_destacado`, or takes the
// mark off when it has it. Returns whether it is marked now; false (nothing changes) when the
// close has no such ticket.
bool alterna_destacado(QSqlDatabase db, CierreCaja& cierre, std::int32_t ticket);

// ---------------------------------------------------------------- the closing

// One closing invoice written.
struct FacturaCierre {
    GrupoPago grupo = GrupoPago::Efectivo;
    std::int32_t factura = 0;
    std::int32_t recibo = 0;
    double importe = 0;  // the receipt's amount: what the close counted for the group
    double total = 0;    // the invoice's kept total
    std::vector<std::int32_t> tickets;  // the tickets it took in, in number order
};

struct ResultadoCierre {
    CierreCaja cierre;                   // the close as read inside the transaction
    std::vector<FacturaCierre> facturas;  // cash first, then card; a group without tickets makes none
};

// The mark written on a ticket taken in: "En Factura nº 27".
QString marca_cierre(std::int32_t factura);

// Writes the closing invoices of till `caja` for day `fecha` in one transaction (see the header
// comment). Throws ErrorTPV with nothing written: ErrorCierreSinTickets when no ticket is pending,
// a database failure with a Spanish message.
ResultadoCierre factura_cierre(QSqlDatabase db, std::int32_t caja, const QDate& fecha);

// The messages of a closing, one per invoice, to show after it returns: "Se ha generado
// correctamente la factura nº " n + line feed + "como cierre de caja de los Tickets en
// Efectivo." (or "... de los Tickets de Tarjeta.").
QStringList mensajes_cierre(const ResultadoCierre& resultado);

}  // namespace tpv
