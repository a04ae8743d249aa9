#pragma once
// "Contiene" searches of article descriptions for the benchmark, each as a pair of runs: the
// first screen through the search window's model, and the first page of plain SQLite's best
// plan for that word on the same file.

#include "banco_existencias.h"

#include <QSqlDatabase>
#include <utility>
#include <vector>

namespace tpv::banco {

// A common word ("pack 6", thousands of articles spread over the code order), where walking the
// code index fills the page at once; and a word as common whose articles all stand late in the
// code order ("piezas", toys only), where the walk would read most of the table before its first
// match and reading the table in its own order, then sorting the matches, is plain SQLite's best.
std::vector<std::pair<const char*, Pareja>> contiene_palabras(QSqlDatabase db, Plano& p);

// A month of tickets (a range of "Fecha") in the search window, listed to its end: every page
// read and every row's texts made, as scrolling down the whole list shows them; beside plain
// SQLite reading every row of the same ordered query (the kept total in the principal currency
// and the customer's name joined) and writing each row's texts. `filas` the tickets of the month.
struct ParejaMesTickets {
    qint64 filas = 0;
    Pareja lista;
};
ParejaMesTickets mes_tickets(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
