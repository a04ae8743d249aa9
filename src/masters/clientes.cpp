/*
 * Builds the customer window by passing its description to FicheroMaestro.
 */
#include "masters/clientes.h"

#include "masters/descripcion_terceros.h"

namespace tpv {

frmClientes::frmClientes(QWidget* padre) : FicheroMaestro(descripcion_clientes(), padre) {}

}  // namespace tpv
