/*
 * Gives the window registry one factory for each of three window names; each call of a factory
 * builds a new window without a parent.
 */
#include "utilities/registro_escritorio.h"

#include "shell/registro_ventanas.h"
#include "utilities/agenda.h"
#include "utilities/calculadora.h"
#include "utilities/telefonos.h"

namespace tpv {

void registra_ventanas_escritorio()
{
    registra_ventana(QStringLiteral("frmUtiCalculadora"), [] { return new frmUtiCalculadora; });
    registra_ventana(QStringLiteral("frmUtiAgenda"), [] { return new frmUtiAgenda; });
    registra_ventana(QStringLiteral("frmTelefonos"), [] { return new frmTelefonos; });
}

}  // namespace tpv
