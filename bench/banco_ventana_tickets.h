#pragma once
// Opening the ticket window on a company with many tickets, as a pair of runs for the benchmark:
// the window built, loaded (the last ticket shown with its lines and totals) and activated (a new
// ticket proposed), against plain SQLite reading the same rows on the same file.

#include "banco_existencias.h"

namespace tpv::banco {

Pareja apertura_ventana_tickets(Plano& p);

}  // namespace tpv::banco
