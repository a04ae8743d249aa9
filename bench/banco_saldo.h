#pragma once
// The balance the risk warning of the document windows asks for: one customer's kept totals and
// paid receipts, through the program's code and through plain SQLite running the same aggregate.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

// The balance of the customer who holds most tickets.
Pareja saldo_riesgo(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
