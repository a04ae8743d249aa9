/*
 * Tracks whether a window's record is browsed, added or changed, and settles whether leaving it
 * may go on.
 */
#include "shell/estado_registro.h"

#include "platform/dialogos.h"

namespace tpv {

bool EstadoRegistro::cambia()
{
    if (modo_ != ModoRegistro::Consulta)
        return false;
    modo_ = ModoRegistro::Cambio;
    return true;
}

bool EstadoRegistro::pregunta_salida(const QString& pregunta, const QString& titulo,
                                     const std::function<bool()>& guarda, const std::function<bool()>& vacio)
{
    if (!hay_cambios())
        return false;
    if (anadiendo() && vacio && vacio()) {
        consulta();
        return false;
    }
    const Respuesta r = mensaje(pregunta, Icono::Pregunta, Botones::SiNoCancelar, titulo);
    // `guarda` is true when stored, while true here stops the caller, hence the negation; `modo_`
    // is not reset on this path.
    if (r == Respuesta::Si)
        return !guarda();
    if (r == Respuesta::No) {
        consulta();
        return false;
    }
    return true;
}

}  // namespace tpv
