/*
 * Pairs the program's size-and-colour listing with the SQLite statements a plain reader would step
 * for the same data. The statements are prepared once; each plain run walks them one after another
 * and resets them for the next run.
 */
#include "banco_tallas.h"

#include "rules/informes/lineas_tallas.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;

// The lines of one kind with their header, in the order the file keeps them, as a plain program
// writes it.
std::string sql_kind(const std::string& tipo, const std::string& precio)
{
    // The left join keeps a line whose header is missing; the IS NOT NULL column tells it apart.
    return "SELECT l.\"Articulo\", l.\"Numero\", l.\"Linea\", l.\"Cantidad\", " + precio +
           ", l.\"Talla\", l.\"Color\", h.\"Numero\" IS NOT NULL, h.\"Fecha\", h.\"Moneda\", h.\"Cliente\", l.rowid "
           "FROM \"Lineas " + tipo + "\" AS l LEFT JOIN \"Cabecera " + tipo + "\" AS h ON h.\"Numero\" = l.\"Numero\"";
}

void recorre(sqlite3_stmt* s)
{
    while (paso(s))
        lee_fila(s, leido);
    sqlite3_reset(s);
}

}  // namespace

Pareja lineas_tallas(QSqlDatabase db, Plano& p)
{
    std::vector<sqlite3_stmt*> planos;
    planos.push_back(p.prepara("SELECT a.\"Referencia\", a.\"Descripcion\" FROM \"Articulos\" AS a ORDER BY a.\"Referencia\""));
    for (const char* tipo : {"Albaranes de Venta", "Facturas de Venta", "Notas de Venta"})
        planos.push_back(p.prepara(sql_kind(tipo, "l.\"Precio\"")));
    // Ticket prices include tax, so it is taken off here to match the other kinds: 12.10 at 21 %
    // gives 10.
    planos.push_back(p.prepara(sql_kind("Tickets de Venta", "l.\"Precio\" / (1 + l.\"IVA\" / 100.0)")));
    PeticionTallas peticion;
    peticion.tipo = QStringLiteral("Ventas");
    peticion.documentos = {false, false, false, true, true, true};
    return {[db, peticion] { leido += std::uint64_t(lista_tallas_colores(db, peticion).lineas); },
            [planos] {
                for (sqlite3_stmt* s : planos)
                    recorre(s);
            }};
}

}  // namespace tpv::banco
