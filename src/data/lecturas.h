#pragma once
// Small reads and deletions by one field's value, for the windows' look-ups: the table and every
// field named through the catalogue and the open file's own column list (a name either lacks is
// refused, never placed in SQL), the value always bound.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tpv {

// The fields `campos` of the first row of `tabla` whose field `campo` holds `valor`, in the order
// asked (a stored NULL as a null QVariant); nullopt when no row does. Throws ErrorTPV for a name
// the catalogue or the file lacks, and on a database failure.
std::optional<QVariantList> lee_registro(QSqlDatabase db, const QString& tabla, const QString& campo,
                                         const QVariant& valor, const QStringList& campos);

// Every row of `tabla` whose field `campo` holds `valor`, in the order of the field `orden`, with
// all the fields the file's table has: their names as the file spells them, and each row's values
// in that order.
struct FilasLeidas {
    QStringList columnas;
    std::vector<QVariantList> filas;
    // The place of a field among `columnas` (compared without case); -1 when the file lacks it.
    int columna(const QString& campo) const;
};
FilasLeidas lee_filas(QSqlDatabase db, const QString& tabla, const QString& campo, const QVariant& valor,
                      const QString& orden);

// Deletes the rows of `tabla` whose field `campo` holds `valor`; how many went.
int borra_filas(QSqlDatabase db, const QString& tabla, const QString& campo, const QVariant& valor);

}  // namespace tpv
