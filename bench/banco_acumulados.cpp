/*
 * Builds two pairs of runs that add up monthly counts and amounts, one for the whole company and
 * one for a single article, each pair setting the program's own calculation beside plain SQL.
 * Small string functions write the queries; acumulados prepares them, binds their values once and
 * hands them to closures that run later. The closures hold bare statement pointers, so what the
 * Plano prepared has to stay alive while they are called. Both sides add what they read to leido.
 */
#include "banco_acumulados.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/informes/acumulados.h"

#include <QDate>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tpv::banco {

namespace {

double leido = 0;

// Steps each statement to its end and resets it, which rewinds it but keeps its bound values, so a
// later run needs no new binding. Column 0 is read as text and columns 1 and 2 as numbers, so
// every query given to it has to return three columns in that order.
void recorre(const std::vector<sqlite3_stmt*>& sentencias)
{
    for (sqlite3_stmt* s : sentencias) {
        while (paso(s))
            leido += sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2) + sqlite3_column_bytes(s, 0);
        sqlite3_reset(s);
    }
}

std::string q(const std::string& nombre) { return "\"" + nombre + "\""; }

// An amount kept in currency "Moneda" of `alias`, in the principal one, as a plain program
// writes it: the rate a literal.
std::string en_principal(const std::string& importe, const std::string& alias)
{
    // Seven significant digits, with a decimal point whatever the locale, since the text becomes
    // part of the SQL.
    const std::string relacion = QString::number(static_cast<double>(vp().RelacionMonedas), 'g', 7).toStdString();
    const std::string pesetas = alias + ".\"Moneda\" = 1";
    // With a rate of 166.386 and currency 1 as the principal one, 10 in another currency becomes
    // 1663.86; otherwise 1663.86 in currency 1 becomes 10. A null "Moneda" fails the test and
    // takes the ELSE branch in both forms.
    if (vp().MonedaPrincipal == 1)
        return "(CASE WHEN " + pesetas + " THEN " + importe + " ELSE " + importe + " * " + relacion + " END)";
    return "(CASE WHEN " + pesetas + " THEN " + importe + " / " + relacion + " ELSE " + importe + " END)";
}


std::string rango(const std::string& campo)
{
    // Half-open range on ISO text: ?1 is the first day left out, so the last day of the month
    // passes even with a time after the date. Null dates fail the comparison and drop out.
    return campo + " >= '1900-01-01' AND " + campo + " < ?1";
}

// The monthly count and amount of the headers of one type, their kept totals rounded as shown.
std::string cabeceras(const std::string& tipo)
{
    return "SELECT substr(M.\"Fecha\", 1, 7), COUNT(*), TOTAL(redondea(" + en_principal("M.\"Total Documento\"", "M") +
           ", 2)) FROM " + q("Cabecera " + tipo) + " AS M WHERE " + rango("M.\"Fecha\"") + " GROUP BY 1";
}

std::string tesoreria(const std::string& tabla, bool vencimiento)
{
    // `vencimiento` chooses the date column and also limits the rows to those in state 'Pagado'.
    const std::string fecha = vencimiento ? "M.\"Vencimiento\"" : "M.\"Fecha\"";
    // The amount is rounded in its own currency first, to 0 decimals for currency 1 and 2 for
    // others, then converted and rounded again: 1000.4 in currency 1 gives 1000, then 1000 /
    // 166.386 = 6.01.
    return "SELECT substr(" + fecha + ", 1, 7), COUNT(*), TOTAL(redondea(" +
           en_principal("redondea(M.\"Importe\", CASE WHEN M.\"Moneda\" = 1 THEN 0 ELSE 2 END)", "M") + ", 2)) FROM " +
           q(tabla) + " AS M WHERE " + rango(fecha) + (vencimiento ? " AND M.\"Estado\" = 'Pagado'" : "") + " GROUP BY 1";
}

std::string lineas(const std::string& tipo)
{
    // Ticket prices carry the tax, so it is divided out: 2 * 12.10 less 10 % is 21.78, and 21.78 /
    // 1.21 = 18 at 21 % "IVA". The 100.0 keeps the division real when a percentage is stored as an
    // integer.
    std::string importe = "(M.\"Cantidad\" * M.\"Precio\" * (1 - M.\"Descuento\" / 100.0))";
    if (tipo == "Tickets de Venta")
        importe += " / (1 + M.\"IVA\" / 100.0)";
    return "SELECT substr(C.\"Fecha\", 1, 7), TOTAL(M.\"Cantidad\"), TOTAL(" + en_principal(importe, "C") + ") FROM " +
           q("Lineas " + tipo) + " AS M JOIN " + q("Cabecera " + tipo) + " AS C ON C.\"Numero\" = M.\"Numero\" WHERE "
           "M.\"Articulo\" = ?2 AND EXISTS (SELECT 1 FROM \"Articulos\" WHERE \"Referencia\" = ?2) AND " +
           rango("C.\"Fecha\"") + " GROUP BY 1";
}

std::string primera_linea(const std::string& tipo)
{
    // The two zeros fill the columns that recorre reads as numbers. `?1 = ?1` holds for any date
    // bound and keeps the same parameter list as the queries of lineas.
    return "SELECT C.\"Fecha\", 0, 0 FROM " + q("Lineas " + tipo) + " AS M JOIN " + q("Cabecera " + tipo) +
           " AS C ON C.\"Numero\" = M.\"Numero\" WHERE M.\"Articulo\" = ?2 AND EXISTS (SELECT 1 FROM \"Articulos\" "
           "WHERE \"Referencia\" = ?2) AND C.\"Fecha\" IS NOT NULL AND ?1 = ?1 ORDER BY C.\"Fecha\" LIMIT 1";
}

void enlaza_todas(const std::vector<sqlite3_stmt*>& s, const QVariantList& v)
{
    for (sqlite3_stmt* x : s)
        enlaza(x, v);
}

}  // namespace

ParejaAcumulados acumulados(QSqlDatabase db, Plano& p)
{
    // Left set on return, since the closures built below run later.
    vp().ModoBActivo = true;
    const QDate hoy = QDate::currentDate();
    // First day after the current month, the excluded end that rango expects: on 14 March 2025 it
    // is 2025-04-01.
    const QString fin = ultimo_dia_mes(indice_mes(hoy)).addDays(1).toString(Qt::ISODate);

    // The company: the first sales invoice and note, then the twelve series.
    std::vector<sqlite3_stmt*> empresa{
        p.prepara("SELECT \"Fecha\", 0, 0 FROM \"Cabecera Facturas de Venta\" WHERE \"Fecha\" IS NOT NULL AND ?1 = ?1 "
                  "ORDER BY \"Fecha\" LIMIT 1"),
        p.prepara("SELECT \"Fecha\", 0, 0 FROM \"Cabecera Notas de Venta\" WHERE \"Fecha\" IS NOT NULL AND ?1 = ?1 "
                  "ORDER BY \"Fecha\" LIMIT 1"),
        p.prepara(cabeceras("Facturas de Venta")),
        p.prepara(cabeceras("Facturas de Compra")),
        p.prepara(tesoreria("Recibos de Clientes", true)),
        p.prepara(tesoreria("Ingresos", false)),
        p.prepara(tesoreria("Pagos a Proveedores", true)),
        p.prepara(tesoreria("Pagos a Representantes", true)),
        p.prepara(tesoreria("Pagos a Dependientes", true)),
        p.prepara(tesoreria("Gastos", false)),
        p.prepara(cabeceras("Notas de Venta")),
        p.prepara(cabeceras("Notas de Compra")),
        p.prepara(tesoreria("Cobros de Notas de Venta", true)),
        p.prepara(tesoreria("Pagos de Notas de Compra", true)),
    };
    // One binding serves every run. The two first-date queries mention ?1 only so that there is a
    // parameter to receive `fin`.
    enlaza_todas(empresa, {fin});

    // The article with most ticket lines.
    QString referencia;
    {
        Sentencia s(db, QStringLiteral("SELECT \"Articulo\" FROM \"Lineas Tickets de Venta\" GROUP BY \"Articulo\" "
                                       "ORDER BY COUNT(*) DESC LIMIT 1"));
        // Without ticket lines `referencia` stays null and the article's statements are prepared
        // all the same.
        if (s.siguiente())
            referencia = s.valor(0).toString();
    }
    std::vector<sqlite3_stmt*> articulo{p.prepara(primera_linea("Facturas de Venta")),
                                        p.prepara(primera_linea("Tickets de Venta")),
                                        p.prepara(primera_linea("Notas de Venta"))};
    for (const char* tipo : {"Facturas de Venta", "Albaranes de Venta", "Tickets de Venta", "Facturas de Compra",
                             "Albaranes de Compra", "Notas de Venta", "Notas de Compra"})
        articulo.push_back(p.prepara(lineas(tipo)));
    enlaza_todas(articulo, {fin, referencia});

    // Makes a new calculation on each call, so no result is carried from one run to the next;
    // `hoy` is fixed at set-up, as is the end date of the plain queries.
    const auto nuestro = [db, hoy](const QString& ventana, const QVariant& codigo) {
        const DescripcionAcumulados* d = descripcion_acumulados(ventana);
        CalculoAcumulados c(*d, codigo, hoy, true);
        c.suma_fichero(db);
        const TablaAcumulados t = c.tabla();
        leido += t.suma.value(0) + t.filas_mes();
    };
    ParejaAcumulados r;
    r.empresa = {[nuestro] { nuestro(QStringLiteral("frmEmpresas"), {}); }, [empresa] { recorre(empresa); }};
    r.articulo = {[nuestro, referencia] { nuestro(QStringLiteral("frmArticulos"), referencia); },
                  [articulo] { recorre(articulo); }};
    return r;
}

}  // namespace tpv::banco
