#pragma once
// Offers on articles: how a sale line of an article that names an offer ("Articulos"."Oferta")
// is priced. An offer (a row of "Ofertas") is a fixed unit price, a percentage discount or a
// quantity deal N x M (a line of at least N units charges every unit at M/N of its price),
// limited to a period of days or to one weekday, and may add a message line to the sale.
//
// Every sale window (tickets, invoices and notes, sales documents, order fulfilment) calls the
// same rule, when an article line is entered and again on every change of its quantity, so a
// quantity that falls below the deal's N gets the ordinary price back. The message line is added
// only when the article is entered; a quantity change never adds it again.
//
// Prices are computed in double precision and rounded once, to the decimals the price is shown
// with, at the end.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>

namespace tpv {

// One row of "Ofertas" as the offers window stores it. A null date stands for the empty date.
struct Oferta {
    std::int32_t codigo = 0;
    QString nombre;
    double importe = 0;    // fixed unit price before tax, in the principal currency; 0 none
    double descuento = 0;  // percent; 0 none
    double cantidad1 = 0;  // N of a quantity deal; 0 none
    double cantidad2 = 0;  // M of a quantity deal; 0 none
    bool validez = false;  // limited to the days from `desde` to `hasta`, both included
    QDate desde;
    QDate hasta;
    int dia_semana = 0;  // 0 any day; 1 Monday .. 7 Sunday (only without a period)
    bool mensaje = false;
    QString texto_mensaje;
};

// The offer with that code; none when no row has it (0, or an offer since deleted).
std::optional<Oferta> lee_oferta(QSqlDatabase db, std::int32_t codigo);

// Whether the offer is in force on the sale's day (the document's date; the ticket's day). A
// period is a matter of days: any hour of its last day is inside it. An empty "Hasta" ends the
// period before any sale; an empty "Desde" leaves it open at its start.
bool oferta_en_vigor(const Oferta& oferta, const QDate& fecha);

// What the rule is given for one line.
struct LineaOferta {
    double precio_tarifa = 0;  // the article's tariff price for the party, before tax
    double cantidad = 0;       // the line's quantity
    QDate fecha;               // the sale's day
    bool con_impuesto = false; // prices shown with tax (tickets): the tax is added at the end
    double iva = 0;            // the article's tax rate, percent (used with `con_impuesto`)
    int decimales = 2;         // the decimals the price is shown with
};

// What the rule gives for the line.
struct PrecioOferta {
    double precio = 0;       // unit price of the line (with tax when asked), rounded
    bool en_vigor = false;   // the line has an offer in force (its deal may apply later)
    double descuento = 0;    // the line's own discount percent: an offer charges its discount in
                             // the price, so it leaves 0 here
    std::optional<QString> mensaje;  // the message line to add when the article is entered
};

// The offer rule on one line: without an offer, or with one not in force, the tariff price (with
// tax when asked) and no message. In force, from the tariff price: a fixed price replaces it; a
// quantity deal applies when the quantity is at least N (and N and M are not 0); a discount
// takes its percent off; then the tax is added when asked.
PrecioOferta aplica_oferta(const std::optional<Oferta>& oferta, const LineaOferta& linea);

// The rule over the company file: the article's offer, its tariff price for the customer (the
// customer's "Tarifa", 1 when it has none or the customer does not exist), its tax rate when the
// price includes tax, rounded to the decimals of the principal currency. An article that does
// not exist, or whose tax type does not exist when the price includes tax, throws ErrorTPV with
// a message for the operator.
PrecioOferta precio_con_oferta(QSqlDatabase db, const QString& articulo, std::int32_t cliente, const QDate& fecha,
                               double cantidad, bool con_impuesto);

}  // namespace tpv
