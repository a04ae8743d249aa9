#include "banco_listados.h"

#include "rules/informes/listados.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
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

// The invoice list of a plain program: for every header its number, date, customer and the
// thirteen components of its totals, as texts.
std::vector<std::vector<std::string>> lista_facturas(sqlite3_stmt* cabeceras, sqlite3_stmt* lineas)
{
    std::vector<std::vector<std::string>> filas;
    bool hay = paso(lineas);
    while (paso(cabeceras)) {
        const sqlite3_int64 numero = sqlite3_column_int64(cabeceras, 0);
        const double pronto = sqlite3_column_double(cabeceras, 5) / 100;
        double bruto = 0, descuentos = 0, iva = 0, recargo = 0;
        double bases[3] = {}, cuotas[3] = {};  // at 4 %, 7 % and 16 %
        while (hay && sqlite3_column_int64(lineas, 0) < numero)
            hay = paso(lineas);
        while (hay && sqlite3_column_int64(lineas, 0) == numero) {
            const double tipo = sqlite3_column_double(lineas, 1);
            const double suma = sqlite3_column_double(lineas, 3);
            const double descuento = sqlite3_column_double(lineas, 4);
            const double neto = (suma - descuento) * (1 - pronto);
            bruto += suma;
            descuentos += descuento;
            const int k = tipo == 4 ? 0 : tipo == 7 ? 1 : tipo == 16 ? 2 : -1;
            if (k >= 0) {
                bases[k] += neto;
                cuotas[k] += neto * tipo / 100;
            }
            iva += neto * tipo / 100;
            recargo += neto * sqlite3_column_double(lineas, 2) / 100;
            hay = paso(lineas);
        }
        const double neto = bruto - descuentos;
        const double base = neto * (1 - pronto) + sqlite3_column_double(cabeceras, 6) + sqlite3_column_double(cabeceras, 7);
        std::vector<std::string> fila(16);
        fila[0] = std::to_string(numero);
        texto(fila[1], cabeceras, 1);  // "yyyy-mm-dd" shown "dd-mm-yyyy"
        if (fila[1].size() == 10)
            fila[1] = fila[1].substr(8, 2) + '-' + fila[1].substr(5, 2) + '-' + fila[1].substr(0, 4);
        fila[2] = std::to_string(sqlite3_column_int64(cabeceras, 2)) + " - ";
        texto(fila[2], cabeceras, 3);
        const double cifras[] = {bruto, descuentos, neto * pronto, neto, base, iva, recargo,
                                 bases[0], bases[1], bases[2], cuotas[0], cuotas[2], base + iva + recargo};
        for (std::size_t i = 0; i < std::size(cifras); ++i)
            importe(fila[3 + i], cifras[i]);
        filas.push_back(std::move(fila));
    }
    sqlite3_reset(cabeceras);
    sqlite3_reset(lineas);
    return filas;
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
    // The same list written plainly: the headers with their customers' names, and the lines'
    // sums per invoice and rate, in number order, read side by side; each invoice's components
    // worked out from its sums and every cell written as the list shows it.
    sqlite3_stmt* cabeceras = p.prepara(
        "SELECT h.\"Numero\", h.\"Fecha\", h.\"Cliente\", c.\"Razon Social\", h.\"Moneda\", h.\"Descuento PP\", "
        "h.\"Gastos\", h.\"Portes\" FROM \"Cabecera Facturas de Venta\" AS h LEFT JOIN \"Clientes\" AS c ON "
        "c.\"Codigo\" = h.\"Cliente\" ORDER BY h.\"Numero\"");
    sqlite3_stmt* lineas = p.prepara(
        "SELECT l.\"Numero\", l.\"IVA\", l.\"RE\", SUM(l.\"Cantidad\" * l.\"Precio\"), "
        "SUM(l.\"Cantidad\" * l.\"Precio\" * l.\"Descuento\" / 100.0) FROM \"Lineas Facturas de Venta\" AS l "
        "GROUP BY l.\"Numero\", l.\"IVA\", l.\"RE\" ORDER BY l.\"Numero\"");
    r.facturas = {[db, facturas, mide] { leido += ejecuta_listado(db, facturas, mide).filas.filas.size(); },
                  [cabeceras, lineas] { leido += lista_facturas(cabeceras, lineas).size(); }};
    return r;
}

}  // namespace tpv::banco
