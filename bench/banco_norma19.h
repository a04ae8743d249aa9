#pragma once
// The bank file of customer receipts for the benchmark: every receipt of the company laid out as
// the direct-debit file (`compone_norma19`: the company, the receipts with their customers in one
// ordered pass, every text checked against the code page, the records, the bytes), beside plain
// SQLite reading the same ordered join and writing the same fixed records into a buffer, each
// character turned into its Windows-1252 byte through a table.

#include "banco_existencias.h"

#include <QSqlDatabase>

namespace tpv::banco {

// The receipts the file takes (all of them), and the pair of runs.
struct ParejaNorma19 {
    qint64 recibos = 0;
    Pareja fichero;
};
ParejaNorma19 fichero_norma19(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
