#pragma once
// One article label drawn into its cell: the barcode of the code (models 1 and 2), then the
// lines "Ref: " and the code, the description, "PVP: " and the price (models 2 and 3) and the
// size line when asked, stepping down and cut to the label as every label's lines are.

#include "rules/etiquetas_banco/etiquetas_articulos.h"

#include <QFont>
#include <QRectF>

namespace tpv {

class SuperficieImpresion;

// The label models, as the window offers them.
enum ModeloEtiqueta : int {
    BarrasReferenciaDescripcion = 1,        // barcode, "Ref: ", description
    BarrasReferenciaDescripcionPrecio = 2,  // barcode, "Ref: ", description, "PVP: "
    ReferenciaDescripcionPrecio = 3,        // "Ref: ", description, "PVP: "
    ReferenciaDescripcion = 4,              // "Ref: ", description
};

struct OpcionesBarras {
    bool ean13 = true;  // "Codigo Barras EAN 13": EAN-13 for a code that is one, Code 39 for any other
    int tamano = 24;    // "Codigo Barras Code 39": the bars' height in the list's points (× 16.7 1440ths of an inch)
};

// What became of a label's barcode.
enum class EstadoBarras {
    SinBarras,     // a model without a barcode
    Impresas,      // the bars of the code, in the symbology asked
    Sustituidas,   // EAN-13 asked for a code that is not one: Code 39 bars printed
    Rechazadas,    // no bars: the code cannot be put in bars (or they do not fit); its text marked instead
};

// The bars' height for the options, in cm: 645/1440 of an inch with the EAN-13 option, else size × 16.7/1440.
double alto_barras_etiqueta(const OpcionesBarras& o);
// The same cut to the label's inner height, so that the bars of a short label never run into the
// next row: what a label draws. Bars shorter than the smallest size offered (12, about 3,5 mm) are
// not drawn: the code is marked instead and the label counts as without bars.
double alto_barras_etiqueta(const OpcionesBarras& o, const QRectF& interior);

// The mark printed in place of the bars of a code that cannot have them.
QString marca_sin_barras(const QString& codigo);

// Draws the label of model `modelo` (1..4; any other draws nothing) inside `interior` (cm) in
// `fuente`. The bars and the mark that stands for them stay inside `interior`. True when the barcode was refused or substituted (what the run's end message counts);
// `estado`, when given, tells which.
bool pinta_etiqueta_articulo(SuperficieImpresion& s, const QRectF& interior, const QFont& fuente, int modelo,
                             const TextosEtiqueta& t, const OpcionesBarras& o, EstadoBarras* estado = nullptr);

}  // namespace tpv
