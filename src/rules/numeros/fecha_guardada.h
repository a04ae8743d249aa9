#pragma once
// A stored date as a list shows it, read from the stored text itself: making a moment of it in
// local time asks the system for its time zone on every row, which a list of thousands of rows
// feels.

#include <QString>
#include <QVariant>

struct sqlite3;

namespace tpv {

// A stored date as the lists show it. A day ("yyyy-MM-dd", with or without its time, or any
// other form the data layer reads as one) as "dd-mm-yyyy"; the empty date and NULL as ""; and
// whatever else the field holds (a text or a number another program wrote: "10/03/2024",
// "2024-02-30", 45000) as it is stored, so that the list never hides a value it cannot read.
QString texto_fecha_guardada(const QVariant& almacenado);

// Registers texto_fecha(x) on a raw connection: `texto_fecha_guardada` of the stored value, NULL
// for NULL, so that a pattern on a date field compares with the text the list shows. False on
// failure.
bool registra_texto_fecha(sqlite3* db);

}  // namespace tpv
