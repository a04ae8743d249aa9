#pragma once
// The day of a stored date, read from the stored text itself: making a moment of it in local
// time asks the system for its time zone on every row, which a list of thousands of rows feels.

#include <QDate>
#include <QVariant>

namespace tpv {

// The day `almacenado` holds ("yyyy-MM-dd", with or without its time), or, for any other form,
// the day the data layer reads from it; the empty date of the file as a null date.
QDate dia_guardado(const QVariant& almacenado);

}  // namespace tpv
