#include "masters/registro_maestros.h"

#include "masters/cajas.h"
#include "masters/clientes.h"
#include "masters/dependientes.h"
#include "masters/proveedores.h"
#include "masters/representantes.h"
#include "shell/registro_ventanas.h"

namespace tpv {

void registra_ventanas_maestros()
{
    registra_ventana(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    registra_ventana(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
    registra_ventana(QStringLiteral("frmRepresentantes"), [] { return new frmRepresentantes; });
    registra_ventana(QStringLiteral("frmDependientes"), [] { return new frmDependientes; });
    registra_ventana(QStringLiteral("frmCajas"), [] { return new frmCajas; });
}

}  // namespace tpv
