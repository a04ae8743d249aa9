#include "data/marca_fichero.h"

#include "base/error.h"
#include "data/columnas.h"
#include "data/consulta.h"

#include <sqlite3.h>

namespace tpv {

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

}  // namespace tpv
