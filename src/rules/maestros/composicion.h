#pragma once
// Composition of composite articles: which components an article may take without making the
// composition circular.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tpv {

// True when adding `componente` to the composition of `compuesto` would make it contain itself:
// `componente` is `compuesto`, or it contains `compuesto` through the stored compositions
// ("Articulos Compuestos") at any depth. Codes compare without regard to case, as the database
// compares them. Stored compositions that already loop do not hang the walk.
bool forma_ciclo(const QSqlDatabase& db, const QString& compuesto, const QString& componente);

// The codes among `componentes` that `compuesto` may not take (see `forma_ciclo`), in order.
QStringList componentes_en_ciclo(const QSqlDatabase& db, const QString& compuesto, const QStringList& componentes);

}  // namespace tpv
