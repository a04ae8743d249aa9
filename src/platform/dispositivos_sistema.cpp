#include "platform/dispositivos_sistema.h"

#include <QDir>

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

}  // namespace

QStringList dispositivos_sistema(const QString& raiz, bool solo_dispositivos)
{
    struct Clase {
        const char* carpeta;
        const char* patron;
    };
    static constexpr Clase Clases[] = {{"", "ttyS*"}, {"", "ttyUSB*"}, {"usb", "lp*"}, {"", "lp*"}};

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

}  // namespace tpv
