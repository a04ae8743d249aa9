#pragma once
// The descriptions of the two party files kept on the master-record template: customers
// ("Clientes") and suppliers ("Proveedores"). The supplier window is the customer window's
// twin: "Tipo Proveedor" and "Codigo Cliente" instead of the zone, the agent, the tariff and the
// copies.

#include "masters/descripcion_ficha.h"

namespace tpv {

DescripcionFicha descripcion_clientes();
DescripcionFicha descripcion_proveedores();

}  // namespace tpv
