#pragma once
// The size-and-colour line listing over the generated company: the sales lines of the kinds the
// window ticks at the start (delivery notes, invoices and notes, tickets), every article, through
// the program's rules, beside plain SQLite reading the articles in code order and each kind's lines
// with their headers, the same queries without the rows made of them.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

namespace tpv::banco {

Pareja lineas_tallas(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
