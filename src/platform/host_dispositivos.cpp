#include "platform/host_dispositivos.h"

#include "base/ajustes.h"
#include "platform/errores.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QStringEncoder>

namespace tpv {

namespace {

// Resolution at which printed text is measured.
constexpr int PuntosPorPulgada = 1200;
// How long a serial write may wait for the device to take its bytes.
constexpr int EsperaSerieMs = 5000;

QString nombre_puerto(const QString& puerto, const QString& ruta)
{
    return puerto.isEmpty() ? ruta : puerto + QStringLiteral(" (") + ruta + QLatin1Char(')');
}

}  // namespace

const QStringList& puertos_logicos()
{
    static const QStringList p{QStringLiteral("LPT1"),  QStringLiteral("LPT2"),  QStringLiteral("COM 1"),
                               QStringLiteral("COM 2"), QStringLiteral("COM 3"), QStringLiteral("COM 4"),
                               QStringLiteral("COM 5"), QStringLiteral("COM 6"), QStringLiteral("Impresora")};
    return p;
}

bool es_puerto_serie(const QString& puerto)
{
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
    if (es_puerto_serie(puerto))
        return QStringLiteral("/dev/ttyS") + QString::number(puerto.mid(4).toInt() - 1);
    return {};
}

QString ruta_puerto(const QString& puerto)
{
    if (!puertos_logicos().contains(puerto))
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("Puerto desconocido: ") + puerto);
    const QString ruta = lee_ajuste(SeccionPuertos, puerto).trimmed();
    return ruta.isEmpty() ? ruta_puerto_defecto(puerto) : ruta;
}

QByteArray codifica_dispositivo(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    QByteArray r;
    r.reserve(texto.size());
    // One character at a time: the converter marks what the code page lacks with a control
    // byte (0x1A), which must never reach a device; "?" stands in for it instead.
    for (const char32_t c : texto.toUcs4()) {
        if (c < 0x80) {
            r.append(char(c));
            continue;
        }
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
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF m(f, &referencia);
    return m.horizontalAdvance(texto) / referencia.logicalDpiX() * 2.54;
}

void HostDispositivos::envia(QSerialPort& com, const QString& puerto, const QByteArray& datos,
                             const ConfiguracionSerie& c)
{
    const QString ruta = ruta_puerto(puerto);
    if (!es_puerto_serie(puerto)) {
        escribe_dispositivo(ruta, datos, puerto);
        return;
    }
    escribe_serie(com, ruta, datos, c, puerto);
}

void escribe_serie(QSerialPort& com, const QString& ruta, const QByteArray& datos, const ConfiguracionSerie& c,
                   const QString& puerto)
{
    if (com.isOpen())
        com.close();
    com.setPortName(ruta);
    if (!com.open(QIODevice::WriteOnly))
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("No se puede abrir el puerto ") +
                                                         nombre_puerto(puerto, ruta) + QStringLiteral(": ") +
                                                         com.errorString());
    QString fallo;
    if (!com.setBaudRate(c.velocidad) || !com.setDataBits(c.datos) || !com.setParity(c.paridad) ||
        !com.setStopBits(c.parada) || !com.setFlowControl(c.flujo)) {
        fallo = QStringLiteral("No se puede configurar el puerto ");
    } else if (com.write(datos) != datos.size()) {
        fallo = QStringLiteral("No se puede escribir en el puerto ");
    } else {
        while (com.bytesToWrite() > 0)
            if (!com.waitForBytesWritten(EsperaSerieMs))
                break;
        if (com.bytesToWrite() > 0)
            fallo = QStringLiteral("El dispositivo no acepta los datos en el puerto ");
    }
    if (!fallo.isEmpty()) {
        fallo += nombre_puerto(puerto, ruta) + QStringLiteral(": ") + com.errorString();
        com.clear(QSerialPort::Output);
        com.close();
        throw ErrorTPV(ErrorEntradaSalidaDispositivo, fallo);
    }
    com.flush();
    com.close();
}

HostDispositivos& host_dispositivos()
{
    static QPointer<HostDispositivos> host;
    if (!host)
        host = new HostDispositivos(QCoreApplication::instance());
    return *host;
}

void escribe_dispositivo(const QString& ruta, const QByteArray& datos, const QString& puerto)
{
    QFile f(ruta);
    // ExistingOnly: a missing device is a failure, never a new file in its place.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered | QIODevice::ExistingOnly))
        throw ErrorTPV(ErrorDispositivoNoDisponible, QStringLiteral("No se puede abrir el puerto ") +
                                                         nombre_puerto(puerto, ruta) + QStringLiteral(": ") +
                                                         f.errorString());
    const qint64 escritos = f.write(datos);
    const bool cerrado_bien = f.flush();
    f.close();
    if (escritos != datos.size() || !cerrado_bien)
        throw ErrorTPV(ErrorEntradaSalidaDispositivo, QStringLiteral("No se puede escribir en el puerto ") +
                                                          nombre_puerto(puerto, ruta) + QStringLiteral(": ") +
                                                          f.errorString());
}

}  // namespace tpv
