#pragma once
// The sales invoice's and sales note's configuration of the line grid, as lineas_ticket.h is the
// ticket's: the eleven columns, their keys and hints, the rules called when a cell is left, and
// the bridge between the grid's rows and the store and the screen totals.
//
// What the window does with it:
//  - builds its grid from `politica_lineas_factura()` and its line entry from `EntradaFactura`
//    over that grid (the article loader with the invoice's policy: prices without tax, the cost
//    from "Ultimo Precio Compra", no accumulation, offers on the document's date);
//  - keeps the loader told the customer (`cargador()->pon_parte`: tariff, discount group, tax
//    regime), the document's date (`pon_fecha`, the header's date box) and its currency;
//  - recomputes its totals on `EntradaFactura::totales_pedidos`;
//  - connects the grid's `fin_lineas` (F12 on "Descripción", "Talla", "Color", "Cantidad",
//    "Importe" and the two rates) to the focus of the prompt-payment box, and `intro_fin_linea`
//    (Enter on the RE rate) to the focus of the add-line button;
//  - answers the grid's `busqueda_pedida`: on "Artículo" the article search of the window base
//    (`busca_articulos`: several codes chosen are loaded in order, each below the one before);
//    on "Talla", "Color", "Precio" and "Dto." `elige_en_rejilla` (documents/selector_rejilla.h)
//    with the tariffs' prices, then the totals when a size and colour set the price;
//  - its `carga_linea` hook calls `EntradaFactura::carga_articulo`, and its `lineas_cargadas`
//    hook (after several articles chosen at once) recomputes the totals;
//  - connects `cargador()->alta_abierta` to its return to the code cell after a quick creation
//    (`alta_pendiente`, as the ticket does);
//  - shows a stored document with `pon_filas_factura` (the rows `vista_factura` reads), computes
//    its totals from `filas_factura` (`calcula_totales_factura`) and puts their amounts back with
//    `muestra_importes_factura`; stores the lines `lineas_a_guardar` folds from `filas_factura`.
//
// Rows of a delivery note opened out inside an invoice (its heading, its lines and its
// prompt-payment row) are shown only: the grid opens no editor on them and takes no line command
// there; the heading's description is bold.

#include "documents/cargador_lineas.h"
#include "documents/modelo_lineas.h"
#include "documents/reglas_lineas.h"
#include "rules/documentos/documento.h"
#include "rules/documentos/totales_factura.h"

#include <QObject>
#include <vector>

namespace tpv {

class RejillaLineas;

namespace columna_factura {
enum : int { Articulo, Descripcion, Coste, Talla, Color, Cantidad, Precio, Dto, Importe, Iva, Re, Total };
}


// Read when the grid is built: the company's size option (`PreguntarTalla`) and the names of
// the two taxes ("Opciones"/"TextoImpuesto1", "TextoImpuesto2"; "IVA" and "RE" when empty).
PoliticaLineas politica_lineas_factura();
// The invoice's columns for the article loader (the RE rate included).
ColumnasCargador columnas_cargador_factura();

// The rows into the grid, emptied first, in the order given; amounts in currency `moneda`
// (1 pesetas, 2 euros). No row gives one empty line. Every row but a line is shown only (no edit,
// no line command); a heading shows its description alone, in bold, and a delivery note's
// discount row its description, quantity and price.
void pon_filas_factura(ModeloLineas& modelo, const std::vector<FilaFactura>& filas, int moneda);
// The grid's rows back, one per row, each with its kind, its delivery note and its cells' values
// (the screen totals read them; `lineas_a_guardar` folds them into the lines to store).
std::vector<FilaFactura> filas_factura(const ModeloLineas& modelo);
// The computed amounts, one per row as shown (`TotalesFactura::importes`), into "Importe".
void muestra_importes_factura(ModeloLineas& modelo, const std::vector<QString>& importes);

// Connects the invoice's grid to the rules; `reglas` outlives the grid.
//  - the code left with Enter loads the article (with "OpcionesTPV"/"UsarRefProveedor" "Si" a
//    supplier's reference first becomes its article's code); a loaded article recomputes the
//    totals. An empty code confirmed moves on to "Descripción";
//  - a size or colour the line's article lacks is refused, and stays to be corrected;
//  - a quantity confirmed is checked (minimum sale, the quantity offer, the stock warning), then
//    the totals follow; a price, discount or rate confirmed recomputes the totals; Esc changes
//    nothing; a number out of its field's range, or one that makes the line's amount leave it,
//    is refused where it was typed;
//  - a code scanned into the quantity or the price goes to the next line (reglas_lineas.h);
//  - lines added or removed recompute the totals.
void conecta_reglas_factura(RejillaLineas* rejilla, ReglasLineas* reglas);

// The invoice's line entry over its grid: the article loader configured for invoices, and the
// rules the grid calls, connected. The window recomputes its totals on `totales_pedidos`.
class EntradaFactura : public QObject, public ReglasLineas {
    Q_OBJECT
public:
    explicit EntradaFactura(RejillaLineas* rejilla, QObject* padre = nullptr);

    CargadorLineas* cargador() const { return cargador_; }

    // ---- ReglasLineas
    bool carga_articulo(int fila, const QString& codigo) override;
    void busca_stock(int fila, const QString& cantidad) override;
    bool comprueba_talla_color(int fila, int columna, const QString& texto) override;
    void calcula_totales() override { Q_EMIT totales_pedidos(); }
    bool linea_en_rango(int fila) override;
    bool articulo_acumulado() const override;
    bool es_articulo(const QString& codigo) override;

Q_SIGNALS:
    void totales_pedidos();

protected:
    // The same entry over a grid of the invoice's columns with another article policy (the
    // purchase documents' lines, lineas_compra.h).
    EntradaFactura(RejillaLineas* rejilla, PoliticaArticulo politica, QObject* padre);

private:
    CargadorLineas* cargador_;
};

}  // namespace tpv
