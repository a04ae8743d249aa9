/*
 * Builds the sales-agent window by handing its description to FicheroMaestro.
 */
#include "masters/representantes.h"

#include "masters/descripcion_personal.h"

namespace tpv {

frmRepresentantes::frmRepresentantes(QWidget* padre) : FicheroMaestro(descripcion_representantes(), padre) {}

}  // namespace tpv
