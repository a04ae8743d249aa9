#pragma once
// Invoicing a customer's delivery notes, as pairs of runs for the benchmark: a customer with 300
// pending notes of five lines each (every fifth kept in pesetas), their list loaded with the
// figures of each note (`albaranes_pendientes`) beside plain SQLite reading the pending headers
// and one grouped query of their lines by rate; and the 300 invoiced into one invoice
// (`factura_albaranes`: the notes checked again, the invoice, its kept total, its receipts, the
// marks) beside plain SQLite doing those reads and writing the same rows (the total worked out
// from the rates, the receipts of the payment method with the company's town and the party's
// bank) in one write transaction. Each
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

// `veces`: the timed runs of each side (one customer's notes for every run and its warm-up);
// `albaranes`: the notes of each customer; `confirma` false: each invoicing of either side rolled
// back inside a transaction of its own (the work without the wait for the disk).
ParejaFacturacion facturacion_albaranes(QSqlDatabase db, Plano& p, int veces, int albaranes = 300,
                                        bool confirma = true);

// The general invoicing run over the generated company: every customer with pending delivery
// notes in code order, each invoiced whole into one invoice of its own under its own transaction
// as the window saves them (the next customer found, its conditions read into the header, its
// notes listed, the invoice written with its receipts and the notes marked), beside a plain
// program writing the same rows under one savepoint per invoice (the customer's shipping address
// and agent's commission in the header, the notes' expenses and carriage, the total from the
// rates, the receipts with the customer's payment days and bank). Both sides run inside
// one outer transaction rolled back at the end: thousands of invoices without the wait for the
// disk, and every run finds the company as it was. `limpia` puts back what a run stopped half way
// by an older benchmark may have left (no invoice of the run, every note pending again).
struct ParejaFacturacionGeneral {
    qint64 clientes = 0, albaranes = 0;
    Pareja run;
    std::function<void()> limpia;
};
ParejaFacturacionGeneral facturacion_general(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
