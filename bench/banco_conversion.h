#pragma once
// Converting stored documents, as pairs of runs for the benchmark: a 200-line delivery note into
// an invoice (one line standing for the note, the kept total from the note's lines, the note
// marked), and a 200-line customer order into a delivery note (every line copied and its stock
// taken, the order marked); each through `convierte_documento` and through plain SQLite doing
// the same reads and writes on the same file, in one write transaction.

#include "banco_existencias.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct ParejaConversiones {
    Pareja albaran_a_factura;
    Pareja pedido_a_albaran;
    // Deletes what the runs and their sources added: the invoices (releasing their delivery
    // notes), the delivery notes (giving their stock back) and the orders.
    std::function<void()> limpia;
};

// `veces`: the timed runs of each side; the delivery notes to invoice are made beforehand, one
// for every run (a note is invoiced once).
ParejaConversiones conversiones(QSqlDatabase db, Plano& p, int veces);

}  // namespace tpv::banco
