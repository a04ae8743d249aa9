#pragma once
// Showing a stored sales invoice for the benchmark, as a pair of runs: the document store's read
// and the invoice's view (delivery notes opened out, tickets, receipts, screen totals) beside
// plain SQLite reading the same rows on the same file. The generated company has neither
// invoices made from delivery notes nor closing invoices: they are written with numbers far
// beyond the generated ones and taken away by `limpia`.

#include "banco_existencias.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaVistaFactura {
    Pareja albaranes;  // an invoice made from 50 delivery notes of 5 lines, with 3 receipts
    Pareja cierre;     // a closing invoice of the cash close covering 300 tickets
    std::function<void()> limpia;
};

ParejaVistaFactura vista_facturas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
