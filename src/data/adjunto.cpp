#include "data/adjunto.h"

#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "base/error.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtDebug>
#include <atomic>
#include <sqlite3.h>

namespace tpv {

bool acepta_fichero_adjunto(const QString& ruta)
{
    const QString nombre = QFileInfo(ruta).fileName().toUpper();
    static const QStringList conocidos = {QStringLiteral("MODELO.MDB"), QStringLiteral("ACT324.MDB"),
                                          QStringLiteral("AGENDA.MDB"), QStringLiteral("REPARA.MDB")};
    if (conocidos.contains(nombre))
        return true;
    return nombre.size() == 6 && nombre.endsWith(QLatin1String(".MDB")) && !nombre.left(2).contains(QLatin1Char('.'));
}

FicheroAdjunto::FicheroAdjunto(QSqlDatabase db, const QString& ruta, bool soloLectura) : db_(std::move(db))
{
    if (!acepta_fichero_adjunto(ruta))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un fichero de empresa").arg(ruta));
    const QFileInfo info(QDir::current(), ruta);
    if (!info.isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
    static std::atomic<int> contador{0};
    const QString alias = QStringLiteral("adj_%1").arg(++contador);
    // Read only through a URI: the system's engine takes URIs in ATTACH. One that did not would
    // find no file under that name (it names a folder "file:" that is not there) and refuse.
    const QString destino = soloLectura ? QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                                              QStringLiteral("?mode=ro")
                                        : info.absoluteFilePath();
    try {
        ejecuta(db_, QStringLiteral("ATTACH DATABASE ? AS ") + nombre_sql(alias), {destino});
    } catch (const ErrorTPV& e) {
        // Attaching reads the file's list of tables: a failure then is that file's, unless the
        // connection's own list cannot be read either.
        if (sqlite3_exec(manejador_sqlite(db_), "SELECT count(*) FROM main.sqlite_master", nullptr, nullptr,
                         nullptr) == SQLITE_OK)
            throw error_en_adjunto(e, info.absoluteFilePath());
        throw;
    }
    alias_ = alias;
    ruta_ = info.absoluteFilePath();
    if (soloLectura && sqlite3_db_readonly(manejador_sqlite(db_), alias.toUtf8().constData()) != 1) {
        separa();
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se puede abrir solo para lectura el fichero ") + ruta);
    }
}

FicheroAdjunto::~FicheroAdjunto()
{
    try {
        separa();
    } catch (const ErrorTPV& e) {
        qWarning() << "No se pudo separar" << ruta_ << ":" << e.descripcion();
    }
}

QString FicheroAdjunto::tabla(const QString& nombre) const
{
    return nombre_sql(alias_, nombre);
}

void FicheroAdjunto::separa()
{
    if (alias_.isEmpty())
        return;
    olvida_columnas(db_.connectionName(), alias_);
    ejecuta(db_, QStringLiteral("DETACH DATABASE ") + nombre_sql(alias_));
    alias_.clear();
}

}  // namespace tpv
