#pragma once
// The stock service and the barcode look-up of line entry, each as a pair of runs for the
// benchmark: through the program's own code and through plain SQLite doing the same work on the
// same file.

#include "plano.h"
#include "rules/existencias/existencias.h"

#include <QSqlDatabase>
#include <functional>
#include <vector>

namespace tpv::banco {

struct Pareja {
    std::function<void()> nuestro;
    std::function<void()> plano;
};

// The lines of the benchmark's 10-line document, picked from the generated data: sized
// articles, composites and plain articles.
std::vector<LineaStock> lineas_documento(QSqlDatabase db);

// A line of a document of any type (a ticket's, an invoice's) for one of those stock lines: its
// article, size, colour and quantity, a description, a cost of 1,25, `precio` and 21 % IVA.
template <typename Linea>
Linea linea_banco(const LineaStock& l, double precio)
{
    Linea g;
    g.articulo = l.articulo;
    g.descripcion = QStringLiteral("Artículo ") + l.articulo;
    g.coste = 1.25;
    g.talla = l.talla;
    g.color = l.color;
    g.cantidad = l.cantidad;
    g.precio = precio;
    g.iva = 21;
    return g;
}

// The stock moves of document lines written directly against the engine: each article's
// "Stock", its components' and its size row (created when missing), as the stock service moves
// them.
class StockPlano {
public:
    explicit StockPlano(Plano& p);
    // Inside a transaction the caller opened; `signo` -1 takes, +1 gives back.
    void mueve_en(const std::vector<LineaStock>& lineas, double signo);
    // In a write transaction of its own, committed or (`confirma` false) rolled back.
    void mueve(const std::vector<LineaStock>& lineas, double signo, bool confirma);

private:
    bool suma_articulo(const QString& codigo, double cantidad, bool& mueve);

    Plano& p;
    sqlite3_stmt* articulo;
    sqlite3_stmt* escribe;
    sqlite3_stmt* componentes;
    sqlite3_stmt* talla;
    sqlite3_stmt* escribe_talla;
    sqlite3_stmt* nueva_talla;
};

// A document of 10 lines (sized articles, composites, plain articles) taking its stock and, on
// the next run, giving it back (so the file ends as it began after an even number of runs), in
// one write transaction each; `confirma` false rolls it back instead, which shows the work of the
// moves themselves without the wait for the disk.
Pareja movimiento_stock(QSqlDatabase db, Plano& p, bool confirma);
// 100 extra barcodes typed for document lines, each looked up as an article code first.
Pareja busqueda_codigos_barras(QSqlDatabase db, Plano& p);

}  // namespace tpv::banco
