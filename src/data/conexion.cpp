#include "data/conexion.h"

#include "data/columnas.h"
#include "data/comodines.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "base/error.h"
#include "base/variables.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace tpv {

namespace {

QString nombre_compartida()
{
    return QString::fromLatin1(NombreBaseDatos);
}

QString nombre_nuevo()
{
    static std::atomic<int> contador{0};
    return QStringLiteral("TPV_privada_%1").arg(++contador);
}

void quita_conexion(const QString& nombre)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isValid()) {
            olvida_sentencias(db);  // the engine closes no connection that still has statements
            db.close();
        }
    }
    olvida_columnas(nombre, QString());
    if (QSqlDatabase::contains(nombre))
        QSqlDatabase::removeDatabase(nombre);
}

QSqlDatabase abre_conexion(const QString& nombre, const QString& ruta, bool crear)
{
    if (ruta.trimmed().isEmpty())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se ha indicado el fichero de datos"));
    const QFileInfo info(ruta);
    if (!crear && !info.isFile())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
    QString descripcion;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaOcupadoMs));
        if (db.open()) {
            try {
                prepara_conexion(db);
                return db;
            } catch (const ErrorTPV& e) {
                descripcion = e.descripcion();
            }
        } else {
            const QSqlError e = db.lastError();
            descripcion = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
        }
        db.close();
    }
    quita_conexion(nombre);
    throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No se puede abrir ") + ruta + QStringLiteral(": ") + descripcion);
}

}  // namespace

// ---- the shared connection ----------------------------------------------------------------

QSqlDatabase abre_base_datos(const QString& ruta)
{
    cierra_base_datos();
    return abre_conexion(nombre_compartida(), ruta, false);
}

void cierra_base_datos()
{
    quita_conexion(nombre_compartida());
}

bool hay_base_datos()
{
    if (!QSqlDatabase::contains(nombre_compartida()))
        return false;
    return QSqlDatabase::database(nombre_compartida(), false).isOpen();
}

QSqlDatabase base_datos()
{
    if (!hay_base_datos())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No hay ninguna base de datos de empresa abierta"));
    return QSqlDatabase::database(nombre_compartida(), false);
}

QSqlDatabase asegura_base_datos()
{
    if (hay_base_datos())
        return base_datos();
    const QString fichero = vp().FicheroEmpresa;
    if (fichero.isEmpty())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No hay ninguna empresa seleccionada"));
    const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
    return abre_base_datos(QDir(carpeta).filePath(fichero));
}

// ---- private connections ------------------------------------------------------------------

ConexionPrivada::ConexionPrivada(const QString& ruta, bool crear) : nombre_(nombre_nuevo())
{
    db_ = abre_conexion(nombre_, ruta, crear);
}

ConexionPrivada::ConexionPrivada(ConexionPrivada&& otra) noexcept
    : nombre_(std::move(otra.nombre_)), db_(std::move(otra.db_))
{
    otra.nombre_.clear();
    otra.db_ = QSqlDatabase();
}

ConexionPrivada::~ConexionPrivada()
{
    cierra();
}

void ConexionPrivada::cierra()
{
    if (nombre_.isEmpty())
        return;
    olvida_sentencias(db_);
    db_.close();
    db_ = QSqlDatabase();
    quita_conexion(nombre_);
    nombre_.clear();
}

// ---- helpers -------------------------------------------------------------------------------

sqlite3* manejador_sqlite(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

namespace {
std::vector<FuncionesConexion>& funciones_conexion()
{
    static std::vector<FuncionesConexion> f;
    return f;
}
}  // namespace

void anade_funciones_conexion(FuncionesConexion registra)
{
    auto& f = funciones_conexion();
    if (std::find(f.begin(), f.end(), registra) == f.end())
        f.push_back(registra);
}

void prepara_conexion(QSqlDatabase db)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión no es de SQLite"));
    bool hecho = registra_intercalacion(h) && registra_comodines(h);
    for (FuncionesConexion registra : funciones_conexion())
        hecho = hecho && registra(h);
    if (!hecho)
        throw ErrorTPV(nerror::BaseDatos, QString::fromUtf8(sqlite3_errmsg(h)));
    sqlite3_busy_timeout(h, EsperaOcupadoMs);
    // The first read also tells a file that is not a database.
    ejecuta(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    q.finish();
    // Said outright rather than left to how the engine was built: every commit reaches the disk.
    ejecuta(db, QStringLiteral("PRAGMA synchronous = FULL"));
    ejecuta(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void vuelca_diario(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (q.next() && q.value(0).toInt() != 0)
        throw ErrorTPV(nerror::BaseDatos,
                       QStringLiteral("El fichero está en uso y no se puede volcar su diario"));
}

void compacta_en(QSqlDatabase db, const QString& rutaDestino)
{
    if (QFileInfo::exists(rutaDestino))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Ya existe el fichero ") + rutaDestino);
    ejecuta(db, QStringLiteral("VACUUM INTO ?"), {QFileInfo(rutaDestino).absoluteFilePath()});
}

bool comprueba_integridad(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA integrity_check"));
    return q.next() && q.value(0).toString() == QLatin1String("ok");
}

}  // namespace tpv
