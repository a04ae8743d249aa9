/*
 * Builds the zone window from its description and attaches the related customers to page 1; the
 * list and toolbar accessors simply forward to that page object.
 */
#include "masters/zonas.h"

#include "masters/descripcion_grupos.h"
#include "masters/relacionados.h"

namespace tpv {

frmZonas::frmZonas(QWidget* padre)
    : FicheroMaestro(descripcion_zonas(), padre),
      clientes_(anade_relacionados(*this, 1,
                                   relacionados_clientes(QStringLiteral("Zona"), QStringLiteral("Clientes de la Zona: "))))
{
}

QTreeView* frmZonas::lvClientes() const
{
    return clientes_->lista();
}

QToolBar* frmZonas::toolClientes() const
{
    return clientes_->barra();
}

}  // namespace tpv
