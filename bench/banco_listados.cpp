#include "banco_listados.h"

#include "rules/informes/listados.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;

PeticionListado peticion(QSqlDatabase db, const QString& tabla, const QString& tabla2, const QStringList& marcados)
{
    PeticionListado p;
    p.tabla = tabla;
    p.tabla2 = tabla2;
    p.entradas = campos_listado(db, tabla) + calculados_listado(tabla, tabla2);
    for (const QString& e : p.entradas)
        p.marcadas.append(marcados.contains(e));
    p.orden = p.entradas.first();
    p.sumas = true;
    return p;
}

// The list font's widths, as the window measures them.
MideTexto medida()
{
    const QFontMetricsF m{QFont()};
    const double ppcm = (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0) / 2.54;
    return [m, ppcm](const QString& t) { return m.horizontalAdvance(t) / ppcm; };
}

void lee_todo(sqlite3_stmt* s)
{
    while (paso(s))
        lee_fila(s, leido);
    sqlite3_reset(s);
}

}  // namespace

ParejaListados listados(QSqlDatabase db, Plano& p)
{
    ParejaListados r;
    const MideTexto mide = medida();

    // ---- the ranking: every article with its units and amount sold (tickets net of VAT,
    // invoices and delivery notes), kept from one unit sold up, the largest sale first.
    PeticionListado ranking = peticion(db, QStringLiteral("Articulos"), {},
                                       {"Referencia", "Descripcion", "Stock", "Stock Vendido", "Importe Total Ventas"});
    ranking.modelo = 8901;
    ranking.rangos[3] = {true, QStringLiteral("Stock Vendido"), QStringLiteral("1"), QStringLiteral("999999999")};
    const auto suma = [](const char* lineas, bool con_iva) {
        std::string neto = "l.\"Cantidad\" * l.\"Precio\" * (1 - l.\"Descuento\" / 100.0)";
        if (con_iva)
            neto += " / (1 + l.\"IVA\" / 100.0)";
        return std::string("SELECT l.\"Articulo\" AS art, l.\"Cantidad\" AS c, ") + neto + " AS n FROM \"" + lineas + "\" AS l";
    };
    sqlite3_stmt* plano_ranking = p.prepara(
        "SELECT a.\"Referencia\", a.\"Descripcion\", a.\"Stock\", v.c, v.n FROM \"Articulos\" AS a JOIN "
        "(SELECT art, SUM(c) AS c, SUM(n) AS n FROM (" + suma("Lineas Tickets de Venta", true) + " UNION ALL " +
        suma("Lineas Facturas de Venta", false) + " UNION ALL " + suma("Lineas Albaranes de Venta", false) +
        ") GROUP BY art COLLATE BINARY) AS v ON a.\"Referencia\" = v.art WHERE v.c >= 1 ORDER BY v.c DESC");
    r.ranking = {[db, ranking, mide] { leido += ejecuta_listado(db, ranking, mide).filas.filas.size(); },
                 [plano_ranking] { lee_todo(plano_ranking); }};

    // ---- every invoice with its customer's name and thirteen components of its totals.
    PeticionListado facturas =
        peticion(db, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Facturas de Venta"),
                 {"Numero", "Fecha", "Cliente", "Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                  "Base Imponible", "Importe IVA", "Importe RE", "Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 16%",
                  "Total"});
    // The same reads written plainly: the headers with their customers' names, and the lines'
    // sums per invoice and rate, in number order.
    sqlite3_stmt* cabeceras = p.prepara(
        "SELECT h.\"Numero\", h.\"Fecha\", h.\"Cliente\", c.\"Razon Social\", h.\"Moneda\", h.\"Descuento PP\", "
        "h.\"Gastos\", h.\"Portes\" FROM \"Cabecera Facturas de Venta\" AS h LEFT JOIN \"Clientes\" AS c ON "
        "c.\"Codigo\" = h.\"Cliente\" ORDER BY h.\"Numero\"");
    sqlite3_stmt* lineas = p.prepara(
        "SELECT l.\"Numero\", l.\"IVA\", l.\"RE\", SUM(l.\"Cantidad\" * l.\"Precio\"), "
        "SUM(l.\"Cantidad\" * l.\"Precio\" * l.\"Descuento\" / 100.0) FROM \"Lineas Facturas de Venta\" AS l "
        "GROUP BY l.\"Numero\", l.\"IVA\", l.\"RE\" ORDER BY l.\"Numero\"");
    r.facturas = {[db, facturas, mide] { leido += ejecuta_listado(db, facturas, mide).filas.filas.size(); },
                  [cabeceras, lineas] {
                      lee_todo(cabeceras);
                      lee_todo(lineas);
                  }};
    return r;
}

}  // namespace tpv::banco
