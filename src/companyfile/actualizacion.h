#pragma once
// Structure upgrade: brings a company file of an earlier version to the current structure.

#include <QString>

namespace tpv {

// Upgrades the company file at `ruta` (on a connection of its own): adds the tables, fields and
// indexes it lacks, widens what must be wider, imports the update print formats once and makes
// the barcode face available. Reports a failure once with the common error box and returns
// false; the company can still be opened.
bool actualiza_estructura(const QString& ruta);

}  // namespace tpv
