/*
 * Builds two pairs of runs for one sales agent, the one with most invoices: figures over every
 * date and figures by month. In each pair the first callable goes through the program's
 * calculation classes and the second steps SQLite statements that were prepared and bound
 * beforehand. Those statements fall in two groups: aggregates, which lee adds up, and queries with
 * one row per document, from which comisiones works out a commission. Bindings survive
 * sqlite3_reset, so a plain run only steps and resets, and can be repeated.
 */
#include "banco_representantes.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/informes/acumulados.h"
#include "rules/informes/estadisticas.h"
#include "rules/numeros/redondeo.h"

#include <QDate>

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace tpv::banco {

namespace {

double leido = 0;

std::string relacion()
{
    return QString::number(static_cast<double>(vp().RelacionMonedas), 'g', 7).toStdString();
}

// An amount kept in the header's currency in the principal one (euros), as a plain program
// converts it.
double en_euros(double importe, int moneda)
{
    return moneda == 1 ? importe / static_cast<double>(vp().RelacionMonedas) : importe;
}

// Each document of the agent with what its commission needs: its month, currency, percentage,
// what it applies to, prompt-payment percentage, expenses, carriage, and its lines' net, taxed
// net and tax, from one grouped query over the lines joined to their header.
std::string por_documento(const std::string& tipo)
{
    // Only a missing discount counts as 0; a line without quantity or price gives NULL, which
    // TOTAL leaves out. The line's net is not rounded: 3 x 10 at 5 % gives 28.5.
    const std::string neto = "L.\"Cantidad\" * L.\"Precio\" * (1 - IFNULL(L.\"Descuento\", 0) / 100.0)";
    // comisiones reads these ten columns by position, so their order must match its indices. The
    // CASE has no ELSE: an untaxed line yields NULL and stays out of the taxed net. The inner join
    // leaves out a document without lines, and TOTAL gives 0.0 where SUM would give NULL.
    return "SELECT substr(C.\"Fecha\", 1, 7), C.\"Moneda\", C.\"Comision\", C.\"Aplicar Comision\" = 'Total', "
           "IFNULL(C.\"Descuento PP\", 0), IFNULL(C.\"Gastos\", 0), IFNULL(C.\"Portes\", 0), "
           "TOTAL(" + neto + "), TOTAL(CASE WHEN IFNULL(L.\"IVA\", 0) <> 0 OR IFNULL(L.\"RE\", 0) <> 0 THEN " + neto +
           " END), TOTAL(" + neto + " * (IFNULL(L.\"IVA\", 0) + IFNULL(L.\"RE\", 0)) / 100.0) "
           "FROM \"Cabecera " + tipo + "\" AS C JOIN \"Lineas " + tipo + "\" AS L ON L.\"Numero\" = C.\"Numero\" "
           "WHERE C.\"Representante\" = ?1 AND C.\"Fecha\" < ?2 GROUP BY C.\"Numero\"";
}

// Adds each document's commission (in euros, at two decimals) to its month.
void comisiones(sqlite3_stmt* s, std::map<std::string, double>& meses, double& suma)
{
    while (paso(s)) {
        // The query's condition on the date drops rows where it is NULL, so this text is not a
        // null pointer.
        const std::string mes(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const int moneda = sqlite3_column_int(s, 1);
        const int dec = moneda == 1 ? 0 : 2;
        const double pp = sqlite3_column_double(s, 4) / 100.0;
        const double neto = sqlite3_column_double(s, 7) * (1 - pp);
        const double base = sqlite3_column_double(s, 8) * (1 - pp);
        // The prompt-payment discount lowers the net and the tax, while expenses and carriage are
        // added whole. In currency 2, net 100, tax 21, discount 2 % and expenses 3 give 98 + 20.58
        // + 3 = 121.58.
        const double total = redondea(neto + sqlite3_column_double(s, 9) * (1 - pp) + sqlite3_column_double(s, 5) +
                                          sqlite3_column_double(s, 6),
                                      dec);
        // A commission of 5 % on that total is 6.079, kept as 6.08; on the taxed net it would be 5
        // % of 98, 4.90. A NULL "Aplicar Comision" makes the comparison NULL, which reads as 0 and
        // so selects the taxed net.
        const double c = redondea(sqlite3_column_double(s, 2) * (sqlite3_column_int(s, 3) ? total : base) / 100.0, dec);
        const double e = redondea(en_euros(c, moneda), 2);
        meses[mes] += e;
        suma += e;
    }
    sqlite3_reset(s);
}

// Reads every row of an aggregate, grouped or not.
void lee(sqlite3_stmt* s)
{
    // Columns 1 and 2 must exist in every statement passed here, which is why some queries pad
    // with zeros.
    while (paso(s))
        leido += sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2);
    sqlite3_reset(s);
}

}  // namespace

ParejaRepresentante representante(QSqlDatabase db, Plano& p)
{
    vp().ModoBActivo = true;
    // Stays 0 when there are no invoices; both sides then look for agent 0.
    qlonglong agente = 0;
    {
        Sentencia s(db, QStringLiteral("SELECT \"Representante\" FROM \"Cabecera Facturas de Venta\" "
                                       "GROUP BY \"Representante\" ORDER BY COUNT(*) DESC LIMIT 1"));
        if (s.siguiente())
            agente = s.entero(0);
    }
    const QDate hoy = QDate::currentDate();
    // The first day of the next month, to be used with a strict "<": on 2024-05-17 it is
    // 2024-06-01, which still takes in a date text on the 31st that carries a time.
    const QString fin = ultimo_dia_mes(indice_mes(hoy)).addDays(1).toString(Qt::ISODate);

    const std::string total = sql_principal("d.\"Total Documento\"");
    const std::string importe = sql_importe_principal();
    const std::string delAgente = " WHERE d.\"Representante\" = ?1 AND d.\"Fecha\" < ?2";
    const auto documentos = [&](const std::string& tipo, bool por_mes) {
        // Without por_mes the aggregate yields one row even when nothing matches; with it, GROUP
        // BY 1 groups by the month in the first output column.
        return p.prepara("SELECT " + std::string(por_mes ? "substr(d.\"Fecha\", 1, 7)" : "0") + ", COUNT(*), TOTAL(" +
                         total + ") FROM \"Cabecera " + tipo + "\" AS d" + delAgente + (por_mes ? " GROUP BY 1" : ""));
    };
    const auto pagos = [&](bool por_mes) {
        return p.prepara("SELECT " + std::string(por_mes ? "substr(d.\"Vencimiento\", 1, 7)" : "0") + ", COUNT(*), TOTAL(" +
                         importe + ") FROM \"Pagos a Representantes\" AS d WHERE d.\"Representante\" = ?1 AND "
                         "d.\"Estado\" = 'Pagado' AND d.\"Vencimiento\" < ?2" + (por_mes ? " GROUP BY 1" : ""));
    };
    // The statistics read every date; the accumulations up to the current month's last day.
    const auto enlaza_todas = [&](const std::vector<sqlite3_stmt*>& v, const QString& hasta) {
        for (sqlite3_stmt* s : v)
            enlaza(s, {agente, hasta});
    };
    const auto de_cada_documento = [&p] {
        return std::vector<sqlite3_stmt*>{p.prepara(por_documento("Facturas de Venta")),
                                          p.prepara(por_documento("Notas de Venta"))};
    };

    // The statistics: both kinds' counts and totals, their commissions, the paid payments and the
    // latest invoice, whose commission the plain program takes from the documents it worked out.
    const std::vector<sqlite3_stmt*> sumas{documentos("Facturas de Venta", false), documentos("Notas de Venta", false),
                                           pagos(false),
                                           p.prepara("SELECT d.\"Fecha\", " + total + ", d.\"Numero\" FROM "
                                                     "\"Cabecera Facturas de Venta\" AS d" + delAgente +
                                                     " ORDER BY d.\"Fecha\" DESC, d.\"Numero\" LIMIT 1")};
    const std::vector<sqlite3_stmt*> docsEstadisticas = de_cada_documento();
    // The accumulations: the first invoice and note, then the same figures by month.
    const std::vector<sqlite3_stmt*> meses{
        p.prepara("SELECT MIN(d.\"Fecha\"), 0, 0 FROM \"Cabecera Facturas de Venta\" AS d" + delAgente),
        p.prepara("SELECT MIN(d.\"Fecha\"), 0, 0 FROM \"Cabecera Notas de Venta\" AS d" + delAgente),
        documentos("Facturas de Venta", true), documentos("Notas de Venta", true), pagos(true)};
    // A second set of statements with the same text, since each set keeps its own date limit
    // bound.
    const std::vector<sqlite3_stmt*> docsMeses = de_cada_documento();
    // ISO dates compare as text, so this limit lets through the dates before it, and the same
    // queries serve for the whole history.
    const QString siempre = QStringLiteral("9999-12-31");
    enlaza_todas(sumas, siempre);
    enlaza_todas(docsEstadisticas, siempre);
    enlaza_todas(meses, fin);
    enlaza_todas(docsMeses, fin);

    const auto plano = [](const std::vector<sqlite3_stmt*>& otras, const std::vector<sqlite3_stmt*>& docs) {
        for (sqlite3_stmt* s : otras)
            lee(s);
        std::map<std::string, double> porMes;
        double suma = 0;
        for (sqlite3_stmt* s : docs)
            comisiones(s, porMes, suma);
        leido += suma + static_cast<double>(porMes.size());
    };

    ParejaRepresentante r;
    r.estadisticas = {[db, agente] {
                          CalculoEstadisticas c(*descripcion_estadisticas(QStringLiteral("frmRepresentantes")), true);
                          FiltroEstadistica f;
                          f.codigo = agente;
                          c.suma_fichero(db, f);
                          for (const ValorEstadistica& v : c.valores())
                              leido += v.numero;
                      },
                      [plano, sumas, docsEstadisticas] { plano(sumas, docsEstadisticas); }};
    r.acumulados = {[db, agente, hoy] {
                        CalculoAcumulados c(*descripcion_acumulados(QStringLiteral("frmRepresentantes")), agente, hoy, true);
                        c.suma_fichero(db);
                        const TablaAcumulados t = c.tabla();
                        leido += t.suma.value(2) + t.filas_mes();
                    },
                    [plano, meses, docsMeses] { plano(meses, docsMeses); }};
    return r;
}

}  // namespace tpv::banco
