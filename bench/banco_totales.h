#pragma once
// The document totals for the benchmark, each as a pair of runs: through the totals engine (or
// the total it keeps in each header) and through plain SQLite doing the nearest aggregate on the
// same file.

#include "banco_existencias.h"

#include <QSqlDatabase>

namespace tpv::banco {

// Every figure of the sales invoice with most lines; plain SQLite sums its lines by rate.
Pareja totales_un_documento(QSqlDatabase db, Plano& p);
// The totals of every ticket in one pass; plain SQLite's grouped sum of the lines.
Pareja totales_todos_tickets(QSqlDatabase db, Plano& p);
// The first screen of the search list of every ticket sorted by total; plain SQLite ordering the
// headers by their kept total.
Pareja tickets_por_total(QSqlDatabase db, Plano& p);
// The same sorted by customer (the number breaking ties); plain SQLite reading the headers in the
// order of the customer's index.
Pareja tickets_por_cliente(QSqlDatabase db, Plano& p);
// The number and the sum of a month's tickets, from the totals their headers keep (the range
// aggregate); plain SQLite's SUM over the same range of the date index.
Pareja suma_mes_tickets(QSqlDatabase db, Plano& p);

// The whole-table forms of calculated fields over document totals: "Beneficio" of every ticket
// (tax base less cost), and "Importe Comisiones Facturas" of every sales agent; plain SQLite's
// grouped sums of the same lines.
Pareja beneficio_todos_tickets(QSqlDatabase db, Plano& p);
Pareja comisiones_representantes(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
