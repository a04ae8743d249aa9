#pragma once
// The purchase documents' configuration of the line grid (supplier orders, purchase delivery
// notes, purchase invoices and notes): the invoice's eleven columns at the same places, with the
// purchase side's keys, and its line entry over the article loader with the purchase policy
// (rules/maestros/linea_articulo.h `politica_articulo_compra`).
//
// Columns: 0 "Artículo", 1 "Descripción", 2 the hidden cost, 3 "Talla", 4 "Color", 5
// "Cantidad", 6 "Precio", 7 "Dto.", 8 "Importe" (computed), 9 and 10 the two taxes' names. As
// the invoice's but for:
//  - "Precio" has no picker and no hint: a purchase is priced at what the supplier charges, never
//    at a tariff;
//  - the recargo is typed like any rate, and Enter on it stays there (no line is added).
// F4 opens the article search on "Artículo", the size and colour picker on "Talla" and "Color",
// and the discount picker on "Dto."; F12 ends line entry from "Descripción", "Talla", "Color",
// "Cantidad", "Importe" and the two rates.
//
// Line entry:
//  - a code is the article's "Referencia", else an extra barcode, else a supplier's reference
//    ("Referencia Proveedor"), whatever "OpcionesTPV"/"UsarRefProveedor" says (that setting is
//    the sales windows'); the code cell takes the article's "Referencia". A code none has offers
//    the article's quick creation;
//  - the line takes the description, the last purchase price as cost and price (in the
//    document's currency), the minimum purchase quantity (1 when none), the discount of the
//    supplier's group and the article's, and the rates of the supplier's regime ("E" none, "R"
//    IVA and recargo, any other IVA alone; 0 and 0 for a tax type that does not exist);
//  - a quantity typed below the minimum purchase is raised to it without a word; no offers, no
//    stock warning, no accumulation of a repeated article;
//  - lines added or removed, an article loaded and a quantity, price, discount or rate confirmed
//    ask for the totals (`totales_pedidos`).
//
// What the window does with it, as the invoice's window does with `EntradaFactura`: keeps the
// loader told the supplier (`cargador()->pon_parte({1, grupo, regimen})`, the supplier's "Tabla
// Descuento" and "Impuestos", from the document shown as well as from the supplier typed) and
// the document's currency (`pon_moneda`); answers the grid's F4 with `busca_articulos` on the
// code and `elige_en_rejilla` with `parte_selector_compra` on the size, colour and discount.

#include "documents/lineas_factura.h"
#include "documents/selector_rejilla.h"

#include <cstdint>

namespace tpv {

namespace columna_compra = columna_factura;

PoliticaLineas politica_lineas_compra();
ColumnasCargador columnas_cargador_compra();

// The receiving of a supplier order: the purchase columns and a twelfth, "Obra" (`Obra`), the
// job number the order line is for, typed as a whole number and carried with its line into the
// delivery note or invoice; it has no picker and ends no line entry.
namespace columna_recepcion {
inline constexpr int Obra = 11;
}
PoliticaLineas politica_lineas_recepcion();

// A purchase document's rows into its grid and back: the invoice's mapping (a purchase invoice
// opens its delivery notes out as the sales invoice does).
inline void pon_filas_compra(ModeloLineas& modelo, const std::vector<FilaFactura>& filas, int moneda)
{
    pon_filas_factura(modelo, filas, moneda);
}
inline std::vector<FilaFactura> filas_compra(const ModeloLineas& modelo) { return filas_factura(modelo); }

// What the grid's pickers offer on a purchase line of supplier `proveedor` with tax regime
// `regimen`: the discounts of the supplier's group (read from "Proveedores"), and a size and
// colour that set no price.
ParteSelector parte_selector_compra(std::int32_t proveedor, const QString& regimen);

class EntradaCompra : public EntradaFactura {
    Q_OBJECT
public:
    explicit EntradaCompra(RejillaLineas* rejilla, QObject* padre = nullptr);

    // The loader resolves supplier references itself, after the barcodes.
    QString referencia_articulo(const QString& texto) override { return texto; }
};

}  // namespace tpv
