#pragma once
// What the article labels window labels: the articles of a range of codes (or their rows by size
// and colour) for its list of available articles, the lines of one purchase document, and the
// labels a list of rows stands for. Each read is one ordered query with every value bound.

#include "rules/etiquetas_banco/etiquetas_articulos.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace tpv {

// The ranges of the window. Both ends of a range are included and compared in the file's text
// order ("1" to "2" takes "10" and "199" but not "3").
struct RangosEtiquetas {
    QString campo = QStringLiteral("Referencia");  // "Referencia" or "Referencia Proveedor"
    QString desde, hasta;
    // By size and colour: the rows of "Articulos por Tallas" of the articles (by article code)
    // between `desde` and `hasta`; a size or colour range counts when either of its ends holds
    // text, an empty end standing for the empty text.
    bool tallas = false;
    QString talla_desde, talla_hasta, color_desde, color_hasta;
    // The count of each row from the stock (or the size row's quantity) instead of 1.
    bool stock = false;
};

// One row of the window's lists: one line of labels.
struct FilaEtiquetas {
    QString codigo;       // "Ref.": the code in the search field, the article code by size
    QString descripcion;  // empty when the article is not stored
    QString talla, color; // empty unless by size and colour
    int cantidad = 1;     // "Cant.": 1 to MaximoCantidad
};

inline constexpr int MaximoCantidad = 32767;

// The rows of the ranges, sorted by the search field (by article and line when by size). A count
// from the stock is its whole part, 1 when below 1, at most MaximoCantidad. Throws ErrorTPV
// when the file cannot be read.
std::vector<FilaEtiquetas> articulos_etiquetas(QSqlDatabase db, const RangosEtiquetas& p);

// The description of the first article (in the order of "ART_ZRPRO") whose "Referencia
// Proveedor" is `referencia`; nullopt when none has it.
std::optional<QString> descripcion_por_proveedor(QSqlDatabase db, const QString& referencia);

// One line of a purchase document that gives labels: its article, size, colour and how many.
struct LineaEtiquetas {
    QString articulo, talla, color;
    int cantidad = 0;
};

// The lines of document `numero` of the purchase type `tipo` ("Pedidos a Proveedores",
// "Albaranes de Compra", "Facturas de Compra", "Notas de Compra"), in line order, that give labels:
// a line whose article is not stored (such as one standing for a whole delivery note) or whose
// quantity, taken at the company's quantity decimals, has a whole part below 1 gives none. A
// quantity counts at most MaximoCantidad. Nothing for any other type. Throws ErrorTPV when the
// file cannot be read.
std::vector<LineaEtiquetas> lineas_documento_etiquetas(QSqlDatabase db, const QString& tipo, int numero);

// The title line of the window on a document: "Etiquetas del Albarán de Compra número 15".
QString titulo_documento_etiquetas(const QString& tipo, const QString& numero);

// The labels the rows to print stand for, one after another: `copias` of each row, times its
// count when `stock` (a count below 1 counting as 1). The size and colour only `con_tallas`.
std::vector<PeticionEtiqueta> etiquetas_de_filas(const std::vector<FilaEtiquetas>& filas, int copias, bool stock,
                                               bool con_tallas);
// The same for a document's lines: each line's quantity times `copias`.
std::vector<PeticionEtiqueta> etiquetas_de_lineas(const std::vector<LineaEtiquetas>& lineas, int copias,
                                                bool con_tallas);

}  // namespace tpv
