#include "app/arranque.h"

#include "shell/ventana_principal.h"

namespace tpv {

void conecta_subsistemas(frmTPV* principal)
{
    principal->actualiza_disponibles();
}

}  // namespace tpv
