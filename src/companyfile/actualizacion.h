#pragma once
// Structure upgrade: brings a company file of an earlier version to the current structure.

#include <QString>

namespace tpv {

// Upgrades the company file at `ruta` (on a connection of its own): adds the tables, fields and
// indexes it lacks, widens what must be wider, imports the update print formats once and makes
// the barcode face available. Reports a failure once and returns false: a file in use, damaged
// or read-only in plain words (`informa_fallo_empresa`), any other with the common error box.
bool actualiza_estructura(const QString& ruta);

}  // namespace tpv
