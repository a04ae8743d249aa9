#pragma once
// The stock service: what every document that moves stock calls for each of its lines, when it
// saves or deletes them. One line moves, in this order, the article's own "Stock", the stock of
// its components when it is composite (and of theirs, at any depth), and the stock of its size
// and colour in "Articulos por Tallas".
//
// Every call runs inside the caller's transaction as a savepoint of its own (or as its own
// transaction when none is open): a failure anywhere in it (a database error, a stored value
// that is not a number, a new stock beyond what its field keeps, a composite that contains
// itself) undoes everything the call did and is thrown to the caller as ErrorTPV, so the caller
// rolls the whole document back. Nothing is ever half-moved. A new stock is refused as every
// write of its field is ("Stock", or "Cantidad" of a size): beyond the range of the field's
// type, with a message naming the field (data/escritor.h).
//
// Quantities keep the decimals they were written with: each result is brought back to the
// decimals its operands have as the operator sees them, so ten additions of 0,1 give exactly 1.
// A stored quantity is the decimal the value layer keeps (data/valores.h), in single-precision
// columns too.

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace tpv {

// Giving stock back ("mas": a purchase, a sale undone) or taking it ("menos").
enum class Sentido { Mas, Menos };

// The direction word of the documents: "mas" or "menos" (any case); any other word moves
// nothing, and gives no direction.
std::optional<Sentido> sentido_de_palabra(const QString& palabra);
Sentido contrario(Sentido s);

// How a document type moves stock: sales types take it ("menos") when a line is applied and
// give it back when a stored line is reversed, purchase types the other way; budgets, pro-forma
// invoices and orders move nothing (no direction). The types are the documents' names
// ("Tickets de Venta", "Facturas de Compra", ...).
std::optional<Sentido> sentido_documento(const QString& tipo_documento, bool reversa = false);

// One stock-moving line of a document.
struct LineaStock {
    QString articulo;
    double cantidad = 0;  // as shown, with the company's quantity decimals
    QString talla;
    QString color;
};

class Existencias {
public:
    explicit Existencias(QSqlDatabase db);

    // The whole move of one line: when `articulo` is an article whose "No Actualizar Stock" is
    // not set, its "Stock", its components and its size and colour; true when it moved. A code
    // that is not an article (an invoice line standing for a delivery note) moves nothing.
    bool mueve_linea(const LineaStock& linea, Sentido sentido);
    // Every line of a document in one savepoint: all of them move, or none.
    void mueve_lineas(const std::vector<LineaStock>& lineas, Sentido sentido);
    // A document of type `tipo_documento` (see `sentido_documento`) saved or deleted: its stored
    // lines (`antes`; none for a new document) are reversed, then its new lines (`despues`;
    // none for a deletion) applied, in one savepoint. A type that moves no stock moves nothing.
    void mueve_documento(const QString& tipo_documento, const std::vector<LineaStock>& antes,
                         const std::vector<LineaStock>& despues);

    // The stock of a size and colour. With both empty nothing is touched (an article sold
    // without a size has no size rows to keep). Otherwise the first row of the article with
    // that size and colour (lowest "Linea") moves; when there is none, one is created with
    // "Linea" one past the article's highest, holding the quantity given back ("mas") or its
    // negative ("menos"), so that a sale and its deletion cancel out.
    void mueve_talla(const QString& articulo, double cantidad, const QString& talla, const QString& color,
                     Sentido sentido);
    // The components of a composite article: each component's "Stock" moves by its units per
    // composite times `cantidad`, and a component that is itself composite moves its own
    // components too. Nothing for an article that is not composite or not an article; a
    // component code that is not an article is skipped. The composite's own "Stock" is not
    // moved here (`mueve_linea` does). A composite found inside itself is a failure.
    void mueve_compuesto(const QString& articulo, double cantidad, Sentido sentido);

    // The "Linea" a new size row of the article takes: one past its highest, 1 when it has none.
    int siguiente_linea_talla(const QString& articulo);

private:
    struct Articulo;
    std::optional<Articulo> lee_articulo(const QString& codigo);
    void escribe_stock(qint64 fila, double stock);
    // The same moves inside a savepoint already open.
    bool mueve_una(const LineaStock& linea, Sentido sentido);
    void mueve_talla_en(const QString& articulo, double cantidad, const QString& talla, const QString& color,
                        Sentido sentido);
    // `camino`: the composites being moved, outermost first (their rows in "Articulos").
    void mueve_componentes(const QString& articulo, double cantidad, Sentido sentido, std::vector<qint64>& camino);

    QSqlDatabase db_;
};

}  // namespace tpv
