/*
 * Describes a page of equal labels, its sizes preset to three columns by eight rows, together with
 * the functions that read it from the settings and check it before printing starts at a chosen
 * label.
 */
#pragma once
// Placeholder of the label sheet until its own branch is merged.
#include <QRectF>
#include <QString>
#include <vector>

class QFont;

namespace tpv {

struct HojaEtiquetas {
    // Page, margins, label and gaps are in millimetres; celda and interior return centimetres.
    double ancho_pagina = 210, alto_pagina = 297;
    double margen_superior = 9, margen_inferior = 8, margen_izquierdo = 0, margen_derecho = 0;
    double ancho = 70, alto = 35;
    double interior_superior = 1, interior_inferior = 1, interior_izquierdo = 1, interior_derecho = 1;
    double distancia_horizontal = 0, distancia_vertical = 0;
    QString fuente = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false, cursiva = false, subrayado = false;
    int columnas() const;
    int filas() const;
    QRectF celda(int fila, int columna) const;
    QRectF interior(int fila, int columna) const;
    QFont fuente_etiqueta() const;
};
HojaEtiquetas lee_hoja_etiquetas();
QString comprueba_hoja(const HojaEtiquetas& h);
// Row and column count from 1, as in celda.
QString comprueba_inicio(const HojaEtiquetas& h, int fila, int columna);

}  // namespace tpv
