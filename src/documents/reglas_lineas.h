#pragma once
// What a ticket window does when a cell of its line grid is left, kept out of the window: the
// window gives its rules (article loading, stock check, totals) and this bridge calls them in
// the order line entry needs.
//  - the article code left with Enter loads the article; with "OpcionesTPV"/"UsarRefProveedor"
//    "Si" a supplier's reference is first replaced by its article's code. A loaded article is
//    followed by the totals and, unless its size is asked (the article has sizes and the company
//    asks them) or it asks its price, by a new empty line at the end, so that the next code
//    scanned goes to a line of its own;
//  - a size or colour typed is checked against the article's: one it lacks is refused, and the
//    cell stays open for correction;
//  - the quantity is checked against the stock, then the totals follow;
//  - the price, discount and tax rate recompute the totals;
//  - lines repeated, refunded or removed recompute the totals;
//  - a quantity or an amount out of its field's range is refused where it was typed;
//  - a code scanned into the quantity or the price (after a size and colour) is the next line's
//    article (`lleva_codigo_a_linea`).

#include <QString>

#include <functional>

namespace tpv {

class RejillaLineas;
struct BanderasLinea;

class ReglasLineas {
public:
    virtual ~ReglasLineas() = default;
    // The article code a typed text stands for; by default the supplier's-reference look-up of
    // the open company.
    virtual QString referencia_articulo(const QString& texto);
    // Loads the article into the line; false when nothing was loaded.
    virtual bool carga_articulo(int fila, const QString& codigo) = 0;
    virtual void busca_stock(int fila, const QString& cantidad) = 0;
    // The size or colour (the column says which) typed into the line; false, with the operator
    // told why, when its article lacks it.
    virtual bool comprueba_talla_color(int fila, int columna, const QString& texto) = 0;
    virtual void calcula_totales() = 0;
    // Whether the line's numbers fit their fields; false, with the operator told which does not.
    virtual bool linea_en_rango(int fila) = 0;
    // The last `carga_articulo` added its article to an earlier line.
    virtual bool articulo_acumulado() const = 0;
    // Whether `codigo` is the code or an extra barcode of an article `carga_articulo` would load.
    virtual bool es_articulo(const QString& codigo) = 0;
};

// The code a text typed as an article's stands for: with "OpcionesTPV"/"UsarRefProveedor" "Si"
// a supplier's reference becomes its article's code.
QString codigo_tecleado(ReglasLineas* reglas, const QString& texto);

// A code left with Enter in the quantity or price of line `fila` (`RejillaLineas::
// codigo_en_numero`), taken as the next line's article: on the empty line right below, or on a
// new line there, `confirma` loads it as the code column confirmed with Enter does. A code that
// puts no article in (none has it and the operator did not create it, or the article cannot be
// sold) leaves no new line, and the grid is told to refuse it: it stays in the editor over the
// cell it was typed in.
void lleva_codigo_a_linea(RejillaLineas* rejilla, ReglasLineas* reglas, int fila, const QString& codigo,
                          const std::function<void(int fila, const QString& codigo)>& confirma);
// Codes left in the grid's number cells go to `lleva_codigo_a_linea`, and the grid asks the rules
// which short numeric texts are articles' codes.
void conecta_codigos_en_numero(RejillaLineas* rejilla, ReglasLineas* reglas,
                               const std::function<void(int fila, const QString& codigo)>& confirma);

// Connects the ticket's grid to the rules; `banderas` are the line-entry flags the rules keep
// up to date. Both outlive the grid.
void conecta_reglas_ticket(RejillaLineas* rejilla, ReglasLineas* reglas, const BanderasLinea* banderas);

}  // namespace tpv
