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

// The list kept for every thread, by the names in lower case, read from the file when missing.
QStringList columnas_compartidas(const QSqlDatabase& db, const QString& tabla, const QString& esquema)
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

// What this thread asked for last, by the names as it spelt them, while no list is forgotten:
// asking again is one look-up, with no lock and no folding of case. A connection belongs to the
// thread that opened it.
struct Cercana {
    quint64 generacion = 0;
    QStringList columnas;
};
constexpr int MaximoCercanas = 1000;
thread_local QHash<QString, Cercana> cercanas;

}  // namespace

QStringList columnas(const QSqlDatabase& db, const QString& tabla, const QString& esquema)
{
    // Read first: a list forgotten meanwhile is asked for again at the next call.
    const quint64 g = generacion.load(std::memory_order_acquire);
    const QString pedida = db.connectionName() + Separador + esquema + Separador + tabla;
    if (auto c = cercanas.constFind(pedida); c != cercanas.constEnd() && c->generacion == g)
        return c->columnas;
    QStringList r = columnas_compartidas(db, tabla, esquema);
    if (cercanas.size() >= MaximoCercanas)
        cercanas.clear();
    cercanas.insert(pedida, {g, r});
    return r;
}

QString columna_real(const QSqlDatabase& db, const QString& tabla, const QString& campo, const QString& esquema)
{
    const QStringList cols = columnas(db, tabla, esquema);
    // Spelt as the file spells it nearly always; in another case now and then.
    if (const qsizetype i = cols.indexOf(campo); i >= 0)
        return cols[i];
    for (const QString& c : cols)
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
