#pragma once
// The sales and purchases report ("Selección de Ventas" / "Selección de Compras"), without a
// window: the document lines in which each article was sold or bought, narrowed by a range of
// customers or suppliers, of articles (by code, or by another field of the article such as its
// family) and of document dates, with one subtotal row per article and four overall sums.
//
// Kinds read, in this order within each article: tickets (sales only), delivery notes, invoices,
// and with serie B on (`vp().ModoBActivo`) notes, of the side asked for. Quotes, pro formas and
// orders are never read. Articles come in code order; within an article the kinds in the order
// above, each newest document first, and one document's lines in the order the file keeps them.
// The articles of the range are read once, each kind's headers once and its lines once, every
// bound a parameter, however many articles the range holds; each line finds its header in memory
// and the lines are put in order there.
//
// A sale is counted once:
//  - a delivery note taken into an invoice or note stands there as a line "ALBARAN<n>" (or, in an
//    invoice per article, as lines "Alb. <n>"), which is no article, so it is listed under the
//    delivery notes only;
//  - a ticket taken into a sales invoice (a row of "Tickets en Facturas de Venta" lists both) is
//    listed as the ticket; the lines of the invoice that took it in are not listed again; and the
//    counter-ticket that invoicing a single ticket writes (marked "Facturado" but listed by no
//    invoice: it only records that the ticket was replaced) is not listed either, so the ticket's
//    sale is neither doubled nor cancelled.
//
// Values of a line (k the document's currency, its header's "Moneda"; the principal currency for a
// line without header): the quantity at the quantity decimals, the unit cost and the amount at
// the decimals of k, each rounded as shown before it takes part in a product or a difference; the
// amount is quantity x price x (1 - line discount / 100), and for tickets, whose prices include
// tax, it and the price are divided by 1 + "IVA" / 100. Cost amount = quantity x unit cost, margin
// = amount - cost amount, both rounded to k. Lines show their own currency's decimals; the
// subtotals and sums are in the principal currency: a line kept in the other currency is
// converted (rules/numeros/moneda.h) before it is added. Purchases have no cost columns, and their cost
// and margin sums stay zero.
//
// A bound that is not a valid value of its kind (a party or family code that is no whole number,
// a date that is no date, an empty one included) refuses the run with a Spanish message
// (ErrorTPV ErrorVentasLimite); an article code bound is compared as text as typed (both empty:
// only an article with an empty code would match).

#include "rules/informes/columnas_listado.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

namespace tpv {

inline constexpr int ErrorVentasLimite = 3651;  // a bound that is not a value of its kind

inline const QString TextoSubtotalArticulo = QStringLiteral("Subtotal Artículo:");

struct RangoVentas {
    bool activo = false;
    QString desde, hasta;  // as typed
};

struct PeticionVentas {
    QString tipo;    // "Ventas": sales; any other text: purchases
    QString modelo;  // empty: articles ranged by code ("Referencia"); else the article field
                     // ranged over ("Familia")
    RangoVentas tercero, articulo, fecha;
    bool solo_subtotales = false;  // only the article subtotal rows
};

struct ResultadoVentas {
    FilasListado filas;            // a line row's key: {type, number}; a subtotal's: none
    std::vector<int> subtotales;   // the rows that are article subtotals (left selected)
    // The four sums as shown: quantity, amount, cost amount, margin.
    QString suma_cantidad, suma_importe, suma_coste, suma_beneficio;
    QString contador;              // "Documentos listados: " + the line rows
};

// True for the sales report ("Ventas").
bool es_informe_ventas(const QString& tipo);

// The report's columns: "Documento", "Numero", "Fecha", "Cliente" (sales) or "Proveedor",
// "Artículo", "Cant.", "Precio", "Importe", and for sales "Pr. Coste", "Im. Coste", "Beneficio".
QList<ColumnaListado> columnas_ventas_compras(const QString& tipo);

// Runs the report (see above). `progreso` hears 0 when reading starts, how far the reading of
// the lines has come as it goes (never back), and 100 at the end.
ResultadoVentas ventas_compras(QSqlDatabase db, const PeticionVentas& p, const std::function<void(int)>& progreso = {});

}  // namespace tpv
