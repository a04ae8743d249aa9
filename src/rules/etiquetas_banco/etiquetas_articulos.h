#pragma once
// The texts of article labels: for every label of a run, the article's description, its price
// as the label prints it (one of "PVP 1" .. "PVP 9", or "PVP 1" with its tax added, optionally
// followed by the amount in the other currency) and the size line, read for all the run's codes
// together: by code in one pass in code order (sought again only past articles not asked), by
// supplier reference in runs of codes bound to one query each.

#include <QString>
#include <vector>

namespace tpv {

// How the listed code finds its article.
enum class BusquedaEtiqueta { Referencia, ReferenciaProveedor };

// The price choices of the label models, in the window's order.
inline const QString PrecioConIva = QStringLiteral("PVP1 con IVA");

struct OpcionesTextosEtiqueta {
    BusquedaEtiqueta busqueda = BusquedaEtiqueta::Referencia;
    QString precio = PrecioConIva;  // PrecioConIva or "PVP 1" .. "PVP 9"
    bool dual = false;              // the price followed by the amount in the other currency
    bool talla_color = false;       // the label ends with the size line
};

// One label asked: the code as listed (printed under the bars and after "Ref: "), and the size
// and colour of the size line (empty when not listing by size and colour).
struct PeticionEtiqueta {
    QString codigo;
    QString talla;
    QString color;
};

struct TextosEtiqueta {
    QString codigo;          // as asked: the barcode and the "Ref: " line carry it unchanged
    QString descripcion;     // empty when the article does not exist
    QString precio;          // the price text after "PVP: " (0 in the main currency when the article does not exist)
    QString talla_color;     // size, three blanks, colour
    bool con_talla_color = false;
    bool encontrado = false;
};

// The texts of every label asked, in the order asked (a code asked twice gets its texts twice).
// "Referencia Proveedor" shared by several articles takes the first by "Referencia". Reads the
// open company: "Articulos" and "Tipos de Impuestos" (a missing tax type adds no tax).
std::vector<TextosEtiqueta> textos_etiquetas(const std::vector<PeticionEtiqueta>& etiquetas,
                                             const OpcionesTextosEtiqueta& opciones);

}  // namespace tpv
