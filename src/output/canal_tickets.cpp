/*
 * Turns the counter devices' stored settings into bytes and port destinations, checks the receipt
 * printer's port and sends output from worker threads. A `DestinoPuerto` is built before an output
 * is queued, so bad settings are refused early and the worker reads none. Whatever
 * `std::exception` a worker meets goes into one mutex-guarded store shared by both queues. A
 * queued call then brings the application's thread to `avisa_fallos_envios`, which empties that
 * store and shows the errors.
 */
#include "output/canal_tickets.h"

#include "output/claves_dispositivos.h"
#include "platform/dialogos.h"
#include "rules/numeros/conversiones.h"

#include "base/error.h"
#include "platform/errores.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <vector>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tpv {

namespace {

int lee_estado_lp(int descriptor, int& estado)
{
    return ::ioctl(descriptor, LPGETSTATUS, &estado) == 0 ? 0 : errno;
}

// Returned by reference so that `instala_lector_estado` can replace the reader in place.
LectorEstadoPuerto& lector_estado()
{
    static LectorEstadoPuerto l = lee_estado_lp;
    return l;
}

// The failures the workers noted and the window has not told yet.
struct FallosEnvio {
    QMutex cerrojo;
    std::vector<ErrorTPV> pendientes;
    bool pedido = false;  // the window's thread has been asked to tell them
};

// Local statics are destroyed in reverse order of finished construction. The `ColaEnvios`
// constructor calls this before it finishes, so a static queue goes first and the store after it.
FallosEnvio& fallos_envio()
{
    static FallosEnvio f;
    return f;
}

// Runs on the worker. A failure equal in number and description to one still pending is not added,
// so a printer failing the same way three times in a row leaves one entry.
void anota_fallo(const ErrorTPV& e)
{
    FallosEnvio& f = fallos_envio();
    bool pide = false;
    {
        QMutexLocker cierra(&f.cerrojo);
        const bool repetido = std::any_of(f.pendientes.begin(), f.pendientes.end(), [&](const ErrorTPV& p) {
            return p.numero() == e.numero() && p.descripcion() == e.descripcion();
        });
        if (!repetido)
            f.pendientes.push_back(e);
        // Only the first failure since the store was last emptied asks for a telling; later ones
        // join the list that the call already posted will take.
        pide = !f.pedido;
        f.pedido = true;
    }
    // Posted after the lock is released, and queued so that the boxes open on the application
    // object's thread. With no application object the failure stays pending until
    // `avisa_fallos_envios` is called directly.
    if (QCoreApplication* app = QCoreApplication::instance(); pide && app)
        QMetaObject::invokeMethod(app, [] { avisa_fallos_envios(); }, Qt::QueuedConnection);
}

}  // namespace

ErrorTPV fallo_dispositivo(const QString& dispositivo, const std::exception& e)
{
    // An `ErrorTPV` keeps its own number and `motor`; any other exception is given
    // `ArgumentoNoValido` and its `what()` text.
    if (const auto* t = dynamic_cast<const ErrorTPV*>(&e))
        return ErrorTPV(t->numero(), dispositivo + QStringLiteral(". ") + t->descripcion(), t->motor());
    return ErrorTPV(nerror::ArgumentoNoValido, dispositivo + QStringLiteral(". ") + QString::fromUtf8(e.what()));
}

QByteArray codigos_a_texto(const QString& codigos)
{
    QByteArray r;
    // Splitting an empty text still gives one empty piece, which would read as 0 and send a stray
    // zero byte.
    if (codigos.isEmpty())
        return r;
    for (const QString& pieza : codigos.split(QLatin1Char(','))) {
        const int valor = a_entero(pieza);
        if (valor >= 0 && valor <= 255)
            r.append(char(valor));
    }
    return r;
}

// A cut code never stored gives the default bytes 29, 86, 66, 0; one stored empty gives no bytes.
QByteArray secuencia_ticket(ClaveAjuste clave)
{
    return codigos_a_texto(dispositivo::lee_dispositivo(clave));
}

QString configuracion_puerto(const QString& prefijo)
{
    // The order is the one `interpreta_configuracion` expects by position: speed, parity, data
    // bits, stop bits. Both arrays must stay aligned.
    const char* nombres[] = {"VelocidadPuerto", "ParidadPuerto", "DatosPuerto", "ParadaPuerto"};
    const char* defectos[] = {"9600", "N", "8", "1"};
    QStringList partes;
    for (int i = 0; i < 4; ++i) {
        const QString v = lee_ajuste(QString::fromLatin1(dispositivo::Seccion), prefijo + QLatin1String(nombres[i]));
        partes << (v.isEmpty() ? QString::fromLatin1(defectos[i]) : v);
    }
    return partes.join(QLatin1Char(','));
}

ConfiguracionSerie interpreta_configuracion(const QString& texto)
{
    const QStringList p = texto.split(QLatin1Char(','));
    auto rechaza = [&] {
        return ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("Configuración de puerto no válida: ") + texto);
    };
    if (p.size() != 4)
        throw rechaza();
    ConfiguracionSerie c;
    bool ok = false;
    c.velocidad = p[0].trimmed().toInt(&ok);
    if (!ok || c.velocidad <= 0)
        throw rechaza();
    const QString paridad = p[1].trimmed().toUpper();
    if (paridad == QLatin1String("N"))
        c.paridad = QSerialPort::NoParity;
    else if (paridad == QLatin1String("E"))
        c.paridad = QSerialPort::EvenParity;
    else if (paridad == QLatin1String("O"))
        c.paridad = QSerialPort::OddParity;
    else if (paridad == QLatin1String("M"))
        c.paridad = QSerialPort::MarkParity;
    else if (paridad == QLatin1String("S"))
        c.paridad = QSerialPort::SpaceParity;
    else
        throw rechaza();
    const int datos = p[2].trimmed().toInt(&ok);
    if (!ok || datos < 5 || datos > 8)
        throw rechaza();
    // The enumerators of `DataBits` equal their bit counts, so the cast is valid only after the
    // 5..8 check above.
    c.datos = QSerialPort::DataBits(datos);
    const QString parada = p[3].trimmed();
    if (parada == QLatin1String("1"))
        c.parada = QSerialPort::OneStop;
    else if (parada == QLatin1String("1.5") || parada == QLatin1String("1,5"))
        c.parada = QSerialPort::OneAndHalfStop;
    else if (parada == QLatin1String("2"))
        c.parada = QSerialPort::TwoStop;
    else
        throw rechaza();
    return c;
}

bool es_impresora_windows(const QString& modelo)
{
    return modelo.startsWith(QLatin1String("[Windows]"));
}

QString impresora_windows(const QString& modelo, const QStringList& impresoras)
{
    if (!es_impresora_windows(modelo))
        return {};
    // Skips the nine characters of the mark and the two of ". ", so "[Windows]. EPSON en LPT1"
    // leaves "EPSON en LPT1".
    const QString resto = modelo.mid(11);
    if (resto.isEmpty())
        return {};
    // Tried first so that a printer whose own name contains " en " is found whole.
    if (impresoras.contains(resto))
        return resto;
    // Requiring " en " after the name keeps "EPSON" from matching "EPSON2 en LPT1".
    for (const QString& i : impresoras)
        if (!i.isEmpty() && resto.startsWith(i + QStringLiteral(" en ")))
            return i;
    for (const QString& i : impresoras)
        if (i.startsWith(resto))
            return i;
    return {};
}

QString puerto_logico(const QString& puerto)
{
    return puerto == QLatin1String("Impresora") ? QStringLiteral("LPT1") : puerto;
}

QString texto_fallo_puerto(FalloPuerto fallo)
{
    switch (fallo) {
    case FalloPuerto::EstadoIlegible:
        return QStringLiteral(". Error en ClearCommError");
    case FalloPuerto::Generico:
        return QStringLiteral(". Error genérico");
    case FalloPuerto::Timeout:
        return QStringLiteral(". Timeout de impresora");
    case FalloPuerto::EntradaSalida:
        return QStringLiteral(". Error de entrada/salida");
    case FalloPuerto::NoSeleccionado:
        return QStringLiteral(". Dispositivo no seleccionado");
    case FalloPuerto::SinPapel:
        return QStringLiteral(". Sin papel");
    }
    return {};
}

QList<FalloPuerto> fallos_estado_lp(int estado)
{
    // Paper out is signalled by a set bit, the other two by a clear one. So 0x18 has no finding,
    // 0x10 gives `Generico`, 0x30 only `SinPapel`, and 0x00 only `NoSeleccionado`, since the error
    // line is then explained.
    const bool sin_papel = estado & LP_POUTPA;
    const bool no_seleccionado = !(estado & LP_PSELECD);
    const bool error = !(estado & LP_PERRORP);
    QList<FalloPuerto> r;
    if (error && !sin_papel && !no_seleccionado)
        r << FalloPuerto::Generico;
    if (no_seleccionado)
        r << FalloPuerto::NoSeleccionado;
    if (sin_papel)
        r << FalloPuerto::SinPapel;
    return r;
}

LectorEstadoPuerto instala_lector_estado(LectorEstadoPuerto nuevo)
{
    LectorEstadoPuerto viejo = std::move(lector_estado());
    // An empty function restores the ioctl reader, so the stored reader can always be called.
    lector_estado() = nuevo ? std::move(nuevo) : LectorEstadoPuerto(lee_estado_lp);
    return viejo;
}

bool comprueba_impresora_tickets()
{
    const QString puerto = puerto_logico(lee_ajuste(dispositivo::TicketPuerto));
    if (es_puerto_serie(puerto))
        return true;
    auto aviso = [&](const QString& texto) {
        mensaje(texto, Icono::Exclamacion, Botones::Aceptar, NombreImpresoraTickets);
    };
    // Opened for writing without waiting for a reader, never created; a name that is no port
    // and a device that cannot be opened are told with the device, its path and why.
    int fd = -1;
    try {
        fd = abre_dispositivo(ruta_puerto(puerto), puerto);
    } catch (const ErrorTPV& e) {
        aviso(NombreImpresoraTickets + QStringLiteral(". ") + e.descripcion());
        return false;
    }
    QList<FalloPuerto> fallos;
    int estado = 0;
    // ENOTTY and EINVAL mean the device answers no status request and count as no fault; EIO has
    // its own finding, and other errors make the status unreadable.
    const int error = lector_estado()(fd, estado);
    if (error == 0)
        fallos = fallos_estado_lp(estado);
    else if (error == EIO)
        fallos << FalloPuerto::EntradaSalida;
    else if (error != ENOTTY && error != EINVAL)
        fallos << FalloPuerto::EstadoIlegible;
    ::close(fd);
    for (FalloPuerto f : fallos)
        aviso(puerto + texto_fallo_puerto(f));
    return fallos.isEmpty();
}

void SalidaPuerto::linea(const QString& texto)
{
    datos_ += codifica_dispositivo(texto);
    datos_ += serie() ? QByteArray("\n\r") : QByteArray("\r\n");
}

void SalidaPuerto::control(const QByteArray& bytes)
{
    // On a port that is not serial, even an empty sequence adds 13, 10.
    datos_ += bytes;
    if (!serie())
        datos_ += "\r\n";
}

// The gathered bytes are kept, so a second call sends them all again. The destination is worked
// out first, and settings that are refused raise before anything is written.
void SalidaPuerto::envia(QSerialPort& com, const QString& configuracion)
{
    destino(configuracion).envia(com, datos_);
}

DestinoPuerto SalidaPuerto::destino(const QString& configuracion) const
{
    return destino_puerto(puerto_, configuracion);
}

DestinoPuerto destino_puerto(const QString& puerto, const QString& configuracion)
{
    DestinoPuerto d;
    d.puerto = puerto;
    d.serie = es_puerto_serie(puerto);
    // On other ports the settings text is ignored, even when malformed.
    if (d.serie)
        d.configuracion = interpreta_configuracion(configuracion);
    d.ruta = ruta_puerto(puerto);
    return d;
}

void DestinoPuerto::envia(QSerialPort& com, const QByteArray& datos) const
{
    if (serie)
        escribe_serie(com, ruta, datos, configuracion, puerto);
    else
        escribe_dispositivo(ruta, datos, puerto);
}

ColaEnvios::ColaEnvios()
{
    // The failures' store outlives every queue: a worker still sending at exit may note one.
    fallos_envio();
    // A single thread is what keeps the outputs in the order they were queued.
    hilo_.setMaxThreadCount(1);
}

void ColaEnvios::encola(std::function<void()> envio, const QString& dispositivo)
{
    hilo_.start([envio = std::move(envio), dispositivo] {
        try {
            envio();
        } catch (const std::exception& e) {
            if (!dispositivo.isEmpty())
                anota_fallo(fallo_dispositivo(dispositivo, e));
        }
    });
}

void ColaEnvios::espera()
{
    // Failures are told directly here; a call already posted by a worker later finds the store
    // empty and does nothing.
    hilo_.waitForDone();
    avisa_fallos_envios();
}

ColaEnvios& cola_tickets()
{
    static ColaEnvios cola;
    return cola;
}

// Separate from the ticket queue, so a slow printer does not delay the display.
ColaEnvios& cola_visor()
{
    static ColaEnvios cola;
    return cola;
}

void avisa_fallos_envios()
{
    // One telling at a time: a failure noted while a box is open is told after it, in the same
    // round, and one told in this round is not told again.
    static bool avisando = false;
    // An open box can run the event loop and deliver another queued call here. That call returns,
    // and the loop below picks up its failures.
    if (avisando)
        return;
    avisando = true;
    const auto fin = qScopeGuard([] { avisando = false; });
    QStringList dichos;
    FallosEnvio& f = fallos_envio();
    for (;;) {
        std::vector<ErrorTPV> ahora;
        {
            // The list is taken and the request cleared under one lock, so a later failure posts a
            // new call. The boxes open with the lock released, and workers can go on noting.
            QMutexLocker cierra(&f.cerrojo);
            ahora.swap(f.pendientes);
            f.pedido = false;
        }
        if (ahora.empty())
            break;
        for (const ErrorTPV& e : ahora) {
            // Catches a repeat noted after the list was taken, which `anota_fallo` could no longer
            // see. `dichos` lasts one round, so the same failure is told again in a later one.
            const QString texto = texto_error(e.numero(), e.descripcion());
            if (dichos.contains(texto))
                continue;
            dichos << texto;
            informa_error(e);
        }
    }
}

}  // namespace tpv
