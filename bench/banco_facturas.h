#pragma once
// Saving a sales invoice from its window, as a pair of runs for the benchmark: through the
// document store (number, header, 20 lines, their stock, the kept total and the three receipts
// of its payment method, in one write transaction) and through plain SQLite doing the same reads
// and writes on the same file.

#include "banco_existencias.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct ParejaFacturas {
    Pareja nueva;               // a new 20-line invoice with its stock moves and three receipts
    Pareja nueva_sin_confirmar;  // the same save rolled back: the work without the wait for the disk
    std::function<void()> limpia;  // deletes the invoices the runs added, with their receipts, giving their stock back
};

ParejaFacturas guardado_facturas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
