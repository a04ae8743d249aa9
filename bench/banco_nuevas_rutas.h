#pragma once
// Label runs and the bulk modification over the generated company: the article labels of the
// first 10,000 articles (the range's rows, the labels they stand for and every label's texts), the
// address labels of every customer, and a 10 % rise of "PVP 1" over every article rolled back,
// each through the program and through plain SQLite reading every table once.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

struct ParejaRutas {
    Pareja etiquetas_articulos;
    Pareja etiquetas_direcciones;
    Pareja modificacion_precios;  // both sides inside a transaction rolled back
};
ParejaRutas nuevas_rutas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
