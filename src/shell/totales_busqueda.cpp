#include "shell/totales_busqueda.h"

#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/codigos.h"
#include "rules/conversiones.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace tpv {

namespace {

const QStringList& tipos_venta()
{
    static const QStringList t{
        QStringLiteral("Presupuestos de Venta"), QStringLiteral("Facturas ProForma"),
        QStringLiteral("Pedidos de Clientes"),   QStringLiteral("Albaranes de Venta"),
        QStringLiteral("Facturas de Venta"),     QStringLiteral("Tickets de Venta"),
        QStringLiteral("Notas de Venta"),
    };
    return t;
}

const QStringList& tipos_compra()
{
    static const QStringList t{
        QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
        QStringLiteral("Facturas de Compra"),    QStringLiteral("Notas de Compra"),
    };
    return t;
}

const QString PrefijoCabecera = QStringLiteral("Cabecera ");

// The values the totals SQL takes as parameters, each written in the text as ":name" wherever it
// is used; `posicionales` turns the text into plain "?" in the order they stand.
const QString ParamNumeros = QStringLiteral("numeros");  // the documents of a page, as a JSON array

QHash<QString, QVariant> parametros_totales()
{
    const VariablesPublicas& v = vp();
    return {
        {QStringLiteral("dc"), v.DecimalesCantidades},
        {QStringLiteral("dd"), v.DecimalesDescuento},
        {QStringLiteral("dp"), v.DecimalesPesetas},
        {QStringLiteral("de"), v.DecimalesEuros},
        {QStringLiteral("mp"), v.MonedaPrincipal},
        // The exchange rate as the single-precision value it shows (7 significant digits).
        {QStringLiteral("rel"), QString::number(static_cast<double>(v.RelacionMonedas), 'g', 7).toDouble()},
    };
}

// Replaces each ":name" outside quotes by "?" and appends, in the order they stand, the names to
// `nombres`.
QString posicionales(const QString& sql, QStringList& nombres)
{
    QString r;
    r.reserve(sql.size());
    QChar comilla;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            comilla = c;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1].isLetter()) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            nombres << sql.mid(i + 1, j - i - 1);
            r += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        r += c;
    }
    return r;
}

QString lista_json(const QList<qint64>& numeros)
{
    QStringList r;
    r.reserve(numeros.size());
    for (qint64 n : numeros)
        r << QString::number(n);
    return QLatin1Char('[') + r.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Builds the SQL of one document type's totals. Every name comes from the catalogue and is
// checked against the file; every value (decimals, exchange rate, the page's numbers) is a
// parameter, so the text depends only on the type and on the file's columns.
class SqlTotales {
public:
    SqlTotales(QSqlDatabase db, const QString& tipo) : db_(std::move(db)), tipo_(tipo)
    {
        cabecera_ = PrefijoCabecera + tipo;
        lineas_ = QStringLiteral("Lineas ") + tipo;
        const QString albaran = tipo_albaran_incluido(tipo);
        cabeceraAlbaran_ = PrefijoCabecera + albaran;
        lineasAlbaran_ = QStringLiteral("Lineas ") + albaran;
        if (columnas(db_, cabecera_).isEmpty())
            throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(cabecera_));
        const Tabla* t = catalogo().tabla(cabecera_);
        numero_ = t && !t->campos.isEmpty() ? t->campos.first().nombre : QStringLiteral("Numero");
        hayLineas_ = tiene(lineas_, numero_);
        hayAlbaranes_ = !albaran.isEmpty() && hayLineas_ && tiene(cabeceraAlbaran_, numero_) &&
                        tiene(lineasAlbaran_, numero_) && tiene(lineas_, QStringLiteral("Articulo"));
    }

    // The text with ":name" parameters; with `porPagina`, only the documents of ":numeros".
    QString sql(bool porPagina) const
    {
        const QString dd = QStringLiteral(":dd");
        const bool ticket = tipo_ == QLatin1String("Tickets de Venta");

        // The numbers of the listed documents, the same array in each place that filters on them.
        auto filtro = [&](const QString& columna) -> QString {
            if (!porPagina)
                return {};
            return QStringLiteral(" AND ") + columna + QStringLiteral(" IN (SELECT value FROM json_each(:") +
                   ParamNumeros + QStringLiteral("))");
        };

        // Ordinary lines of each document.
        QString sumas = QStringLiteral("SELECT 0 AS n, 0.0 AS a, 0.0 AS b, 0.0 AS ti, 0.0 AS tr WHERE 0");
        if (hayLineas_)
            sumas = QStringLiteral("SELECT n, TOTAL(imp) AS a, TOTAL(imp * d) AS b, TOTAL(imp * (1 - d) * iva) AS ti, "
                                   "TOTAL(imp * (1 - d) * re) AS tr FROM (") +
                    lineas_calculadas(lineas_, cabecera_, QStringLiteral("NOT ") + es_albaran(lineas_, QStringLiteral("l")) +
                                                              filtro(col(QStringLiteral("hl"), numero_))) +
                    QStringLiteral(") GROUP BY n");

        // Delivery notes brought in by "ALBARAN<n>" lines: per such line, the note's sums and its
        // own prompt-payment amount; then per document.
        QString albaranes = QStringLiteral("SELECT 0 AS n, 0.0 AS a, 0.0 AS b, 0.0 AS p, 0.0 AS ti, 0.0 AS tr WHERE 0");
        if (hayAlbaranes_) {
            const QString la = QStringLiteral("la");
            const QString lineas_albaran = QStringLiteral("SELECT %1 AS n, la.rowid AS r, %2 AS num FROM %3 AS la WHERE %4")
                                               .arg(col(la, numero_), numero_albaran(la), nombre_sql(lineas_),
                                                    es_albaran(lineas_, la)) +
                                           filtro(col(la, numero_));
            // Only the lines of the notes those documents include, when a page is totalled.
            QString notas = QStringLiteral("NOT ") + es_albaran(lineasAlbaran_, QStringLiteral("l"));
            if (porPagina)
                notas += QStringLiteral(" AND %1 IN (SELECT %2 FROM %3 AS la WHERE %4")
                             .arg(col(QStringLiteral("hl"), numero_), numero_albaran(la), nombre_sql(lineas_),
                                  es_albaran(lineas_, la)) +
                         filtro(col(la, numero_)) + QLatin1Char(')');
            const QString por_linea =
                QStringLiteral("SELECT a.n AS n, TOTAL(c.imp) AS a, TOTAL(c.imp * c.d) AS b, "
                               "redondea((TOTAL(c.imp) - TOTAL(c.imp * c.d)) * redondea(%1, %2) / 100.0, %3) AS p, "
                               "TOTAL(c.imp * (1 - c.d) * c.iva) AS ti, TOTAL(c.imp * (1 - c.d) * c.re) AS tr "
                               "FROM (%4) AS a JOIN %5 AS hn ON %6 = a.num LEFT JOIN (%7) AS c ON c.n = %6 "
                               "GROUP BY a.r")
                    .arg(num(cabeceraAlbaran_, QStringLiteral("hn"), "Descuento PP"), dd,
                         decimales_moneda(cabeceraAlbaran_, QStringLiteral("hn")), lineas_albaran,
                         nombre_sql(cabeceraAlbaran_), col(QStringLiteral("hn"), numero_),
                         lineas_calculadas(lineasAlbaran_, cabeceraAlbaran_, notas));
            albaranes = QStringLiteral("SELECT x.n AS n, TOTAL(x.a) AS a, TOTAL(x.b) AS b, TOTAL(x.p) AS p, "
                                       "TOTAL(x.ti) AS ti, TOTAL(x.tr) AS tr FROM (") +
                        por_linea + QStringLiteral(") AS x GROUP BY x.n");
        }

        const QString h = QStringLiteral("h");
        QString documentos =
            QStringLiteral("SELECT %1 AS numero, %2 AS moneda, %3 AS dm, redondea(%4, %5) AS pcth, %6 AS gastos, "
                           "%7 AS portes, "
                           "COALESCE(s.a, 0) + COALESCE(sn.a, 0) AS bruto, COALESCE(s.b, 0) + COALESCE(sn.b, 0) AS dtos, "
                           "COALESCE(sn.p, 0) AS ppn, COALESCE(s.ti, 0) + COALESCE(sn.ti, 0) AS ti, "
                           "COALESCE(s.tr, 0) + COALESCE(sn.tr, 0) AS tr "
                           "FROM %8 AS h LEFT JOIN (%9) AS s ON s.n = %1 LEFT JOIN (%10) AS sn ON sn.n = %1 WHERE 1")
                .arg(col(h, numero_), num(cabecera_, h, "Moneda"), decimales_moneda(cabecera_, h),
                     num(cabecera_, h, "Descuento PP"), dd, num(cabecera_, h, "Gastos"), num(cabecera_, h, "Portes"),
                     nombre_sql(cabecera_), sumas)
                .arg(albaranes) +
            filtro(col(h, numero_));

        // Prompt-payment discount: the header's percentage, unless included notes brought amounts
        // of their own, which then stand and give the percentage.
        const QString descuentos =
            QStringLiteral("SELECT numero, moneda, dm, redondea(gastos, dm) AS g, redondea(portes, dm) AS po, bruto, dtos, "
                           "ti, tr, "
                           "CASE WHEN ppn = 0 THEN redondea((bruto - dtos) * pcth / 100.0, dm) ELSE ppn END AS dpp, "
                           "CASE WHEN ppn = 0 THEN pcth WHEN bruto - dtos = 0 THEN 0 "
                           "ELSE redondea(ppn * 100.0 / (bruto - dtos), %1) END AS pct FROM (")
                .arg(dd) +
            documentos + QStringLiteral(") LIMIT -1");

        const QString total_documento =
            ticket ? QStringLiteral("redondea(bruto - dtos - dpp + g + po, dm)")
                   : QStringLiteral("redondea(bruto - dtos - dpp + g + po, dm) + redondea(ti * (1 - pct / 100.0), dm) + "
                                    "redondea(tr * (1 - pct / 100.0), dm)");
        // Into the principal currency: pesetas (1) or euros (2); no total for any other.
        const QString conversion = QStringLiteral(
            "CASE :mp WHEN 1 THEN (CASE WHEN moneda = 1 THEN t ELSE t * :rel END) "
            "WHEN 2 THEN (CASE WHEN moneda = 1 THEN t / :rel ELSE t END) END");
        return QStringLiteral("SELECT numero, %1 AS total FROM (SELECT numero, moneda, %2 AS t FROM (")
                   .arg(conversion, total_documento) +
               descuentos + QStringLiteral(") LIMIT -1)");
    }

private:
    bool tiene(const QString& tabla, const QString& campo) const { return tiene_columna(db_, tabla, campo); }

    static QString col(const QString& alias, const QString& campo)
    {
        return alias + QLatin1Char('.') + nombre_sql(campo);
    }
    // A number field, 0 when empty or when the file lacks it.
    QString num(const QString& tabla, const QString& alias, const char* campo) const
    {
        const QString real = columna_real(db_, tabla, QString::fromLatin1(campo));
        return real.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(col(alias, real));
    }
    // The decimals of the document's currency.
    QString decimales_moneda(const QString& cabecera, const QString& alias) const
    {
        return QStringLiteral("(CASE %1 WHEN 1 THEN :dp WHEN 2 THEN :de ELSE 0 END)").arg(num(cabecera, alias, "Moneda"));
    }
    // The lines of one type with each line's figures worked out once (the LIMIT keeps the
    // engine from copying these expressions into every sum that uses them): "n" the document,
    // "imp" quantity x price rounded to their decimals, "d" the discount as a fraction, "iva" and
    // "re" the rates as fractions. Read header first, each header's lines through their index.
    QString lineas_calculadas(const QString& lineas, const QString& cabecera, const QString& condicion) const
    {
        const QString l = QStringLiteral("l"), hl = QStringLiteral("hl");
        return QStringLiteral("SELECT %1 AS n, redondea(%2, %3) * redondea(%4, %5) AS imp, redondea(%6, %7) / 100.0 AS d, "
                              "%8 / 100.0 AS iva, %9 / 100.0 AS re FROM %11 AS hl CROSS JOIN %10 AS l ON %1 = %12 WHERE ")
                   .arg(col(l, numero_), num(lineas, l, "Cantidad"), QStringLiteral(":dc"),
                        num(lineas, l, "Precio"), decimales_moneda(cabecera, hl), num(lineas, l, "Descuento"),
                        QStringLiteral(":dd"), num(lineas, l, "IVA"), num(lineas, l, "RE"),
                        nombre_sql(lineas), nombre_sql(cabecera), col(hl, numero_)) +
               condicion + QStringLiteral(" LIMIT -1");
    }
    // A line that stands for a whole delivery note: "ALBARAN" or "Albaran" and its number. A
    // ticket includes no delivery note: its lines are what was charged, whatever their article.
    QString es_albaran(const QString& lineas, const QString& l) const
    {
        const QString real = columna_real(db_, lineas, QStringLiteral("Articulo"));
        if (real.isEmpty() || lineas == QLatin1String("Lineas Tickets de Venta"))
            return QStringLiteral("0");
        return QStringLiteral("(COALESCE(substr(%1, 1, 7), '') COLLATE BINARY IN ('ALBARAN', 'Albaran'))").arg(col(l, real));
    }
    QString numero_albaran(const QString& l) const
    {
        const QString resto = QStringLiteral("trim(substr(%1, 8))").arg(col(l, QStringLiteral("Articulo")));
        return QStringLiteral("(CASE WHEN %1 <> '' AND length(%1) <= 10 AND %1 NOT GLOB '*[^0-9]*' "
                              "THEN CAST(%1 AS INTEGER) ELSE 0 END)")
            .arg(resto);
    }

    QSqlDatabase db_;
    QString tipo_, cabecera_, lineas_, cabeceraAlbaran_, lineasAlbaran_, numero_;
    bool hayLineas_ = false;
    bool hayAlbaranes_ = false;
};

}  // namespace

QString tipo_documento_cabecera(const QString& tabla)
{
    if (!tabla.startsWith(PrefijoCabecera))
        return {};
    const QString tipo = tabla.mid(PrefijoCabecera.size());
    return tipos_venta().contains(tipo) || tipos_compra().contains(tipo) ? tipo : QString();
}

bool es_cabecera_venta(const QString& tabla)
{
    return tabla.startsWith(PrefijoCabecera) && tipos_venta().contains(tabla.mid(PrefijoCabecera.size()));
}

bool es_cabecera_compra(const QString& tabla)
{
    return tabla.startsWith(PrefijoCabecera) && tipos_compra().contains(tabla.mid(PrefijoCabecera.size()));
}

QString tipo_albaran_incluido(const QString& tipo)
{
    if (tipo == QLatin1String("Tickets de Venta"))
        return {};
    return tipo == QLatin1String("Facturas de Venta") || tipo == QLatin1String("Notas de Venta")
               ? QStringLiteral("Albaranes de Venta")
               : QStringLiteral("Albaranes de Compra");
}

QString sql_totales_documentos(QSqlDatabase db, const QString& tipo, const QList<qint64>* numeros, QVariantList& valores)
{
    QStringList nombres;
    const QString sql = posicionales(SqlTotales(std::move(db), tipo).sql(numeros != nullptr), nombres);
    const QHash<QString, QVariant> parametros = parametros_totales();
    for (const QString& n : nombres)
        valores << (n == ParamNumeros ? QVariant(lista_json(*numeros)) : parametros.value(n));
    return sql;
}

QHash<qint64, QVariant> totales_documentos(QSqlDatabase db, const QString& tipo, const QList<qint64>& numeros)
{
    if (numeros.isEmpty())
        return {};
    return TotalesPorPagina(std::move(db), tipo, static_cast<int>(numeros.size())).calcula(numeros);
}

TotalesPorPagina::TotalesPorPagina(QSqlDatabase db, const QString& tipo, int tamano)
    : db_(db), tamano_(std::max(1, tamano))
{
    QStringList nombres;
    sql_ = posicionales(SqlTotales(std::move(db), tipo).sql(true), nombres);
    const QHash<QString, QVariant> parametros = parametros_totales();
    for (const QString& n : nombres) {
        lugaresNumeros_ << (n == ParamNumeros);
        valores_ << parametros.value(n);
    }
}

QHash<qint64, QVariant> TotalesPorPagina::calcula(const QList<qint64>& numeros)
{
    QHash<qint64, QVariant> r;
    try {
        for (qsizetype desde = 0; desde < numeros.size(); desde += tamano_) {
            // The same statement for every page and every listing of the connection: only the
            // values change.
            Sentencia q(db_, sql_);
            const QString pagina = lista_json(numeros.mid(desde, tamano_));
            for (int i = 0; i < valores_.size(); ++i)
                q.enlaza(i, lugaresNumeros_[i] ? QVariant(pagina) : valores_[i]);
            while (q.siguiente())
                r.insert(q.valor(0).toLongLong(), q.es_nulo(1) ? QVariant() : QVariant(q.valor(1).toDouble()));
        }
    } catch (const ErrorTPV& e) {
        throw ErrorTPV(e.numero(), QStringLiteral("Totales: ") + e.descripcion());
    }
    return r;
}

QString texto_total(const QVariant& total)
{
    if (total.isNull() || !total.isValid())
        return {};
    return formatea(QVariant(total.toDouble()), TipoFormato::TotalDocumento);
}

// ---------------------------------------------------------------- party names

TerceroFila tercero_de_tabla(const QString& tabla)
{
    const TerceroFila clientes{QStringLiteral("Cliente"), QStringLiteral("Clientes"), QStringLiteral("Razon Social")};
    const TerceroFila proveedores{QStringLiteral("Proveedor"), QStringLiteral("Proveedores"),
                                  QStringLiteral("Razon Social")};
    if (es_cabecera_venta(tabla) || tabla == QLatin1String("Recibos de Clientes") ||
        tabla == QLatin1String("Cobros de Notas de Venta"))
        return clientes;
    if (es_cabecera_compra(tabla) || tabla == QLatin1String("Pagos a Proveedores") ||
        tabla == QLatin1String("Pagos de Notas de Compra"))
        return proveedores;
    if (tabla == QLatin1String("Pagos a Representantes"))
        return {QStringLiteral("Representante"), QStringLiteral("Representantes"), QStringLiteral("Nombre")};
    if (tabla == QLatin1String("Pagos a Dependientes"))
        return {QStringLiteral("Dependiente"), QStringLiteral("Dependientes"), QStringLiteral("Nombre")};
    return {};
}

UnionTercero une_tercero(QSqlDatabase db, const QString& tablaFila, const QString& aliasFila, const TerceroFila& tercero,
                         const QString& alias)
{
    const Tabla& partes = tabla_catalogo(tercero.tabla);
    if (!partes.clave() || partes.clave()->campos.isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("La tabla \"%1\" no tiene clave").arg(tercero.tabla));
    const QString clave = campo_fichero(db, partes.nombre, partes.clave()->campos.first());
    const QString codigo = aliasFila + QLatin1Char('.') + nombre_sql(campo_fichero(db, tablaFila, tercero.campo));
    const QString nombre = columna_real(db, partes.nombre, tercero.campo_nombre);
    UnionTercero u;
    u.union_sql = QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.%3 = %4")
                      .arg(nombre_sql(partes.nombre), alias, nombre_sql(clave), codigo);
    u.codigo = codigo;
    u.nombre = nombre.isEmpty() ? QStringLiteral("NULL") : alias + QLatin1Char('.') + nombre_sql(nombre);
    u.existe = QStringLiteral("(%1.rowid IS NOT NULL)").arg(alias);
    return u;
}

QString texto_tercero(const QVariant& codigo, bool existe, const QVariant& nombre)
{
    return formatea(codigo) + QStringLiteral(" - ") + (existe ? formatea(nombre) : TextoNoExiste);
}

}  // namespace tpv
