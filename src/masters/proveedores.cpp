/*
 * Builds the supplier record window by handing its description to the shared master-record base.
 */
#include "masters/proveedores.h"

#include "masters/descripcion_terceros.h"

namespace tpv {

frmProveedores::frmProveedores(QWidget* padre) : FicheroMaestro(descripcion_proveedores(), padre) {}

}  // namespace tpv
