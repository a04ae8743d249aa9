#include "support/otra_instancia.h"

#include <QProcess>

namespace tpv::prueba {

SalidaInstancia otra_instancia(const QString& ruta, const QStringList& sentencias)
{
    QProcess p;
    p.start(QStringLiteral(TPV_OTRA_INSTANCIA), QStringList{ruta} + sentencias);
    SalidaInstancia s;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        s.error = QStringLiteral("la otra instancia no ha terminado: ") + p.errorString();
        return s;
    }
    s.bien = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    s.filas = salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return s;
}

}  // namespace tpv::prueba
