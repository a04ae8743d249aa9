#pragma once
// The hidden owner of the point-of-sale device components and of the printing helpers that
// every printout borrows: the three serial ports (receipt printer, pole display, cash drawer),
// the measure of printed text and two picture holders. It is created on first use and lives
// until the application ends, whatever windows come and go.
//
// A device setting names its port in one of two ways:
//  - a logical port ("LPT1", "LPT2", "COM 1" .. "COM 6", "Impresora"), which maps to a device
//    path in the settings section "Puertos" (key = the logical name), or to its default path;
//  - a device path typed by the operator (any text that begins with "/"), used as it stands,
//    whether the device is plugged in or not: a USB receipt printer or display that is not
//    one of the logical ports ("/dev/ttyACM0", "/dev/usb/lp1").
// A port is serial when it is "COM 1" .. "COM 6", or a path whose name says so: "/dev/tty..."
// (ttyS, ttyUSB, ttyACM), "/dev/pts/..." (pseudo-terminals) and "/dev/serial/..." (the stable
// links the system makes for serial devices). Any other port is a device file.
//
// Serial ports are written through QSerialPort in raw mode and flushed before every close;
// the others are device files opened, written and closed for each output. Bytes travel as
// bytes; text for a device is encoded as Windows-1252 first.
//
// No output waits on a device for longer than the device time limit (`espera_dispositivo`,
// 5 s): a printer off line, out of paper or switched off, a display that stopped taking bytes
// make the write fail. Every failure is an ErrorTPV that names the device path (and the
// logical port, where one was chosen) and says why in Spanish: "No se puede abrir /dev/lp0
// (LPT1): permiso denegado", "No se puede abrir /dev/ttyACM0: el dispositivo no existe o no
// está conectado".

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

namespace tpv {

inline const QString SeccionPuertos = QStringLiteral("Puertos");

// Error numbers of device failures, as the common error box shows them.
inline constexpr int ErrorDispositivoNoDisponible = 68;
inline constexpr int ErrorEntradaSalidaDispositivo = 57;

// How long one output may wait for its device to take the bytes, serial port or device file.
inline constexpr int EsperaDispositivoMs = 5000;
// The time limit in force, in milliseconds (EsperaDispositivoMs unless a test changed it).
int espera_dispositivo();
// Sets the time limit (tests shorten or lengthen it); returns the previous one.
int pon_espera_dispositivo(int ms);

// The logical port names, in the order the option windows offer them.
const QStringList& puertos_logicos();
// True for a device path typed as a port: a text that begins with "/".
bool es_ruta_dispositivo(const QString& puerto);
// True for a port a device can be reached by: a logical port or a device path.
bool es_puerto(const QString& puerto);
// True for "COM 1" .. "COM 6" and for a device path named as a serial device (see above).
bool es_puerto_serie(const QString& puerto);
// The device path a port has when the settings say nothing: "LPT1" /dev/lp0, "LPT2" /dev/lp1,
// "COM 1" .. "COM 6" /dev/ttyS0 .. /dev/ttyS5, "Impresora" /dev/usb/lp0. "" for an unknown name.
QString ruta_puerto_defecto(const QString& puerto);
// The device path of a port: a device path as it stands; for a logical port "Puertos"/<name>
// when set, else the default. Any other text (none chosen, "COM7") raises ErrorTPV saying so.
QString ruta_puerto(const QString& puerto);
// How failures name a port: its device path, followed by the logical port where one was
// chosen ("/dev/lp0 (LPT1)", "/dev/ttyACM0").
QString nombre_puerto(const QString& puerto, const QString& ruta);
// Why the system refused a device, in the operator's language, from the errno it gave
// ("permiso denegado").
QString causa_sistema(int error);

// Opens a device file for writing without waiting and without creating it (a pipe with
// nobody reading it is a device not available): the descriptor, to be closed by the caller.
// `puerto` names it in the failure, an ErrorTPV ErrorDispositivoNoDisponible ("No se puede
// abrir /dev/lp0 (LPT1): permiso denegado").
int abre_dispositivo(const QString& ruta, const QString& puerto = {});

// Text for a device, as Windows-1252 bytes ("€" 0x80, "ñ" 0xF1); characters the code page
// lacks become "?".
QByteArray codifica_dispositivo(const QString& texto);

// Serial settings, set by the sender for each output.
struct ConfiguracionSerie {
    qint32 velocidad = 9600;
    QSerialPort::DataBits datos = QSerialPort::Data8;
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
    QSerialPort::FlowControl flujo = QSerialPort::NoFlowControl;
};

class HostDispositivos : public QObject {
    Q_OBJECT
public:
    explicit HostDispositivos(QObject* padre = nullptr);
    ~HostDispositivos() override;

    QSerialPort comImpresora;  // the receipt printer on a serial port
    QSerialPort comVisor;      // the pole display
    QSerialPort comTicket;     // the cash drawer
    QImage picVentana;         // the picture of the screen that is printed
    QImage picCaptura;         // the picture of a print format, while it is drawn

    // The printed width, in centimetres, of `texto` in the font `fuente` of `tamano` points,
    // measured at printer resolution (1200 dots per inch). An empty text measures 0.
    double ancho_texto(const QString& texto, const QString& fuente, double tamano, bool negrita = false,
                       bool cursiva = false) const;

    // Sends the bytes to the port (logical or a device path): for a serial port through `com`
    // (opened, set up, written, flushed and closed here); otherwise to the port's device file,
    // which must exist. A failure raises ErrorTPV with a message that names the port's path.
    void envia(QSerialPort& com, const QString& puerto, const QByteArray& datos,
               const ConfiguracionSerie& configuracion = {});
};

// The one host, created (hidden, owned by the application) on first use.
HostDispositivos& host_dispositivos();

// Writes the bytes to the serial device at `ruta` through `com`: opened, set up, written,
// flushed and closed. Any thread may call it with a port object of its own. Raises ErrorTPV;
// bytes the device has not taken within the time limit are discarded and reported.
void escribe_serie(QSerialPort& com, const QString& ruta, const QByteArray& datos,
                   const ConfiguracionSerie& configuracion, const QString& puerto = {});

// Writes the bytes to a device file (or any file standing in for one): opened for appending
// without waiting (never created; a pipe with nobody reading it is a device not available),
// written whole within the time limit and closed. Any thread may call it. Raises ErrorTPV:
// ErrorDispositivoNoDisponible when it cannot be opened, ErrorEntradaSalidaDispositivo when
// the device fails or does not take every byte in time.
void escribe_dispositivo(const QString& ruta, const QByteArray& datos, const QString& puerto = {});

}  // namespace tpv
