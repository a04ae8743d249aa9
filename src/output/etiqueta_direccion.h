#pragma once
// One address label or one free-text label, drawn into its cell of the label sheet. The lines
// step down and are cut at the label's edge as every label of the sheet does
// (output/hoja_etiquetas.h); these labels carry no barcode, so their first line always prints.

#include "rules/etiquetas_banco/etiquetas_direcciones.h"

#include <QFont>
#include <QRectF>
#include <QStringList>

namespace tpv {

class SuperficieImpresion;

// How far right of the label's text the town stands on the postal code's line, in cm: three and
// a half lines of the font's height (700/1440 of an inch at 10 points), so the town never covers the code.
double sangria_poblacion(const QFont& fuente);

// Name; street; postal code with the town beside it; province. `interior` is the label inside
// its inner margins, in cm.
void pinta_etiqueta_direccion(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente,
                              const DireccionEtiqueta& d);

// The lines as they stand, one below the other; an empty line keeps its place.
void pinta_etiqueta_texto(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente,
                          const QStringList& lineas);

}  // namespace tpv
