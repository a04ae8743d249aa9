#include "support/entorno.h"

#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "companyfile/bloqueo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>

namespace tpv::prueba {

namespace {
QString& ruta_ajustes()
{
    static QString r;
    return r;
}
QString& carpeta_inicial()
{
    static QString r;
    return r;
}
}  // namespace

void EntornoGlobal::SetUp()
{
    ruta_ajustes() = QDir(ajustes_.path()).filePath(QStringLiteral("ajustes.ini"));
    carpeta_inicial() = QDir::currentPath();
    reinicia_estado();
}

void EstadoPorPrueba::OnTestStart(const ::testing::TestInfo&)
{
    if (!carpeta_inicial().isEmpty())
        QDir::setCurrent(carpeta_inicial());
    reinicia_estado();
}

void reinicia_estado()
{
    vp() = VariablesPublicas{};
    suelta_bloqueo_empresa();
    usa_formato_programa();
    if (!ruta_ajustes().isEmpty()) {
        QFile::remove(ruta_ajustes());
        usa_fichero_ajustes(ruta_ajustes());
    }
}

QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

CarpetaTemporal::CarpetaTemporal() : anterior_(QDir::currentPath())
{
    reinicia_estado();
    QDir::setCurrent(dir_.path());
    vp().CarpetaDatos = dir_.path();
}

CarpetaTemporal::~CarpetaTemporal()
{
    QDir::setCurrent(anterior_);
}

}  // namespace tpv::prueba
