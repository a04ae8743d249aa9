#pragma once
// The company password asked of the operator, and the opening of the company chosen in the
// selection dialog.

#include <QString>

namespace tpv {

// Asks the password of the company file `fichero` (a bare name of the data folder) when it has
// one. True when it has none or the operator answers it; false for a wrong, empty or cancelled
// answer. The record is read without writing anything to the file. A failure reading it is
// reported once, in plain words when it is the file's (`informa_fallo_empresa`), and gives
// false: a company whose password cannot be verified is not opened. A correct answer to a
// password stored as typed replaces it by its verifier.
bool pide_contrasena_empresa(const QString& fichero);

// What the selection dialog runs for the chosen file. Refuses a name that is not a company
// file's; reads its record, refuses a file or folder that cannot be written before asking
// anything, then asks the password as `pide_contrasena_empresa` does. A wrong answer is told with
// "Contraseña de empresa incorrecta." (under `titulo`, the application's when empty). Accepted:
// opens it with `abre_empresa` and, when that succeeds, sets the caption with the code and the
// name. Every refusal is told once, and changes nothing: the company open before stays open as
// it was. Returns whether the company was opened.
bool abre_empresa_elegida(const QString& fichero, const QString& titulo = {});

}  // namespace tpv
