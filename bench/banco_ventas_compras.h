#pragma once
// The sales report by article over the generated company, through the program's rules (rows,
// subtotals and sums as the window shows them) and through plain SQLite reading the articles, the
// customers and each kind's lines with their headers once and sorting the rows in memory: one
// month of every article, and every sale of the company.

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
