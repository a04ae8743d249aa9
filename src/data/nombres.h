#pragma once
// The names a query is built from: a table of the catalogue and a field as the open file spells
// it, each refused with its own error number when the catalogue or the file lacks it.

#include "data/catalogo.h"

#include <QSqlDatabase>
#include <QString>

namespace tpv {

namespace nerror {
inline constexpr int TablaNoEncontrada = 3078;     // a table the catalogue or the file lacks
inline constexpr int CampoNoEncontrado = 3265;     // a field the table lacks
}  // namespace nerror

// The catalogue's table of that name; throws ErrorTPV 3078 for a name it does not declare.
const Tabla& tabla_catalogo(const QString& tabla);
// The file's own spelling of a field of the table (its column list, read once per connection);
// throws ErrorTPV 3078 when the file lacks the table and 3265 when it lacks the field.
QString campo_fichero(QSqlDatabase db, const QString& tabla, const QString& campo);

}  // namespace tpv
