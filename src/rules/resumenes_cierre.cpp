#include "rules/resumenes_cierre.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/documento.h"
#include "rules/moneda.h"
#include "rules/redondeo.h"
#include "rules/tipos_documento.h"

#include <QHash>

namespace tpv {

namespace {

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

const TipoDocumento& tipo_tickets()
{
    return tipo_documento(QString::fromLatin1(TipoTickets));
}

// The condition of a pending ticket on the header alias `h` (no value to bind).
QString condicion_pendiente()
{
    const EnlaceInclusion& e = *tipo_tickets().guarda.enlace;
    return QStringLiteral("h.%1 = 0 AND h.%2 = 0 AND NOT EXISTS (SELECT 1 FROM %3 AS e WHERE e.%4 = h.%5)")
        .arg(q(QStringLiteral("Facturado")), q(QStringLiteral("Aplazado")), q(e.tabla), q(e.campo_documento),
             q(QStringLiteral("Numero")));
}

// The table the sums per code are put in for the summaries' queries: the connection's own
// temporary one, never in the company file.
const QString TablaSumas = QStringLiteral("temp.\"Sumas Resumen Ventas\"");

// The sums of the lines of pending tickets per article code as the lines keep it, into
// `TablaSumas` ("art", the quantity "c" and the amount "i" in the principal currency). The
// pending headers are walked first and their lines reached by ticket number, which reads the
// lines in the order they are stored; the lines are added up here, by their code's exact text,
// as they come: a million lines need no sort. The codes then are matched to their articles
// case-insensitively by the summaries' queries (`articulos_de_sumas`), as every look-up of a code
// is. A line is taken as the totals engine takes it: quantity and price at their decimals (the
// price at those of the ticket's currency), less the discount at its decimals; then into the
// principal currency.
void suma_por_codigo(const QSqlDatabase& db)
{
    const TipoDocumento& t = tipo_tickets();
    Sentencia s(db, QStringLiteral("SELECT l.%1, l.%2, l.%3, l.%4, h.%5 FROM %7 AS h CROSS JOIN %6 AS l ON l.%8 = h.%8 WHERE ")
                            .arg(q(QStringLiteral("Articulo")), q(QStringLiteral("Cantidad")), q(QStringLiteral("Precio")),
                                 q(QStringLiteral("Descuento")), q(QStringLiteral("Moneda")), q(t.lineas), q(t.cabecera),
                                 q(QStringLiteral("Numero"))) +
                        condicion_pendiente());
    const VariablesPublicas& v = vp();
    const int principal = v.MonedaPrincipal;
    const int dq = v.DecimalesCantidades, dd = v.DecimalesDescuento;
    const int dm1 = decimales_moneda(1), dm2 = decimales_moneda(2);
    const double f1 = factor_moneda(1, principal), f2 = factor_moneda(2, principal);
    struct Suma {
        double c = 0, i = 0;
    };
    QHash<QString, Suma> sumas;
    while (s.siguiente()) {
        const double cantidad = s.real(1);
        const qint64 moneda = s.entero(4);
        const int dm = moneda == 1 ? dm1 : moneda == 2 ? dm2 : 0;
        Suma& x = sumas[s.valor(0).toString()];
        x.c += cantidad;
        x.i += redondea(cantidad, dq) * redondea(s.real(2), dm) * (1 - redondea(s.real(3), dd) / 100.0) *
               (moneda == 1 ? f1 : f2);
    }
    ejecuta(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"Sumas Resumen Ventas\" (art TEXT, c REAL, i REAL)"));
    ejecuta(db, QStringLiteral("DELETE FROM ") + TablaSumas);
    Sentencia inserta(db, QStringLiteral("INSERT INTO ") + TablaSumas + QStringLiteral(" VALUES (?, ?, ?)"));
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it) {
        inserta.enlaza({it.key(), it.value().c, it.value().i});
        inserta.ejecuta();
        inserta.reinicia();
    }
}

// The articles of those sums, on the alias a.
QString articulos_de_sumas()
{
    return QStringLiteral(" JOIN %1 AS a ON a.%2 = v.art COLLATE %3")
        .arg(q(QStringLiteral("Articulos")), q(QStringLiteral("Referencia")), QString::fromLatin1(NombreIntercalacion));
}

int decimales_principal()
{
    return decimales_moneda(vp().MonedaPrincipal);
}

AlcanceVentas lee_alcance(const QSqlDatabase& db)
{
    const TipoDocumento& t = tipo_tickets();
    Sentencia s(db, QStringLiteral("SELECT h.%1, MIN(h.%2), MAX(h.%2), COUNT(*) FROM %3 AS h WHERE ")
                            .arg(q(QStringLiteral("Caja")), q(QStringLiteral("Fecha")), q(t.cabecera)) +
                        condicion_pendiente() + QStringLiteral(" GROUP BY h.%1 ORDER BY h.%1").arg(q(QStringLiteral("Caja"))));
    AlcanceVentas r;
    while (s.siguiente()) {
        r.cajas.push_back(std::int32_t(s.entero(0)));
        const QDate desde = momento_guardado(s.valor(1)).date();
        const QDate hasta = momento_guardado(s.valor(2)).date();
        if (desde.isValid() && (!r.desde.isValid() || desde < r.desde))
            r.desde = desde;
        if (hasta.isValid() && (!r.hasta.isValid() || hasta > r.hasta))
            r.hasta = hasta;
        r.tickets += s.entero(3);
    }
    return r;
}

// Runs a summary's query over the sums per code (its code, name, quantity and amount per row) and
// reads what it covers in the same read, so that both come from one state of the file.
ResumenVentas lee_resumen(const QSqlDatabase& db, const QString& sql)
{
    Transaccion tr(db);
    ResumenVentas r;
    r.alcance = lee_alcance(db);
    suma_por_codigo(db);
    Sentencia s(db, sql);
    const int dp = decimales_principal();
    while (s.siguiente()) {
        VentaResumen v;
        v.codigo = s.valor(0).toString();
        v.nombre = s.valor(1).toString();
        v.cantidad = s.real(2);
        v.importe = redondea(s.real(3), dp);
        r.total += v.importe;
        r.filas.push_back(std::move(v));
    }
    r.total = redondea(r.total, dp);
    tr.confirma();
    return r;
}

}  // namespace

AlcanceVentas alcance_pendientes(QSqlDatabase db)
{
    return lee_alcance(db);
}

ResumenVentas ventas_por_articulo(QSqlDatabase db)
{
    const QString referencia = q(QStringLiteral("Referencia"));
    return lee_resumen(db, QStringLiteral("SELECT a.%1, MIN(a.%2), SUM(v.c), SUM(v.i) FROM ")
                                   .arg(referencia, q(QStringLiteral("Descripcion Corta"))) +
                               TablaSumas + QStringLiteral(" AS v") + articulos_de_sumas() +
                               QStringLiteral(" GROUP BY a.%1 ORDER BY a.%1").arg(referencia));
}

ResumenVentas ventas_por_familia(QSqlDatabase db)
{
    const QString codigo = q(QStringLiteral("Codigo"));
    const QString familia = q(QStringLiteral("Familia"));
    return lee_resumen(db, QStringLiteral("SELECT f.%1, f.%2, s.c, s.i FROM %3 AS f LEFT JOIN (SELECT a.%4 AS fa, "
                                          "SUM(v.c) AS c, SUM(v.i) AS i FROM ")
                                   .arg(codigo, q(QStringLiteral("Nombre")), q(QStringLiteral("Familias")), familia) +
                               TablaSumas + QStringLiteral(" AS v") + articulos_de_sumas() +
                               QStringLiteral(" GROUP BY a.%1) AS s ON s.fa = f.%2 ORDER BY f.%2").arg(familia, codigo));
}

}  // namespace tpv
