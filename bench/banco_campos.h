#pragma once
// Calculated fields for the benchmark: one calculated column of every article, one article's
// value and one customer's balance, through the program's code and through plain SQLite running the same aggregates.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>
#include <utility>
#include <vector>

namespace tpv::banco {

// Named runs: "Stock Vendido" and "Beneficio Actual" of all articles, and of one article.
std::vector<std::pair<const char*, Pareja>> campos_calculados_articulos(QSqlDatabase db, Plano& p);

// "Saldo Actual" of the customer who holds most tickets.
std::pair<const char*, Pareja> saldo_cliente(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
