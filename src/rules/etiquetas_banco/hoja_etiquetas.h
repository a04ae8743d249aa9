#pragma once
// The sheet of labels every label window prints on: its size and margins, the size of one label,
// its inner margins and the gaps between labels (millimetres), and the labels' font, as the
// label-sheet settings window keeps them in the settings section "Etiquetas". The label windows
// and their runs read it afresh for every count and every print, so a change saved in the
// settings window holds from the next print on.
//
// Cells are counted from 1: row 1, column 1 is the top-left label. Positions are handed in
// centimetres from the paper's top-left corner: the label run prints on the whole page.

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QFont;

namespace tpv {

struct HojaEtiquetas {                  // millimetres and points; every 0 read already took its default
    double ancho_pagina = 210, alto_pagina = 297;
    double margen_superior = 9, margen_inferior = 8, margen_izquierdo = 0, margen_derecho = 0;
    double ancho = 70, alto = 35;       // one label
    double interior_superior = 1, interior_inferior = 1, interior_izquierdo = 1, interior_derecho = 1;
    double distancia_horizontal = 0, distancia_vertical = 0;
    QString fuente = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false, cursiva = false, subrayado = false;

    // Labels across: floor((usable width + gap) / (label width + gap)), the usable width being the
    // sheet's width less its left and right margins; 0 when none fits. Worked out on the lengths
    // as decimals (to the billionth of a millimetre), with no rounding error: labels that fill
    // the usable width exactly all count.
    int columnas() const;
    // Labels down, the same with the heights, the top and bottom margins and the vertical gap.
    int filas() const;
    // The box of the label at (fila, columna), in cm from the paper's top left: one
    // column to the next is the label's width plus the horizontal gap, one row to the next its
    // height plus the vertical gap.
    QRectF celda(int fila, int columna) const;
    // The same box inside the label's four inner margins: where its text and bars go.
    QRectF interior(int fila, int columna) const;
    // The labels' font: family, size in points, bold, italic, underline. Fonts belong to the
    // printing side, which this layer does not link: it is defined with the label run
    // (output/hoja_etiquetas.cpp), so a caller links tpv_output.
    QFont fuente_etiqueta() const;
};

// The nineteen keys of the section with the texts the settings window shows when a key is
// missing or empty, in the window's order (fourteen lengths, font name, font size, bold, italic,
// underline). The window and the reader share it.
struct ClaveEtiquetas {
    QString clave;
    QString defecto;
};
const std::vector<ClaveEtiquetas>& claves_etiquetas();

// A length or the font size as the section keeps it, whatever number format it was written
// under: "," and "." both mark the decimals, as in every number the settings keep
// (`numero_de_ajuste`), so that "33.9" is 33,9 to the last bit; a text holding both has the
// last one for the decimals ("1.234,5" and "1,234.5" are 1234,5). A length is at most a page and
// needs no thousands, except that a whole number of four digits or more grouped with the
// thousands mark of the number format in use ("1.000"), the form in which the settings window
// writes one, is that whole number. A leading "--" is dropped, as `a_simple` drops it. nullopt
// for an empty text, one that is no number, and one beyond single precision.
std::optional<double> medida_etiquetas(const QString& texto);

// The section "Etiquetas", read now. A length or the font size that reads 0 in single precision
// with `medida_etiquetas` (missing, empty, "0", no number) takes its default; any other is kept
// as the decimal typed (read in double), so that a sheet of labels that fit exactly is counted
// whole. An empty font name is "Arial"; a style is on only when its key holds exactly "Si".
HojaEtiquetas lee_hoja_etiquetas();
// The same rules over texts given by key (the settings window checks what it is about to store).
// With `cero_es_defecto` false only an empty text takes the default, so that a zero typed is seen
// as the zero it is.
HojaEtiquetas hoja_de_textos(const std::function<QString(const QString& clave)>& texto,
                             bool cero_es_defecto = true);

// "" when the sheet can hold a label; otherwise why not, in Spanish: a size of the sheet, of the
// label or of the font that is zero or negative, a margin or a gap that is negative, inner
// margins that leave no room inside the label, or a label that does not fit the usable page.
QString comprueba_hoja(const HojaEtiquetas& h);
// "" when (fila, columna) is a cell of the sheet; otherwise the message (the sheet's own fault
// first, when it has one).
QString comprueba_inicio(const HojaEtiquetas& h, int fila, int columna);

}  // namespace tpv
