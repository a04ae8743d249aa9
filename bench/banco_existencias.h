#pragma once
// The stock service and the barcode look-up of line entry, each as a pair of runs for the
// benchmark: through the program's own code and through plain SQLite doing the same work on the
// same file.

#include "plano.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct Pareja {
    std::function<void()> nuestro;
    std::function<void()> plano;
};

// A document of 10 lines (sized articles, composites, plain articles) taking its stock and, on
// the next run, giving it back (so the file ends as it began after an even number of runs), in
// one write transaction each; `confirma` false rolls it back instead, which shows the work of the
// moves themselves without the wait for the disk.
Pareja movimiento_stock(QSqlDatabase db, Plano& p, bool confirma);
// 100 extra barcodes typed for document lines, each looked up as an article code first.
Pareja busqueda_codigos_barras(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
