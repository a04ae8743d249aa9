/*
 * Pairs the program's calculated fields with plain SQL that sums the same kind of data, for whole
 * columns, for one article and for one customer's balance. For articles there is one grouped
 * statement per document type, built by suma_articulos, and a run steps through all those its
 * field needs. Statements are prepared when the pairs are built; values are bound inside the runs.
 * Everything read is counted in leido.
 */
#include "banco_campos.h"

#include "rules/maestros/campos_calculados.h"
#include "rules/documentos/tipos_documento.h"

#include "data/consulta.h"

#include <sqlite3.h>

#include <string>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;

// The grouped sums of article lines of one document type, as plain SQL; with `uno`, of one
// article only.
std::string suma_articulos(const TipoDocumento& t, bool uno)
{
    const std::string lineas = t.lineas.toStdString();
    // Where the type's prices include tax, it is divided out: 2 * 11 without discount at 10 %
    // "IVA" is 22 / 1.1 = 20.
    std::string neto = "l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0)";
    if (t.precios_con_impuestos)
        neto += " / (1 + l.\"IVA\" / 100.0)";
    // With `uno` the only parameter is the code, at position 1. Otherwise lines are first grouped
    // by their exact text, so the join is done once per text rather than once per line; the outer
    // GROUP BY adds up texts that the join matches to the same article, as can happen when the
    // column's collation ignores case. Articles without lines give no row in either form.
    if (uno)
        return std::string("SELECT a.\"Referencia\", SUM(l.\"Cantidad\"), SUM(") + neto + ") FROM \"" + lineas +
               "\" AS l JOIN \"Articulos\" AS a ON a.\"Referencia\" = l.\"Articulo\" WHERE a.\"Referencia\" = ? "
               "GROUP BY a.\"Referencia\"";
    // the whole column: lines summed by article text, then joined once per text
    return std::string("SELECT a.\"Referencia\", SUM(l.c), SUM(l.n) FROM (SELECT l.\"Articulo\", SUM(l.\"Cantidad\") AS c, "
                       "SUM(") + neto + ") AS n FROM \"" + lineas +
           "\" AS l GROUP BY l.\"Articulo\" COLLATE BINARY) AS l JOIN \"Articulos\" AS a ON a.\"Referencia\" = l.\"Articulo\" "
           "GROUP BY a.rowid";
}

// Reads every row and rewinds the statement, keeping its bindings, so the same statement serves
// the next run.
void lee_todo(sqlite3_stmt* s)
{
    while (paso(s))
        lee_fila(s, leido);
    sqlite3_reset(s);
}

}  // namespace

std::vector<std::pair<const char*, Pareja>> campos_calculados_articulos(QSqlDatabase db, Plano& p)
{
    // An article with at least one ticket line; the join makes sure it also exists in "Articulos".
    // With no ORDER BY, which one comes out is the engine's choice.
    const QString referencia =
        valor_unico(db, QStringLiteral("SELECT \"Referencia\" FROM \"Lineas Tickets de Venta\" AS l JOIN \"Articulos\" AS a "
                                       "ON a.\"Referencia\" = l.\"Articulo\" LIMIT 1"))
            .toString();
    const QStringList ventas{QString::fromLatin1(TipoTickets), TipoFacturasVenta, TipoAlbaranesVenta};
    // The sold stock needs only the three sales types; the profit is summed over these seven.
    const QStringList todos = ventas + QStringList{TipoFacturasCompra, TipoAlbaranesCompra, TipoNotasVenta, TipoNotasCompra};
    // Takes `p` by reference, which is fine only because it is called before this function returns
    // and is not kept in any run.
    auto prepara = [&p](const QStringList& tipos, bool uno) {
        std::vector<sqlite3_stmt*> r;
        for (const QString& t : tipos)
            r.push_back(p.prepara(suma_articulos(tipo_documento(t), uno)));
        return r;
    };
    // The sums leave out articles without lines, so a whole-column run also reads this full list
    // of codes.
    sqlite3_stmt* claves = p.prepara("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY \"Referencia\"");
    // Returns a closure with its own copies of the statement list, the code and `uno`, since the
    // locals are gone when it runs.
    auto plano = [=](std::vector<sqlite3_stmt*> sentencias, bool uno) {
        return [=] {
            for (sqlite3_stmt* s : sentencias) {
                // Only the one-article statements have a parameter to bind.
                if (uno)
                    enlaza_texto(s, 1, referencia);
                lee_todo(s);
            }
            if (!uno)
                lee_todo(claves);
        };
    };
    // Keeps the bare pointer `nombre`, so it has to be given a literal or other text that outlives
    // the run.
    auto nuestro_todos = [db](const char* nombre) {
        return [db, nombre] {
            leido += static_cast<std::uint64_t>(valores_campo_calculado(db, QStringLiteral("Articulos"), QString::fromUtf8(nombre)).size());
        };
    };
    auto nuestro_uno = [db, referencia](const char* nombre) {
        return [db, nombre, referencia] {
            leido += static_cast<std::uint64_t>(
                valor_campo_calculado(db, QStringLiteral("Articulos"), referencia, QString::fromUtf8(nombre)).size());
        };
    };
    // Each entry prepares its own statements, 3 + 7 + 3 + 7 in all; only `claves` is shared, by
    // the two whole-column runs.
    return {
        {"calculated column \"Stock Vendido\" of every article",
         {nuestro_todos("Stock Vendido"), plano(prepara(ventas, false), false)}},
        {"calculated column \"Beneficio Actual\" of every article",
         {nuestro_todos("Beneficio Actual"), plano(prepara(todos, false), false)}},
        {"\"Stock Vendido\" of one article", {nuestro_uno("Stock Vendido"), plano(prepara(ventas, true), true)}},
        {"\"Beneficio Actual\" of one article", {nuestro_uno("Beneficio Actual"), plano(prepara(todos, true), true)}},
    };
}

// The balance is tickets less what was handed over, plus invoices less paid receipts, plus notes
// less their paid collections. MIN caps the money handed over at the ticket's total: for a ticket
// of 50, an "Entrega" of 60 leaves 0 and one of 20 leaves 30. TOTAL gives 0 where there are no
// rows; SUM would give null and make the whole balance null.
std::pair<const char*, Pareja> saldo_cliente(QSqlDatabase db, Plano& p)
{
    const qlonglong cliente = valor_unico(db, QStringLiteral("SELECT \"Cliente\" FROM \"Cabecera Tickets de Venta\" "
                                                             "GROUP BY \"Cliente\" ORDER BY COUNT(*) DESC LIMIT 1"))
                                  .toLongLong();
    // The same aggregates over the kept totals, as stored (no conversion).
    sqlite3_stmt* s = p.prepara(
        "SELECT (SELECT TOTAL(\"Total Documento\") - TOTAL(MIN(\"Entrega\", \"Total Documento\")) FROM "
        "\"Cabecera Tickets de Venta\" WHERE \"Cliente\" = ?1)"
        " + (SELECT TOTAL(\"Total Documento\") FROM \"Cabecera Facturas de Venta\" WHERE \"Cliente\" = ?1)"
        " - (SELECT TOTAL(\"Importe\") FROM \"Recibos de Clientes\" WHERE \"Cliente\" = ?1 AND \"Estado\" = 'Pagado')"
        " + (SELECT TOTAL(\"Total Documento\") FROM \"Cabecera Notas de Venta\" WHERE \"Cliente\" = ?1)"
        " - (SELECT TOTAL(\"Importe\") FROM \"Cobros de Notas de Venta\" WHERE \"Cliente\" = ?1 AND \"Estado\" = 'Pagado')");
    return {"\"Saldo Actual\" of the customer with most tickets",
            {[db, cliente] {
                 leido += static_cast<std::uint64_t>(
                     valor_campo_calculado(db, QStringLiteral("Clientes"), cliente, QStringLiteral("Saldo Actual")).size());
             },
             [s, cliente] {
                 // One value is enough: the five subqueries share ?1.
                 enlaza(s, {cliente});
                 lee_todo(s);
             }}};
}

}  // namespace tpv::banco
