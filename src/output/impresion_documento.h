#pragma once
// The document print engine: one stored document (or one treasury record) printed through one
// print format, band by band: the header ("Cabecera") at the top of every page, one row per
// document line ("Detalle"), the footer ("Pie") once, on the last page.
//
// A page format draws every element in centimetres on the printer surface (platform/
// impresoras.h) of the current printer. A receipt format ("Ticket") lays each band out in
// character columns and lines and sends it to the receipt printer: a "[Windows]" model prints
// the lines on that printer; a port gets the bytes of the receipt channel (output/
// canal_tickets.h). Port output is sent by the receipt printer's worker, in order, so that the
// window that asked for the receipt never waits for the device; a device that fails or does
// not take the bytes in time ends that receipt there, and the operator is told afterwards,
// with the printer's port named.
//
// Rules that hold for every format:
//  - prices follow the document: a ticket's stored prices include the tax, every other
//    document's prices exclude it, on page and receipt formats alike;
//  - the footer works the document's totals out once; its tax slots are shown in the
//    principal currency like its totals; "Cambio" is worked out in the ticket's own currency;
//  - a right-aligned element ends at its "Horizontal", measured in its own font; the elements
//    of one detail row share one baseline; a detail row is as high as its largest font and
//    begins at the bottom of the row above it (the first of a page at "Alto Cabecera"); a
//    detail row that would reach the footer goes to a new page, after "Continua en la
//    siguiente pagina ....";
//  - a receipt band sends every line up to its highest one; the lines of included delivery
//    notes go where the rest of the receipt goes; the paper cut ends every receipt unless the
//    caller asked for none (on a port file a line of its own, an empty one when no cut code is
//    set; on a serial port the bare code, nothing when none is set).

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace tpv {

// Prints document `numero` through format `formato`. `cabecera_impresa`: the header and the
// lines already went to the receipt printer, only the footer is left. `sin_corte`: another
// receipt follows on the roll, no paper cut. `continuacion`: the receipt follows another one;
// its header is the short heading. A format code that no format has prints nothing; a receipt
// printer that is not ready is told to the operator.
void imprime_documento(QSqlDatabase db, std::int32_t formato, std::int32_t numero, bool cabecera_impresa = false,
                       bool sin_corte = false, bool continuacion = false);
// The same on the open company.
void imprime_documento(std::int32_t formato, std::int32_t numero, bool cabecera_impresa = false,
                       bool sin_corte = false, bool continuacion = false);

// Waits until every receipt handed to the port worker has gone out, then tells the operator
// what failed. Nothing of the program's own waits so (a window must not wait for a device);
// the tests do.
void espera_tickets_enviados();

// Puts `texto` into a receipt line at column `columna` (from 1): left-aligned it starts there,
// "Derecha" it ends there. A line only grows to the right: a column at or before the end of the
// line, a right-aligned text that would reach back over it, and a column below 1 leave the line
// unchanged.
QString coloca_en_linea(const QString& linea, const QString& texto, double columna, const QString& alineacion);

// A memo text broken into pieces of at most `ancho` characters, each ending after the last
// blank it holds; a word longer than the piece is cut.
QStringList trocea_memo(const QString& texto, int ancho = 70);

}  // namespace tpv
