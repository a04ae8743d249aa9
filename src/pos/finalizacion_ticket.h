#pragma once
// Finishing a ticket: the step that turns the ticket on the ticket window into a closed, stored
// sale. It shows the total on the pole display, asks for confirmation, insists on a real
// customer when the sale is not fully paid, closes and saves the ticket, shows the change,
// opens the drawer, prints the receipt as many times as the customer wants copies and offers
// the next ticket. Also here: the immediate printing of the ticket's head and lines while it is
// being entered ("OpcionesTPV"/"TicketInmediato").
//
// The procedures work on the window through `TicketEnVentana`, which the ticket window
// implements; they hold no state of their own. The ways in:
//  - the toolbar button "F12 Terminar": `termina_ticket_boton`;
//  - the key F12: `prepara_finalizacion` (shows the total and moves the focus; asks nothing);
//  - Enter in the amount-given field: the window sets its own pending mark and, when the field
//    has lost the focus and the change is recomputed, clears the mark and calls
//    `finaliza_ticket`.
//
// A sale is never half-finished: when the save refuses (the window's `guarda_registro` returns
// false, having told the operator why), the finish stops there. No change is shown, the drawer
// stays shut and nothing is printed for a sale that was not recorded; the ticket keeps the
// state it had before the finish and the focus goes back to the amount given.
//
// Nothing of the finish waits for a device: the drawer and the receipt on a port are handed to
// the receipt printer's worker, in that order, behind whatever it still has to send. A device
// that fails is told to the operator afterwards, naming it and its port; the sale is saved and
// finished by then.
//
// Every dialog is titled with the window's caption and goes through the dialog service.

#include "output/impresion_inmediata.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tpv {

// The texts of one grid row as the ticket window shows them (articulo, descripcion, cantidad,
// precio, descuento, importe).
using LineaEnPantalla = LineaTicketMostrada;

// What the finish and the immediate printing read and do on the ticket window.
class TicketEnVentana {
public:
    virtual ~TicketEnVentana() = default;

    // The total as shown (document-total decimals), the amount given as typed and the change
    // as shown (0 with its decimals when short or on account).
    virtual QString texto_total() const = 0;
    virtual QString texto_entregado() const = 0;
    virtual QString texto_cambio() const = 0;
    // "Entrega a &Cuenta" is ticked.
    virtual bool entrega_a_cuenta() const = 0;

    // The customer code of the customer label (the number in front of " - ").
    virtual std::int32_t cliente() const = 0;
    // Makes the customer with that code the ticket's customer (the chosen customer, the label
    // shows code, " - " and its "Razon Social") so that the save stores it. Prices and
    // discounts already on the ticket are not recomputed.
    virtual void pon_cliente(const QString& codigo) = 0;
    // The shop assistant's code of the ticket.
    virtual std::int32_t dependiente() const = 0;

    // The state label: "Abierto", "Aplazado" or "Cerrado".
    virtual QString estado() const = 0;
    virtual void pon_estado(const QString& estado) = 0;

    // Saves the ticket on screen (as closed when the state label reads "Cerrado") and shows it
    // again as stored, the change recomputed. Returns whether it saved; on a refusal the window
    // has told the operator why and the ticket stays on screen as typed.
    virtual bool guarda_registro() = 0;
    // Starts the next ticket.
    virtual void nuevo_registro() = 0;

    // Focus moves.
    virtual void foco_entregado() = 0;  // the amount-given field
    virtual void foco_descuento() = 0;  // the discount percentage field
    virtual void foco_rejilla() = 0;    // the line grid

    // The head of this ticket went to the receipt printer already (cleared by a new ticket).
    virtual bool cabecera_impresa() const = 0;
    virtual void pon_cabecera_impresa(bool impresa) = 0;

    // The ticket number as shown in its field.
    virtual QString numero_ticket() const = 0;
    // The ticket's currency is the secondary one (pesetas): the currency-name label reads the
    // name of currency 1.
    virtual bool moneda_secundaria() const = 0;
    // The window's two large customer-display labels.
    virtual void pon_lineas_visor(const QString& linea1, const QString& linea2) = 0;
    // The pole display is in use ("OpcionesTPV"/"ActivarVisor" was "Si" when the window loaded).
    virtual bool visor_activo() const = 0;
    // The code of the first entry of the print button's menu; nullopt when the menu is empty.
    virtual std::optional<std::int32_t> formato_impresion() const = 0;
    // The current row of the line grid, as shown.
    virtual LineaEnPantalla linea_actual() const = 0;

    // The window's caption (title of every question).
    virtual QString titulo() const = 0;
};

// Shows "TOTAL" or "CAMBIO" and an amount as shown on the window's display labels, the amount
// followed by " pts." on a pesetas ticket, else " eu."; on the pole display too when it is in
// use; then lets pending window events run.
void muestra_en_visor(TicketEnVentana& ticket, const QString& rotulo, const QString& importe);

// How a finish ended.
enum class FinTicket {
    NoConfirmado,  // "¿Finalizar el ticket?" answered No: nothing changed
    SinCliente,    // a real customer was needed and none was chosen: nothing saved
    NoGuardado,    // the save refused: the state put back, nothing shown, opened or printed
    Cerrado,       // saved, change shown, drawer and receipt handed over; the closed ticket stays
    Siguiente,     // as Cerrado, and the next ticket was started
};

// The confirmation and everything after it. The caller has brought the amount given and the
// change up to date.
FinTicket finaliza_ticket(TicketEnVentana& ticket);

// The toolbar button "F12 Terminar": "TOTAL" on the display; with "OpcionesTPV"/
// "PedirEntregaTickets" "Si" only the focus moves to the amount given (nullopt), otherwise the
// ticket is finished at once.
std::optional<FinTicket> termina_ticket_boton(TicketEnVentana& ticket);

// The key F12: "TOTAL" on the display, then the focus to the amount given when the company
// option `TicketsRapidos` is on, else to the discount percentage field.
void prepara_finalizacion(TicketEnVentana& ticket);

// Prints the shown ticket through the first print format of the window, once, or as many times
// as the ticket customer's "Copias" when that is 2 or more, all in one printout run (on the PDF
// file, one question and one file). `cabecera_impresa`: only the foot band is left to print. Without a print format nothing is printed and nothing is said.
void imprime_copias_ticket(TicketEnVentana& ticket, bool cabecera_impresa);

// Immediate printing of the current grid row: when the ticket is printed as it is entered
// (`impresion_inmediata_activa`) and the window has a print format, prints the ticket's head
// first when it was not printed yet (and marks it printed), then the current row (its
// description cut to 18 characters). Does nothing otherwise, and the finish then prints the
// whole receipt. The window calls it before it adds a row below a row with an article code, and
// after a repeated or refunded line is filled and the totals recomputed.
void comprueba_impresion_inmediata(TicketEnVentana& ticket);

}  // namespace tpv
