/*
 * Builds two benchmark pairs that run the program's rules and hand-written SQLite statements over
 * the same data. For stock, one document is picked once and its lines go both to Existencias and
 * to StockPlano, which updates an article's own row, then its components, then its size row. For
 * barcodes, one shared list of codes goes through both look-ups. Prepared statements are kept
 * between runs, so each is reset as soon as its row has been used.
 */
#include "banco_existencias.h"

#include "data/consulta.h"
#include "rules/maestros/codigos_barras.h"
#include "rules/existencias/existencias.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tpv::banco {

namespace {

QString texto(sqlite3_stmt* s, int col)
{
    // Copies the column, since SQLite's pointer dies at the statement's next step or reset; a NULL
    // column gives a null pointer and so an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)));
}

}  // namespace

std::vector<LineaStock> lineas_documento(QSqlDatabase db)
{
    std::vector<LineaStock> r;
    // LIMIT and OFFSET count the rows left by the filter, so a table with 1000 sized rows or fewer
    // gives no lines here.
    QSqlQuery tallas = ejecuta(db, QStringLiteral("SELECT \"Articulo\", \"Talla\", \"Color\" FROM \"Articulos por Tallas\" "
                                                  "WHERE \"Talla\" <> '' ORDER BY rowid LIMIT 6 OFFSET 1000"));
    while (tallas.next())
        r.push_back({tallas.value(0).toString(), 1, tallas.value(1).toString(), tallas.value(2).toString()});
    QSqlQuery compuestos = ejecuta(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Compuesto\" <> 0 "
                                                      "ORDER BY rowid LIMIT 2"));
    while (compuestos.next())
        r.push_back({compuestos.value(0).toString(), 2, {}, {}});
    QSqlQuery simples = ejecuta(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Compuesto\" = 0 "
                                                   "AND \"No Actualizar Stock\" = 0 ORDER BY rowid LIMIT 10 OFFSET 5000"));
    // Plain articles fill what is left up to ten: after 6 sized and 2 composite lines, 2 of the
    // rows are used; with no sized ones, 8. The size is tested first, so nothing is fetched once
    // ten is reached.
    while (r.size() < 10 && simples.next())
        r.push_back({simples.value(0).toString(), 1.5, {}, {}});
    return r;
}

// The initialisers use the member p, which is declared before the statements and so is already
// set. nueva_talla numbers its row inside the INSERT: MAX without GROUP BY yields one row even for
// an article with no sizes, so the first gets "Linea" 1 and the one after 4 gets 5.
StockPlano::StockPlano(Plano& pl)
    : p(pl),
    articulo(p.prepara("SELECT rowid, \"Stock\", \"Compuesto\", \"No Actualizar Stock\" FROM \"Articulos\" "
                       "WHERE \"Referencia\" = ?1")),
    escribe(p.prepara("UPDATE \"Articulos\" SET \"Stock\" = ?1 WHERE rowid = ?2")),
    componentes(p.prepara("SELECT \"Referencia\", \"Cantidad\" FROM \"Articulos Compuestos\" WHERE \"Articulo\" = ?1 "
                          "ORDER BY \"Linea\"")),
    talla(p.prepara("SELECT rowid, \"Cantidad\" FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1 "
                    "AND \"Talla\" = ?2 AND \"Color\" = ?3 ORDER BY \"Linea\" LIMIT 1")),
    escribe_talla(p.prepara("UPDATE \"Articulos por Tallas\" SET \"Cantidad\" = ?1 WHERE rowid = ?2")),
    nueva_talla(p.prepara("INSERT INTO \"Articulos por Tallas\" (\"Articulo\", \"Linea\", \"Talla\", \"Color\", "
                          "\"Cantidad\", \"Notas\") SELECT ?1, IFNULL(MAX(\"Linea\"), 0) + 1, ?2, ?3, ?4, '' "
                          "FROM \"Articulos por Tallas\" WHERE \"Articulo\" = ?1"))
{
}

// Adds `cantidad` (negative to take) to one article's stock; true when it is composite.
bool StockPlano::suma_articulo(const QString& codigo, double cantidad, bool& mueve)
{
    enlaza(articulo, {codigo});
    // Column 3 is read only when a row came back. An unknown code and an article flagged "No
    // Actualizar Stock" end alike, with both mueve and the result false, so the caller touches
    // neither components nor size row.
    mueve = paso(articulo) && sqlite3_column_int(articulo, 3) == 0;
    if (!mueve) {
        sqlite3_reset(articulo);
        return false;
    }
    // The values are taken before the reset, which ends access to the row. The update stores a
    // computed total, not an increment (stock 10 and cantidad -2 store 8), so the read and the
    // write must share one write transaction.
    const qint64 fila = sqlite3_column_int64(articulo, 0);
    const double stock = sqlite3_column_double(articulo, 1);
    const bool compuesto = sqlite3_column_int(articulo, 2) != 0;
    sqlite3_reset(articulo);
    enlaza(escribe, {stock + cantidad, fila});
    paso(escribe);
    return compuesto;
}

void StockPlano::mueve(const std::vector<LineaStock>& lineas, double signo, bool confirma)
{
    // IMMEDIATE takes the write lock before the first read, so no other connection can change a
    // stock between its reading and its writing.
    p.ejecuta("BEGIN IMMEDIATE");
    mueve_en(lineas, signo);
    p.ejecuta(confirma ? "COMMIT" : "ROLLBACK");
}

void StockPlano::mueve_en(const std::vector<LineaStock>& lineas, double signo)
{
    for (const LineaStock& l : lineas) {
        bool mueve = false;
        if (suma_articulo(l.articulo, signo * l.cantidad, mueve)) {
            std::vector<std::pair<QString, double>> comps;
            enlaza(componentes, {l.articulo});
            // The components are collected and the statement reset before any of their stocks is
            // written.
            while (paso(componentes))
                comps.emplace_back(texto(componentes, 0), sqlite3_column_double(componentes, 1));
            sqlite3_reset(componentes);
            for (const auto& [c, u] : comps) {
                bool m = false;
                // Quantity per unit times units of the line: taking 2 composites that hold 3 of a
                // component moves it by -6. The result is dropped, so a component that is itself
                // composite does not pass the move on.
                suma_articulo(c, signo * u * l.cantidad, m);
            }
        }
        // The size row follows the article: it stays as it is when the article's stock does not
        // move. A size or a colour alone is enough to look for one.
        if (!mueve || (l.talla.isEmpty() && l.color.isEmpty()))
            continue;
        enlaza(talla, {l.articulo, l.talla, l.color});
        if (paso(talla)) {
            const qint64 fila = sqlite3_column_int64(talla, 0);
            const double cantidad = sqlite3_column_double(talla, 1);
            sqlite3_reset(talla);
            enlaza(escribe_talla, {cantidad + signo * l.cantidad, fila});
            paso(escribe_talla);
        } else {
            sqlite3_reset(talla);
            // With no row for that size and colour, the new one starts from zero, so a take
            // creates it with a negative quantity.
            enlaza(nueva_talla, {l.articulo, l.talla, l.color, signo * l.cantidad});
            paso(nueva_talla);
        }
    }
}

Pareja movimiento_stock(QSqlDatabase db, Plano& p, bool confirma)
{
    auto lineas = std::make_shared<std::vector<LineaStock>>(lineas_documento(db));
    // StockPlano keeps a reference to p, so p must outlive the returned functions.
    auto plano = std::make_shared<StockPlano>(p);
    int tallas = 0, compuestos = 0;
    for (const LineaStock& l : *lineas) {
        tallas += l.talla.isEmpty() ? 0 : 1;
        compuestos += valor_unico(db, QStringLiteral("SELECT count(*) FROM \"Articulos Compuestos\" WHERE \"Articulo\" = ?"),
                                  {l.articulo})
                          .toInt();
    }
    if (confirma)
        std::printf("  (the document: %zu lines, %d with a size, %d component rows)\n", lineas->size(), tallas, compuestos);
    // Each side counts its own runs, so their order does not matter: runs 0, 2, 4 take stock and
    // runs 1, 3, 5 give it back.
    auto nuestras = std::make_shared<int>(0), planas = std::make_shared<int>(0);
    return {[db, lineas, nuestras, confirma] {
                Transaccion tr(db);
                Existencias(db).mueve_lineas(*lineas, (*nuestras)++ % 2 ? Sentido::Mas : Sentido::Menos);
                if (confirma)
                    tr.confirma();
            },
            [lineas, plano, planas, confirma] { plano->mueve(*lineas, (*planas)++ % 2 ? 1.0 : -1.0, confirma); }};
}

Pareja busqueda_codigos_barras(QSqlDatabase db, Plano& p)
{
    auto codigos = std::make_shared<QStringList>();
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT \"Codigo Barras\" FROM \"Articulos por Codigos de Barras\" "
                                             "WHERE \"Codigo Barras\" <> '' ORDER BY rowid LIMIT 100 OFFSET 500"));
    while (q.next())
        *codigos << q.value(0).toString();
    // Both statements are prepared once here and captured as pointers, so the runs bind and step
    // without preparing again.
    sqlite3_stmt* articulo = p.prepara("SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Referencia\" = ?1 LIMIT 1");
    sqlite3_stmt* barras = p.prepara(detalle::sql_codigo_barras().toStdString());
    auto suma = std::make_shared<qsizetype>(0);
    return {[db, codigos, suma] {
                for (const QString& c : *codigos)
                    *suma += articulo_de_codigo(db, c).size();
            },
            [codigos, articulo, barras, suma] {
                for (const QString& c : *codigos) {
                    enlaza(articulo, {c});
                    if (paso(articulo)) {
                        *suma += texto(articulo, 0).size();
                        // Reset on this path too, before moving on: a code found as an article
                        // never reaches the barcode statement.
                        sqlite3_reset(articulo);
                        continue;
                    }
                    sqlite3_reset(articulo);
                    enlaza(barras, {c});
                    if (paso(barras))
                        *suma += texto(barras, 0).size();
                    sqlite3_reset(barras);
                }
            }};
}

}  // namespace tpv::banco
