/*
 * Resolves the port a setting names to a device path and pushes bytes to it, either through a
 * QSerialPort or through a plain device file. HostDispositivos::envia is the junction: ruta_puerto
 * gives the path, es_puerto_serie picks the branch, and escribe_serie or escribe_dispositivo
 * opens, writes and closes within that one call. Both branches read the same time limit once per
 * output, and both turn failures into ErrorTPV with the wording of nombre_puerto and a cause text.
 * Text must go through codifica_dispositivo beforehand, since the writers take bytes as they come.
 */
#include "platform/host_dispositivos.h"

#include "base/ajustes.h"
#include "platform/errores.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace tpv {

namespace {

// Resolution at which printed text is measured.
constexpr int PuntosPorPulgada = 1200;

// Atomic because the writers may run in any thread while another reads or changes the limit.
std::atomic<int> limite_escritura{EsperaDispositivoMs};

QString causa_serie(const QSerialPort& com)
{
    switch (com.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("el dispositivo no existe o no está conectado");
    case QSerialPort::PermissionError:
        return QStringLiteral("permiso denegado o el puerto está en uso");
    case QSerialPort::OpenError:
        return QStringLiteral("el puerto ya está abierto");
    case QSerialPort::WriteError:
        return QStringLiteral("error de escritura");
    case QSerialPort::ResourceError:
        return QStringLiteral("el dispositivo se ha desconectado");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("el puerto no admite esa configuración");
    case QSerialPort::TimeoutError:
        return QStringLiteral("el dispositivo no ha tomado los datos a tiempo");
    default:
        return QStringLiteral("error del puerto nº ") + QString::number(int(com.error()));
    }
}

// Holds SIGPIPE back in this thread while it lives: a pipe standing in for a device whose
// reader goes away makes the write fail with EPIPE instead of ending the program. A SIGPIPE
// the writes raised is taken away before the thread's mask is put back.
class SinSigpipe {
public:
    SinSigpipe()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pendientes;
        sigpending(&pendientes);
        // Noted before blocking, so that the destructor can tell a SIGPIPE that was already
        // waiting from one raised by the writes here.
        ya_pendiente_ = sigismember(&pendientes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &antes_);
    }
    ~SinSigpipe()
    {
        sigset_t pendientes;
        sigpending(&pendientes);
        // Taken only when none was pending at the start; an earlier one belongs to other code and
        // stays pending. The zero timeout makes this a pick-up without a wait, repeated only if
        // another signal interrupts it.
        if (!ya_pendiente_ && sigismember(&pendientes, SIGPIPE) == 1) {
            const timespec nada{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &nada) < 0 && errno == EINTR) {
            }
        }
        // Must come last: unblocking with the writes' SIGPIPE still pending would deliver it at
        // once.
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    // A copy would put the saved mask back a second time, at the wrong moment.
    SinSigpipe(const SinSigpipe&) = delete;
    SinSigpipe& operator=(const SinSigpipe&) = delete;

private:
    sigset_t pipe_, antes_;
    bool ya_pendiente_ = false;
};

// Writes every byte to the non-blocking descriptor before `limite`. Returns 0, the errno of a
// failure, or ETIMEDOUT when the device stopped taking bytes.
int escribe_todo(int fd, const QByteArray& datos, const QDeadlineTimer& limite)
{
    const SinSigpipe sin_sigpipe;
    const char* p = datos.constData();
    qint64 resto = datos.size();
    // A driver that keeps no readiness says "ready" at once; after a ready that took nothing
    // the next try waits a little instead of spinning.
    bool listo_en_vano = false;
    // Each turn tries to write first and waits only after a try that took nothing. With 10 bytes
    // and a device that takes 4, p moves on 4, resto becomes 6 and the next write follows at once.
    // Empty data skips the loop and counts as success.
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, size_t(resto));
        if (n > 0) {
            p += n;
            resto -= n;
            listo_en_vano = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the device is full for now, so it goes on to the wait below; any other
        // errno ends the output.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        if (limite.hasExpired())
            return ETIMEDOUT;
        if (listo_en_vano)
            QThread::msleep(10);
        pollfd espera{fd, POLLOUT, 0};
        // Waits in slices of at most one second: with 3200 ms left it waits 1000, with 250 left it
        // waits 250. A slice that runs out is no failure; the loop tries the write again and then
        // checks the limit.
        const int r = ::poll(&espera, 1, int(std::min<qint64>(limite.remainingTime(), 1000)));
        if (r < 0 && errno != EINTR)
            return errno;
        // An error or hang-up on the descriptor also counts as ready here; the next write then
        // brings the errno that explains it.
        listo_en_vano = r > 0;
    }
    return 0;
}

}  // namespace

int espera_dispositivo()
{
    return limite_escritura.load();
}

int pon_espera_dispositivo(int ms)
{
    // Outputs already under way keep their old limit, because each one builds its deadline when it
    // starts writing.
    return limite_escritura.exchange(ms);
}

const QStringList& puertos_logicos()
{
    static const QStringList p{QStringLiteral("LPT1"),  QStringLiteral("LPT2"),  QStringLiteral("COM 1"),
                               QStringLiteral("COM 2"), QStringLiteral("COM 3"), QStringLiteral("COM 4"),
                               QStringLiteral("COM 5"), QStringLiteral("COM 6"), QStringLiteral("Impresora")};
    return p;
}

bool es_ruta_dispositivo(const QString& puerto)
{
    return puerto.startsWith(QLatin1Char('/'));
}

bool es_puerto(const QString& puerto)
{
    return es_ruta_dispositivo(puerto) || puertos_logicos().contains(puerto);
}

// Decides by the name alone, without touching the device. "COM 7" has the right beginning but is
// not in the list, so it is not serial; neither is "/dev/usb/lp1".
bool es_puerto_serie(const QString& puerto)
{
    if (es_ruta_dispositivo(puerto))
        return puerto.startsWith(QLatin1String("/dev/tty")) || puerto.startsWith(QLatin1String("/dev/pts/")) ||
               puerto.startsWith(QLatin1String("/dev/serial/"));
    return puerto.startsWith(QLatin1String("COM ")) && puertos_logicos().contains(puerto);
}

QString ruta_puerto_defecto(const QString& puerto)
{
    if (puerto == QLatin1String("LPT1"))
        return QStringLiteral("/dev/lp0");
    if (puerto == QLatin1String("LPT2"))
        return QStringLiteral("/dev/lp1");
    if (puerto == QLatin1String("Impresora"))
        return QStringLiteral("/dev/usb/lp0");
    // The list check guarantees a digit after "COM ". For "COM 3", mid(4) is "3" and the path ends
    // in 2, as the system counts its serial ports from 0: /dev/ttyS2.
    if (puerto.startsWith(QLatin1String("COM ")) && puertos_logicos().contains(puerto))
        return QStringLiteral("/dev/ttyS") + QString::number(puerto.mid(4).toInt() - 1);
    return {};
}

QString ruta_puerto(const QString& puerto)
{
    if (es_ruta_dispositivo(puerto))
        return puerto;
    if (puerto.isEmpty())
        throw ErrorTPV(ErrorDispositivoNoDisponible,
                       QStringLiteral("No se puede abrir el puerto: no se ha elegido ninguno"));
    if (!puertos_logicos().contains(puerto))
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("No se puede abrir \"") + puerto +
                                                         QStringLiteral("\": no es ninguno de los puertos ni "
                                                                        "la ruta de un dispositivo"));
    // Trimmed so that a setting holding only blanks counts as not set and the default path
    // applies.
    const QString ruta = lee_ajuste(SeccionPuertos, puerto).trimmed();
    return ruta.isEmpty() ? ruta_puerto_defecto(puerto) : ruta;
}

QString nombre_puerto(const QString& puerto, const QString& ruta)
{
    // For a typed path, port and path are the same text, and it is shown once instead of
    // "/dev/ttyACM0 (/dev/ttyACM0)".
    return puerto.isEmpty() || puerto == ruta ? ruta : ruta + QStringLiteral(" (") + puerto + QLatin1Char(')');
}

// Besides errno values from the system, it receives the ETIMEDOUT that both writers use when their
// own limit runs out. ENXIO is also what opening a pipe without a reader gives.
QString causa_sistema(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("el dispositivo no existe o no está conectado");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("el dispositivo no está disponible");
    case EBUSY:
        return QStringLiteral("el dispositivo está ocupado");
    case EIO:
        return QStringLiteral("error de entrada/salida");
    case ENOSPC:
        return QStringLiteral("sin papel o sin espacio");
    case EPIPE:
        return QStringLiteral("el dispositivo se ha desconectado");
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta, no un dispositivo");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case ETIMEDOUT:
        return QStringLiteral("el dispositivo no acepta los datos (apagado, fuera de línea o sin papel)");
    default:
        return QStringLiteral("error del sistema nº ") + QString::number(error);
    }
}

int abre_dispositivo(const QString& ruta, const QString& puerto)
{
    // Never created (no O_CREAT), and never waited for: a printer off line or a pipe with no
    // reader must not hold the caller.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because building the message may itself change errno.
        const int error = errno;
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("No se puede abrir ") + nombre_puerto(puerto, ruta) +
                                                         QStringLiteral(": ") + causa_sistema(error));
    }
    // The descriptor stays non-blocking, which escribe_todo depends on to keep its time limit.
    return fd;
}

QByteArray codifica_dispositivo(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    QByteArray r;
    r.reserve(texto.size());
    // One character at a time: the converter marks what the code page lacks with a control
    // byte (0x1A), which must never reach a device; "?" stands in for it instead.
    for (const char32_t c : texto.toUcs4()) {
        // ASCII has the same bytes in Windows-1252, so it skips the converter.
        if (c < 0x80) {
            r.append(char(c));
            continue;
        }
        // Going by whole code points, a character outside the 16-bit range becomes one "?" and not
        // two. Without a usable converter, every non-ASCII character becomes "?".
        const QByteArray b = codificador.isValid() ? codificador.encode(QString::fromUcs4(&c, 1)) : QByteArray();
        r.append(b.size() == 1 && b[0] != '\x1A' ? b : QByteArray("?"));
    }
    return r;
}

HostDispositivos::HostDispositivos(QObject* padre) : QObject(padre)
{
    setObjectName(QStringLiteral("HostDispositivos"));
    comImpresora.setObjectName(QStringLiteral("comImpresora"));
    comVisor.setObjectName(QStringLiteral("comVisor"));
    comTicket.setObjectName(QStringLiteral("comTicket"));
}

HostDispositivos::~HostDispositivos() = default;

double HostDispositivos::ancho_texto(const QString& texto, const QString& fuente, double tamano, bool negrita,
                                     bool cursiva) const
{
    if (texto.isEmpty() || tamano <= 0)
        return 0;
    // A one-pixel image that is never drawn on; it only lends its resolution to the font metrics.
    // 1200 dots per inch is 1200 / 0.0254, rounded to 47244 dots per metre. Built once and shared
    // by later calls.
    static const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int ppm = qRound(PuntosPorPulgada / 0.0254);
        i.setDotsPerMeterX(ppm);
        i.setDotsPerMeterY(ppm);
        return i;
    }();
    QFont f(fuente);
    f.setPointSizeF(tamano);
    f.setBold(negrita);
    f.setItalic(cursiva);
    // Hinting would fit the letters to whole dots and make widths depend on the resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF m(f, &referencia);
    // Dots to inches to centimetres: an advance of 600 dots at 1200 per inch is 0.5 inch, 1.27 cm.
    return m.horizontalAdvance(texto) / referencia.logicalDpiX() * 2.54;
}

void HostDispositivos::envia(QSerialPort& com, const QString& puerto, const QByteArray& datos,
                             const ConfiguracionSerie& c)
{
    // Resolved before anything is opened, so an unknown or empty port raises with no device
    // touched.
    const QString ruta = ruta_puerto(puerto);
    // The kind follows the port as chosen, not the path it maps to: "LPT1" set to /dev/ttyUSB0 is
    // still written as a device file, without the serial settings.
    if (!es_puerto_serie(puerto)) {
        escribe_dispositivo(ruta, datos, puerto);
        return;
    }
    escribe_serie(com, ruta, datos, c, puerto);
}

void escribe_serie(QSerialPort& com, const QString& ruta, const QByteArray& datos, const ConfiguracionSerie& c,
                   const QString& puerto)
{
    // An open port cannot be opened again, and one left open may belong to another path.
    if (com.isOpen())
        com.close();
    com.setPortName(ruta);
    if (!com.open(QIODevice::WriteOnly))
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("No se puede abrir ") + nombre_puerto(puerto, ruta) +
                                                         QStringLiteral(": ") + causa_serie(com));
    QString fallo;
    QString causa;
    // The settings are applied on the open port, and the first one refused stops the rest, so
    // nothing is sent with half a configuration. The write that follows only queues the bytes; the
    // loop below is what waits for the device.
    if (!com.setBaudRate(c.velocidad) || !com.setDataBits(c.datos) || !com.setParity(c.paridad) ||
        !com.setStopBits(c.parada) || !com.setFlowControl(c.flujo)) {
        fallo = QStringLiteral("No se puede configurar ");
    } else if (com.write(datos) != datos.size()) {
        fallo = QStringLiteral("No se puede escribir en ");
    } else {
        // One limit for the whole output, however slowly the device takes its bytes.
        const QDeadlineTimer limite(espera_dispositivo());
        // The wait is kept to at least 1 ms in case the limit passes between the check and the
        // call. A timeout does not leave the loop by itself; the limit does.
        while (com.bytesToWrite() > 0 && !limite.hasExpired())
            if (!com.waitForBytesWritten(int(std::max<qint64>(1, limite.remainingTime()))) &&
                com.error() != QSerialPort::TimeoutError)
                break;  // the port itself failed
        if (com.bytesToWrite() > 0) {
            fallo = QStringLiteral("No se puede escribir en ");
            // When the limit ran out without a failure of the port, the cause is given as a device
            // not taking the data, instead of a bare port error.
            if (com.error() == QSerialPort::NoError || com.error() == QSerialPort::TimeoutError)
                causa = causa_sistema(ETIMEDOUT);
        }
    }
    if (!fallo.isEmpty()) {
        // The message is put together before the port is cleared and closed, while com.error()
        // still tells of this failure. An empty causa means the port's own error is the
        // explanation.
        fallo += nombre_puerto(puerto, ruta) + QStringLiteral(": ") + (causa.isEmpty() ? causa_serie(com) : causa);
        // Drops the bytes still queued, so closing does not try to send the rest of a failed
        // output.
        com.clear(QSerialPort::Output);
        com.close();
        throw ErrorTPV(ErrorEntradaSalidaDispositivo, fallo);
    }
    com.flush();
    com.close();
}

HostDispositivos& host_dispositivos()
{
    // The application owns the host and deletes it; QPointer then becomes null instead of pointing
    // at a dead object.
    static QPointer<HostDispositivos> host;
    if (!host)
        host = new HostDispositivos(QCoreApplication::instance());
    return *host;
}

void escribe_dispositivo(const QString& ruta, const QByteArray& datos, const QString& puerto)
{
    const int fd = abre_dispositivo(ruta, puerto);
    // Closes the descriptor on both ways out, the normal one and the throw below.
    const auto cierra = qScopeGuard([fd] { ::close(fd); });
    // The limit starts counting here, after the open, and covers the whole output. The error comes
    // back as a value, so a later change of errno cannot alter the message.
    const int error = escribe_todo(fd, datos, QDeadlineTimer(espera_dispositivo()));
    if (error != 0)
        throw ErrorTPV(ErrorEntradaSalidaDispositivo, QStringLiteral("No se puede escribir en ") +
                                                          nombre_puerto(puerto, ruta) + QStringLiteral(": ") +
                                                          causa_sistema(error));
}

}  // namespace tpv
