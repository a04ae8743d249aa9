#include "platform/dispositivos_sistema.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace tpv {

namespace {

// "ttyS2" before "ttyS10": by the name without its final digits, then by their number.
bool antes(const QString& a, const QString& b)
{
    auto parte = [](const QString& n) {
        qsizetype i = n.size();
        while (i > 0 && n.at(i - 1).isDigit())
            --i;
        return std::pair{n.left(i), n.mid(i).toLongLong()};
    };
    return parte(a) < parte(b);
}

bool es_dispositivo(const QString& ruta)
{
    struct stat datos {};
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 && S_ISCHR(datos.st_mode);
}

// The kinds of device, in the order they are offered: a name pattern in a folder of the device
// folder ("" the device folder itself).
struct Clase {
    const char* carpeta;
    const char* patron;
    bool usb;
};
constexpr Clase Clases[] = {{"", "ttyS*", false},
                            {"", "ttyUSB*", true},
                            {"", "ttyACM*", true},
                            {"usb", "lp*", true},
                            {"", "lp*", false}};

// True for a path of that kind: its name matches the pattern and it stands in the kind's folder
// (for the device folder itself: in none of the kinds' own folders).
bool de_clase(const QString& ruta, const Clase& c)
{
    const QFileInfo f(ruta);
    if (!QDir::match(QString::fromLatin1(c.patron), f.fileName()))
        return false;
    const QString carpeta = f.dir().dirName();
    if (*c.carpeta)
        return carpeta == QLatin1String(c.carpeta);
    return std::none_of(std::begin(Clases), std::end(Clases),
                        [&](const Clase& o) { return *o.carpeta && carpeta == QLatin1String(o.carpeta); });
}

}  // namespace

QStringList dispositivos_sistema(const QString& raiz, bool solo_dispositivos)
{
    QStringList rutas;
    for (const Clase& c : Clases) {
        const QDir carpeta(QDir(raiz).filePath(QString::fromLatin1(c.carpeta)));
        QStringList nombres = carpeta.entryList({QString::fromLatin1(c.patron)}, QDir::System | QDir::Files);
        std::sort(nombres.begin(), nombres.end(), antes);
        for (const QString& n : nombres) {
            const QString ruta = QDir::cleanPath(carpeta.filePath(n));
            if (!solo_dispositivos || es_dispositivo(ruta))
                rutas << ruta;
        }
    }
    return rutas;
}

bool es_dispositivo_usb(const QString& ruta)
{
    return std::any_of(std::begin(Clases), std::end(Clases), [&](const Clase& c) { return c.usb && de_clase(ruta, c); });
}

bool puede_ser_dispositivo(const QString& ruta)
{
    if (!ruta.startsWith(QLatin1Char('/')))
        return false;
    const QFileInfo f(ruta);
    return !f.exists() || !(f.isFile() || f.isDir());
}

}  // namespace tpv
