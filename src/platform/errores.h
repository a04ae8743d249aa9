#pragma once
// The common error box, and the command runner that reports what a command throws with it.

#include "base/error.h"

namespace tpv {

// The common error box, shown through the dialog service with the text of `texto_error`.
void informa_error(int numero, const QString& descripcion);
void informa_error(const ErrorTPV& e);
void informa_error(const std::exception& e);

// Runs a command body, reporting what it throws with the common box. Returns false on failure.
template <typename F>
bool ejecuta_comando(F&& cuerpo)
{
    try {
        cuerpo();
        return true;
    } catch (const ErrorTPV& e) {
        informa_error(e);
    } catch (const std::exception& e) {
        informa_error(e);
    }
    return false;
}

}  // namespace tpv
