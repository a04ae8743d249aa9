#include "masters/registro_maestros.h"

#include "masters/clientes.h"
#include "masters/proveedores.h"
#include "masters/descripcion_terceros.h"
#include "masters/piezas_ficha.h"
#include "shell/buscar.h"
#include "shell/registro_ventanas.h"

namespace tpv {

void registra_ventanas_maestros()
{
    registra_ventana(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    registra_ventana(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
    // A search on their tables from any window lists the fields by these windows' captions.
    registra_rotulos(QStringLiteral("Clientes"), [] { return rotulos_campos(descripcion_clientes()); });
    registra_rotulos(QStringLiteral("Proveedores"), [] { return rotulos_campos(descripcion_proveedores()); });
}

}  // namespace tpv
