#include "data/marca_fichero.h"

#include "base/error.h"
#include "data/columnas.h"
#include "data/consulta.h"

#include <QMutex>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tpv {

namespace {

// Table names as the engine compares them: ASCII letters in either case are one.
char minuscula(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct HashSinCaso {
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (const char c : t)
            h = (h ^ static_cast<unsigned char>(minuscula(c))) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

struct IgualSinCaso {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (minuscula(a[i]) != minuscula(b[i]))
                return false;
        return true;
    }
};

// What the engine told of one connection's writes: the rows of each table, all the rows, and the
// transactions it rolled back. Only the connection's own thread changes them, from its steps.
struct Escrituras {
    quint64 numero = 0;  // which watch it is, of all the program's
    std::unordered_map<std::string, quint64, HashSinCaso, IgualSinCaso> porTabla;
    qint64 vistas = 0;
    quint64 vueltas = 0;
    // The table written last: a save writes one table's rows in a run, and the engine names it
    // each time with the same characters. Checked by its text too, since those characters may
    // come to name another table once the engine reads the file's tables again.
    const char* ultima = nullptr;
    std::pair<const std::string, quint64>* cuenta = nullptr;
};

QMutex& cerrojo_escrituras()
{
    static QMutex m;
    return m;
}

std::unordered_map<sqlite3*, std::unique_ptr<Escrituras>>& vigiladas()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<Escrituras>> v;
    return v;
}

void al_escribir(void* datos, int, const char*, const char* tabla, sqlite3_int64)
{
    auto* e = static_cast<Escrituras*>(datos);
    ++e->vistas;
    if (tabla == e->ultima && std::strcmp(tabla, e->cuenta->first.c_str()) == 0) {
        ++e->cuenta->second;
        return;
    }
    const std::string_view nombre(tabla);
    auto it = e->porTabla.find(nombre);
    if (it == e->porTabla.end())
        it = e->porTabla.emplace(std::string(nombre), 0).first;
    ++it->second;
    e->ultima = tabla;
    e->cuenta = &*it;
}

void al_deshacer(void* datos)
{
    ++static_cast<Escrituras*>(datos)->vueltas;
}

// The watch of the connection's writes, begun if none is under way. The engine tells which
// watch its hooks serve: a connection that got the handle of one closed without a word (or
// whose hooks something else took) starts a new watch, whose marks equal no earlier one.
Escrituras& escrituras_de(sqlite3* h)
{
    static quint64 vigilancias = 0;
    QMutexLocker l(&cerrojo_escrituras());
    std::unique_ptr<Escrituras>& e = vigiladas()[h];
    void* servida = e ? sqlite3_update_hook(h, &al_escribir, e.get()) : nullptr;
    if (!e || servida != e.get() || sqlite3_rollback_hook(h, &al_deshacer, e.get()) != e.get()) {
        e = std::make_unique<Escrituras>();
        e->numero = ++vigilancias;
        sqlite3_update_hook(h, &al_escribir, e.get());
        sqlite3_rollback_hook(h, &al_deshacer, e.get());
    }
    return *e;
}

}  // namespace

MarcaFichero marca_fichero(const QSqlDatabase& db)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión no está abierta"));
    MarcaFichero m;
    m.conexion = h;
    m.deshechos = cuenta_deshechos();
    // The rows written by the connection count from when each statement ran, kept or not; the
    // engine's version of the file changes with every commit, its own and another connection's,
    // which it sees from its next read on (the mark taken before a read is then older, and a
    // later one differs from it, never the other way round).
    m.cambios = sqlite3_total_changes64(h);
    // A table made, changed or dropped counts no rows: the column lists are read again after it.
    m.columnas = generacion_columnas();
    sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &m.version);
    return m;
}

MarcaTabla marca_tabla(const QSqlDatabase& db, const QString& tabla)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión no está abierta"));
    const Escrituras& e = escrituras_de(h);
    MarcaTabla m;
    m.conexion = h;
    m.vigilancia = e.numero;
    m.deshechos = cuenta_deshechos();
    // A table's name is mostly plain ASCII: looked up as it is, with no UTF-8 copy made.
    char corto[64];
    QByteArray largo;
    std::string_view nombre;
    if (tabla.size() <= qsizetype(sizeof corto) &&
        std::all_of(tabla.cbegin(), tabla.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        std::transform(tabla.cbegin(), tabla.cend(), corto, [](QChar c) { return static_cast<char>(c.unicode()); });
        nombre = std::string_view(corto, static_cast<std::size_t>(tabla.size()));
    } else {
        largo = tabla.toUtf8();
        nombre = std::string_view(largo.constData(), static_cast<std::size_t>(largo.size()));
    }
    if (const auto it = e.porTabla.find(nombre); it != e.porTabla.end())
        m.escrituras = it->second;
    // A table emptied at once shows no row, but the engine counts them: a difference that
    // changes tells rows written unseen, of whichever table.
    m.no_vistas = sqlite3_total_changes64(h) - e.vistas;
    m.vueltas = e.vueltas;
    m.columnas = generacion_columnas();
    // Other connections' commits only: the connection's own are in the rows it wrote, and a run
    // that commits every document keeps what it read of tables it does not write.
    static const QString Version = QStringLiteral("PRAGMA main.data_version");
    Sentencia s(db, Version);
    if (s.siguiente())
        m.version = static_cast<quint64>(s.entero(0));
    return m;
}

void deja_de_vigilar(const QSqlDatabase& db)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        return;
    QMutexLocker l(&cerrojo_escrituras());
    const auto it = vigiladas().find(h);
    if (it == vigiladas().end())
        return;
    sqlite3_update_hook(h, nullptr, nullptr);
    sqlite3_rollback_hook(h, nullptr, nullptr);
    vigiladas().erase(it);
}

}  // namespace tpv
