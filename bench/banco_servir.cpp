/*
 * Writes one customer order and the documents that serve part of it, under a reserved range of
 * numbers, and gives back a pair of runs that load it plus the callable that deletes it. The rows
 * are written before either run, which only read them: one goes through lee_pedido_servido, the
 * other steps the four statements of LecturaPlana. carga needs those rows, so limpia must come
 * after its last run.
 */
#include "banco_servir.h"

#include "data/consulta.h"
#include "rules/operaciones/servir_pedido.h"
#include "rules/documentos/tipos_documento.h"

#include <sqlite3.h>

#include <memory>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;  // what was read, so that no read is optimised away

// Far beyond every generated number, and apart from the numbers the other benches write.
constexpr qint64 Primero = 950000001;
// Every number written here must fall inside this range, since borra finds its rows by number
// alone.
constexpr qint64 Ultimo = Primero + 999;
constexpr int LineasPedido = 50;
constexpr int Articulos = 40;
constexpr int Albaranes = 3;
constexpr int Facturas = 2;
constexpr int LineasServidas = 30;

const char* const Tablas[] = {"Pedidos de Clientes", "Albaranes de Venta", "Facturas de Venta"};

void borra(QSqlDatabase db)
{
    Transaccion tr(db);
    for (const char* t : Tablas)
        for (const char* parte : {"Lineas", "Cabecera"})
            ejecuta(db, QStringLiteral("DELETE FROM \"%1 %2\" WHERE \"Numero\" BETWEEN ? AND ?")
                            .arg(QLatin1String(parte), QLatin1String(t)),
                    {Primero, Ultimo});
    tr.confirma();
}

void escribe(QSqlDatabase db)
{
    QStringList articulos;
    {
        // Fewer articles in the table only make the lines repeat them sooner, but there must be at
        // least one: articulo takes its position modulo the size of this list.
        Sentencia s(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" ORDER BY rowid LIMIT ?"));
        s.enlaza(0, Articulos);
        while (s.siguiente())
            articulos << s.valor(0).toString();
    }
    Transaccion tr(db);
    const auto cabecera = [&](const char* tipo, qint64 n, const QVariant& pedido) {
        // A null order leaves out both the "Pedido Servido" column and its placeholder, so the
        // values listed below must change with the text.
        const bool servido = !pedido.isNull();
        ejecuta(db,
                QStringLiteral("INSERT INTO \"Cabecera %1\" (\"Numero\", \"Fecha\", \"Moneda\", \"Cliente\", "
                               "\"Descuento PP\", \"Total Documento\"%2) VALUES (?, '2024-05-01', 2, 1, 0, 0%3)")
                    .arg(QLatin1String(tipo), servido ? QStringLiteral(", \"Pedido Servido\"") : QString(),
                         servido ? QStringLiteral(", ?") : QString()),
                servido ? QVariantList{n, pedido} : QVariantList{n});
    };
    const auto linea = [&](const char* tipo, qint64 n, int l, const QString& articulo, double cantidad) {
        ejecuta(db,
                QStringLiteral("INSERT INTO \"Lineas %1\" (\"Numero\", \"Linea\", \"Articulo\", \"Descripcion\", \"Coste\", "
                               "\"Talla\", \"Color\", \"Cantidad\", \"Precio\", \"Descuento\", \"IVA\", \"RE\") "
                               "VALUES (?, ?, ?, ?, 1.25, '', '', ?, 9.95, 0, 21, 0)")
                    .arg(QLatin1String(tipo)),
                {n, l, articulo, QStringLiteral("Artículo ") + articulo, cantidad});
    };
    const auto articulo = [&](int i) { return articulos.at(i % articulos.size()); };
    cabecera("Pedidos de Clientes", Primero, QVariant());
    for (int l = 1; l <= LineasPedido; ++l)
        linea("Pedidos de Clientes", Primero, l, articulo(l - 1), 6);
    // The counter runs on across both types: notes get 950000002 to 950000004 and invoices
    // 950000005 and 950000006.
    qint64 n = Primero;
    for (const auto& [tipo, documentos] : {std::pair{"Albaranes de Venta", Albaranes}, std::pair{"Facturas de Venta", Facturas}})
        for (int d = 0; d < documentos; ++d) {
            cabecera(tipo, ++n, Primero);
            // With 40 articles, the first document covers positions 8 to 37 and the second 15 to
            // 44, where 40 to 44 wrap round to 0 to 4.
            for (int l = 1; l <= LineasServidas; ++l)
                // Each document from its own place in the order's articles.
                linea(tipo, n, l, articulo(static_cast<int>(n - Primero) * 7 + l), 1.5);
        }
    tr.confirma();
}

// What a plain program reads for it: the order's header and lines, and per target type the sum
// of its lines by article over the headers that name the order.
struct LecturaPlana {
    sqlite3_stmt* cabecera;
    sqlite3_stmt* lineas;
    sqlite3_stmt* albaranes;
    sqlite3_stmt* facturas;

    static std::string suma(const TipoDocumento& t)
    {
        // A served document is found through the order number in its header; one row per article
        // comes out however many documents hold it.
        return "SELECT L.\"Articulo\", SUM(L.\"Cantidad\") FROM " + sql_tabla(t.cabecera) + " AS C JOIN " +
               sql_tabla(t.lineas) + " AS L ON L.\"Numero\" = C.\"Numero\" WHERE C.\"Pedido Servido\" = ?1 "
                                     "GROUP BY L.\"Articulo\"";
    }

    explicit LecturaPlana(Plano& p)
        : cabecera(p.prepara(sql_cabecera(tipo_documento(TipoPedidosClientes)))),
          lineas(p.prepara(sql_lineas(tipo_documento(TipoPedidosClientes)))),
          albaranes(p.prepara(suma(tipo_documento(TipoAlbaranesVenta)))),
          facturas(p.prepara(suma(tipo_documento(TipoFacturasVenta))))
    {
    }

    void lee(qint64 n)
    {
        for (sqlite3_stmt* s : {cabecera, lineas, albaranes, facturas}) {
            // SQLite refuses to bind a statement that has been stepped and not reset, so the reset
            // below is what allows the next run.
            enlaza(s, {n});
            while (paso(s))
                lee_fila(s, leido);
            sqlite3_reset(s);
        }
    }
};

}  // namespace

ParejaServir pedido_servido(QSqlDatabase db, Plano& p)
{
    borra(db);  // what a run that was stopped may have left
    escribe(db);
    // Shared, because the callable that uses it outlives this function.
    auto plano = std::make_shared<LecturaPlana>(p);
    ParejaServir r;
    r.carga = {[db] {
                   const std::optional<PedidoServido> s =
                       lee_pedido_servido(db, TipoPedidosClientes, static_cast<std::int32_t>(Primero));
                   for (const LineaServida& l : s->lineas)
                       leido += static_cast<std::uint64_t>(l.pendiente);
               },
               [plano] { plano->lee(Primero); }};
    r.limpia = [db] { borra(db); };
    return r;
}

}  // namespace tpv::banco
