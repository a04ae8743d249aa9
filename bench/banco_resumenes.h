#pragma once
// The cash close's sales summaries over every pending ticket of the company: per article and per
// family, through the program's rules and through plain SQLite running the same grouped query.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaResumenes {
    Pareja articulos;
    Pareja familias;
};

ParejaResumenes resumenes_ventas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
