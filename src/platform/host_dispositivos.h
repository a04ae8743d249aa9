#pragma once
// The hidden owner of the point-of-sale device components and of the printing helpers that
// every printout borrows: the three serial ports (receipt printer, pole display, cash drawer),
// the measure of printed text and two picture holders. It is created on first use and lives
// until the application ends, whatever windows come and go.
//
// Devices are reached by logical port names ("LPT1", "LPT2", "COM 1" .. "COM 6", "Impresora")
// that map to device paths in the settings section "Puertos" (key = the logical name). Serial
// ports are written through QSerialPort in raw mode and flushed before every close; the
// others are device files opened, written and closed for each output. Bytes travel as bytes;
// text for a device is encoded as Windows-1252 first.
//
// No output waits on a device for longer than the device time limit (`espera_dispositivo`,
// 5 s): a printer off line, out of paper or switched off, a display that stopped taking bytes
// make the write fail with an ErrorTPV that names the logical port and its path, in Spanish.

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
// True for "COM 1" .. "COM 6".
bool es_puerto_serie(const QString& puerto);
// The device path a port has when the settings say nothing: "LPT1" /dev/lp0, "LPT2" /dev/lp1,
// "COM 1" .. "COM 6" /dev/ttyS0 .. /dev/ttyS5, "Impresora" /dev/usb/lp0. "" for an unknown name.
QString ruta_puerto_defecto(const QString& puerto);
// The device path of a port: "Puertos"/<name> when set, else the default. An unknown name
// raises ErrorTPV.
QString ruta_puerto(const QString& puerto);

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

    // Sends the bytes to the logical port: for a serial port through `com` (opened, set up,
    // written, flushed and closed here); otherwise to the port's device file, which must exist.
    // A failure raises ErrorTPV with a message that names the port and its path.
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
