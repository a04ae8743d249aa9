#include "banco_ventas_compras.h"

#include "base/variables.h"
#include "rules/informes/ventas_compras.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tpv::banco {

namespace {

double leido = 0;

// A text column's bytes without a copy (valid until the next step), empty for NULL.
std::string_view texto_de(sqlite3_stmt* s, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string_view();
}

// One kind's statements: its headers (within the dates when bounded) and its lines. Without
// bounds, the lines in the order the file keeps them; bounded by date, the headers of those dates
// by their index and each one's lines by theirs.
struct TipoPlano {
    sqlite3_stmt* cabeceras;
    sqlite3_stmt* lineas;
};

TipoPlano sql_tipo(Plano& p, const std::string& tipo, bool ticket, const std::string& fechas)
{
    const std::string precio = ticket ? "(M.\"Precio\" / (1 + M.\"IVA\" / 100.0))" : "M.\"Precio\"";
    std::string importe = "(M.\"Cantidad\" * M.\"Precio\" * (1 - M.\"Descuento\" / 100.0))";
    if (ticket)
        importe += " / (1 + M.\"IVA\" / 100.0)";
    const std::string columnas =
        "SELECT M.\"Articulo\", M.\"Numero\", M.\"Cantidad\", " + precio + ", M.\"Coste\", " + importe + " ";
    const std::string lineas = "\"Lineas " + tipo + "\" AS M", cabeceras = "\"Cabecera " + tipo + "\" AS C";
    const std::string donde = fechas.empty() ? std::string() : " WHERE " + fechas;
    return {p.prepara("SELECT C.\"Numero\", C.\"Fecha\", C.\"Cliente\", C.\"Moneda\", IFNULL(C.\"Facturado\", 0) <> 0 "
                      "FROM " + cabeceras + donde),
            p.prepara(fechas.empty() ? columnas + "FROM " + lineas
                                     : columnas + "FROM " + cabeceras + " CROSS JOIN " + lineas +
                                           " ON M.\"Numero\" = C.\"Numero\"" + donde)};
}

// A header's fields as the report shows them.
struct CabeceraPlana {
    std::string fecha;
    std::int64_t cliente = 0;
    int moneda = 0;
    bool facturado = false;
};

// One sales line of the report, as a plain program keeps it to sort: its article's place in code
// order, its kind, its document, its figures and its header.
struct FilaPlana {
    std::uint32_t articulo;  // place of the article in code order
    std::uint8_t tipo;       // tickets, delivery notes, invoices, notes
    std::int64_t numero;
    double cantidad, precio, coste, importe;
    const CabeceraPlana* cabecera;
};

// The report as a plain program writes it: the articles' codes in code order from their index
// and their descriptions in the order the file keeps them, the customers' names, the tickets'
// links to invoices and every kind's headers once each, every kind's lines once, and the rows
// sorted in memory by article, kind and document (newest first).
struct VentasPlanas {
    sqlite3_stmt* orden;
    sqlite3_stmt* articulos;
    sqlite3_stmt* clientes;
    sqlite3_stmt* enlaces;
    std::vector<TipoPlano> tipos;  // tickets, delivery notes, invoices, notes
    bool acotada;                  // only the headers of some dates
    std::size_t filas_previstas;   // the lines of every kind, for the room the rows take

    void corre() const
    {
        std::unordered_map<std::int64_t, std::uint32_t> por_rowid;
        while (paso(orden))
            por_rowid.emplace(sqlite3_column_int64(orden, 0), static_cast<std::uint32_t>(por_rowid.size()));
        sqlite3_reset(orden);
        std::vector<std::string> referencias(por_rowid.size()), descripciones(por_rowid.size());
        while (paso(articulos)) {
            const auto a = por_rowid.find(sqlite3_column_int64(articulos, 0));
            if (a == por_rowid.end())
                continue;
            referencias[a->second] = texto_de(articulos, 1);
            descripciones[a->second] = texto_de(articulos, 2);
        }
        sqlite3_reset(articulos);
        std::unordered_map<std::string_view, std::uint32_t> lugar;
        lugar.reserve(referencias.size());
        for (std::size_t i = 0; i < referencias.size(); ++i)
            lugar.emplace(referencias[i], static_cast<std::uint32_t>(i));
        std::unordered_map<std::int64_t, std::string> nombres;
        while (paso(clientes))
            nombres.emplace(sqlite3_column_int64(clientes, 0), texto_de(clientes, 1));
        sqlite3_reset(clientes);
        // A ticket marked invoiced counts only when an invoice takes it in; an invoice that takes
        // tickets in (a closing invoice) does not count, its tickets do.
        std::unordered_set<std::int64_t> tickets_enlazados, facturas_de_tickets;
        while (paso(enlaces)) {
            tickets_enlazados.insert(sqlite3_column_int64(enlaces, 1));
            facturas_de_tickets.insert(sqlite3_column_int64(enlaces, 0));
        }
        sqlite3_reset(enlaces);
        std::vector<FilaPlana> filas;
        filas.reserve(filas_previstas);
        const CabeceraPlana sin_cabecera;
        std::vector<std::unordered_map<std::int64_t, CabeceraPlana>> por_tipo(tipos.size());
        for (std::size_t t = 0; t < tipos.size(); ++t) {
            std::unordered_map<std::int64_t, CabeceraPlana>& cabeceras = por_tipo[t];
            sqlite3_stmt* c = tipos[t].cabeceras;
            while (paso(c))
                cabeceras.emplace(sqlite3_column_int64(c, 0),
                                  CabeceraPlana{std::string(texto_de(c, 1)), sqlite3_column_int64(c, 2),
                                                sqlite3_column_int(c, 3), sqlite3_column_int(c, 4) != 0});
            sqlite3_reset(c);
            sqlite3_stmt* s = tipos[t].lineas;
            while (paso(s)) {
                const auto a = lugar.find(texto_de(s, 0));
                if (a == lugar.end())
                    continue;
                const std::int64_t numero = sqlite3_column_int64(s, 1);
                const auto h = cabeceras.find(numero);
                if (h == cabeceras.end() && acotada)
                    continue;
                const CabeceraPlana& cab = h == cabeceras.end() ? sin_cabecera : h->second;
                if (t == 0 && cab.facturado && !tickets_enlazados.count(numero))
                    continue;
                if (t == 2 && facturas_de_tickets.count(numero))
                    continue;
                filas.push_back({a->second, static_cast<std::uint8_t>(t), numero, sqlite3_column_double(s, 2),
                                 sqlite3_column_double(s, 3), sqlite3_column_double(s, 4), sqlite3_column_double(s, 5),
                                 &cab});
            }
            sqlite3_reset(s);
        }
        std::sort(filas.begin(), filas.end(), [](const FilaPlana& x, const FilaPlana& y) {
            if (x.articulo != y.articulo)
                return x.articulo < y.articulo;
            if (x.tipo != y.tipo)
                return x.tipo < y.tipo;
            return x.numero > y.numero;
        });
        for (const FilaPlana& f : filas) {
            const auto n = nombres.find(f.cabecera->cliente);
            leido += f.cantidad + f.importe + static_cast<double>(descripciones[f.articulo].size()) +
                     static_cast<double>(n == nombres.end() ? 0 : n->second.size());
        }
    }
};

std::int64_t filas_de(Plano& p, const std::string& tabla)
{
    sqlite3_stmt* s = p.prepara("SELECT COUNT(*) FROM \"" + tabla + "\"");
    paso(s);
    const std::int64_t n = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return n;
}

VentasPlanas consulta_plana(Plano& p, const std::string& fechas)
{
    return {p.prepara("SELECT rowid FROM \"Articulos\" ORDER BY \"Referencia\""),
            p.prepara("SELECT rowid, \"Referencia\", \"Descripcion\" FROM \"Articulos\""),
            p.prepara("SELECT \"Codigo\", \"Razon Social\" FROM \"Clientes\""),
            p.prepara("SELECT \"Numero Factura\", \"Numero Ticket\" FROM \"Tickets en Facturas de Venta\""),
            {sql_tipo(p, "Tickets de Venta", true, fechas), sql_tipo(p, "Albaranes de Venta", false, fechas),
             sql_tipo(p, "Facturas de Venta", false, fechas), sql_tipo(p, "Notas de Venta", false, fechas)},
            !fechas.empty(),
            fechas.empty() ? static_cast<std::size_t>(filas_de(p, "Lineas Tickets de Venta") + filas_de(p, "Lineas Albaranes de Venta") +
                                                       filas_de(p, "Lineas Facturas de Venta") + filas_de(p, "Lineas Notas de Venta"))
                           : 0};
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
    const VentasPlanas plano_mes = consulta_plana(p, "C.\"Fecha\" >= '2025-03-01' AND C.\"Fecha\" < '2025-04-01'");
    const VentasPlanas plano_todo = consulta_plana(p, "");
    ParejaVentasCompras r;
    r.mes = {[db, mes] { leido += static_cast<double>(tpv::ventas_compras(db, mes).filas.cuenta()); },
             [plano_mes] { plano_mes.corre(); }};
    r.todo = {[db, todo] { leido += static_cast<double>(tpv::ventas_compras(db, todo).filas.cuenta()); },
              [plano_todo] { plano_todo.corre(); }};
    return r;
}

}  // namespace tpv::banco
