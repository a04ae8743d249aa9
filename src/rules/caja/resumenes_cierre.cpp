#include "rules/caja/resumenes_cierre.h"

#include "base/variables.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/documentos/documento.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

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

// The sums of one article code: quantity and amount in the principal currency.
struct Suma {
    double c = 0, i = 0;
};

// Hashes the codes as the file keeps them, looked up by a view of the row's text.
struct HashTexto {
    using is_transparent = void;
    size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
};

// The sums of the lines of pending tickets per article code as the lines keep it, sorted in the
// order of the codes (case-insensitive, as every look-up of a code). The pending headers are
// walked first and their lines reached by ticket number, which reads the lines in the order they
// are stored; the lines are added up here, by their code's exact text, as they come: a million
// lines need no sort. A line is taken as the totals engine takes it: quantity and price at their
// decimals (the price at those of the ticket's currency), less the discount at its decimals;
// then into the principal currency.
std::vector<std::pair<QString, Suma>> sumas_por_codigo(const QSqlDatabase& db)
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
    std::unordered_map<std::string, Suma, HashTexto, std::equal_to<>> sumas;
    while (s.siguiente()) {
        const double cantidad = s.real(1);
        const qint64 moneda = s.entero(4);
        const int dm = moneda == 1 ? dm1 : moneda == 2 ? dm2 : 0;
        const std::string_view codigo = s.texto_utf8(0);
        auto it = sumas.find(codigo);
        if (it == sumas.end())
            it = sumas.emplace(std::string(codigo), Suma{}).first;
        Suma& x = it->second;
        x.c += cantidad;
        x.i += redondea(cantidad, dq) * redondea(s.real(2), dm) * (1 - redondea(s.real(3), dd) / 100.0) *
               (moneda == 1 ? f1 : f2);
    }
    std::vector<std::pair<QString, Suma>> r;
    r.reserve(sumas.size());
    for (const auto& [codigo, suma] : sumas)
        r.emplace_back(QString::fromUtf8(codigo.data(), qsizetype(codigo.size())), suma);
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return compara_texto(a.first, b.first) < 0; });
    return r;
}

// An article that sold: its code, short description, family and what its codes add up to.
struct Vendido {
    QString referencia, nombre;
    qint64 familia = 0;
    Suma suma;
};

// The articles of those sums, in code order: "Articulos" read once in the order of its codes and
// merged with the sums, so that every code the lines keep meets its article as a look-up would
// ("a1" and "A1" are one article). Codes of no article count nowhere.
std::vector<Vendido> articulos_vendidos(const QSqlDatabase& db, const std::vector<std::pair<QString, Suma>>& sumas)
{
    std::vector<Vendido> r;
    if (sumas.empty())
        return r;
    Sentencia s(db, QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                        .arg(q(QStringLiteral("Referencia")), q(QStringLiteral("Descripcion Corta")),
                             q(QStringLiteral("Familia")), q(QStringLiteral("Articulos"))));
    size_t k = 0;
    while (k < sumas.size() && s.siguiente()) {
        const QString referencia = s.valor(0).toString();
        while (k < sumas.size() && compara_texto(sumas[k].first, referencia) < 0)
            ++k;
        if (k == sumas.size() || compara_texto(sumas[k].first, referencia) != 0)
            continue;
        Vendido v{referencia, s.valor(1).toString(), s.entero(2), {}};
        for (; k < sumas.size() && compara_texto(sumas[k].first, referencia) == 0; ++k) {
            v.suma.c += sumas[k].second.c;
            v.suma.i += sumas[k].second.i;
        }
        r.push_back(std::move(v));
    }
    return r;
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

// A summary's rows, from the articles sold, and what it covers, both from one read of the file.
ResumenVentas lee_resumen(const QSqlDatabase& db,
                          const std::function<void(const std::vector<Vendido>&, ResumenVentas&)>& filas)
{
    Transaccion tr(db);
    ResumenVentas r;
    r.alcance = lee_alcance(db);
    filas(articulos_vendidos(db, sumas_por_codigo(db)), r);
    const int dp = decimales_principal();
    for (VentaResumen& v : r.filas) {
        v.importe = redondea(v.importe, dp);
        r.total += v.importe;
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
    return lee_resumen(db, [](const std::vector<Vendido>& vendidos, ResumenVentas& r) {
        for (const Vendido& v : vendidos)
            r.filas.push_back({v.referencia, v.nombre, v.suma.c, v.suma.i});
    });
}

ResumenVentas ventas_por_familia(QSqlDatabase db)
{
    return lee_resumen(db, [&db](const std::vector<Vendido>& vendidos, ResumenVentas& r) {
        std::map<qint64, Suma> por_familia;
        for (const Vendido& v : vendidos) {
            Suma& f = por_familia[v.familia];
            f.c += v.suma.c;
            f.i += v.suma.i;
        }
        // Every family, sold or not, in code order; articles of a family that does not exist
        // count in none.
        Sentencia s(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                            .arg(q(QStringLiteral("Codigo")), q(QStringLiteral("Nombre")), q(QStringLiteral("Familias"))));
        while (s.siguiente()) {
            const auto it = por_familia.find(s.entero(0));
            const Suma f = it == por_familia.end() ? Suma{} : it->second;
            r.filas.push_back({s.valor(0).toString(), s.valor(1).toString(), f.c, f.i});
        }
    });
}

}  // namespace tpv
