#pragma once
// The cash close's printouts on the receipt printer: the close itself (in detail or as a
// summary), the cash journal, its summary and the complete summary, the sales per article and
// per family of the pending tickets, and the dump of the close's tickets through the ticket
// print format.
//
// Each printout is first a function from the close (rules/caja/cierre_caja.h) or the rules' sums
// (rules/caja/resumenes_cierre.h) to the lines it prints, `Impreso`; then one function sends those
// lines through the receipt printer's channel the settings name ("OpcionesTPV"):
//  - "TicketModelo" beginning with "[Windows]": the installed printer the model names, lines in
//    Courier New 10, the title in bold. A model that names no printer available prints nothing
//    and says so: a close is never sent to the page printer by accident;
//  - any other model: the port "TicketPuerto" ("Impresora" is "LPT1"), after the port check.
//    A serial port gets the start sequence "TicketInicioDatos", each line ending in LF CR, and
//    the end sequence "TicketFinDatos"; any other port (written as a file) gets the bare lines,
//    each ending in CR LF. The title is framed by the underline sequences, its leading blanks
//    left out of them. The bytes go through the receipt printer's worker (output/
//    canal_tickets.h), so the window never waits for the device.
// No printout sends a paper cut; every one ends with six empty lines.
//
// Layout: lines of at most 40 characters; texts in a column are right-aligned by leading blanks.
// A text wider than its column is never cut and never stops the printout: its line is printed
// without it and the text follows, whole, on a line of its own, ending where its column ends.
//
// What holds for every printout of the close:
//  - it prints what it totals: the rows printed and the sums printed come from the same rule
//    (`grupo_pago` for cash and card, a movement's part in its sum), so the rows under a total
//    add up to it and its count is theirs;
//  - amounts are in the principal currency, those kept in the other one converted before they
//    are added (the close does it); a company that shows both currencies prints the principal
//    one alone;
//  - the serie B sections (collections of sales notes, payments of purchase notes) print on
//    every channel whenever the close counted them;
//  - quantities keep their decimals (`formatea` kind 3: 0,4 kg prints 0,400 with three
//    decimals of quantity);
//  - the sales per article and per family cover the pending tickets of every till: they say
//    which tills and which days.

#include "rules/caja/cierre_caja.h"
#include "rules/caja/resumenes_cierre.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tpv {

// The company block at the head of every printout, as printed.
struct EmpresaImpreso {
    QString razon_social, domicilio, codigo_postal, poblacion, provincia;
    QString telefono, fax, nif;
};
// The first row of "Datos Empresa"; the postal code as five digits. Throws ErrorTPV (with a
// Spanish message) when the company has no record.
EmpresaImpreso lee_empresa_impreso(QSqlDatabase db);

// The lines of one printout, its six empty lines at the end included. `titulo` is the index of
// the title line, which is its leading blanks and the title.
struct Impreso {
    QStringList lineas;
    int titulo = -1;
    // Indexes of the lines before which a port gives the printer a moment (the close's detail
    // rows): a slow printer is not flooded.
    std::vector<int> pausas;
};

// The close printout: company, "Cierre de Caja", till and date; in detail one row per movement
// of the cash side (the cash tickets and every movement that enters a sum); then "Totales:" with
// the cash tickets, receipts, income, the payments, the expenses, with serie B the collections
// and payments of notes, the opening balance and "Total Disponible". A close whose list has no
// row at all (no ticket, no movement) ends after its column titles: no totals, whatever the
// opening balance.
Impreso impreso_cierre(const EmpresaImpreso& empresa, const CierreCaja& cierre, bool resumen);
// The cash journal ("Diario de Caja"): in detail one row per ticket, "Ticket Efec." or
// "Ticket Tarj."; then the cash and card totals and "Total Tickets:". `resumen` leaves the rows
// out; `resumen` and `completo` together make the "Resumen Completo", with every other total of
// the close after the tickets'. Nor does it print totals for a list with no row.
Impreso impreso_diario_caja(const EmpresaImpreso& empresa, const CierreCaja& cierre, bool resumen, bool completo);
// "Diario de Ventas": one line per article of the pending tickets, its short description,
// quantity and amount, then "Total:".
Impreso impreso_diario_ventas(const EmpresaImpreso& empresa, const ResumenVentas& ventas);
// "Ventas por Familias": one line per family, sold or not, then "Total:".
Impreso impreso_ventas_familias(const EmpresaImpreso& empresa, const ResumenVentas& ventas);

// Sends the lines through the receipt printer's channel (see the header comment). Failures are
// told to the operator: a port that fails its check ("Impresora de tickets no conectada o fuera
// de línea."), a model naming no printer available, a device that fails while the worker sends
// (afterwards, naming the receipt printer). Never throws.
void envia_impreso(const Impreso& impreso);

// Reads what each printout needs and sends it. A failure reading the company or the sums is told
// in the common error box and nothing is printed. Never throw.
void imprime_cierre(QSqlDatabase db, const CierreCaja& cierre, bool resumen);
void imprime_diario_caja(QSqlDatabase db, const CierreCaja& cierre, bool resumen, bool completo);
void imprime_diario_ventas(QSqlDatabase db);
void imprime_ventas_familias(QSqlDatabase db);

// The code of the ticket print format: the "Tickets de Venta" format whose code heads the
// setting "FormatoImpresora1" ("3 - Ticket 40"), else the one of lowest code; 0 when there is
// none.
std::int32_t formato_volcado(QSqlDatabase db);
// Prints tickets `tickets`, in that order, through the ticket print format (output/
// impresion_documento.h): the first with the format's head, every other with the short head, the
// paper cut only after the last, so that they come out as one strip. Nothing happens without a
// ticket format or a ticket. A receipt printer that is not ready, or a model naming no printer
// available, is told once and nothing is printed.
void vuelca_tickets(QSqlDatabase db, const std::vector<std::int32_t>& tickets);
// The close's tickets, in number order.
void vuelca_tickets(QSqlDatabase db, const CierreCaja& cierre);

}  // namespace tpv
