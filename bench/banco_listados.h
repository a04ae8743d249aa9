#pragma once
// The listing engine over the generated company: the ranking of the articles most sold (model
// 8901) over every article, and the invoice listing with thirteen totals components over every
// invoice, through the engine and through plain SQLite running the same reads. Both are whole
// runs: the engine hands the list over complete (a ranking must be sorted whole before its first
// screen), so the first screen costs what the whole list costs.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaListados {
    Pareja ranking;
    Pareja facturas;
};

ParejaListados listados(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
