#pragma once
// The monthly accumulations over the generated company, through the program's rules (the first
// month, one grouped query per source, the month rows, "Suma" and "Media Mensual") and through
// plain SQLite running the same grouped queries: the whole company's twelve series, and the
// article with most lines.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaAcumulados {
    Pareja empresa;
    Pareja articulo;
};

ParejaAcumulados acumulados(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
