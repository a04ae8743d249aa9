#pragma once
// Sheets of labels sold in every shop, as the settings window stores them (section "Etiquetas"):
// A4 paper, the labels edge to edge down the page and 2,5 mm apart across it, each filling its
// page between the margins exactly, so that a count a hair short loses a row or a column.

#include "base/ajustes.h"

#include <QString>

#include <map>

namespace tpv::prueba {

using TextosHoja = std::map<QString, QString>;  // key of the section, text stored

struct HojaComun {
    const char* nombre;
    TextosHoja textos;
    int columnas, filas;
};

// An A4 sheet of labels `ancho` × `alto`, `arriba` from the top and bottom edges and `izquierda`
// and `derecha` from the sides, 2,5 mm apart across.
inline HojaComun hoja_a4(const char* nombre, const char* arriba, const char* izquierda, const char* derecha,
                         const char* ancho, const char* alto, int columnas, int filas)
{
    const auto t = [](const char* v) { return QString::fromUtf8(v); };
    return {nombre,
            {{"EtiMargenPagSuperior", t(arriba)}, {"EtiMargenPagInferior", t(arriba)},
             {"EtiMargenPagIzquierdo", t(izquierda)}, {"EtiMargenPagDerecho", t(derecha)},
             {"EtiTamañoEtiAncho", t(ancho)}, {"EtiTamañoEtiAlto", t(alto)}, {"EtiDistanciaHorizontal", "2,5"}},
            columnas,
            filas};
}

// 63,5 × 33,9 mm (3 × 8), 99,1 × 33,9 mm (2 × 8) and 38,1 × 21,2 mm (5 × 13).
inline const HojaComun& hoja_24()
{
    static const HojaComun h = hoja_a4("63,5 x 33,9", "12,9", "7,2", "7,3", "63,5", "33,9", 3, 8);
    return h;
}
inline const HojaComun& hoja_16()
{
    static const HojaComun h = hoja_a4("99,1 x 33,9", "12,9", "4,65", "4,65", "99,1", "33,9", 2, 8);
    return h;
}
inline const HojaComun& hoja_65()
{
    static const HojaComun h = hoja_a4("38,1 x 21,2", "10,7", "4,75", "4,75", "38,1", "21,2", 5, 13);
    return h;
}

// The same texts with a point for the decimals, as a setting written under another number
// format stands.
inline TextosHoja con_puntos(TextosHoja textos)
{
    for (auto& [clave, valor] : textos)
        valor.replace(QLatin1Char(','), QLatin1Char('.'));
    return textos;
}

// The texts stored in the settings, as the settings window's "&Aceptar" leaves them.
inline void guarda_hoja(const TextosHoja& textos)
{
    for (const auto& [clave, valor] : textos)
        escribe_ajuste(SeccionEtiquetas, clave, valor);
}

}  // namespace tpv::prueba
