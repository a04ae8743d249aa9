#include "companyfile/eliminacion.h"

#include "companyfile/bloqueo.h"
#include "companyfile/empresas.h"
#include "platform/errores.h"

#include <QFile>

namespace tpv {

bool borra_empresa(const QString& fichero)
{
    if (!es_nombre_empresa(fichero))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(fichero));
    const QString ruta = ruta_datos(fichero);
    UsoExclusivo uso(ruta);
    if (!QFile::remove(ruta))
        return false;
    for (const char* extra : {"-wal", "-shm", "-journal"})
        QFile::remove(ruta + QLatin1String(extra));
    // Held alone: no instance holds or can take the lock of the file that is gone.
    uso.borra_bloqueo();
    return true;
}

}  // namespace tpv
