#pragma once
// The company password asked of the operator, and the opening of the company chosen in the
// selection dialog.

#include <QString>

namespace tpv {

// Asks the password of the company file `fichero` (a bare name of the data folder) when it has
// one. True when it has none or the operator answers it; false for a wrong, empty or cancelled
// answer. A failure reading the record is reported once with the common error box and gives
// false: a company whose password cannot be verified is not opened. A correct answer to a
// password stored as typed replaces it by its verifier.
bool pide_contrasena_empresa(const QString& fichero);

// What the selection dialog runs for the chosen file. Refuses a name that is not a company
// file's; asks the password (`pide_contrasena_empresa`) and on refusal changes nothing.
// Accepted: opens it with `abre_empresa` and, when that succeeds, sets the caption with the code
// and the name. Returns whether the company was opened; when it was not, the company open
// before stays open as it was.
bool abre_empresa_elegida(const QString& fichero);

}  // namespace tpv
