#pragma once
// The sales summaries the cash close prints beside the close itself: what the pending tickets of
// every till sold, per article and per family, and which tills and days those tickets cover.
//
// Pending tickets are those the next closing of their till would take in: not invoiced (their
// "Facturado" false and no row of "Tickets en Facturas de Venta" lists them) and not deferred
// (a deferred ticket is a sale not yet made). Every till and every date counts.
//
// A line's amount is what the totals engine makes of it: its quantity and its price (tax
// included, as tickets keep it) at their decimals, less its discount; a ticket kept in the other
// currency is converted into the principal one before its lines are added. A line counts when
// its article exists in "Articulos"; for the families, when that article's family exists too.
// Quantities keep their decimals.
//
// Each summary reads the pending lines once, adding them up per code as they come (a million
// lines need no sort), then one grouped query over those sums gives the articles or families,
// whatever the number of tickets and lines; what it covers is one more query.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <vector>

namespace tpv {

// The pending tickets a summary was made from.
struct AlcanceVentas {
    std::vector<std::int32_t> cajas;  // in code order
    QDate desde, hasta;               // their first and last date; null when there is none
    qint64 tickets = 0;
};

// One line of a summary: an article (its "Referencia" and "Descripcion Corta") or a family (its
// code and "Nombre").
struct VentaResumen {
    QString codigo;
    QString nombre;
    double cantidad = 0;
    double importe = 0;  // principal currency, rounded to its decimals
};

struct ResumenVentas {
    AlcanceVentas alcance;
    // Per article: every article with counting lines, by code. Per family: every family, sold
    // or not, by code.
    std::vector<VentaResumen> filas;
    double total = 0;  // the sum of the lines' rounded amounts
};

// What the pending tickets cover. Throws ErrorTPV on a database failure.
AlcanceVentas alcance_pendientes(QSqlDatabase db);
// Throw ErrorTPV on a database failure.
ResumenVentas ventas_por_articulo(QSqlDatabase db);
ResumenVentas ventas_por_familia(QSqlDatabase db);

}  // namespace tpv
