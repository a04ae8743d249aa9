#pragma once
// Barcodes of article codes: Code 39 and EAN-13, encoded by zint and handed on as bars in
// modules, so that a label, a printout or a window's picture draws them at the size it needs.
// A barcode always says exactly the code printed under it: a code the symbology cannot carry as
// it stands gets no bars and a reason, never the bars of some other code.

#include <QImage>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace tpv {

class SuperficieImpresion;

enum class Simbologia { Code39, Ean13 };

struct SimboloBarras {
    Simbologia tipo = Simbologia::Code39;
    QString texto;                       // exactly what the bars encode: the text given
    std::vector<std::pair<double, double>> barras;   // left edge and width of each bar, in modules, quiet zone included
    double modulos = 0;                  // whole width in modules, quiet zones included
    bool valido() const { return !barras.empty(); }
    QString motivo;                      // why no bars, in Spanish, when not valid
};

// The bars of `texto`. Code 39 takes its 43 data characters as they stand: lower case is refused
// (a scanner would read it back in capitals, another article's code), and so is any other
// character. EAN-13 takes 13 digits whose last is their check digit; 12 digits are refused, not
// completed with a check digit, since a scanner would then read a thirteenth the code lacks.
SimboloBarras codifica_barras(Simbologia tipo, const QString& texto);

// Whether the code is an EAN-13: 13 digits, the last their check digit.
bool es_ean13(const QString& codigo);

// The label's choice: EAN-13 asked and the code an EAN-13 → EAN-13; any other code (12 digits, a
// wrong check digit, letters) → Code 39, with `sustituido` telling the caller an EAN-13 was asked
// and Code 39 given (counted in the end message). Either way the bars say the code as it stands.
SimboloBarras barras_etiqueta(const QString& codigo, bool ean13, bool* sustituido = nullptr);

// The narrowest module drawn, in centimetres, and the one a label uses when there is room.
inline constexpr double ModuloMinimoCm = 0.019;         // 0.19 mm: the narrowest bar scanners read
inline constexpr double ModuloPreferidoCm = 2.54 / 72;  // one point

// Draws the bars at (x, y) cm, `alto` cm high, scaled to at most `ancho_max` cm (modules never
// thinner than the printer can draw; a symbol that does not fit is refused, not squeezed). Returns
// the width drawn, quiet zones included; 0 when nothing was drawn.
double pinta_barras(SuperficieImpresion& s, const SimboloBarras& b, double x, double y,
                    double alto, double ancho_max);

// The bars on white for a window's picture, a whole number of pixels a module, from the left
// edge. A symbol that cannot be drawn (not valid, or wider than the picture at one pixel a
// module) leaves the picture white.
QImage imagen_barras(const SimboloBarras& b, QSize tamano);

}  // namespace tpv
