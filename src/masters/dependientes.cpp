/*
 * Builds the window by handing descripcion_dependientes() to the FicheroMaestro base.
 */
#include "masters/dependientes.h"

#include "masters/descripcion_personal.h"

namespace tpv {

frmDependientes::frmDependientes(QWidget* padre) : FicheroMaestro(descripcion_dependientes(), padre) {}

}  // namespace tpv
