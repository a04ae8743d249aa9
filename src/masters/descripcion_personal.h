#pragma once
// The descriptions of the three master files of the shop's people and tills, each kept on the
// master-record template: sales agents ("Representantes", with their commission rate and the
// base it applies to), shop assistants ("Dependientes", with their hourly rate shown in the
// other currency) and tills ("Cajas", with their opening balance). The agent and the assistant
// share the address, picture and bank fields; each of the three has the statistics,
// accumulations and documents pages, empty and switched off until the statistics exist.

#include "masters/descripcion_ficha.h"

namespace tpv {

DescripcionFicha descripcion_representantes();
DescripcionFicha descripcion_dependientes();
DescripcionFicha descripcion_cajas();

}  // namespace tpv
