#pragma once
// The export to the accounting program over the generated company: the journal entries of a
// month, a quarter and a year of sales invoices (the records read, their totals, parties and tax
// types, every row of both files made), through the program and through plain SQLite.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

#include <utility>
#include <vector>

namespace tpv::banco {

// One pair per range, named by the operation's text.
std::vector<std::pair<const char*, Pareja>> exportacion_contable(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
