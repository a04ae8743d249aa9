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
    // Each column's place by its name as the file spells it, made the first time a column is
    // sought in the list.
    QHash<QString, int> lugares;
};
constexpr int MaximoCercanas = 1000;
thread_local QHash<QString, Cercana> cercanas;

// The lists asked for last, tried first with the names compared as they come (a save asks for the
// same few tables over and over), before a key is put together for the look-up.
struct Reciente {
    QString conexion, esquema, tabla;
    Cercana* cercana = nullptr;
};
constexpr int MaximoRecientes = 8;
thread_local Reciente recientes[MaximoRecientes];
thread_local int siguiente_reciente = 0;
thread_local quint64 generacion_recientes = 0;

Cercana& cercana(const QSqlDatabase& db, const QString& tabla, const QString& esquema)
{
    // Read first: a list forgotten meanwhile is asked for again at the next call.
    const quint64 g = generacion.load(std::memory_order_acquire);
    const QString conexion = db.connectionName();
    if (generacion_recientes == g) {
        for (const Reciente& r : recientes)
            if (r.cercana && r.tabla == tabla && r.conexion == conexion && r.esquema == esquema)
                return *r.cercana;
    } else {
        for (Reciente& r : recientes)
            r = {};
        generacion_recientes = g;
    }
    const QString pedida = conexion + Separador + esquema + Separador + tabla;
    auto c = cercanas.find(pedida);
    if (c == cercanas.end() || c->generacion != g) {
        QStringList r = columnas_compartidas(db, tabla, esquema);
        // QHash keeps an element where it is until the table grows or loses it: the lists found
        // last are let go before any list is added.
        for (Reciente& x : recientes)
            x = {};
        if (c == cercanas.end() && cercanas.size() >= MaximoCercanas)
            cercanas.clear();
        c = cercanas.insert(pedida, {g, r, {}});
    }
    recientes[siguiente_reciente] = {conexion, esquema, tabla, &*c};
    siguiente_reciente = (siguiente_reciente + 1) % MaximoRecientes;
    return *c;
}

}  // namespace

QStringList columnas(const QSqlDatabase& db, const QString& tabla, const QString& esquema)
{
    return cercana(db, tabla, esquema).columnas;
}

QString columna_real(const QSqlDatabase& db, const QString& tabla, const QString& campo, const QString& esquema)
{
    Cercana& c = cercana(db, tabla, esquema);
    if (c.lugares.isEmpty())
        for (qsizetype i = 0; i < c.columnas.size(); ++i)
            if (!c.lugares.contains(c.columnas[i]))
                c.lugares.insert(c.columnas[i], static_cast<int>(i));
    // Spelt as the file spells it nearly always; in another case now and then.
    if (const auto i = c.lugares.constFind(campo); i != c.lugares.cend())
        return c.columnas[*i];
    for (const QString& k : std::as_const(c.columnas))
        if (k.compare(campo, Qt::CaseInsensitive) == 0)
            return k;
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
