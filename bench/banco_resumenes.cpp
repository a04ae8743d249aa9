#include "banco_resumenes.h"

#include "base/variables.h"
#include "rules/caja/resumenes_cierre.h"

#include <sqlite3.h>

#include <string>

namespace tpv::banco {

namespace {

double leido = 0;

// Reads every row of a statement, as a plain program would, and resets it.
void recorre(sqlite3_stmt* s)
{
    while (paso(s))
        leido += sqlite3_column_double(s, 2) + sqlite3_column_double(s, 3);
    sqlite3_reset(s);
}

}  // namespace

ParejaResumenes resumenes_ventas(QSqlDatabase db, Plano& p)
{
    // The same sums as a plain program writes them: the pending tickets (not invoiced, not deferred,
    // not taken into an invoice), each line's quantity x price less its discount, into the
    // principal currency with the rate a literal; and the tills and days they cover.
    const std::string relacion = QString::number(static_cast<double>(vp().RelacionMonedas), 'g', 7).toStdString();
    const std::string factor = vp().MonedaPrincipal == 1 ? "CASE WHEN h.\"Moneda\" = 1 THEN 1 ELSE " + relacion + " END"
                                                         : "CASE WHEN h.\"Moneda\" = 1 THEN 1.0 / " + relacion + " ELSE 1 END";
    const std::string pendiente =
        "h.\"Facturado\" = 0 AND h.\"Aplazado\" = 0 AND NOT EXISTS (SELECT 1 FROM \"Tickets en Facturas de Venta\" AS e "
        "WHERE e.\"Numero Ticket\" = h.\"Numero\")";
    const std::string sumas =
        "(SELECT l.\"Articulo\" COLLATE BINARY AS art, SUM(l.\"Cantidad\") AS c, SUM(l.\"Cantidad\" * l.\"Precio\" * "
        "(1 - l.\"Descuento\" / 100.0) * " + factor + ") AS i FROM \"Cabecera Tickets de Venta\" AS h CROSS JOIN "
        "\"Lineas Tickets de Venta\" AS l ON l.\"Numero\" = h.\"Numero\" WHERE " + pendiente +
        " GROUP BY l.\"Articulo\" COLLATE BINARY) AS v JOIN \"Articulos\" AS a ON a.\"Referencia\" = v.art COLLATE TPV";
    sqlite3_stmt* alcance = p.prepara("SELECT h.\"Caja\", MIN(h.\"Fecha\"), MAX(h.\"Fecha\"), COUNT(*) "
                                      "FROM \"Cabecera Tickets de Venta\" AS h WHERE " + pendiente + " GROUP BY h.\"Caja\"");
    sqlite3_stmt* articulos = p.prepara("SELECT a.\"Referencia\", MIN(a.\"Descripcion Corta\"), SUM(v.c), SUM(v.i) FROM " +
                                        sumas + " GROUP BY a.\"Referencia\" ORDER BY a.\"Referencia\"");
    sqlite3_stmt* familias = p.prepara("SELECT f.\"Codigo\", f.\"Nombre\", s.c, s.i FROM \"Familias\" AS f LEFT JOIN "
                                       "(SELECT a.\"Familia\" AS fa, SUM(v.c) AS c, SUM(v.i) AS i FROM " + sumas +
                                       " GROUP BY a.\"Familia\") AS s ON s.fa = f.\"Codigo\" ORDER BY f.\"Codigo\"");
    ParejaResumenes r;
    r.articulos = {[db] { leido += ventas_por_articulo(db).total; },
                   [alcance, articulos] {
                       recorre(alcance);
                       recorre(articulos);
                   }};
    r.familias = {[db] { leido += ventas_por_familia(db).total; },
                  [alcance, familias] {
                      recorre(alcance);
                      recorre(familias);
                  }};
    return r;
}

}  // namespace tpv::banco
