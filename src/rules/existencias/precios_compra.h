#pragma once
// The purchase-price service, beside the stock service (rules/existencias/existencias.h): what a received
// line tells its article about prices. From the line's net price N (its price less its discount,
// in the principal currency), the article's last purchase price "Ultimo Precio Compra" becomes N;
// its average cost "Precio Medio Compra" takes the line in (S the stock after the line, q its
// quantity, M the average before it: S = 0 gives 0, M = 0 gives N, otherwise
// (R(S - q) × M + N × R(q)) / S, R rounding to the quantity decimals); and with the company
// option `ActualizarPVP` its sale prices "PVP 1".."PVP 9" become N + N × "Beneficio PVP k" / 100.
// A composite gets prices for itself only; its components' stock is the stock service's.
//
// One policy (`precios_que_siguen`) says, per path and document type, which of them follow;
// the paths that write purchases (the store's save and deletion, a conversion, receiving an
// order, invoicing a supplier) never write their own rule. The average follows on every path
// wherever stock enters, because it is kept as a function of the stock: the store's later save
// of the document first takes back what the earlier one did to the average (the inverse of the
// formula over the stored lines), and its deletion takes it back too. A path that let stock in
// without the average would have that inverse take out what was never put in. The last price
// and the sale prices are the last purchase's word: they are not taken back.

#include "rules/documentos/documento.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace tpv {

// The paths along which a purchase reaches the articles.
enum class CaminoCompra {
    GuardadoDocumento,     // a document saved or deleted through the store (a purchase window)
    Conversion,            // a document copied into another type, or duplicated
    RecepcionPedido,       // a supplier order received
    FacturacionProveedor,  // a supplier's delivery notes invoiced
};

// Which prices follow a line.
struct PreciosQueSiguen {
    bool ultimo = false;  // "Ultimo Precio Compra"
    bool medio = false;   // "Precio Medio Compra"
    bool venta = false;   // "PVP 1".."PVP 9"
    bool alguno() const { return ultimo || medio || venta; }
};

// The one policy. Only the types that take stock in (purchase delivery notes, invoices and
// notes) move prices; on every path their average follows. The last price follows where goods
// are received: a document saved, an order received, and a conversion into a delivery note or
// an invoice (not into a purchase note: its price is not what the goods cost). Invoicing a
// supplier's delivery notes sets no last price: the notes did when they were received. The sale
// prices follow the last price when `ActualizarPVP` is on.
PreciosQueSiguen precios_que_siguen(CaminoCompra camino, const QString& tipo_documento);

// The net price of a purchase line in the principal currency: price − price × discount / 100,
// from a document kept in currency `moneda`, converted and rounded to the principal's decimals.
double precio_neto_compra(const LineaDocumento& linea, int moneda);

// The average cost after a line of `q` units at net price `n` entered, leaving stock `s`, on
// average `m`; and the inverse: the average before that line, from the average `a` after it.
// Both in single precision, as the field keeps it (7 digits): of the averages that the line
// takes to `a`, the inverse gives the one with fewest digits, so that the line taken back and
// entered again gives `a` exactly. Where the line left the average unrelated to the one before
// (stock 0 before or after it), the inverse gives 0.
double media_tras_entrada(double s, double q, double m, double n);
double media_antes_de_entrada(double s, double q, double a, double n);

// A save or deletion of a document of type `tipo_documento` along `camino`: the stock of its
// stored lines (`antes`, kept in currency `moneda_antes`; none for a new document) is given
// back after their average is taken back, line by line from the last; then its new lines
// (`despues`; none for a deletion) enter one by one, each moving stock and then its prices, so
// that several lines of one article each see the stock and average the line before left. Lines
// "ALBARAN<n>" and codes that are no article change nothing. A type without prices on that path
// moves only its stock, as `Existencias::mueve_documento`. Everything in one savepoint of the
// caller's transaction; a field the file lacks is not written. Throws ErrorTPV.
void mueve_documento_compra(QSqlDatabase db, const QString& tipo_documento, CaminoCompra camino,
                            const std::vector<LineaDocumento>& antes, int moneda_antes,
                            const std::vector<LineaDocumento>& despues, int moneda_despues);

}  // namespace tpv
