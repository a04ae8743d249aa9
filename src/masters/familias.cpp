/*
 * Builds the family window from its description, then attaches the list of the family's articles;
 * the base must be constructed first, because the attached part goes into it and both accessors
 * forward to that part.
 */
#include "masters/familias.h"

#include "masters/descripcion_grupos.h"
#include "masters/relacionados.h"

namespace tpv {

frmFamilias::frmFamilias(QWidget* padre)
    : FicheroMaestro(descripcion_familias(), padre),
      articulos_(anade_relacionados(*this, 1,
                                    relacionados_articulos(QStringLiteral("Familia"),
                                                           QStringLiteral("Artículos de la Familia: "))))
{
}

QTreeView* frmFamilias::lvArticulos() const
{
    return articulos_->lista();
}

QToolBar* frmFamilias::toolArticulos() const
{
    return articulos_->barra();
}

}  // namespace tpv
