#include "banco_ventas_compras.h"

#include "base/variables.h"
#include "rules/informes/ventas_compras.h"

#include <sqlite3.h>

#include <string>

namespace tpv::banco {

namespace {

double leido = 0;

// Every row of the statement, as a plain program reads it, then reset.
void recorre(sqlite3_stmt* s)
{
    while (paso(s))
        leido += sqlite3_column_double(s, 5) + sqlite3_column_double(s, 8) + sqlite3_column_bytes(s, 3) +
                 sqlite3_column_bytes(s, 12);
    sqlite3_reset(s);
}

// One arm of the plain query: the kind's lines of each article, with the header and the party.
std::string brazo(int orden, const std::string& tipo, bool ticket, const std::string& condicion)
{
    const std::string precio = ticket ? "(M.\"Precio\" / (1 + M.\"IVA\" / 100.0))" : "M.\"Precio\"";
    std::string importe = "(M.\"Cantidad\" * M.\"Precio\" * (1 - M.\"Descuento\" / 100.0))";
    if (ticket)
        importe += " / (1 + M.\"IVA\" / 100.0)";
    return "SELECT " + std::to_string(orden) + " AS tipo, A.\"Referencia\" AS ref, A.rowid AS art, A.\"Descripcion\", "
           "M.\"Numero\", M.\"Cantidad\", " + precio + ", M.\"Coste\", " + importe + ", C.\"Fecha\", C.\"Cliente\", "
           "C.\"Moneda\", P.\"Razon Social\", P.rowid IS NOT NULL FROM \"Articulos\" AS A JOIN \"Lineas " + tipo +
           "\" AS M ON M.\"Articulo\" = A.\"Referencia\" LEFT JOIN \"Cabecera " + tipo + "\" AS C ON C.\"Numero\" = "
           "M.\"Numero\" LEFT JOIN \"Clientes\" AS P ON P.\"Codigo\" = C.\"Cliente\" WHERE 1" + condicion;
}

sqlite3_stmt* consulta_plana(Plano& p, const std::string& condicion)
{
    const std::string enlace = " AND NOT (IFNULL(C.\"Facturado\", 0) <> 0 AND NOT EXISTS (SELECT 1 FROM \"Tickets en "
                               "Facturas de Venta\" AS E WHERE E.\"Numero Ticket\" = M.\"Numero\"))";
    const std::string incluye = " AND NOT EXISTS (SELECT 1 FROM \"Tickets en Facturas de Venta\" AS E WHERE "
                                "E.\"Numero Factura\" = M.\"Numero\")";
    return p.prepara(brazo(0, "Tickets de Venta", true, condicion + enlace) + " UNION ALL " +
                     brazo(1, "Albaranes de Venta", false, condicion) + " UNION ALL " +
                     brazo(2, "Facturas de Venta", false, condicion + incluye) + " UNION ALL " +
                     brazo(3, "Notas de Venta", false, condicion) + " ORDER BY ref, art, tipo, 5 DESC");
}

}  // namespace

ParejaVentasCompras ventas_compras(QSqlDatabase db, Plano& p)
{
    vp().ModoBActivo = true;
    PeticionVentas mes;
    mes.tipo = QStringLiteral("Ventas");
    mes.fecha = {true, QStringLiteral("01-03-2025"), QStringLiteral("31-03-2025")};
    PeticionVentas todo;
    todo.tipo = QStringLiteral("Ventas");
    sqlite3_stmt* plano_mes = consulta_plana(p, " AND C.\"Fecha\" >= '2025-03-01' AND C.\"Fecha\" < '2025-04-01'");
    sqlite3_stmt* plano_todo = consulta_plana(p, "");
    ParejaVentasCompras r;
    r.mes = {[db, mes] { leido += static_cast<double>(tpv::ventas_compras(db, mes).filas.cuenta()); },
             [plano_mes] { recorre(plano_mes); }};
    r.todo = {[db, todo] { leido += static_cast<double>(tpv::ventas_compras(db, todo).filas.cuenta()); },
              [plano_todo] { recorre(plano_todo); }};
    return r;
}

}  // namespace tpv::banco
