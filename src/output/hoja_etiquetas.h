#pragma once
// Printing on a sheet of labels: the lines of one label, and the run that places labels cell
// after cell (left to right, then top to bottom, a new page after the last cell).

#include "platform/impresoras.h"
#include "rules/etiquetas_banco/hoja_etiquetas.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

namespace tpv {

// The height of one line of a label in a font of S points (S/72 of an inch) and the space left
// between two lines (the whole part of S × 4 1440ths of an inch: 40 at 10 points), in cm.
double alto_linea_etiqueta(const QFont& fuente);
double espacio_lineas_etiqueta(const QFont& fuente);

// The width of a text in a font, in cm, as the printer draws it.
double ancho_texto_etiqueta(const QString& texto, const QFont& fuente);

// Lines of one label, stepping down as the rules say, cut to the label's width.
//
// `arriba_cm` is the top of the first line: the interior's top on a label without a barcode, the
// bars' bottom plus `espacio_lineas_etiqueta` on one with it. A line whose bottom would not stay
// above the interior's bottom ends the label: it and every line after it are left out, except
// that with `primera_siempre` the first line always prints. A line wider than the interior is cut
// at its right edge with "…", so no text runs into the next label.
class LineasEtiqueta {
public:
    LineasEtiqueta(SuperficieImpresion& s, QRectF interior, QFont fuente, double arriba_cm,
                   bool primera_siempre);
    bool linea(const QString& texto);   // prints it when it fits; false once the label is full
    double arriba() const { return arriba_; }  // top of the next line
    bool llena() const { return llena_; }

private:
    SuperficieImpresion& s_;
    QRectF interior_;
    QFont fuente_;
    double arriba_;
    bool primera_siempre_;
    bool primera_ = true;
    bool llena_ = false;
};

// A text cut at the right with "…" so that it is no wider than `ancho_cm` in the font; the text
// itself when it fits.
QString corta_texto_etiqueta(const QString& texto, const QFont& fuente, double ancho_cm);

// The run: `etiquetas` labels from (fila, columna) of the first sheet (cells counted from 1);
// `pinta(i, interior)` draws label i (0-based) inside its cell's inner margins, with the surface's
// font already set to the labels' font. Label after label the cell moves one column to the right,
// past the last column to column 1 of the next row, past the last row to row 1, column 1 of a new
// page, which is begun only when a label goes on it: a run that fills its last sheet leaves no
// blank page. The run asks the surface for the whole page, so cells stand where the sheet's
// margins, measured from the paper's edge, put them. A label whose `pinta` throws ErrorTPV keeps
// what it drew and the run goes on with the next label in the next cell (a caller that counts
// such labels catches them in `pinta`). The job is ended at the end unless `termina` is false.
// No labels (0 or fewer) draws nothing, starts no job and ends none.
//
// The sheet and the start must pass `comprueba_hoja` and `comprueba_inicio`: otherwise nothing is
// drawn and ErrorTPV (ArgumentoNoValido) carries that message. Returns the pages used.
int imprime_hoja_etiquetas(SuperficieImpresion& s, const HojaEtiquetas& h, int fila, int columna,
                           int etiquetas, const std::function<void(int i, const QRectF& interior)>& pinta,
                           bool termina = true);

}  // namespace tpv
