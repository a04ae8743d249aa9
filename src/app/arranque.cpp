#include "app/arranque.h"

#include "shell/auxiliares.h"
#include "shell/contrasenas.h"
#include "shell/ventana_principal.h"

namespace tpv {

void conecta_subsistemas(frmTPV* principal)
{
    registra_ventanas_auxiliares();
    registra_menus_serie_b([] { menus_serie_b(); });
    principal->ganchos().al_salir = [] { olvida_accesos(); };
    principal->actualiza_disponibles();
}

}  // namespace tpv
