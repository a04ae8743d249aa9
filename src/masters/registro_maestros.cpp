#include "masters/registro_maestros.h"

#include "masters/clientes.h"
#include "masters/proveedores.h"
#include "shell/registro_ventanas.h"

namespace tpv {

void registra_ventanas_maestros()
{
    registra_ventana(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    registra_ventana(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
}

}  // namespace tpv
