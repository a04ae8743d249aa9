#pragma once
// Invoicing a customer's delivery notes, as pairs of runs for the benchmark: a customer with 300
// pending notes of five lines each (every fifth kept in pesetas), their list loaded with the
// figures of each note (`albaranes_pendientes`) beside plain SQLite reading the pending headers
// and one grouped query of their lines by rate; and the 300 invoiced into one invoice
// (`factura_albaranes`: the notes checked again, the invoice, its kept total, its receipts, the
// marks) beside plain SQLite doing those reads and writes in one write transaction. Each
// invoicing run takes 300 notes of a customer of its own, written beforehand with numbers far
// beyond the generated ones; `limpia` takes all of it away.

#include "banco_existencias.h"

#include <QSqlDatabase>
#include <functional>

namespace tpv::banco {

struct ParejaFacturacion {
    Pareja carga;
    Pareja facturacion;
    std::function<void()> limpia;
};

// `veces`: the timed runs of each side (one customer's notes for every run and its warm-up).
ParejaFacturacion facturacion_albaranes(QSqlDatabase db, Plano& p, int veces);

}  // namespace tpv::banco
