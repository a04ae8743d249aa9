#pragma once
// The counter devices: the customer pole display, the cash drawer and the receipt printer's
// test ticket. Each reads its settings ("OpcionesTPV") on every call and opens and closes its
// port for each output. None passes a device failure to its caller: a failure stops that
// output, leaves the port closed and the caller goes on. No write waits on a device for longer
// than the device time limit (platform/host_dispositivos.h); a failure that is told names the
// device, its path and why ("Cajón portamonedas. No se puede abrir /dev/usb/lp0: permiso
// denegado").

#include <QDateTime>
#include <QString>

namespace tpv {

// Pole display. Every message is one write: a command frame ("VisorInicioDatos", the command,
// "VisorFinDatos") or a text of exactly the line's width. The display's port is "COM 1" ..
// "COM 6" or a device path; any other setting means "COM 2". Its serial settings are those of the last
// initialisation ("9600,N,8,1" before the first).
//
// Selects the character set and clears the display. Silent on failure: the ticket window calls
// it. Its messages go to the display's worker (output/canal_tickets.h): the window never waits.
void visor_inicializa();
// A line of the display as it is sent: exactly `ancho` characters. A longer text is cut where
// a word ends, never inside one ("15,00 eu. (2.496 pts.)" on 20 characters shows
// "15,00 eu. (2.496"); a word that does not fit is left out whole. Only a first word longer
// than the whole line is cut, so as to show something. Blanks the text begins with stay.
QString linea_visor(const QString& texto, int ancho);
// Puts the text on line 1 or 2 (line 1 on a one-line display) as `linea_visor` makes it for the
// width. Silent on failure, through the display's worker like `visor_inicializa`.
void visor_escribe(const QString& texto, int linea);
// Initialises the display and shows two test lines, sent at once; then it tells that they were
// sent and where, or shows the failure in the common error box.
void visor_prueba();

// Opens the cash drawer: "Texto" on "PuertoCajon", sent at once. A failure is shown in the
// common error box.
void abre_cajon();
// The same after a sale: the drawer may hang from the receipt printer, so its bytes go behind
// whatever the printer's worker still has to send (output/canal_tickets.h), and nothing waits
// for them. A setting that names no port is told at once; a device that fails, afterwards.
void abre_cajon_tras_tickets();

// Prints the fixed sample receipt on the receipt printer (port, serial port or printer).
// A failure is shown in the common error box.
void prueba_impresora_tickets(const QDateTime& ahora = QDateTime::currentDateTime());

}  // namespace tpv
