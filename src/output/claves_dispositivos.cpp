/*
 * Reads a device setting, falling back to its table default only when the key was never stored;
 * unlisted keys give an empty text.
 */
#include "output/claves_dispositivos.h"

#include <cstring>

namespace tpv::dispositivo {

QString lee_dispositivo(ClaveAjuste clave)
{
    if (hay_ajuste(clave))
        return lee_ajuste(clave);
    for (const ClaveDispositivo& c : claves_dispositivos)
        if (std::strcmp(c.clave.seccion, clave.seccion) == 0 && std::strcmp(c.clave.clave, clave.clave) == 0)
            return c.sin_guardar ? QString::fromUtf8(c.sin_guardar) : QString();
    return {};
}

}  // namespace tpv::dispositivo
