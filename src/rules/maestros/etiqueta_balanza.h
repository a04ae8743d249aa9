#pragma once
// The labels that weighing scales print: a code of a fixed length whose parts carry the article
// sold (its code) and the price of the weighed goods, tax included. The layout comes from the
// device settings ("OpcionesTPV": ActivarBascula, Longitud1Bascula, Digito2Bascula,
// Longitud2Bascula, Digito3Bascula, Longitud3Bascula, DecimalesBascula, Id1Bascula ..
// Id10Bascula); the ticket window reads them afresh for every code and asks here whether the
// code is a label.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tpv {

struct FormatoBalanza {
    bool activa = false;
    int longitud = 13;          // exact length of a label code, in characters
    int inicioReferencia = 1;   // position (from 1) of the reference part's first character
    int largoReferencia = 2;
    int inicioPrecio = 8;       // position (from 1) of the price part's first digit
    int largoPrecio = 5;
    int decimales = 2;          // how many of the price part's last digits are decimals
    QStringList identificadores{QStringLiteral("23"), QStringLiteral("24")};  // in order
};

struct EtiquetaBalanza {
    QString articulo;  // the reference part: the code of the article sold
    double precio = 0; // the price of the weighed goods, tax included
};

// Whether `codigo` is a scale label of that layout, and what it carries. It is one when labels
// are on, the code has exactly the layout's length, and its reference part is the code of an
// article sold by scale label (`es_articulo_bascula`, asked only for a non-empty part) or equals
// one of the identifiers exactly. An empty reference part (cut past the code's end) is never a
// label. Parts are cut by character positions, as far as the code goes; a price piece that does
// not read as a number counts as 0.
// Throws ErrorTPV when the layout cannot be applied to a code of its length (a start position
// below 1, a negative length, more decimals than the price part has digits), before the
// reference part is looked at: the caller reports it and loads nothing.
std::optional<EtiquetaBalanza> etiqueta_balanza(const QString& codigo, const FormatoBalanza& formato,
                                                const std::function<bool(const QString&)>& es_articulo_bascula);

}  // namespace tpv
