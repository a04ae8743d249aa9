#pragma once
// The descriptions of the two small grouping files, families of articles and zones of
// customers: a code, a name and free remarks, a page that lists what belongs to the group, and
// the statistics and accumulations pages (empty and switched off for now).

#include "masters/descripcion_ficha.h"

namespace tpv {

DescripcionFicha descripcion_familias();
DescripcionFicha descripcion_zonas();

}  // namespace tpv
