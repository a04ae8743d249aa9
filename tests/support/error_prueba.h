#pragma once
// What a test checks a refusal by: the number of the error a call throws.

#include "base/error.h"

#include <QString>

namespace tpv::prueba {

// The number of the ErrorTPV that `f` throws, its text in `texto` when given; 0 when it throws
// none: what a refusal of the store is checked by.
template <typename F>
int error_de(F&& f, QString* texto = nullptr)
{
    try {
        f();
    } catch (const ErrorTPV& e) {
        if (texto)
            *texto = e.descripcion();
        return e.numero();
    }
    return 0;
}

}  // namespace tpv::prueba
