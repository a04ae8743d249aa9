#pragma once
// What tells a save that what it read a moment ago (a window's listing) is what the file still
// holds, so that it may take it as read instead of reading it again.

#include <QSqlDatabase>
#include <QtGlobal>

namespace tpv {

// A mark of what a connection's file holds. Two marks of one connection are equal only when
// nothing in the file can have changed between them: no row written through the connection
// (kept or undone later), no transaction or savepoint undone on it, no table changed through
// ddl.h, no transaction committed by any other connection (another till's). So what was read
// after the first mark is what the file still holds when a later mark equals it, and a save may
// take it as read instead of reading it again. Marks are conservative: a commit that changed
// nothing, or a transaction undone on any connection of the program, makes the next mark differ
// too. Marks of different connections, or of a connection closed since, never compare equal.
struct MarcaFichero {
    const void* conexion = nullptr;
    quint64 deshechos = 0;     // transactions undone and connections closed, in the whole program
    qint64 cambios = 0;        // rows the connection wrote
    unsigned int version = 0;  // the engine's version of the file's contents
    quint64 columnas = 0;      // the generation of the file's column lists (columnas.h)
    bool operator==(const MarcaFichero&) const = default;
};
MarcaFichero marca_fichero(const QSqlDatabase& db);

// A mark of what one table of a connection's main file holds, for what is read again and again
// while other tables are written (a run of invoices reads the same payment method each time).
// Two marks of one table of one connection are equal only when no row of it can have changed
// between them: none written through the connection (seen row by row as the engine writes it),
// no rows written that the engine did not show one by one (a table emptied at once: then every
// table's mark differs), no transaction or savepoint undone, no column list changed, no
// transaction committed by another connection; the connection's own commits keep it. Like the
// file's, these marks are conservative.
// The first mark of a connection starts watching its writes; from then on they are counted.
struct MarcaTabla {
    const void* conexion = nullptr;
    quint64 vigilancia = 0;    // the watch of the connection's writes it was taken under
    quint64 deshechos = 0;     // as in the file's mark
    quint64 escrituras = 0;    // rows of the table written through the connection
    qint64 no_vistas = 0;      // rows the engine counted as written and did not show one by one
    quint64 vueltas = 0;       // transactions the engine rolled back on the connection
    quint64 version = 0;       // the engine's count of other connections' commits
    quint64 columnas = 0;      // the generation of the file's column lists
    bool operator==(const MarcaTabla&) const = default;
};
MarcaTabla marca_tabla(const QSqlDatabase& db, const QString& tabla);

// The connection's writes are no longer watched: it closes next (what its watch kept is let
// go; a connection closed without it starts a new watch if its handle comes again).
void deja_de_vigilar(const QSqlDatabase& db);

}  // namespace tpv
