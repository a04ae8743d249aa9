/*
 * Times the statistics of a customer, of the company and of an article, through
 * CalculoEstadisticas and through aggregate queries prepared once. estadisticas builds one list of
 * statements for each of the three and returns closures that run them; calcula does the program's
 * side. Both sides add their figures to leido. ModoBActivo decides which statements are prepared,
 * while calcula reads it again on each run, so it must keep its value between this call and the
 * last run.
 */
#include "banco_estadisticas.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/informes/estadisticas.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tpv::banco {

namespace {

double leido = 0;

void calcula(QSqlDatabase db, const QString& ventana, const QVariant& codigo)
{
    // The description is dereferenced at once, so ventana has to be a window that has one.
    CalculoEstadisticas c(*descripcion_estadisticas(ventana), vp().ModoBActivo);
    FiltroEstadistica f;
    f.codigo = codigo;
    c.suma_fichero(db, f);
    for (const ValorEstadistica& v : c.valores())
        leido += v.numero;
}

// Runs every statement with the code bound, reading each row.
void corre(const std::vector<sqlite3_stmt*>& sentencias, qlonglong codigo, bool conCodigo)
{
    for (sqlite3_stmt* s : sentencias) {
        // The company's statements have no parameter, so nothing is bound for them and the code
        // passed in is ignored.
        if (conCodigo)
            enlaza(s, {codigo});
        // Every statement passed here has its amount in column 1, after a count or a date; a new
        // one has to keep that layout.
        while (paso(s))
            leido += sqlite3_column_double(s, 1);
        sqlite3_reset(s);
    }
}

}  // namespace

ParejaEstadisticas estadisticas(QSqlDatabase db, Plano& p)
{
    const qlonglong cliente = cliente_con_mas_tickets(db);
    // The same figures as a plain program writes them: each kept total in the principal currency
    // at the total's decimals, each treasury row at its currency's; the rate a literal.
    const auto principal = [](const std::string& x) { return sql_principal(x); };
    const std::string total = principal("d.\"Total Documento\"");
    const std::string importe = sql_importe_principal();
    // donde is appended as it stands, so it is either empty or begins with a space and WHERE.
    // TOTAL gives 0.0 when no row matches, where SUM would give null.
    auto documentos = [&](const std::string& tabla, const std::string& donde) {
        return p.prepara("SELECT COUNT(*), TOTAL(" + total + ") FROM \"" + tabla + "\" AS d" + donde);
    };
    auto tesoreria = [&](const std::string& tabla, const std::string& donde, bool pagados) {
        std::string w = donde;
        // Joins the paid condition to whatever filter came in: WHERE when there is none, AND when
        // the customer filter is already there.
        if (pagados)
            w += (w.empty() ? " WHERE " : " AND ") + std::string("d.\"Estado\" = 'Pagado'");
        return p.prepara("SELECT COUNT(*), TOTAL(" + importe + ") FROM \"" + tabla + "\" AS d" + w);
    };
    // Reads the oldest or the newest document by date, with its total; no matching document means
    // no row, and corre then adds nothing.
    auto extremo = [&](const std::string& tabla, const std::string& donde, bool ultimo) {
        return p.prepara("SELECT d.\"Fecha\", " + total + " FROM \"" + tabla + "\" AS d" + donde + " ORDER BY d.\"Fecha\"" +
                         (ultimo ? " DESC" : "") + " LIMIT 1");
    };

    const std::string delCliente = " WHERE d.\"Cliente\" = ?1";
    // The second statement sums what was collected on tickets: the amount handed over, capped at
    // each ticket's total and 0 when null. The last two fetch the newest and the oldest invoice.
    std::vector<sqlite3_stmt*> cli{
        documentos("Cabecera Tickets de Venta", delCliente),
        p.prepara("SELECT COUNT(*), TOTAL(" + principal("MIN(IFNULL(d.\"Entrega\", 0), d.\"Total Documento\")") +
                  ") FROM \"Cabecera Tickets de Venta\" AS d" + delCliente),
        documentos("Cabecera Facturas de Venta", delCliente),
        tesoreria("Recibos de Clientes", delCliente, true),
        extremo("Cabecera Facturas de Venta", delCliente, true),
        extremo("Cabecera Facturas de Venta", delCliente, false)};
    if (vp().ModoBActivo) {
        cli.push_back(documentos("Cabecera Notas de Venta", delCliente));
        cli.push_back(tesoreria("Cobros de Notas de Venta", delCliente, true));
    }

    std::vector<sqlite3_stmt*> emp{extremo("Cabecera Facturas de Venta", "", true)};
    for (const char* t : {"Cabecera Presupuestos de Venta", "Cabecera Facturas de Venta", "Cabecera Facturas de Compra"})
        emp.push_back(documentos(t, ""));
    for (const char* t : {"Recibos de Clientes", "Pagos a Proveedores", "Pagos a Representantes", "Pagos a Dependientes"})
        emp.push_back(tesoreria(t, "", true));
    // Income and expenses are summed whole, paid or not, unlike the receipts and payments above.
    for (const char* t : {"Ingresos", "Gastos"})
        emp.push_back(tesoreria(t, "", false));
    if (vp().ModoBActivo) {
        emp.push_back(documentos("Cabecera Notas de Venta", ""));
        emp.push_back(documentos("Cabecera Notas de Compra", ""));
        emp.push_back(tesoreria("Cobros de Notas de Venta", "", true));
        emp.push_back(tesoreria("Pagos de Notas de Compra", "", true));
    }

    // The article: what a plain program reads for its tab, each line table once: the count, the
    // quantity and the amount without tax in the principal currency, and the latest line's date
    // and price in the same pass.
    const std::string articulo = valor_unico(db, QStringLiteral("SELECT \"Articulo\" FROM \"Lineas Tickets de Venta\" "
                                                                "GROUP BY \"Articulo\" ORDER BY COUNT(*) DESC LIMIT 1"))
                                     .toString()
                                     .toStdString();
    std::vector<sqlite3_stmt*> art;
    // Name, tax flag and kind. A non-empty flag means the prices include tax. The kind is only
    // tested for being empty: an empty one marks the notes, which are read only with ModoBActivo
    // on and without the latest date and price.
    const char* tipos[][3] = {{"Facturas de Venta", "", "s"},  {"Albaranes de Venta", "", "s"},
                              {"Tickets de Venta", "i", "s"},  {"Facturas de Compra", "", "c"},
                              {"Albaranes de Compra", "", "c"}, {"Notas de Venta", "", ""},
                              {"Notas de Compra", "", ""}};
    for (const auto& t : tipos) {
        if (!*t[2] && !vp().ModoBActivo)
            continue;  // the serie B notes, read only while it is on
        const std::string l = std::string("\"Lineas ") + t[0] + "\"", h = std::string("\"Cabecera ") + t[0] + "\"";
        // Quantity 3 at price 10 with a discount of 5 gives 28.5. A null counts as 0, so a line
        // with an empty field still yields a number.
        std::string neto = "IFNULL(l.\"Cantidad\", 0) * IFNULL(l.\"Precio\", 0) * (1 - IFNULL(l.\"Descuento\", 0) / 100.0)";
        std::string precio = "IFNULL(l.\"Precio\", 0)";
        // Takes the tax out of both the amount and the price: 12.10 at 21 percent becomes 10.
        if (*t[1]) {
            neto = "(" + neto + ") / (1 + IFNULL(l.\"IVA\", 0) / 100.0)";
            precio = "(" + precio + ") / (1 + IFNULL(l.\"IVA\", 0) / 100.0)";
        }
        // The left join keeps lines that have no header in the count and the sums; their date is
        // null, which MAX passes over.
        const std::string de = " FROM " + l + " AS l LEFT JOIN " + h + " AS d ON d.\"Numero\" = l.\"Numero\" WHERE l.\"Articulo\" = ?1";
        // With MAX() the bare columns come from the row that holds it: the latest line's price.
        art.push_back(p.prepara("SELECT COUNT(*), TOTAL(" + sql_principal(neto) + "), TOTAL(IFNULL(l.\"Cantidad\", 0))" +
                                (*t[2] ? ", MAX(d.\"Fecha\"), " + sql_principal(precio) : std::string()) + de));
    }

    ParejaEstadisticas r;
    r.cliente = {[db, cliente] { calcula(db, QStringLiteral("frmClientes"), cliente); },
                 [cli, cliente] { corre(cli, cliente, true); }};
    // The 0 is a filler, as false tells corre not to bind it.
    r.empresa = {[db] { calcula(db, QStringLiteral("frmEmpresas"), QVariant()); }, [emp] { corre(emp, 0, false); }};
    r.articulo = {[db, articulo] { calcula(db, QStringLiteral("frmArticulos"), QString::fromStdString(articulo)); },
                  [art, articulo] {
                      // Repeats the loop of corre because the article's code is text and corre
                      // takes a whole number.
                      for (sqlite3_stmt* s : art) {
                          enlaza(s, {QString::fromStdString(articulo)});
                          while (paso(s))
                              leido += sqlite3_column_double(s, 1);
                          sqlite3_reset(s);
                      }
                  }};
    return r;
}

}  // namespace tpv::banco
