#include "data/columnas.h"

#include "data/consulta.h"

#include <QHash>
#include <QMutex>

#include <atomic>

namespace tpv {

namespace {

QMutex& cerrojo()
{
    static QMutex m;
    return m;
}

QHash<QString, QStringList>& cache()
{
    static QHash<QString, QStringList> c;
    return c;
}

const QChar Separador(0x1F);

std::atomic<quint64> generacion{1};

QString prefijo(const QString& conexion, const QString& esquema)
{
    return conexion + Separador + esquema.toLower() + Separador;
}

}  // namespace

QStringList columnas(const QSqlDatabase& db, const QString& tabla, const QString& esquema)
{
    const QString clave = prefijo(db.connectionName(), esquema) + tabla.toLower();
    {
        QMutexLocker l(&cerrojo());
        auto it = cache().constFind(clave);
        if (it != cache().constEnd())
            return *it;
    }
    QStringList r;
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {tabla, esquema.isEmpty() ? QStringLiteral("main") : esquema});
    while (q.next())
        r << q.value(0).toString();
    QMutexLocker l(&cerrojo());
    cache().insert(clave, r);
    return r;
}

QString columna_real(const QSqlDatabase& db, const QString& tabla, const QString& campo, const QString& esquema)
{
    for (const QString& c : columnas(db, tabla, esquema))
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

bool tiene_columna(const QSqlDatabase& db, const QString& tabla, const QString& campo, const QString& esquema)
{
    return !columna_real(db, tabla, campo, esquema).isEmpty();
}

quint64 generacion_columnas()
{
    return generacion.load(std::memory_order_acquire);
}

void olvida_columnas()
{
    QMutexLocker l(&cerrojo());
    cache().clear();
    ++generacion;
}

void olvida_columnas(const QSqlDatabase& db)
{
    const QString p = db.connectionName() + Separador;
    QMutexLocker l(&cerrojo());
    for (auto it = cache().begin(); it != cache().end();)
        it = it.key().startsWith(p) ? cache().erase(it) : std::next(it);
    ++generacion;
}

void olvida_columnas(const QString& nombreConexion, const QString& esquema)
{
    // An empty alias forgets the whole connection (its own file and every attached one).
    const QString p = esquema.isEmpty() ? nombreConexion + Separador : prefijo(nombreConexion, esquema);
    QMutexLocker l(&cerrojo());
    for (auto it = cache().begin(); it != cache().end();)
        it = it.key().startsWith(p) ? cache().erase(it) : std::next(it);
    ++generacion;
}

}  // namespace tpv
