#pragma once
// What a purchase tells the articles about their prices: the price paid becomes the article's
// last purchase price and, with the company option `ActualizarPVP`, its nine sale prices are
// worked out again from it and their margins. What the purchase does to stock is the stock
// service's (rules/existencias.h), through the document store; this is only the prices.
//
// Built so far: the price of each line of a purchase copied by a conversion (a supplier order
// received as a delivery note or an invoice). Not yet here, and left for the purchase windows:
// the average cost ("Precio Medio Compra"), the choice of which paths of a purchase set prices at
// all (a saved purchase window, a registered delivery note, a duplicate), and a purchase saved
// again that must not move the prices a second time.

#include "rules/documento.h"

#include <QSqlDatabase>

#include <vector>

namespace tpv {

// For every line of `lineas` whose article exists (in line order, so the last line of an
// article gives its prices): "Ultimo Precio Compra" = the line's price, kept in currency
// `moneda` (1 pesetas, 2 euros), in the principal currency rounded to its decimals; with
// `ActualizarPVP`, "PVP k" = that price + price × "Beneficio PVP k" / 100 for k = 1..9 (an empty
// margin gives the price itself). The line's discount is not taken off. Lines standing for a
// delivery note and texts that are no article change nothing; an article's "No Actualizar Stock"
// stops its stock, not its prices. Runs inside the caller's transaction, one statement prepared
// once for all the lines; a field the file lacks is not written. Throws ErrorTPV.
void anota_precios_compra(QSqlDatabase db, const std::vector<LineaDocumento>& lineas, int moneda);

}  // namespace tpv
