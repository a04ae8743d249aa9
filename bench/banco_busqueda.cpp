/*
 * Sets the search window's model beside plain SQL for two listings: the first screen of a word
 * search and a whole month of tickets. Each function prepares its statements and models up front
 * and returns closures that do the reading, so that preparation stays out of the runs. The model's
 * closures call lista, read cell texts and finish with termina; the plain ones step a statement
 * and reset it, which lets it be run again. The sizes of the texts read go into leido.
 */
#include "banco_busqueda.h"

#include "data/consulta.h"
#include "shell/buscar_consulta.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

}  // namespace

std::vector<std::pair<const char*, Pareja>> contiene_palabras(QSqlDatabase db, Plano& p)
{
    // Ends right after the table's alias because NOT INDEXED, when wanted, has to stand there,
    // before the join.
    const std::string columnas =
        "SELECT m.\"Referencia\", m.\"Descripcion\", m.\"PVP 1\", ti.\"IVA\", m.\"Stock\", m.\"Ubicacion\" "
        "FROM \"Articulos\" AS m ";
    const std::string iva = "LEFT JOIN \"Tipos de Impuestos\" AS ti ON ti.\"Codigo\" = m.\"Tipo Impuesto\" ";
    const struct {
        const char* operacion;
        const char* palabra;
        bool por_tabla;  // plain SQLite's best reads the table in its own order
    } casos[] = {
        {"\"Contiene\" \"pack 6\" (a common word), first screen", "pack 6", false},
        {"\"Contiene\" \"piezas\" (common, late in code order), first screen", "piezas", true},
    };
    std::vector<std::pair<const char*, Pareja>> r;
    for (const auto& c : casos) {
        // The word between asterisks, as in *pack 6*, is the pattern for COINCIDE in both the
        // count and the plain query; the model gets the bare word and FormaBusqueda::Contiene
        // instead.
        const QString patron = QStringLiteral("*%1*").arg(QString::fromUtf8(c.palabra));
        std::printf("  (\"%s\": %lld articles)\n", c.palabra,
                    valor_unico(db, QStringLiteral("SELECT count(*) FROM \"Articulos\" WHERE COINCIDE(\"Descripcion\", ?)"),
                                {patron})
                        .toLongLong());
        // The rowid settles the order among equal codes. There is no LIMIT: the closure stops
        // stepping after one page. NOT INDEXED makes SQLite scan the table and sort the matches,
        // where otherwise it may walk an index in code order and stop early.
        sqlite3_stmt* s = p.prepara(columnas + (c.por_tabla ? "NOT INDEXED " : "") + iva +
                                    "WHERE COINCIDE(m.\"Descripcion\", ?1) ORDER BY m.\"Referencia\", m.rowid");
        PeticionBusqueda peticion;
        peticion.tabla = QStringLiteral("Articulos");
        peticion.campo1 = QStringLiteral("Referencia");
        peticion.campo2 = QStringLiteral("Descripcion");
        peticion.modo = ModoListado::Busqueda;
        peticion.campo_busqueda = QStringLiteral("Descripcion");
        peticion.forma = FormaBusqueda::Contiene;
        peticion.texto = QString::fromUtf8(c.palabra);
        // Shared, because the closure that uses the model outlives this function. Its columns are
        // laid out once, here, and each run only lists.
        auto modelo = std::make_shared<ModeloBusqueda>();
        modelo->prepara(disposicion_busqueda(peticion.tabla, peticion.campo1, peticion.campo2).columnas, false);
        r.push_back({c.operacion,
                     Pareja{[modelo, peticion] {
                                modelo->lista(peticion);
                                // Asks for the texts of at most 25 rows, or fewer when fewer
                                // match.
                                for (int f = 0; f < std::min(25, modelo->rowCount()); ++f)
                                    for (int k = 0; k < modelo->columnCount(); ++k)
                                        leido += static_cast<std::uint64_t>(modelo->texto(f, k).size());
                                modelo->termina();
                            },
                            [s, patron] {
                                enlaza(s, {patron});
                                // The page limit is tested before paso, so no row past the page is
                                // computed.
                                for (int f = 0; f < ModeloBusqueda::TamanoPagina && paso(s); ++f)
                                    lee_fila(s, leido);
                                // The loop usually leaves the statement halfway; without the reset
                                // it would hold its read open and the next run could not start
                                // from the first row.
                                sqlite3_reset(s);
                            }}});
    }
    return r;
}

ParejaMesTickets mes_tickets(QSqlDatabase db, Plano& p)
{
    // The month is written in three places that have to agree: here as dd-mm-yyyy with both ends
    // included, and in the two queries below as ISO dates with 1 April excluded.
    const PeticionBusqueda peticion{.tabla = QStringLiteral("Cabecera Tickets de Venta"),
                                    .campo1 = QStringLiteral("Numero"),
                                    .campo2 = QStringLiteral("Fecha"),
                                    .modo = ModoListado::Seleccion,
                                    .campo_seleccion = QStringLiteral("Fecha"),
                                    .desde = QStringLiteral("01-03-2025"),
                                    .hasta = QStringLiteral("31-03-2025")};
    ParejaMesTickets r;
    // Counts the headers alone, with no join, so it does not depend on either run.
    r.filas = valor_unico(db, QStringLiteral("SELECT COUNT(*) FROM \"Cabecera Tickets de Venta\" WHERE \"Fecha\" >= "
                                             "'2025-03-01' AND \"Fecha\" < '2025-04-01'"))
                  .toLongLong();
    // The LEFT JOIN keeps tickets whose customer is not found; column 4 tells whether one was. The
    // plain run reads the columns by position, the total being number 5, so a change in this list
    // has to be carried there.
    sqlite3_stmt* s = p.prepara(
        "SELECT m.\"Numero\", m.\"Fecha\", m.\"Cliente\", jt.\"Razon Social\", jt.rowid IS NOT NULL, " +
        total_principal("m") +
        " FROM \"Cabecera Tickets de Venta\" AS m LEFT JOIN \"Clientes\" AS jt ON jt.\"Codigo\" = m.\"Cliente\" "
        "WHERE m.\"Fecha\" >= '2025-03-01' AND m.\"Fecha\" < '2025-04-01' ORDER BY m.\"Numero\", m.rowid");
    auto modelo = std::make_shared<ModeloBusqueda>();
    modelo->prepara(disposicion_busqueda(peticion.tabla, peticion.campo1, peticion.campo2).columnas, false);
    r.lista = {[modelo, peticion] {
                   modelo->lista(peticion);
                   // The model holds only the pages fetched so far, so all are fetched before
                   // rowCount is used as the limit of the loop.
                   while (modelo->canFetchMore())
                       modelo->fetchMore();
                   for (int f = 0; f < modelo->rowCount(); ++f)
                       for (int k = 0; k < modelo->columnCount(); ++k)
                           leido += static_cast<std::uint64_t>(modelo->texto(f, k).size());
                   modelo->termina();
               },
               [s] {
                   // Each row's texts as a plain program shows them: the number, the date as
                   // dd-mm-yyyy, the customer and the name, the total with its decimal comma.
                   char texto[64];
                   while (paso(s)) {
                       // snprintf returns the length of the text, which is what goes into the sum.
                       leido += static_cast<std::uint64_t>(
                           std::snprintf(texto, sizeof texto, "%lld", sqlite3_column_int64(s, 0)));
                       const char* f = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                       // Picks the parts out of yyyy-mm-dd by offset: 2025-03-14 gives 14 from 8,
                       // 03 from 5 and 2025 from 0. The length test keeps those offsets inside the
                       // text; null or shorter dates are skipped.
                       if (f && std::strlen(f) >= 10)
                           leido += static_cast<std::uint64_t>(std::snprintf(texto, sizeof texto, "%.2s-%.2s-%.4s", f + 8, f + 5, f));
                       leido += static_cast<std::uint64_t>(
                           std::snprintf(texto, sizeof texto, "%lld", sqlite3_column_int64(s, 2)));
                       leido += static_cast<std::uint64_t>(sqlite3_column_bytes(s, 3));
                       // The length is taken before the point is changed, and stays right because
                       // one character replaces another: 12.5 gives "12.50", then "12,50", length
                       // 5. Under a locale that already writes a comma, strchr finds nothing to
                       // change.
                       const int n = std::snprintf(texto, sizeof texto, "%.2f", sqlite3_column_double(s, 5));
                       if (char* punto = std::strchr(texto, '.'))
                           *punto = ',';
                       leido += static_cast<std::uint64_t>(n);
                   }
                   sqlite3_reset(s);
               }};
    return r;
}

}  // namespace tpv::banco
