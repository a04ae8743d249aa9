/*
 * Builds pairs of closures that reach comparable figures two ways: through the program's totals,
 * list and calculated-field rules, and through SQL prepared on Plano. Choosing the invoice,
 * preparing the statements and filling the ticket list happen while a pair is built, so a run
 * holds just the work being compared. The closures keep raw statement pointers, so they can run
 * only while those statements stay prepared. Both sides feed one counter, whose value has no
 * meaning as a figure.
 */
#include "banco_totales.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/maestros/campos_calculados.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "shell/buscar_consulta.h"

#include <QDate>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <functional>
#include <tuple>
#include <vector>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

// Steps the statement to its end and adds each row to the counter. Bindings have to be set before
// the call.
void lee_todo(sqlite3_stmt* s)
{
    while (paso(s))
        lee_fila(s, leido);
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
    // rewind is what lets the next run bind and read again.
    sqlite3_reset(s);
}

}  // namespace

Pareja totales_un_documento(QSqlDatabase db, Plano& p)
{
    // The longest invoice is picked once, when the pair is built, and both closures capture its
    // number. Among invoices with equally many lines SQLite may return either, so the printed
    // number tells which one was measured.
    const qint64 numero = valor_unico(db, QStringLiteral("SELECT \"Numero\" FROM \"Lineas Facturas de Venta\" "
                                                         "GROUP BY \"Numero\" ORDER BY COUNT(*) DESC LIMIT 1"))
                              .toLongLong();
    std::printf("  (sales invoice %lld)\n", numero);
    sqlite3_stmt* cabecera = p.prepara("SELECT \"Moneda\", \"Descuento PP\", \"Gastos\", \"Portes\", \"Comision\", "
                                       "\"Aplicar Comision\" FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" = ?1");
    // One row per pair of rates, in the order in which the rates first appear in the invoice.
    // Gross and discount stay apart: 2 units at 10 with a 5 % discount add 20 to the third column
    // and 1 to the fourth.
    sqlite3_stmt* lineas = p.prepara(
        "SELECT \"IVA\", \"RE\", SUM(\"Cantidad\" * \"Precio\"), SUM(\"Cantidad\" * \"Precio\" * \"Descuento\" / 100.0) "
        "FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" = ?1 GROUP BY \"IVA\", \"RE\" ORDER BY MIN(\"Linea\")");
    return {[db, numero] {
                const TotalesDocumento t = calcula_totales_documento(db, TipoFacturasVenta,
                                                                     static_cast<std::int32_t>(numero));
                leido += static_cast<std::uint64_t>(t.total);
            },
            [cabecera, lineas, numero] {
                enlaza(cabecera, {numero});
                lee_todo(cabecera);
                enlaza(lineas, {numero});
                lee_todo(lineas);
            }};
}

Pareja totales_todos_tickets(QSqlDatabase db, Plano& p)
{
    // The LEFT JOIN keeps tickets without lines, and TOTAL gives them 0.0 where SUM would give
    // NULL. A line of 2 units at 10 with a 25 % discount adds 15.
    sqlite3_stmt* suma = p.prepara(
        "SELECT h.\"Numero\", TOTAL(l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0)) "
        "FROM \"Cabecera Tickets de Venta\" AS h LEFT JOIN \"Lineas Tickets de Venta\" AS l ON l.\"Numero\" = h.\"Numero\" "
        "GROUP BY h.\"Numero\"");
    return {[db] {
                const auto totales = totales_de_tipo(db, QString::fromLatin1(TipoTickets));
                leido += static_cast<std::uint64_t>(totales.size());
            },
            [suma] { lee_todo(suma); }};
}

namespace {

// The first screen of the search list of every ticket sorted by the list column whose heading
// holds `cabecera`, through the list model: what a click on the heading of the list shown waits
// for.
std::function<void()> tickets_ordenados(const QString& cabecera)
{
    PeticionBusqueda peticion;
    peticion.tabla = QStringLiteral("Cabecera Tickets de Venta");
    peticion.campo1 = QStringLiteral("Numero");
    peticion.campo2 = QStringLiteral("Fecha");
    peticion.modo = ModoListado::Todos;
    const QList<ColumnaLista> columnas = disposicion_busqueda(peticion.tabla, peticion.campo1, peticion.campo2).columnas;
    // The match is by contained text and the loop runs on to the end, so the last heading that
    // holds the text wins; with none, the column stays -1.
    int columna = -1;
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].cabecera.contains(cabecera))
            columna = i;
    // The closure shares ownership of the model, so the list filled here outlives this function
    // and every run sorts the same loaded model instead of asking for the list again.
    auto modelo = std::make_shared<ModeloBusqueda>();
    modelo->prepara(columnas, false);
    modelo->lista(peticion);
    modelo->termina();
    return [modelo, columna] {
        modelo->sort(columna, Qt::AscendingOrder);
        // Reads the text of up to 25 rows in each column, so the cost of producing the visible
        // cells is part of the run; a shorter list stops at its own row count.
        for (int f = 0; f < std::min(25, modelo->rowCount()); ++f)
            for (int c = 0; c < modelo->columnCount(); ++c)
                leido += static_cast<std::uint64_t>(modelo->texto(f, c).size());
        modelo->termina();
    };
}

// What the tickets' list shows, read by plain SQLite.
const std::string ColumnasTickets = "SELECT m.\"Numero\", m.\"Fecha\", m.\"Cliente\", jt.\"Razon Social\", "
                                    "jt.rowid IS NOT NULL, ";
// The LEFT JOIN keeps tickets whose customer has no record; the fifth column, jt.rowid IS NOT
// NULL, tells that case from a customer with an empty name.
const std::string OrigenTickets = " FROM \"Cabecera Tickets de Venta\" AS m LEFT JOIN \"Clientes\" AS jt "
                                  "ON jt.\"Codigo\" = m.\"Cliente\"";

}  // namespace

Pareja tickets_por_total(QSqlDatabase, Plano& p)
{
    // The program's own plan, written by hand: each currency's tickets in the order of the index
    // on the currency and the kept total, merged on the total in the principal currency.
    const std::string columnasPlano =
        ColumnasTickets + total_principal("m") + ", m.rowid" + OrigenTickets + " WHERE m.\"Moneda\" = ";
    // 200 rows per currency are enough: the first 200 of the merged list can't take more than 200
    // from either run. The merge compares converted totals, so the order by kept total within a
    // currency has to survive the conversion.
    const std::string ordenPlano = " ORDER BY m.\"Total Documento\", m.\"Numero\", m.rowid LIMIT 200";
    std::vector<sqlite3_stmt*> monedas{p.prepara(columnasPlano + "1" + ordenPlano),
                                       p.prepara(columnasPlano + "2" + ordenPlano)};
    return {tickets_ordenados(QStringLiteral("Total")),
            [monedas] {
                struct Fila {
                    double total;
                    qint64 numero, rowid;
                };
                std::vector<Fila> filas;
                // Marks where the second sorted run begins. With 200 rows in the first currency
                // and 150 in the second it is 200 of 350. It is set on reaching the last
                // statement, so a third currency would leave two runs before the mark and break
                // the merge's precondition.
                std::size_t primera = 0;  // rows of the first currency
                for (sqlite3_stmt* s : monedas) {
                    if (s == monedas.back())
                        primera = filas.size();
                    while (paso(s)) {
                        // The positions read below depend on the select list: ColumnasTickets
                        // fills columns 0 to 4, the converted total is 5 and the rowid 6.
                        lee_fila(s, leido);
                        filas.push_back({sqlite3_column_double(s, 5), sqlite3_column_int64(s, 0),
                                         sqlite3_column_int64(s, 6)});
                    }
                    sqlite3_reset(s);
                }
                // The two runs merged; the first 200 are the screen's.
                std::inplace_merge(filas.begin(), filas.begin() + static_cast<std::ptrdiff_t>(primera),
                                   filas.end(), [](const Fila& a, const Fila& b) {
                                       // Equal totals fall back to number and then rowid, the same
                                       // tie-break as the ORDER BY, without which the runs would
                                       // not count as sorted here.
                                       return std::tie(a.total, a.numero, a.rowid) < std::tie(b.total, b.numero, b.rowid);
                                   });
                // front() on an empty vector is undefined, hence the test for a company without
                // tickets in these currencies.
                leido += filas.empty() ? 0 : static_cast<std::uint64_t>(filas.front().numero);
            }};
}

Pareja tickets_por_cliente(QSqlDatabase, Plano& p)
{
    // The customer's index, which ends with the number, read in order.
    sqlite3_stmt* orden = p.prepara(ColumnasTickets + total_principal("m") + OrigenTickets +
                                    " ORDER BY m.\"Cliente\", m.\"Numero\", m.rowid LIMIT 200");
    return {tickets_ordenados(QStringLiteral("Cliente")), [orden] { lee_todo(orden); }};
}

Pareja suma_mes_tickets(QSqlDatabase db, Plano& p)
{
    // The program gets the first and last day, while the statement stops before 1 June, so a
    // stored text such as '2025-05-31 18:00' still falls inside. Each total is rounded before it
    // is summed: with two decimals, two totals of 0.004 add 0, not 0.01. The number of decimals is
    // fixed in the SQL when it is prepared.
    const QDate desde(2025, 5, 1), hasta(2025, 5, 31);
    // The same range of the date index, each kept total in the principal currency at the cents the
    // lists show.
    sqlite3_stmt* suma = p.prepara("SELECT COUNT(*), TOTAL(redondea(" + total_principal("m") + ", " +
                                   std::to_string(vp().DecimalesTotal) +
                                   ")) FROM \"Cabecera Tickets de Venta\" AS m WHERE m.\"Fecha\" >= '2025-05-01' "
                                   "AND m.\"Fecha\" < '2025-06-01'");
    return {[db, desde, hasta] {
                const SumaDocumentos s = suma_totales_periodo(db, QString::fromLatin1(TipoTickets), desde, hasta);
                leido += static_cast<std::uint64_t>(s.documentos + s.total.toLongLong());
            },
            [suma] { lee_todo(suma); }};
}

namespace {

// A calculated column of a whole table through the program, beside one plain statement.
Pareja columna_calculada(QSqlDatabase db, Plano& p, const char* tabla, const char* nombre, const char* sql)
{
    sqlite3_stmt* suma = p.prepara(sql);
    // The closure keeps the two char pointers, not copies of the text, so callers must pass
    // strings that outlive it, as the literals below do.
    return {[db, tabla, nombre] {
                leido += static_cast<std::uint64_t>(
                    valores_campo_calculado(db, QString::fromUtf8(tabla), QString::fromUtf8(nombre)).size());
            },
            [suma] { lee_todo(suma); }};
}

}  // namespace

Pareja beneficio_todos_tickets(QSqlDatabase db, Plano& p)
{
    // Dividing by the rate takes the tax out of the ticket price: 121 at 21 % gives a base of 100.
    // Base and cost come back as separate columns, not subtracted.
    return columna_calculada(
        db, p, "Cabecera Tickets de Venta", "Beneficio",
        "SELECT h.\"Numero\", TOTAL(l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0) / (1 + l.\"IVA\" / 100.0)), "
        "TOTAL(l.\"Cantidad\" * l.\"Coste\") FROM \"Cabecera Tickets de Venta\" AS h "
        "LEFT JOIN \"Lineas Tickets de Venta\" AS l ON l.\"Numero\" = h.\"Numero\" GROUP BY h.\"Numero\"");
}

Pareja comisiones_representantes(QSqlDatabase db, Plano& p)
{
    // The inner query nets each invoice's lines before its own commission rate is applied: 200 at
    // 5 % gives 10. The outer TOTAL then adds the invoices of each agent.
    return columna_calculada(
        db, p, "Representantes", "Importe Comisiones Facturas",
        "SELECT h.\"Representante\", TOTAL(h.\"Comision\" * (SELECT TOTAL(l.\"Cantidad\" * l.\"Precio\" * "
        "(1 - l.\"Descuento\" / 100.0)) FROM \"Lineas Facturas de Venta\" AS l WHERE l.\"Numero\" = h.\"Numero\") / 100.0) "
        "FROM \"Cabecera Facturas de Venta\" AS h GROUP BY h.\"Representante\"");
}

}  // namespace tpv::banco
