/*
 * Builds the till window by passing its description to FicheroMaestro.
 */
#include "masters/cajas.h"

#include "masters/descripcion_personal.h"

namespace tpv {

frmCajas::frmCajas(QWidget* padre) : FicheroMaestro(descripcion_cajas(), padre) {}

}  // namespace tpv
