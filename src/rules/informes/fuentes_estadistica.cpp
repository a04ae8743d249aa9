#include "rules/informes/fuentes_estadistica.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QStringList>
#include <QVariantList>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace tpv {

namespace {

QString q(const QString& nombre)
{
    return nombre_sql(nombre);
}

[[noreturn]] void falta_tabla(const QString& tabla)
{
    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
}

bool principal_valida()
{
    const int p = vp().MonedaPrincipal;
    return p == Pesetas || p == Euros;
}

// One source made into SQL on one file: the FROM part with its joins, the WHERE conditions with
// their values, and the expressions of its date, number, amount and quantity. Values are kept
// per part, since the parts are put together in text order (select list, FROM, WHERE).
class ConsultaFuente {
public:
    ConsultaFuente(QSqlDatabase db, const FuenteEstadistica& f, const FiltroEstadistica& filtro, const QString& esquema)
        : db_(std::move(db)), f_(f), esquema_(esquema)
    {
        switch (f.origen) {
        case OrigenFuente::Cabeceras: {
            tipo_ = &tipo_documento(f.tabla);
            tabla_ = tipo_->cabecera;
            cabecera_ = QStringLiteral("M");
            numero_ = QStringLiteral("M.") + q(tipo_->campo_numero);
            break;
        }
        case OrigenFuente::Lineas: {
            tipo_ = &tipo_documento(f.tabla);
            tabla_ = tipo_->lineas;
            cabecera_ = QStringLiteral("C");
            numero_ = QStringLiteral("M.") + q(tipo_->campo_numero);
            break;
        }
        case OrigenFuente::Tesoreria: {
            const TablaTesoreria* t = tabla_tesoreria(f.tabla);
            if (!t)
                falta_tabla(f.tabla);
            tabla_ = t->tabla;
            cabecera_ = QStringLiteral("M");
            numero_ = QStringLiteral("M.") + q(t->numero);
            break;
        }
        }
        cols_ = columnas(db_, tabla_, esquema_);
        if (cols_.isEmpty())
            falta_tabla(tabla_);
        from_ = QStringLiteral(" FROM ") + nombre_sql(esquema_, tabla_) + QStringLiteral(" AS M");
        if (f.origen == OrigenFuente::Lineas) {
            colsCab_ = columnas(db_, tipo_->cabecera, esquema_);
            if (colsCab_.isEmpty())
                falta_tabla(tipo_->cabecera);
            // Without a date range a line whose header is gone still counts; with one, its header's
            // date decides, so a line without header never counts.
            from_ += QStringLiteral(" LEFT JOIN %1 AS C ON C.%2 = M.%2")
                         .arg(nombre_sql(esquema_, tipo_->cabecera), q(tipo_->campo_numero));
        } else {
            colsCab_ = cols_;
        }
        fecha_ = cabecera_ + QLatin1Char('.') + q(f.origen == OrigenFuente::Lineas ? QStringLiteral("Fecha") : f.campo_fecha);
        condiciones(filtro);
    }

    // The date expression of a row (ISO text, perhaps with a time).
    const QString& fecha() const { return fecha_; }
    const QString& numero() const { return numero_; }
    QString from() const { return from_; }
    QString where() const { return where_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where_.join(QStringLiteral(" AND ")); }
    const QVariantList& valores_where() const { return valoresWhere_; }
    const TipoDocumento* tipo() const { return tipo_; }

    // The kept total of the header in the principal currency at the decimals of document totals;
    // NULL where the header keeps none. Its values go to `v`.
    QString total(QVariantList& v) const
    {
        const QString kept = campo_cabecera(QLatin1String(CampoTotalDocumento));
        return redondeado(en_principal(kept, v), v);
    }

    // What a ticket collected: what was handed over, never more than its total (the smaller one
    // taken before converting: rounding keeps the order of amounts). NULL where no total is kept.
    QString cobrado(QVariantList& v) const
    {
        const QString kept = campo_cabecera(QLatin1String(CampoTotalDocumento));
        const QString entrega = campo_cabecera(QStringLiteral("Entrega"));
        return redondeado(en_principal(QStringLiteral("MIN(IFNULL(%1, 0), %2)").arg(entrega, kept), v), v);
    }

    // A treasury row's "Importe" rounded to its own currency, then in the principal currency
    // rounded to its decimals; without a rate the row adds nothing.
    QString importe_tesoreria(QVariantList& v) const
    {
        const VariablesPublicas& p = vp();
        const QString importe = campo(cols_, QStringLiteral("M"), QStringLiteral("Importe"));
        const QString moneda = campo(cols_, QStringLiteral("M"), QStringLiteral("Moneda"));
        const int dp = p.DecimalesPesetas, de = p.DecimalesEuros;
        const int dPrincipal = p.MonedaPrincipal == Pesetas ? dp : de;
        v << dp << factor_moneda(Pesetas, p.MonedaPrincipal) << dPrincipal << de << factor_moneda(Euros, p.MonedaPrincipal)
          << dPrincipal;
        return QStringLiteral("(CASE WHEN %2 = 1 THEN redondea(redondea(%1, ?) * ?, ?) "
                              "ELSE redondea(redondea(%1, ?) * ?, ?) END)")
            .arg(importe, moneda);
    }

    // A line's net amount or (`precio`) its unit price, without tax, in the principal currency.
    QString linea(bool precio, QVariantList& v) const
    {
        const QString cant = QStringLiteral("IFNULL(%1, 0)").arg(campo(cols_, QStringLiteral("M"), QStringLiteral("Cantidad")));
        const QString prec = QStringLiteral("IFNULL(%1, 0)").arg(campo(cols_, QStringLiteral("M"), QStringLiteral("Precio")));
        const QString dto = QStringLiteral("IFNULL(%1, 0)").arg(campo(cols_, QStringLiteral("M"), QStringLiteral("Descuento")));
        QString x = precio ? prec : QStringLiteral("%1 * %2 * (1 - %3 / 100.0)").arg(cant, prec, dto);
        if (tipo_->precios_con_impuestos)
            x = QStringLiteral("(%1) / (1 + IFNULL(%2, 0) / 100.0)").arg(x, campo(cols_, QStringLiteral("M"), QStringLiteral("IVA")));
        return en_principal(x, v);
    }

    QString cantidad() const
    {
        return QStringLiteral("IFNULL(%1, 0)").arg(campo(cols_, QStringLiteral("M"), QStringLiteral("Cantidad")));
    }

    // What a ticket was handed ("Entrega"), in the principal currency at the decimals of document
    // totals; NULL where the header has no such field.
    QString entrega(QVariantList& v) const
    {
        return redondeado(en_principal(campo_cabecera(QStringLiteral("Entrega")), v), v);
    }

    // A field of the row itself ("NULL" when the file's table lacks it).
    QString de_fila(const QString& nombre) const { return campo(cols_, QStringLiteral("M"), nombre); }
    // A field of the row holding date, currency and party (the header of a line).
    QString campo_cabecera(const QString& nombre) const { return campo(colsCab_, cabecera_, nombre); }

private:
    static QString campo(const QStringList& cols, const QString& alias, const QString& nombre)
    {
        for (const QString& c : cols)
            if (c.compare(nombre, Qt::CaseInsensitive) == 0)
                return alias + QLatin1Char('.') + q(c);
        return QStringLiteral("NULL");
    }

    // An amount of the row kept in its header's "Moneda" (1 pesetas, anything else euros), in
    // the principal currency, as `a_moneda_principal` converts it; not rounded.
    QString en_principal(const QString& importe, QVariantList& v) const
    {
        const QString moneda = campo_cabecera(QStringLiteral("Moneda"));
        const int principal = vp().MonedaPrincipal;
        v << factor_moneda(Pesetas, principal) << factor_moneda(Euros, principal);
        return QStringLiteral("((%1) * CASE WHEN %2 = 1 THEN ? ELSE ? END)").arg(importe, moneda);
    }

    static QString redondeado(const QString& x, QVariantList& v)
    {
        v << vp().DecimalesTotal;
        return QStringLiteral("redondea(%1, ?)").arg(x);
    }

    void condiciones(const FiltroEstadistica& filtro)
    {
        if (filtro.con_fechas) {
            // Dates are kept as ISO text, some with a time: every text from the first day's to
            // the day's after the last, one range of the date index.
            where_ << fecha_ + QStringLiteral(" >= ?") << fecha_ + QStringLiteral(" < ?");
            valoresWhere_ << texto_fecha_sql(filtro.desde) << texto_fecha_sql(filtro.hasta.addDays(1));
        }
        if (f_.solo_pagados) {
            where_ << campo(cols_, QStringLiteral("M"), QStringLiteral("Estado")) + QStringLiteral(" = ?");
            valoresWhere_ << QString::fromLatin1(EstadoPagado);
        }
        const QString articulos = nombre_sql(esquema_, QStringLiteral("Articulos"));
        switch (f_.seleccion) {
        case SeleccionFuente::Todas: break;
        case SeleccionFuente::Tercero:
            where_ << campo_cabecera(f_.campo) + QStringLiteral(" = ?");
            valoresWhere_ << filtro.codigo;
            break;
        case SeleccionFuente::ZonaCliente:
            where_ << campo_cabecera(QStringLiteral("Cliente")) +
                          QStringLiteral(" IN (SELECT \"Codigo\" FROM %1 WHERE \"Zona\" = ?)")
                              .arg(nombre_sql(esquema_, QStringLiteral("Clientes")));
            valoresWhere_ << filtro.codigo;
            break;
        case SeleccionFuente::Articulo:
            // A line counts when its article exists in the file read.
            where_ << QStringLiteral("M.\"Articulo\" = ?")
                   << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE \"Referencia\" = ?)").arg(articulos);
            valoresWhere_ << filtro.codigo << filtro.codigo;
            break;
        case SeleccionFuente::FamiliaArticulos:
        case SeleccionFuente::TipoImpuestoArticulos: {
            const QString grupo = f_.seleccion == SeleccionFuente::FamiliaArticulos ? QStringLiteral("\"Familia\"")
                                                                                     : QStringLiteral("\"Tipo Impuesto\"");
            where_ << QStringLiteral("M.\"Articulo\" IN (SELECT \"Referencia\" FROM %1 WHERE %2 = ?)").arg(articulos, grupo);
            valoresWhere_ << filtro.codigo;
            break;
        }
        }
    }

    QSqlDatabase db_;
    const FuenteEstadistica& f_;
    QString esquema_;
    const TipoDocumento* tipo_ = nullptr;
    QString tabla_;
    QStringList cols_;
    QStringList colsCab_;
    QString cabecera_;  // the alias of the row holding date, currency and party
    QString numero_;
    QString fecha_;
    QString from_;
    QStringList where_;
    QVariantList valoresWhere_;
};

double total_motor(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema)
{
    const TotalesDocumento t = calcula_totales_documento(std::move(db), tipo, numero, esquema);
    return t.existe ? cifra_principal(t.total, t.moneda, TotalDocumento) : 0.0;
}

// The documents among the selected rows whose header keeps no total (written by another
// program), totalled by the engine: their sum, or what they collected.
double sin_total(QSqlDatabase db, const ConsultaFuente& c, const FuenteEstadistica& f, const QString& esquema)
{
    const bool cobro = f.medida == MedidaFuente::TotalCobrado;
    QVariantList v;
    const QString sql = QStringLiteral("SELECT %1, %2, %3").arg(c.numero(), cobro ? QStringLiteral("IFNULL(M.\"Entrega\", 0)") : QStringLiteral("0"),
                                                                QStringLiteral("M.\"Moneda\"")) +
                        c.from() + c.where() + (c.where().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                        QStringLiteral("M.") + q(QLatin1String(CampoTotalDocumento)) + QStringLiteral(" IS NULL");
    struct Fila {
        std::int32_t numero;
        double entrega;
        int moneda;
    };
    std::vector<Fila> filas;
    {
        Sentencia s(db, sql);
        s.enlaza(c.valores_where());
        while (s.siguiente())
            filas.push_back({static_cast<std::int32_t>(s.entero(0)), s.real(1), static_cast<int>(s.entero(2))});
    }
    double suma = 0;
    for (const Fila& r : filas) {
        const double total = total_motor(db, f.tabla, r.numero, esquema);
        if (!cobro) {
            suma += total;
        } else {
            const double e = cifra_principal(r.entrega, r.moneda, TotalDocumento);
            suma += e > total ? total : e;
        }
    }
    return suma;
}

// The amount expression of a row of the source, its values to `v`; "0" without a principal
// currency.
QString importe_fila(const ConsultaFuente& c, const FuenteEstadistica& f, QVariantList& v)
{
    if (!principal_valida())
        return QStringLiteral("0");
    switch (f.medida) {
    case MedidaFuente::TotalDocumento: return c.total(v);
    case MedidaFuente::TotalCobrado: return c.cobrado(v);
    case MedidaFuente::Importe: return c.importe_tesoreria(v);
    case MedidaFuente::Lineas: return c.linea(false, v);
    case MedidaFuente::Comision: return QStringLiteral("0");  // the engine's pass adds it
    }
    return QStringLiteral("0");
}

bool de_cabeceras(const FuenteEstadistica& f)
{
    return f.origen == OrigenFuente::Cabeceras &&
           (f.medida == MedidaFuente::TotalDocumento || f.medida == MedidaFuente::TotalCobrado);
}

QDate fecha_de(const QVariant& v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The commission of every document the source chooses, in the principal currency at its
// decimals, handed in number order with the document's number, date and total (at the decimals
// of document totals): one pass of the totals engine over the selection.
void recorre_comisiones(QSqlDatabase db, const ConsultaFuente& c, const FuenteEstadistica& f, const QString& esquema,
                        const std::function<void(std::int32_t, const QDate&, double, double)>& visita)
{
    if (f.origen != OrigenFuente::Cabeceras || !principal_valida())
        return;
    const int principal = vp().MonedaPrincipal;
    recorre_totales_seleccion(db, f.tabla, QStringLiteral("SELECT ") + c.numero() + c.from() + c.where(), c.valores_where(),
                              esquema, {f.campo_fecha},
                              [&](std::int32_t numero, const TotalesDocumento& t, const QVariantList& campos) {
                                  visita(numero, fecha_de(campos.value(0)), cifra_principal(t.comision, t.moneda, principal),
                                         cifra_principal(t.total, t.moneda, TotalDocumento));
                              });
}

// A date kept as ISO text ("2025-03-01", perhaps with a time), read without a copy; invalid for
// anything else.
QDate fecha_utf8(std::string_view t)
{
    return t.size() < 10 ? QDate() : dia_iso_utf8(t.substr(0, 10));
}

// extremo_linea(ultimo, fecha, numero, linea): the line an extreme row takes, found while the
// lines are summed, as `numero * 2^20 + linea`: of the latest date (`ultimo` 1) or the earliest,
// among those of one date the one of lowest number, then line; the order
// `ORDER BY fecha [DESC], numero, linea` gives, dates compared as the engine compares a column
// without collation (texts byte by byte, the shorter first when one begins the other). NULL when
// no line has a date; -1 when it cannot tell that order exactly (a date that is no text, or
// longer than it keeps; a number or line that is no whole number in range).
constexpr int BitsLinea = 20;
constexpr int LargoFechaExtrema = 48;

struct EstadoExtremoLinea {
    bool hay;
    bool dudosa;
    int largo;
    char fecha[LargoFechaExtrema];
    sqlite3_int64 numero, linea;
};

void paso_extremo_linea(sqlite3_context* ctx, int, sqlite3_value** v)
{
    auto* e = static_cast<EstadoExtremoLinea*>(sqlite3_aggregate_context(ctx, sizeof(EstadoExtremoLinea)));
    if (!e) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (e->dudosa || sqlite3_value_type(v[1]) == SQLITE_NULL)
        return;
    if (sqlite3_value_type(v[1]) != SQLITE_TEXT || sqlite3_value_type(v[2]) != SQLITE_INTEGER ||
        sqlite3_value_type(v[3]) != SQLITE_INTEGER) {
        e->dudosa = true;
        return;
    }
    const auto* fecha = reinterpret_cast<const char*>(sqlite3_value_text(v[1]));
    const int largo = sqlite3_value_bytes(v[1]);
    const sqlite3_int64 numero = sqlite3_value_int64(v[2]);
    const sqlite3_int64 linea = sqlite3_value_int64(v[3]);
    if (!fecha || largo > LargoFechaExtrema || numero < 0 || numero > std::numeric_limits<std::int32_t>::max() ||
        linea < 0 || linea >= (sqlite3_int64(1) << BitsLinea)) {
        e->dudosa = true;
        return;
    }
    if (e->hay) {
        int c = std::memcmp(fecha, e->fecha, static_cast<std::size_t>(std::min(largo, e->largo)));
        if (c == 0)
            c = largo < e->largo ? -1 : largo > e->largo ? 1 : 0;
        if (sqlite3_value_int(v[0]) != 0)
            c = -c;
        // `c` < 0: this line comes first in the order sought.
        if (c > 0 || (c == 0 && (numero > e->numero || (numero == e->numero && linea >= e->linea))))
            return;
    }
    e->hay = true;
    e->largo = largo;
    std::memcpy(e->fecha, fecha, static_cast<std::size_t>(largo));
    e->numero = numero;
    e->linea = linea;
}

void fin_extremo_linea(sqlite3_context* ctx)
{
    const auto* e = static_cast<EstadoExtremoLinea*>(sqlite3_aggregate_context(ctx, 0));
    if (e && e->dudosa)
        sqlite3_result_int64(ctx, -1);
    else if (e && e->hay)
        sqlite3_result_int64(ctx, (e->numero << BitsLinea) | e->linea);
    else
        sqlite3_result_null(ctx);
}

LineaExtrema linea_extrema(const Sentencia& s, int columna)
{
    LineaExtrema r;
    if (s.es_nulo(columna)) {
        r.conocida = true;
        return r;
    }
    const qint64 n = s.entero(columna);
    if (n < 0)
        return r;
    r.conocida = r.hay = true;
    r.numero = static_cast<std::int32_t>(n >> BitsLinea);
    r.linea = static_cast<std::int32_t>(n & ((qint64(1) << BitsLinea) - 1));
    return r;
}

bool registra_extremo_linea(sqlite3* db)
{
    return sqlite3_create_function_v2(db, "extremo_linea", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, nullptr, &paso_extremo_linea, &fin_extremo_linea, nullptr) == SQLITE_OK;
}

// Every connection the program opens has the aggregate, in whichever program these sums run.
[[maybe_unused]] const bool extremo_linea_instalado = (anade_funciones_conexion(&registra_extremo_linea), true);

}  // namespace

AgregadoFuente agrega_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                             const QString& esquema, ExtremosPedidos extremos)
{
    const ConsultaFuente c(db, fuente, filtro, esquema);
    QVariantList v;
    const QString importe = importe_fila(c, fuente, v);
    const QString cantidad = fuente.medida == MedidaFuente::Lineas ? c.cantidad() : QStringLiteral("0");
    // The extreme lines asked for, found in the same pass (their line read alone afterwards).
    const bool lineas = fuente.origen == OrigenFuente::Lineas;
    QString extremas;
    if (lineas && extremos.ultima)
        extremas += QStringLiteral(", extremo_linea(1, f, n, l)");
    if (lineas && extremos.primera)
        extremas += QStringLiteral(", extremo_linea(0, f, n, l)");
    const QString columnas_extremas =
        extremas.isEmpty() ? QString() : QStringLiteral(", %1 AS f, %2 AS n, M.\"Linea\" AS l").arg(c.fecha(), c.numero());
    // COUNT(importe) tells whether some header keeps no total.
    Sentencia s(db, QStringLiteral("SELECT COUNT(*), TOTAL(t), TOTAL(q), COUNT(t)%1 FROM (SELECT %2 AS t, %3 AS q%4")
                        .arg(extremas, importe, cantidad, columnas_extremas) +
                    c.from() + c.where() + QLatin1Char(')'));
    v << c.valores_where();
    s.enlaza(v);
    AgregadoFuente r;
    qint64 conTotal = 0;
    if (s.siguiente()) {
        r.cuenta = s.entero(0);
        r.importe = s.real(1);
        r.cantidad = s.real(2);
        conTotal = s.entero(3);
        int columna = 4;
        if (lineas && extremos.ultima)
            r.ultima = linea_extrema(s, columna++);
        if (lineas && extremos.primera)
            r.primera = linea_extrema(s, columna++);
    }
    if (de_cabeceras(fuente) && principal_valida() && conTotal < r.cuenta)
        r.importe += sin_total(db, c, fuente, esquema);
    if (fuente.medida == MedidaFuente::Comision && r.cuenta > 0)
        recorre_comisiones(db, c, fuente, esquema, [&r](std::int32_t, const QDate&, double x, double) { r.importe += x; });
    return r;
}

QList<AgregadoMes> agrega_fuente_por_mes(QSqlDatabase db, const FuenteEstadistica& fuente,
                                         const FiltroEstadistica& filtro, const QString& esquema)
{
    const ConsultaFuente c(db, fuente, filtro, esquema);
    QVariantList v;
    const QString importe = importe_fila(c, fuente, v);
    const QString cantidad = fuente.medida == MedidaFuente::Lineas ? c.cantidad() : QStringLiteral("0");
    const QString sql = QStringLiteral("SELECT substr(f, 1, 7) AS m, COUNT(*), TOTAL(t), TOTAL(q), COUNT(t) FROM "
                                       "(SELECT %1 AS f, %2 AS t, %3 AS q")
                            .arg(c.fecha(), importe, cantidad) +
                        c.from() + c.where() + QStringLiteral(") WHERE f IS NOT NULL GROUP BY m ORDER BY m");
    v << c.valores_where();
    QList<AgregadoMes> r;
    bool faltanTotales = false;
    {
        Sentencia s(db, sql);
        s.enlaza(v);
        while (s.siguiente()) {
            const QDate d = QDate::fromString(QString::fromUtf8(s.texto_utf8(0).data(), static_cast<qsizetype>(s.texto_utf8(0).size())) +
                                                  QStringLiteral("-01"),
                                              Qt::ISODate);
            if (!d.isValid())
                continue;
            AgregadoMes m;
            m.anyo = d.year();
            m.mes = d.month();
            m.valor.cuenta = s.entero(1);
            m.valor.importe = s.real(2);
            m.valor.cantidad = s.real(3);
            faltanTotales = faltanTotales || s.entero(4) < m.valor.cuenta;
            r.append(m);
        }
    }
    if (fuente.medida == MedidaFuente::Comision && !r.isEmpty())
        recorre_comisiones(db, c, fuente, esquema, [&r](std::int32_t, const QDate& fecha, double x, double) {
            if (!fecha.isValid())
                return;
            for (AgregadoMes& m : r)
                if (m.anyo == fecha.year() && m.mes == fecha.month()) {
                    m.valor.importe += x;
                    return;
                }
        });
    if (faltanTotales && de_cabeceras(fuente) && principal_valida()) {
        // Rare: headers that keep no total, each totalled by the engine into its month.
        const bool cobro = fuente.medida == MedidaFuente::TotalCobrado;
        QList<QPair<QDate, double>> filas;
        {
            Sentencia s(db, QStringLiteral("SELECT %1, %2, %3, M.\"Moneda\"")
                                .arg(c.fecha(), c.numero(), cobro ? QStringLiteral("IFNULL(M.\"Entrega\", 0)") : QStringLiteral("0")) +
                                c.from() + c.where() + (c.where().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                                QStringLiteral("M.") + q(QLatin1String(CampoTotalDocumento)) + QStringLiteral(" IS NULL"));
            s.enlaza(c.valores_where());
            QList<std::int32_t> numeros;
            QList<QDate> fechas;
            QList<QPair<double, int>> entregas;
            while (s.siguiente()) {
                fechas << fecha_de(s.valor(0));
                numeros << static_cast<std::int32_t>(s.entero(1));
                entregas << qMakePair(s.real(2), static_cast<int>(s.entero(3)));
            }
            for (int i = 0; i < numeros.size(); ++i) {
                const double total = total_motor(db, fuente.tabla, numeros[i], esquema);
                double x = total;
                if (cobro) {
                    const double e = cifra_principal(entregas[i].first, entregas[i].second, TotalDocumento);
                    x = e > total ? total : e;
                }
                filas.append({fechas[i], x});
            }
        }
        for (const auto& [fecha, x] : filas)
            for (AgregadoMes& m : r)
                if (fecha.isValid() && m.anyo == fecha.year() && m.mes == fecha.month())
                    m.valor.importe += x;
    }
    return r;
}

ExtremoFuente extremo_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                             bool ultimo, const QString& esquema, const LineaExtrema* conocida)
{
    const bool sabida = conocida && conocida->conocida && fuente.origen == OrigenFuente::Lineas;
    if (sabida && !conocida->hay)
        return {};
    const ConsultaFuente c(db, fuente, filtro, esquema);
    QVariantList v;
    QString valor = QStringLiteral("0");
    if (principal_valida())
        valor = fuente.medida == MedidaFuente::Lineas ? c.linea(true, v) : importe_fila(c, fuente, v);
    const QString orden = ultimo ? QStringLiteral(" DESC") : QString();
    QString sql = QStringLiteral("SELECT %1, %2, %3").arg(c.fecha(), valor, c.numero()) + c.from() + c.where() +
                  (c.where().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c.fecha() +
                  QStringLiteral(" IS NOT NULL") +
                  (sabida ? QStringLiteral(" AND %1 = ? AND M.\"Linea\" = ?").arg(c.numero()) : QString()) +
                  QStringLiteral(" ORDER BY ") + c.fecha() + orden + QStringLiteral(", ") + c.numero();
    if (fuente.origen == OrigenFuente::Lineas)
        sql += QStringLiteral(", M.\"Linea\"");
    sql += QStringLiteral(" LIMIT 1");
    v << c.valores_where();
    if (sabida)
        v << conocida->numero << conocida->linea;
    ExtremoFuente r;
    std::int32_t numero = 0;
    bool sinTotal = false;
    {
        Sentencia s(db, sql);
        s.enlaza(v);
        if (s.siguiente()) {
            r.fecha = fecha_de(s.valor(0));
            r.hay = r.fecha.isValid();
            r.valor = s.real(1);
            sinTotal = s.es_nulo(1);
            numero = static_cast<std::int32_t>(s.entero(2));
        }
    }
    r.numero = numero;
    if (r.hay && sinTotal && de_cabeceras(fuente) && principal_valida())
        r.valor = total_motor(db, fuente.tabla, numero, esquema);
    if (r.hay && fuente.medida == MedidaFuente::Comision)
        r.valor = comision_documento(db, fuente.tabla, numero, esquema);
    return r;
}

QDate primera_fecha_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                           const QString& esquema)
{
    const ConsultaFuente c(db, fuente, filtro, esquema);
    Sentencia s(db, QStringLiteral("SELECT MIN(%1)").arg(c.fecha()) + c.from() + c.where());
    s.enlaza(c.valores_where());
    return s.siguiente() ? fecha_de(s.valor(0)) : QDate();
}

QVariant codigo_fuente(SeleccionFuente seleccion, const QString& codigo)
{
    const QString c = codigo.trimmed();
    switch (seleccion) {
    case SeleccionFuente::Todas:
        return {};
    case SeleccionFuente::Articulo:
        return c;
    default:
        break;
    }
    // Digits, perhaps a minus sign before them, ten characters at most: what a code field holds.
    bool entero = !c.isEmpty() && c.size() <= 10;
    for (qsizetype i = 0; entero && i < c.size(); ++i)
        entero = c.at(i).isDigit() || (i == 0 && c.at(i) == QLatin1Char('-') && c.size() > 1);
    return entero ? QVariant(c.toLongLong()) : QVariant(c);
}

void recorre_filas_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                          const std::function<void(const FilaFuente&)>& visita, const QString& esquema)
{
    const ConsultaFuente c(db, fuente, filtro, esquema);
    const bool valida = principal_valida();
    const bool cabeceras = fuente.origen == OrigenFuente::Cabeceras;
    const bool lineas = fuente.origen == OrigenFuente::Lineas;
    const bool comision = fuente.medida == MedidaFuente::Comision;

    // A commission is worked out by the engine, over the whole selection, before the rows.
    struct Comision {
        std::int32_t numero;
        double comision;
        double total;
    };
    std::vector<Comision> comisiones;
    if (comision)
        recorre_comisiones(db, c, fuente, esquema, [&comisiones](std::int32_t n, const QDate&, double x, double total) {
            comisiones.push_back({n, x, total});
        });

    // Only the columns the source has, each at its place (-1 none); their values in text order.
    QVariantList v;
    QStringList cols{c.numero(), c.fecha()};
    const auto columna = [&cols](const QString& x) {
        cols << x;
        return static_cast<int>(cols.size()) - 1;
    };
    int importe = -1, total = -1, entrega = -1, cobrado = -1, porcentaje = -1, pagado = -1;
    int cantidad = -1, precio = -1, tercero = -1, nombre = -1, existe = -1;
    QString union_tercero;
    if (valida && (fuente.origen == OrigenFuente::Tesoreria || lineas))
        importe = columna(importe_fila(c, fuente, v));
    if (cabeceras && valida) {
        total = columna(c.total(v));
        // Tickets: what was handed over, and what it collected.
        if (c.campo_cabecera(QStringLiteral("Entrega")) != QLatin1String("NULL")) {
            entrega = columna(c.entrega(v));
            cobrado = columna(c.cobrado(v));
        }
    }
    if (comision)
        porcentaje = columna(c.campo_cabecera(QStringLiteral("Comision")));
    if (fuente.origen == OrigenFuente::Tesoreria) {
        pagado = columna(QStringLiteral("(%1 = ?)").arg(c.de_fila(QStringLiteral("Estado"))));
        v << QString::fromLatin1(EstadoPagado);
    }
    if (lineas) {
        cantidad = columna(c.cantidad());
        if (valida)
            precio = columna(c.linea(true, v));
        // The line's party (its header's customer or supplier), named from the same file.
        const TipoDocumento* t = c.tipo();
        const QString parte = c.campo_cabecera(t->campo_tercero);
        const QStringList colsTercero = columnas(db, t->tabla_tercero, esquema);
        if (parte != QLatin1String("NULL")) {
            tercero = columna(parte);
            if (colsTercero.contains(QStringLiteral("Razon Social"), Qt::CaseInsensitive) &&
                colsTercero.contains(QStringLiteral("Codigo"), Qt::CaseInsensitive)) {
                union_tercero = QStringLiteral(" LEFT JOIN %1 AS P ON P.\"Codigo\" = %2")
                                    .arg(nombre_sql(esquema, t->tabla_tercero), parte);
                nombre = columna(QStringLiteral("P.\"Razon Social\""));
                existe = columna(QStringLiteral("P.\"Codigo\" IS NOT NULL"));
            }
        }
    }
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + c.from() + union_tercero + c.where() +
                  QStringLiteral(" ORDER BY ") + c.numero() + QStringLiteral(" DESC");
    if (lineas)
        sql += QStringLiteral(", M.\"Linea\"");
    v << c.valores_where();

    Sentencia s(db, sql);
    s.enlaza(v);
    std::size_t k = comisiones.size();  // the engine's documents come in ascending order
    FilaFuente f;
    const auto real = [&s](int i) { return i >= 0 ? s.real(i) : 0.0; };
    while (s.siguiente()) {
        f.numero = static_cast<std::int32_t>(s.entero(0));
        f.fecha = fecha_utf8(s.texto_utf8(1));
        f.total = real(total);
        f.entrega = real(entrega);
        f.cobrado = real(cobrado);
        f.porcentaje = real(porcentaje);
        f.pagado = pagado >= 0 && s.entero(pagado) != 0;
        f.cantidad = real(cantidad);
        f.precio = real(precio);
        f.hay_tercero = tercero >= 0 && !s.es_nulo(tercero);
        f.tercero = f.hay_tercero ? static_cast<std::int32_t>(s.entero(tercero)) : 0;
        f.existe_tercero = existe >= 0 && s.entero(existe) != 0;
        f.nombre_tercero = f.existe_tercero ? s.texto_utf8(nombre) : std::string_view();
        if (importe >= 0) {
            f.importe = s.real(importe);
        } else if (comision) {
            while (k > 0 && comisiones[k - 1].numero > f.numero)
                --k;
            const bool hay = k > 0 && comisiones[k - 1].numero == f.numero;
            f.importe = hay ? comisiones[k - 1].comision : 0.0;
            if (hay && total >= 0 && s.es_nulo(total))
                f.total = comisiones[k - 1].total;
        } else if (total >= 0) {
            if (s.es_nulo(total)) {
                // Rare: a header that keeps no total (written by another program), totalled by
                // the engine.
                f.total = total_motor(db, fuente.tabla, f.numero, esquema);
                f.cobrado = f.entrega > f.total ? f.total : f.entrega;
            }
            f.importe = fuente.medida == MedidaFuente::TotalCobrado ? f.cobrado : f.total;
        } else {
            f.importe = 0;
        }
        visita(f);
    }
}

}  // namespace tpv
