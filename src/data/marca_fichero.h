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

}  // namespace tpv
