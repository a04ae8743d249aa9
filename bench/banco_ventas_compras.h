#pragma once
// The sales report by article over the generated company, through the program's rules (rows,
// subtotals and sums as the window shows them) and through plain SQLite reading the same ordered
// query: one month of every article, and every sale of the company.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaVentasCompras {
    Pareja mes;
    Pareja todo;
};

ParejaVentasCompras ventas_compras(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
