/*
 * Draws address and free-text labels line by line through a LineasEtiqueta, stopping once linea()
 * returns false.
 */
#include "output/etiqueta_direccion.h"

#include "output/hoja_etiquetas.h"
#include "platform/impresoras.h"
#include "rules/informes/columnas_listado.h"

#include <cmath>

namespace tpv {

double sangria_poblacion(const QFont& fuente)
{
    // Whole twips, fraction dropped: 8.25 points give 165 × 3.5 = 577.5, so 577.
    return std::floor(fuente.pointSizeF() * 20 * 3.5) / TwipsPorCm;
}

void pinta_etiqueta_direccion(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente,
                              const DireccionEtiqueta& d)
{
    LineasEtiqueta l(s, interior, fuente, interior.top(), true);
    if (!l.linea(d.nombre) || !l.linea(d.domicilio))
        return;
    // Read before the postal code moves `l` down, so the town can start at the same height.
    const double arriba = l.arriba();
    if (!l.linea(d.postal))
        return;
    // The town shares the postal code's line; it is cut at the label's edge like any line.
    const double sangria = sangria_poblacion(fuente);
    // An indent as wide as the label leaves the town out; the province still prints.
    if (sangria < interior.width()) {
        LineasEtiqueta poblacion(s, interior.adjusted(sangria, 0, 0, 0), fuente, arriba, true);
        poblacion.linea(d.poblacion);
    }
    // The town used its own LineasEtiqueta, so `l` stands just below the postal code.
    l.linea(d.provincia);
}

void pinta_etiqueta_texto(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente,
                          const QStringList& lineas)
{
    LineasEtiqueta l(s, interior, fuente, interior.top(), true);
    for (const QString& t : lineas)
        if (!l.linea(t))
            return;
}

}  // namespace tpv
