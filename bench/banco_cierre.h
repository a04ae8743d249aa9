#pragma once
// A day's cash close of 2,000 pending tickets, as a pair of runs for the benchmark: through the
// close's rules (the list with every count and sum, then the closing invoices with a line per
// rate, their paid receipts, the links and the marks) and through plain SQLite doing the same
// grouped sums and the same writes. It runs on a copy of the generated company in a temporary
// folder, whose till 4 keeps its last 2,000 tickets pending and the others invoiced; each run's
// closing is rolled back, so every run closes the same day.

#include "banco_existencias.h"

#include <QString>
#include <functional>

namespace tpv::banco {

struct ParejaCierre {
    Pareja cierre;                 // the list and its totals, then the closing invoices
    std::function<void()> limpia;  // closes the copy and removes it
};

ParejaCierre cierre_caja(const QString& ruta_empresa);

}  // namespace tpv::banco
