#pragma once
// Re-pricing a document at a tariff ("Modificar Tarifa") for the benchmark, as a pair of runs:
// the prices of 200 lines of real article codes at tariff 3 through the program's rules, and plain
// SQLite reading the same 200 prices, one look-up on the article key each.

#include "banco_existencias.h"

namespace tpv::banco {

Pareja tarifa_documento(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
