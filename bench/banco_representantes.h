#pragma once
// The sales agent with most invoices: the statistics tab's figures and the monthly accumulations
// through the program's engines (each commission worked out by the totals engine from the
// stored document), beside plain SQLite doing the same figures: counts and kept totals in one
// aggregate per table, and each document's commission from one grouped query over its lines.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaRepresentante {
    Pareja estadisticas;
    Pareja acumulados;
};

ParejaRepresentante representante(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
