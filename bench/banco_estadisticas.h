#pragma once
// The statistics tabs: the figures of the customer who holds most tickets and of the whole
// company, through the statistics engine and through plain SQLite running the same grouped
// queries.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaEstadisticas {
    Pareja cliente;
    Pareja empresa;
};

ParejaEstadisticas estadisticas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
