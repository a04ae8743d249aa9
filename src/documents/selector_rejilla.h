#pragma once
// The pickers F4 opens over a document grid's price, discount, size or colour column, found by
// the column's field ("Precio", "Descuento", "Talla", "Color"): the article's prices, the
// customer's discounts, or the article's sizes and colours. The choice goes into the cell's
// editor; a size or colour chosen also fills the other one and, when that pair has a price of its
// own, the price column. Any document window's grid uses it; what the window shows beside it
// (the price on the pole display) is the window's.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace tpv {

class RejillaLineas;

// Whose prices and discounts the picker offers.
struct ParteSelector {
    bool precios_tickets = false;  // the tickets' prices in place of the tariffs'
    QString impuestos = QStringLiteral("I");
    std::int32_t cliente = 0;  // the customer (or supplier) whose discount group applies
    // The table of `cliente`: "Clientes", or "Proveedores" on a purchase line.
    QString tabla_cliente = QStringLiteral("Clientes");
    // A size and colour chosen may set the line's price (the size's sale price); never on a
    // purchase line, which is priced at what the article costs.
    bool precio_de_talla = true;
};

struct EleccionRejilla {
    bool talla_color = false;  // a size and colour pair, which may have set the line's price
    QString precio;            // the price chosen or set with the pair; empty: none
};

// Opens the picker of the column `columna` at line `fila` of the grid; nullopt when the column
// has none or nothing was chosen.
std::optional<EleccionRejilla> elige_en_rejilla(RejillaLineas& rejilla, int fila, int columna, const ParteSelector& parte,
                                                QWidget* padre);

}  // namespace tpv
