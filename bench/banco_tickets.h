#pragma once
// Saving a ticket at the till, as a pair of runs for the benchmark: through the stored-ticket
// rules (number, header, lines, stock, kept total, one write transaction) and through plain
// SQLite doing the same writes on the same file.

#include "banco_existencias.h"
#include "data/consulta.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct ParejaTickets {
    Pareja nuevo;      // a new ticket of 10 lines taking its stock
    Pareja cambio;     // a stored 10-line ticket saved again: its stock given back and taken again
    Pareja nuevo_sin_confirmar;  // the new ticket's save rolled back: the work without the wait for the disk
    std::function<void()> limpia;  // deletes the tickets the runs added, giving their stock back
};

ParejaTickets guardado_tickets(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
