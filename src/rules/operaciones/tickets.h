#pragma once
// The stored tickets of the counter: "Cabecera Tickets de Venta" (one row per ticket) and
// "Lineas Tickets de Venta" (one row per line), read, saved and deleted without a window, through
// the one document store (rules/operaciones/almacen_documentos.h); what is the tickets' own (deferring,
// restamping a deferred ticket) is their policy on it, here.
//
// A save is one write transaction (BEGIN IMMEDIATE): a new ticket's number is taken inside it,
// the header is written, the stored lines give their stock back, the lines are deleted and
// written again from the ticket, the new lines take their stock (the stock service), the kept
// "Total Documento" is written, and only then it commits. Any failure rolls all of it back and
// comes out as ErrorTPV; nothing is ever half-saved. A deletion is the same: the stock of the
// stored lines given back, lines and header deleted, in one transaction.
//
// A ticket that is invoiced (its "Facturado" set, or listed in "Tickets en Facturas de Venta"
// by a closing invoice of the cash close) can be neither changed nor deleted: the window asks
// `motivo_no_modificable` / `motivo_no_eliminable` to show the refusal, and the save and the
// deletion check the stored marks again inside their transaction (another till may have
// invoiced it in between).
//
// Dates and times: a new ticket takes the moment of its save, the till and the currency it is
// given. Editing a stored, finished ticket keeps its date, time, currency and till: what was
// sold then stays recorded as sold then. A deferred ticket is a sale not yet made: each save of
// a ticket stored as deferred (finishing it, or deferring it again) stamps it with the moment
// of that save and the till that saves it, as a new ticket; its currency stays (its amounts are
// never restamped into another currency).
//
// A finished ticket is never deferred: a deferred ticket is restamped when it is finished, so a
// finished sale turned into a deferred one would lose the date and till it was recorded with.
// The save refuses it (`motivo_no_aplazable`, thrown as ErrorTicketCerrado) whatever asks for
// it.
//
// A line carries the size and colour of one of its article's rows, or neither
// (rules/maestros/linea_articulo.h): the save refuses any other (ErrorTicketTalla, naming the line), so
// that no path stores a size the article lacks nor moves its stock.
//
// Amounts of money (cost, price, the amount given) keep their cents (300000,01), as every number
// the value layer stores (data/valores.h).
//
// The setting "Tickets"/"UltimoDependiente" is the window's to write; nothing here touches the
// settings store.

#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/documento.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {


// Error numbers of the refusals thrown by `guarda_ticket` and `elimina_ticket`: the store's own,
// and the one refusal of the tickets' policy.
inline constexpr int ErrorTicketFacturado = ErrorDocumentoFacturado;  // the ticket is invoiced
inline constexpr int ErrorTicketNoExiste = ErrorDocumentoNoExiste;    // editing or deleting a ticket no longer stored
inline constexpr int ErrorTicketCambiado = ErrorDocumentoCambiado;    // changed by another till since it was read
inline constexpr int ErrorTicketCerrado = 3204;                       // a finished ticket saved as deferred
inline constexpr int ErrorTicketTalla = ErrorDocumentoTalla;          // a line with a size or colour its article lacks

// One stored line: the document's line (rules/documentos/documento.h); a ticket's "RE" is always 0.
using LineaTicketGuardada = LineaDocumento;

// The ticket's header: the document's header with the ticket's own fields ("Cuenta", "Forma de
// Pago", "Entrega", "Aplazado") typed.
struct CabeceraTicket {
    std::int32_t numero = 0;
    QDate fecha;  // of the sale (see the header comment for when it is stamped)
    QTime hora;
    int moneda = 0;  // 1 pesetas, 2 euros
    std::int32_t cliente = 0;
    std::int32_t caja = 0;
    std::int32_t dependiente = 0;
    bool cuenta = false;   // the amount given is on account
    QString forma_pago;    // "Efectivo" or "Tarjeta"
    double entrega = 0;    // amount given by the customer
    double descuento_pp = 0;
    bool aplazado = false;
    bool facturado = false;  // read only: the cash close sets it

    bool operator==(const CabeceraTicket&) const = default;
};

struct Ticket {
    CabeceraTicket cabecera;
    std::vector<LineaTicketGuardada> lineas;  // in "Linea" order

    bool operator==(const Ticket&) const = default;
};

// The tickets' store, with their policy: a finished ticket is never deferred, and a deferred one
// (a sale not yet made) is dated by the save that makes it.
AlmacenDocumentos almacen_tickets(QSqlDatabase db);

// The ticket as the one document the store keeps, and back.
Documento documento_de(const Ticket& ticket);
Ticket ticket_de(const Documento& documento);

// ---------------------------------------------------------------- reading

// The stored ticket with that number and its lines in "Linea" order; nullopt when there is none.
// Throws ErrorTPV on a database failure.
std::optional<Ticket> lee_ticket(QSqlDatabase db, std::int32_t numero);
bool existe_ticket(QSqlDatabase db, std::int32_t numero);

// The number a new ticket is offered: the last number + 1, 1 in an empty table. Only a proposal:
// the save takes the real one inside its transaction.
std::int32_t siguiente_numero_ticket(QSqlDatabase db);

// Navigation in number order; nullopt when there is no such ticket. `anterior`/`siguiente` are
// the nearest stored numbers below/above `numero` (which need not be stored itself).
std::optional<std::int32_t> primer_ticket(QSqlDatabase db);
std::optional<std::int32_t> ultimo_ticket(QSqlDatabase db);
std::optional<std::int32_t> ticket_anterior(QSqlDatabase db, std::int32_t numero);
std::optional<std::int32_t> ticket_siguiente(QSqlDatabase db, std::int32_t numero);

// ---------------------------------------------------------------- guards

// Why the stored ticket cannot be changed: "Imposible modificar un ticket ya facturado." when
// it is marked "Facturado" or listed in "Tickets en Facturas de Venta"; empty when it can (or
// when it is not stored).
QString motivo_no_modificable(QSqlDatabase db, std::int32_t numero);
// Why it cannot be deleted: when a closing invoice lists it, the box of the cash close
// ("Este ticket está incluído en la factura de venta nº " n, line feed, "correspondiente a un
// cierre de caja del día " + the invoice's date as dd-mm-yyyy (empty when the invoice is gone)
// + ".", line feed, "Para poder eliminar este ticket ha de eliminar primero dicha factura.");
// when it is only marked "Facturado", "Imposible eliminar un ticket ya facturado."; else empty.
QString motivo_no_eliminable(QSqlDatabase db, std::int32_t numero);
// Why the stored ticket cannot be deferred: "Imposible aplazar un ticket cerrado." when it is
// stored as finished (not deferred); empty when it can (a deferred one, or one not stored).
QString motivo_no_aplazable(QSqlDatabase db, std::int32_t numero);

// ---------------------------------------------------------------- writing

// Saves the ticket in one transaction (see the header comment). `nuevo`: a ticket being added
// (its `cabecera.numero` is the typed number; 0 or a taken one gets the next free number);
// otherwise the stored ticket `cabecera.numero` is rewritten. `ahora` is the moment of the save.
// `como_se_leyo`, when given, is the ticket as the window read it: when the stored one differs
// (another till changed it meanwhile) nothing is written and ErrorTicketCambiado is thrown.
// On success `ticket` holds what was stored, exactly as `lee_ticket` reads it back (number, date,
// time, currency, till, "Linea" of each line, empty rows dropped, single-precision fields to
// their 7 digits): the `como_se_leyo` of its next save. Refusals (invoiced, no longer stored,
// changed, a finished ticket saved as deferred, a size or colour the article lacks) and failures
// throw ErrorTPV with everything rolled back.
ResultadoGuardado guarda_ticket(QSqlDatabase db, Ticket& ticket, bool nuevo,
                                const QDateTime& ahora = QDateTime::currentDateTime(),
                                const std::optional<Ticket>& como_se_leyo = std::nullopt);

// Deletes the stored ticket in one transaction: the guard (`motivo_no_eliminable`, thrown as
// ErrorTicketFacturado), the stock of its stored lines given back, its lines and header deleted.
// Returns the ticket to show next: the nearest lower number, else the first one; nullopt when
// none is left. Throws ErrorTPV (ErrorTicketNoExiste when it is not stored) with nothing changed.
std::optional<std::int32_t> elimina_ticket(QSqlDatabase db, std::int32_t numero);


}  // namespace tpv

namespace tpv {

// ---------------------------------------------------------------- the ticket's customer

// What a customer brings to the lines of a ticket: its price tariff (nullopt for none of the
// nine), its discount group, its tax regime ("I" when the record leaves it empty) and its
// prompt-payment discount.
struct CondicionesCliente {
    std::optional<int> tarifa;
    int grupo_descuento = 0;
    QString impuestos = QStringLiteral("I");
    double descuento_pp = 0;
};

// The conditions of the customer with that code; nullopt when there is none.
std::optional<CondicionesCliente> condiciones_cliente(QSqlDatabase db, std::int32_t cliente);

}  // namespace tpv
