#pragma once
// Code 39 (ISO/IEC 16388) as bars: the article code drawn under its record, and wherever a
// printout asks for the barcode of a code. Narrow elements are one unit wide, wide ones two;
// every character is preceded by a one-unit gap, so that a character takes 13 units and a text
// of n characters 13 (n + 2) with its start and stop characters.

#include <QString>
#include <vector>

namespace tpv {

// A run of the picture: `unidades` wide, a bar (dark) or a gap (light).
struct TramoBarras {
    int unidades = 0;
    bool barra = false;
    bool operator==(const TramoBarras&) const = default;
};

// The runs for the text (upper-cased), from the gap before the start character to the last bar
// of the stop character. Empty when the text holds a character Code 39 cannot encode: bars of
// another code would be read by a scanner as a different article.
std::vector<TramoBarras> barras_codigo39(const QString& texto);

// The unit in pixels for a picture `alto` pixels high: alto / 40 rounded to the nearest whole
// number (halves to the even one), and at least 1.
int unidad_codigo39(int alto);

}  // namespace tpv
