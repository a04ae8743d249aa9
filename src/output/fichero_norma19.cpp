/*
 * Checks a destination folder and then writes the given bytes into it as one file; an empty string
 * means success and any other text is the message for the operator.
 */
#include "output/fichero_norma19.h"

#include "platform/sistema.h"
#include "rules/etiquetas_banco/norma19.h"

#include <QDir>
#include <QFileInfo>

namespace tpv {

QString comprueba_carpeta_norma19(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return QStringLiteral("Debe especificar una carpeta de destino.");
    const QFileInfo i(carpeta);
    if (!i.exists() || !i.isDir())
        return QStringLiteral("No existe la carpeta de destino \"%1\".").arg(carpeta);
    return {};
}

QString escribe_norma19(const QString& carpeta, const QByteArray& bytes)
{
    // Checked here as well, so a folder removed since an earlier check still gets its own message.
    if (QString m = comprueba_carpeta_norma19(carpeta); !m.isEmpty())
        return m;
    const QString destino = QDir(carpeta).filePath(QString::fromLatin1(NombreFicheroNorma19));
    if (escribe_fichero_entero(destino, bytes, true))
        return {};
    return QStringLiteral("No se ha podido escribir el fichero \"%1\"; se conserva el que hubiera.")
        .arg(QDir::toNativeSeparators(destino));
}

}  // namespace tpv
