#pragma once
// Saving a 50-line purchase delivery note, as a pair of runs for the benchmark: through the one
// store (header, lines, stock of every line with its components and size, and each article's
// last purchase price, average cost and nine sale prices, the kept total), and through plain
// SQLite doing the same reads and writes on the same file, in one write transaction each.

#include "banco_existencias.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct ParejaCompras {
    Pareja albaran_nuevo;
    // Deletes the delivery notes the runs saved (their stock given back) and puts the articles'
    // prices and the option `ActualizarPVP` back as they were.
    std::function<void()> limpia;
};

ParejaCompras guardado_compras(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
