#pragma once
// The counter devices: the customer pole display, the cash drawer and the receipt printer's
// test ticket. Each reads its settings ("OpcionesTPV") on every call and opens and closes its
// port for each output. None passes a device failure to its caller: a failure stops that
// output, leaves the port closed and the caller goes on. No write waits on a device for longer
// than the device time limit (platform/host_dispositivos.h); a failure that is told names the
// device and its port ("Cajón portamonedas. El dispositivo no acepta los datos en el puerto
// LPT1 (/dev/lp0)").

#include <QDateTime>
#include <QString>

namespace tpv {

// Pole display. Every message is one write: a command frame ("VisorInicioDatos", the command,
// "VisorFinDatos") or a text of exactly the line's width. The display's port is "COM 1" ..
// "COM 6"; any other setting means "COM 2". Its serial settings are those of the last
// initialisation ("9600,N,8,1" before the first).
//
// Selects the character set and clears the display. Silent on failure: the ticket window calls
// it. Its messages go to the display's worker (output/canal_tickets.h): the window never waits.
void visor_inicializa();
// Puts the text on line 1 or 2 (line 1 on a one-line display), cut or filled with blanks to the
// width. Silent on failure, through the display's worker like `visor_inicializa`.
void visor_escribe(const QString& texto, int linea);
// Initialises the display and shows two test lines, sent at once; a failure is shown in the
// common error box.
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
