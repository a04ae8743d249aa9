#pragma once
// Line entry at the counter, as a pair of runs for the benchmark: codes scanned into a ticket's
// line grid through the article-line loader (code resolved, article, tax, offer and discount
// read, the line's cells written), and plain SQLite doing the same reads on the same file.

#include "banco_existencias.h"

namespace tpv::banco {

// 100 scans (article codes and extra barcodes of the generated company), each into a line of
// its own.
Pareja escaneo_lineas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
