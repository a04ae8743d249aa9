/*
 * Works out how equal labels tile a printed page and checks that a chosen start position exists on
 * it. lee_hoja_etiquetas fills the sheet from the "Etiquetas" settings; columnas and filas derive
 * the grid from its sizes, and celda and interior turn a position in that grid into a rectangle.
 * Both checks return an empty text when there is nothing to report. comprueba_inicio relies on the
 * counts that comprueba_hoja tests, so the sheet check belongs first.
 */
#include "rules/hoja_etiquetas.h"

#include "base/ajustes.h"
#include "rules/conversiones.h"

#include <cmath>

namespace tpv {

namespace {
double mm(const char* clave, double defecto)
{
    const double v = a_simple(lee_ajuste(QStringLiteral("Etiquetas"), QString::fromUtf8(clave)));
    // A setting that reads as 0 yields the default.
    return v == 0 ? defecto : v;
}
}  // namespace

int HojaEtiquetas::columnas() const
{
    // n labels have n - 1 gaps between them, so one gap is added to the free width: (210 - 0 - 0 +
    // 0) / (70 + 0) = 3 columns by default.
    return int(std::floor((ancho_pagina - margen_izquierdo - margen_derecho + distancia_horizontal) / (ancho + distancia_horizontal)));
}
int HojaEtiquetas::filas() const
{
    return int(std::floor((alto_pagina - margen_superior - margen_inferior + distancia_vertical) / (alto + distancia_vertical)));
}
QRectF HojaEtiquetas::celda(int fila, int columna) const
{
    // Positions count from 1 and millimetres become centimetres: by default row 2, column 3 starts
    // at x = 14, y = (9 + 35) / 10 = 4.4.
    return {(margen_izquierdo + (columna - 1) * (ancho + distancia_horizontal)) / 10,
            (margen_superior + (fila - 1) * (alto + distancia_vertical)) / 10, ancho / 10, alto / 10};
}
QRectF HojaEtiquetas::interior(int fila, int columna) const
{
    return celda(fila, columna).adjusted(interior_izquierdo / 10, interior_superior / 10, -interior_derecho / 10,
                                         -interior_inferior / 10);
}
HojaEtiquetas lee_hoja_etiquetas()
{
    HojaEtiquetas h;
    h.ancho_pagina = mm("EtiTamañoPagAncho", 210);
    h.alto_pagina = mm("EtiTamañoPagAlto", 297);
    h.margen_superior = mm("EtiMargenPagSuperior", 9);
    h.margen_inferior = mm("EtiMargenPagInferior", 8);
    h.margen_izquierdo = mm("EtiMargenPagIzquierdo", 0);
    h.margen_derecho = mm("EtiMargenPagDerecho", 0);
    h.ancho = mm("EtiTamañoEtiAncho", 70);
    h.alto = mm("EtiTamañoEtiAlto", 35);
    h.interior_superior = mm("EtiMargenEtiSuperior", 1);
    h.interior_inferior = mm("EtiMargenEtiInferior", 1);
    h.interior_izquierdo = mm("EtiMargenEtiIzquierdo", 1);
    h.interior_derecho = mm("EtiMargenEtiDerecho", 1);
    h.distancia_horizontal = mm("EtiDistanciaHorizontal", 0);
    h.distancia_vertical = mm("EtiDistanciaVertical", 0);
    const QString f = lee_ajuste(QStringLiteral("Etiquetas"), QStringLiteral("EtiNombreFuente"));
    if (!f.isEmpty())
        h.fuente = f;
    h.puntos = mm("EtiTamañoFuente", 10);
    h.negrita = lee_ajuste(QStringLiteral("Etiquetas"), QStringLiteral("EtiNegritaFuente")) == QLatin1String("Si");
    return h;
}
QString comprueba_hoja(const HojaEtiquetas& h)
{
    // The label's sizes are tested before the counts, which divide by them.
    return h.ancho > 0 && h.alto > 0 && h.columnas() > 0 && h.filas() > 0 ? QString()
                                                                           : QStringLiteral("La etiqueta no cabe en la hoja.");
}
QString comprueba_inicio(const HojaEtiquetas& h, int fila, int columna)
{
    if (fila < 1 || fila > h.filas())
        return QStringLiteral("La fila ha de estar entre 1 y %1.").arg(h.filas());
    if (columna < 1 || columna > h.columnas())
        return QStringLiteral("La columna ha de estar entre 1 y %1.").arg(h.columnas());
    return {};
}

}  // namespace tpv
