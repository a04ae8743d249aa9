/*
 * Makes the company window available by name and ties the main window's new-company command to it.
 */
#include "masters/registro_empresas.h"

#include "companyfile/empresas.h"
#include "masters/empresas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

namespace tpv {

void registra_ventana_empresas(frmTPV* principal)
{
    registra_ventana(QStringLiteral("frmEmpresas"), [] { return new frmEmpresas; });
    // Without a main window there is no command to connect, so the registration alone is done.
    if (!principal)
        return;
    principal->comandos().conecta(ComandoNuevaEmpresa, [](frmTPV& p) {
        // The free number is looked up when the command runs, not when it is connected.
        p.abre_ventana(QStringLiteral("frmEmpresas"), {{QStringLiteral("AltaRapida"), primera_empresa_libre()}});
    });
}

}  // namespace tpv
