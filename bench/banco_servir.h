#pragma once
// Loading an order with its served and pending quantities, for the benchmark, as a pair of runs:
// a 50-line customer order (40 articles, 10 of them on two lines) served in part by three
// delivery notes and two invoices of 30 lines each, read through `lee_pedido_servido` beside plain
// SQLite reading the order and the two grouped sums on the same file. The rows are written with
// numbers far beyond the generated ones, without moving stock, and taken away by `limpia`.

#include "banco_existencias.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaServir {
    Pareja carga;
    std::function<void()> limpia;
};

ParejaServir pedido_servido(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
