/*
 * Times filling the documents list of a customer and of an article, through CalculoDocumentos and
 * through ordered queries prepared once. documentos picks the customer and the article, prepares
 * one statement for each kind of document and returns closures: rellena does the program's side
 * and corre steps through every row of the plain side. Both add what they read to one running
 * counter, and rellena also leaves the row count and memory of its last fill where filas and bytes
 * can report them.
 */
#include "banco_documentos.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/informes/documentos_ficha.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tpv::banco {

namespace {

std::uint64_t leido = 0;
// Kept at file level because filas and bytes are plain function pointers, whose lambdas cannot
// capture anything. Each fill overwrites both values, whether it was for the customer or the
// article.
std::size_t filasUltimas = 0;
std::size_t bytesUltimos = 0;

void rellena(QSqlDatabase db, const QString& ventana, const QVariant& codigo)
{
    // The result is dereferenced at once, so ventana has to be a window that has a description.
    const DescripcionDocumentos& d = *descripcion_documentos(ventana);
    CalculoDocumentos c(d, EntradaTodos, vp().ModoBActivo, false);
    FiltroEstadistica f;
    f.codigo = codigo;
    c.suma_fichero(db, f, QString(), EmpresaDocumentos{});
    const TablaDocumentos& t = c.tabla();
    // The list's first page, as the view asks for it.
    const int columnas = static_cast<int>(t.columnas(vp().MonedaDual).size());
    // Stops at 200 rows even if the list is longer; adding up the text lengths means each of those
    // cells has to be produced.
    for (int fila = 0; fila < std::min(t.filas(), 200); ++fila)
        for (int col = 0; col < columnas; ++col)
            leido += static_cast<std::uint64_t>(t.celda(fila, col).size());
    leido += static_cast<std::uint64_t>(t.total());
    filasUltimas = t.registros().size();
    // Uses the capacity, so room reserved but not filled is counted too; memory that the rows' own
    // members hold elsewhere is not.
    bytesUltimos = t.registros().capacity() * sizeof(FilaDocumento);
}

void corre(const std::vector<sqlite3_stmt*>& sentencias, const QVariant& codigo)
{
    for (sqlite3_stmt* s : sentencias) {
        enlaza(s, {codigo});
        while (paso(s))
            lee_fila(s, leido);
        sqlite3_reset(s);
    }
}

}  // namespace

ParejaDocumentos documentos(QSqlDatabase db, Plano& p)
{
    // Set before any fill, as rellena reads it on every run, while the plain statements below
    // always include the sales notes.
    vp().ModoBActivo = true;
    const qlonglong cliente = cliente_con_mas_tickets(db);
    // Each kind's rows newest first, with the amounts the list shows: the kept total in the
    // principal currency, what was handed over and what was collected; a treasury row's amount
    // and whether it is paid. The rate a literal.
    const std::string total = sql_principal("d.\"Total Documento\"");
    const auto cabeceras = [&](const std::string& tipo, bool ticket) {
        std::string cols = "d.\"Numero\", d.\"Fecha\", " + total;
        // Tickets get two more columns: the amount handed over, and that amount capped at the
        // total. Handing over 50 for a ticket of 32.40 counts 32.40 as collected, and a null
        // counts as 0.
        if (ticket)
            cols += ", " + sql_principal("d.\"Entrega\"") + ", " +
                    sql_principal("MIN(IFNULL(d.\"Entrega\", 0), d.\"Total Documento\")");
        return p.prepara("SELECT " + cols + " FROM \"Cabecera " + tipo +
                         "\" AS d WHERE d.\"Cliente\" = ?1 ORDER BY d.\"Numero\" DESC");
    };
    // The number column has a different name in each treasury table, so it is passed in, and the
    // rows are ordered by it.
    const auto tesoreria = [&](const std::string& tabla, const std::string& numero) {
        return p.prepara("SELECT d.\"" + numero + "\", d.\"Vencimiento\", " + sql_importe_principal() +
                         ", d.\"Estado\" = 'Pagado' FROM \"" + tabla + "\" AS d WHERE d.\"Cliente\" = ?1 ORDER BY d.\"" +
                         numero + "\" DESC");
    };
    std::vector<sqlite3_stmt*> plano{cabeceras("Tickets de Venta", true),
                                     cabeceras("Presupuestos de Venta", false),
                                     cabeceras("Facturas ProForma", false),
                                     cabeceras("Pedidos de Clientes", false),
                                     cabeceras("Albaranes de Venta", false),
                                     cabeceras("Facturas de Venta", false),
                                     tesoreria("Recibos de Clientes", "Numero Recibo"),
                                     cabeceras("Notas de Venta", false),
                                     tesoreria("Cobros de Notas de Venta", "Numero Cobro")};
    // The article on most ticket lines: its lines of every type newest first, with the header's
    // date and party, the party's name, the quantity and the price without tax.
    QString referencia;
    {
        // With no ticket lines in the file, referencia stays empty.
        Sentencia s(db, QStringLiteral("SELECT \"Articulo\" FROM \"Lineas Tickets de Venta\" GROUP BY \"Articulo\" "
                                       "ORDER BY COUNT(*) DESC LIMIT 1"));
        if (s.siguiente())
            referencia = s.valor(0).toString();
    }
    // Builds the query for one type of document; tercero is both the header's column and the
    // choice between customers and suppliers. The left joins keep a line whose header or party is
    // missing, and the EXISTS returns no rows for an article that is not in the articles table.
    const auto lineas = [&](const std::string& tipo, const std::string& tercero, bool ticket) {
        std::string precio = "m.\"Precio\"";
        // Ticket prices include tax: 12.10 at 21 percent gives 10. Dividing by 100.0 keeps the
        // fraction, which whole-number division would drop.
        if (ticket)
            precio = "(" + precio + " / (1 + m.\"IVA\" / 100.0))";
        const std::string tabla = tercero == "Cliente" ? "Clientes" : "Proveedores";
        return p.prepara("SELECT m.\"Numero\", d.\"Fecha\", m.\"Cantidad\", " + sql_principal(precio) + ", d.\"" +
                         tercero + "\", t.\"Razon Social\" FROM \"Lineas " + tipo + "\" AS m LEFT JOIN \"Cabecera " +
                         tipo + "\" AS d ON d.\"Numero\" = m.\"Numero\" LEFT JOIN \"" + tabla +
                         "\" AS t ON t.\"Codigo\" = d.\"" + tercero +
                         "\" WHERE m.\"Articulo\" = ?1 AND EXISTS (SELECT 1 FROM \"Articulos\" WHERE \"Referencia\" = ?1) "
                         "ORDER BY m.\"Numero\" DESC, m.\"Linea\"");
    };
    std::vector<sqlite3_stmt*> articulo;
    // The type is turned into a std::string for the comparison, since comparing two char pointers
    // would compare addresses.
    for (const char* tipo : {"Tickets de Venta", "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                             "Albaranes de Venta", "Facturas de Venta", "Notas de Venta"})
        articulo.push_back(lineas(tipo, "Cliente", std::string(tipo) == "Tickets de Venta"));
    for (const char* tipo : {"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra", "Notas de Compra"})
        articulo.push_back(lineas(tipo, "Proveedor", false));

    ParejaDocumentos r;
    r.cliente = {[db, cliente] { rellena(db, QStringLiteral("frmClientes"), cliente); },
                 [plano, cliente] { corre(plano, cliente); }};
    r.articulo = {[db, referencia] { rellena(db, QStringLiteral("frmArticulos"), referencia); },
                  [articulo, referencia] { corre(articulo, referencia); }};
    r.filas = [] { return filasUltimas; };
    r.bytes = [] { return bytesUltimos; };
    return r;
}

}  // namespace tpv::banco
