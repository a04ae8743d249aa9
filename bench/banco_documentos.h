#pragma once
// The documents tab of the customer who holds most tickets (the counter customer: nearly every
// ticket of the file) and of the article on most ticket lines, through the program's rules (one
// ordered query per kind, the rows kept as numbers, the figure, and the texts of the list's first
// page, what the view shows first) and through plain SQLite running the same ordered queries and
// reading every row.

#include "banco_existencias.h"  // Pareja
#include "plano.h"

#include <QSqlDatabase>

#include <cstddef>

namespace tpv::banco {

struct ParejaDocumentos {
    Pareja cliente;
    Pareja articulo;
    // What the last fill of ours kept: its rows and the bytes they take.
    std::size_t (*filas)() = nullptr;
    std::size_t (*bytes)() = nullptr;
};

ParejaDocumentos documentos(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
