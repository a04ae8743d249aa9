#pragma once
// The columns a file's table really has, read once per connection and kept: writers skip the
// fields an older file lacks, readers ask before reading a field that may be missing. A list
// asked for again by the same thread, spelt the same way, is one look-up without a lock.
// The list is forgotten when the connection closes and after every structure change made
// through this layer (ddl.h); code that changes a table by other means calls `olvida_columnas`.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tpv {

// Column names in the file's order; empty when the table does not exist. `esquema` is the
// alias of an attached file ("" for the connection's own file).
QStringList columnas(const QSqlDatabase& db, const QString& tabla, const QString& esquema = {});
// Case-insensitive, as SQLite names are.
bool tiene_columna(const QSqlDatabase& db, const QString& tabla, const QString& campo,
                   const QString& esquema = {});
// The file's own spelling of a column ("" when absent).
QString columna_real(const QSqlDatabase& db, const QString& tabla, const QString& campo,
                     const QString& esquema = {});

// A number that changes whenever a column list is forgotten (any of the calls below): what was
// worked out from the lists read before it (the shapes of a writer's statements) is checked
// against the file's columns again once it has changed.
quint64 generacion_columnas();

void olvida_columnas();                             // everything
void olvida_columnas(const QSqlDatabase& db);       // one connection
void olvida_columnas(const QString& nombreConexion, const QString& esquema);  // one attached file

}  // namespace tpv
