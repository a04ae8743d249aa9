#pragma once
// The codes a new record may take, read from what its table holds: the record windows propose
// one, and every save checks the code again.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace tpv {

// The highest code of the text field `campo` of `tabla` made only of digits (at most 18, so that
// it fits a whole number); nullopt when no code is. Throws ErrorTPV for a table or field the file
// lacks.
std::optional<qint64> mayor_codigo_en_cifras(QSqlDatabase db, const QString& tabla, const QString& campo);

// The lowest whole-number code of `campo` of `tabla` from 1 up, below `limite`, that no row holds;
// nullopt when every one is taken. Throws ErrorTPV for a table or field the file lacks.
std::optional<qint64> menor_codigo_libre(QSqlDatabase db, const QString& tabla, const QString& campo, qint64 limite);

}  // namespace tpv
