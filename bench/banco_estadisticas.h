#pragma once
// The statistics tabs: the figures of the customer who holds most tickets, of the whole company
// and of the article on most ticket lines, through the statistics engine and through plain SQLite running the same grouped
// queries.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaEstadisticas {
    Pareja cliente;
    Pareja empresa;
    Pareja articulo;  // the article on most ticket lines
};

ParejaEstadisticas estadisticas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
