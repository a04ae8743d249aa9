#pragma once
// The receipt-printer channel: how every path that talks to the counter devices reads their
// configuration (control sequences kept as decimal codes, serial settings, the receipt
// printer's model and port), the readiness check of a printer port, and the byte stream of one
// output to a port.
//
// Control sequences (`SecuenciaControl`) are texts of decimal byte values separated by commas:
// "27,112,48" is the three bytes 27, 112, 48. Texts for a device are Windows-1252 bytes.
//
// Also here: the workers that send to the counter's ports without the window waiting.

#include "base/ajustes.h"
#include "base/error.h"
#include "platform/host_dispositivos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>

namespace tpv {

// The counter devices by the names their failures are told with.
inline const QString NombreImpresoraTickets = QStringLiteral("Impresora de tickets");
inline const QString NombreCajon = QStringLiteral("Cajón portamonedas");
inline const QString NombreVisor = QStringLiteral("Visor");

// A device's failure as the operator reads it: the device's name, then the port's own text
// ("Cajón portamonedas. No se puede abrir /dev/lp0 (LPT1): permiso denegado").
ErrorTPV fallo_dispositivo(const QString& dispositivo, const std::exception& e);

// The bytes of a control sequence. Each comma-separated piece reads as a whole number (an empty
// or unreadable piece is 0, blanks around it are allowed); a value outside 0..255 adds nothing.
QByteArray codigos_a_texto(const QString& codigos);
// The bytes of the control sequence stored under a device key.
QByteArray secuencia_ticket(ClaveAjuste clave);

// The serial settings text of a device: prefix + "VelocidadPuerto", "ParidadPuerto",
// "DatosPuerto", "ParadaPuerto" joined by ","; empty values are "9600", "N", "8", "1".
// Prefixes: "Ticket" (receipt printer), "Visor" (pole display), "" (cash drawer).
QString configuracion_puerto(const QString& prefijo);
// Reads a serial settings text such as "9600,N,8,1" (speed, parity letter N/E/O/M/S, data
// bits 5..8, stop bits 1, 1.5 or 2). A text the port cannot take raises ErrorTPV.
ConfiguracionSerie interpreta_configuracion(const QString& texto);

// True when the first nine characters of the model are exactly "[Windows]".
bool es_impresora_windows(const QString& modelo);
// The installed printer a "[Windows]. <name> en <port>" model stands for, among `impresoras`:
// the one named exactly as the text after "[Windows]. ", else the first whose name that text
// starts with followed by " en ", else the first whose name starts with that text. "" when none.
QString impresora_windows(const QString& modelo, const QStringList& impresoras);

// The logical port a setting names: "Impresora" is "LPT1"; anything else as it stands.
QString puerto_logico(const QString& puerto);

// Findings of a printer port's status, in the order they are reported. `EstadoIlegible`: the
// status could not be read.
enum class FalloPuerto { EstadoIlegible, Generico, Timeout, EntradaSalida, NoSeleccionado, SinPapel };
// The text shown after the port name for a finding (". Sin papel", ...).
QString texto_fallo_puerto(FalloPuerto fallo);
// The findings of a parallel-port status byte (the lp driver's LPGETSTATUS): paper out (0x20),
// not selected (0x10 clear), and the error line (0x08 clear) when neither explains it.
QList<FalloPuerto> fallos_estado_lp(int estado);

// Reads the status byte of an opened printer device into `estado`: 0 when read, else the
// errno of the failure (ENOTTY: the device keeps no status). Tests replace it; returns the
// previous reader.
using LectorEstadoPuerto = std::function<int(int descriptor, int& estado)>;
LectorEstadoPuerto instala_lector_estado(LectorEstadoPuerto nuevo);

// Checks the receipt printer's port ("OpcionesTPV"/"TicketPuerto"). A serial port passes
// unchecked. Any other port must be a logical port or a device path whose device opens for
// writing (it is never created) and whose status shows no fault; each finding is shown in its
// own warning box titled "Impresora de tickets": a device that cannot be opened with its path
// and why ("Impresora de tickets. No se puede abrir /dev/usb/lp0: permiso denegado"), each
// fault of the status after the port ("LPT1. Sin papel"). A device that keeps no status (a file
// or pipe standing in for the printer) shows no fault.
bool comprueba_impresora_tickets();

// Where an output goes, worked out from the settings on the window's thread so that a worker
// can send it without reading them: the logical port, its device path and, on a serial port,
// its serial settings.
struct DestinoPuerto {
    QString puerto, ruta;
    bool serie = false;
    ConfiguracionSerie configuracion;

    // Sends the bytes: through `com` when serial, else to the device file. Any thread; raises
    // ErrorTPV.
    void envia(QSerialPort& com, const QByteArray& datos) const;
};
// The destination of port `puerto` (logical or a device path); `configuracion` is its serial
// settings text, read only for a serial port. Settings the port cannot take, and a name that
// is no port, raise ErrorTPV.
DestinoPuerto destino_puerto(const QString& puerto, const QString& configuracion);

// One output to a device port: the bytes are gathered and sent in one go. On a serial port text
// lines end with 10, 13 and control sequences go bare; on any other port every item, text or
// control sequence, ends with 13, 10.
class SalidaPuerto {
public:
    explicit SalidaPuerto(QString puerto) : puerto_(puerto_logico(puerto)) {}
    bool serie() const { return es_puerto_serie(puerto_); }
    const QString& puerto() const { return puerto_; }

    void linea(const QString& texto);
    void control(const QByteArray& bytes);
    // Bytes exactly as given, whatever the port.
    void bytes(const QByteArray& bytes) { datos_ += bytes; }
    const QByteArray& datos() const { return datos_; }

    // Sends everything through `com` when serial, with the settings text given; else to the
    // port's device file. Raises ErrorTPV on failure.
    void envia(QSerialPort& com, const QString& configuracion = QStringLiteral("9600,N,8,1"));
    // Where `envia` would send, for a worker to send there (output/canal_tickets.h's queues).
    DestinoPuerto destino(const QString& configuracion = QStringLiteral("9600,N,8,1")) const;

private:
    QString puerto_;
    QByteArray datos_;
};

// ---- sending without waiting ----
// What goes to a counter port after the operator's action (receipts, lines printed at once,
// the drawer after a sale, the pole display's messages) is handed to a worker: one thread per
// queue sends it in the order it was handed over, so the window never waits for a device. A
// failure is noted with its device's name and told to the operator afterwards, on the window's
// thread, in the common error box; an output handed over without a device name fails in
// silence.
class ColaEnvios {
public:
    ColaEnvios();
    ColaEnvios(const ColaEnvios&) = delete;
    ColaEnvios& operator=(const ColaEnvios&) = delete;

    // Hands `envio` to the worker. `dispositivo`: the name its failure is told with; "" drops it.
    void encola(std::function<void()> envio, const QString& dispositivo);
    // Waits until everything handed over has been sent, then tells what failed. Window's
    // thread only: nothing of the program's own calls it (the tests do).
    void espera();

private:
    QThreadPool hilo_;
};

// The receipt printer's queue: receipts, lines printed at once and the drawer after a sale,
// which may hang from the printer and must follow what was printed before it.
ColaEnvios& cola_tickets();
// The pole display's queue.
ColaEnvios& cola_visor();

// Tells the operator now, in the common error box, every failure the workers noted that was
// not told yet (a failure repeated while it waits to be told is told once). Window's thread
// only; a worker that notes a failure asks the window's thread to call it.
void avisa_fallos_envios();

}  // namespace tpv
