/*
 * Provides the total and the party name shown beside each document in a listing. The total is an
 * SQL expression over the header table, which either goes into a larger query or is run page by
 * page by `TotalesPorPagina`; headers with a null total can be worked out one at a time.
 * Placeholders are positional, so the values of the total expression must be bound first and the
 * list of numbers last. For names, `tercero_de_tabla` picks the party table and `une_tercero`
 * turns it into SQL fragments.
 */
#include "shell/totales_busqueda.h"

#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "base/variables.h"
#include "shell/codigos.h"
#include "rules/conversiones.h"
#include "rules/tipos_documento.h"
#include "rules/totales.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace tpv {

namespace {

// The document type whose header table is `tabla`, on side `lado`.
bool es_cabecera_de(const QString& tabla, LadoDocumento lado)
{
    // The table must be the type's own header: a type found through another of its tables does not
    // count.
    const TipoDocumento* t = tipo_de_tabla_documento(tabla);
    return t && t->cabecera == tabla && t->lado == lado;
}

const QString PrefijoCabecera = QStringLiteral("Cabecera ");

// The numbers of the listed documents, bound as one JSON array.
QString lista_json(const QList<qint64>& numeros)
{
    QStringList r;
    r.reserve(numeros.size());
    for (qint64 n : numeros)
        r << QString::number(n);
    // Numbers 12 and 15 give `[12,15]`; an empty list gives `[]`, which matches no row.
    return QLatin1Char('[') + r.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The kept total of each header converted into the principal currency, with `porPagina` only
// the page's numbers (bound last).
QString sql_totales(QSqlDatabase db, const QString& tipo, bool porPagina, QVariantList& valores)
{
    const QString cabecera = PrefijoCabecera + tipo;
    const Tabla* t = catalogo().tabla(cabecera);
    // The document number is taken to be the first field of the header in the catalogue, with
    // `Numero` as the name when the catalogue has none.
    const QString numero = QStringLiteral("h.") +
                           nombre_sql(t && !t->campos.isEmpty() ? t->campos.first().nombre : QStringLiteral("Numero"));
    // Building the total expression also appends its bound values to `valores`. The three texts go
    // in through one `arg` call, so a percent sign inside one of them is not taken for a marker.
    QString sql = QStringLiteral("SELECT %1 AS numero, %2 AS total FROM %3 AS h")
                      .arg(numero, sql_total_cabecera(db, tipo, QStringLiteral("h"), valores), nombre_sql(cabecera));
    // One placeholder carries a list of any length, so the statement text stays the same from page
    // to page.
    if (porPagina)
        sql += QStringLiteral(" WHERE ") + numero + QStringLiteral(" IN (SELECT value FROM json_each(?))");
    return sql;
}

}  // namespace

QString tipo_documento_cabecera(const QString& tabla)
{
    const TipoDocumento* t = tipo_de_tabla_documento(tabla);
    return t && t->cabecera == tabla ? t->nombre : QString();
}

bool es_cabecera_venta(const QString& tabla)
{
    return es_cabecera_de(tabla, LadoDocumento::Venta);
}

bool es_cabecera_compra(const QString& tabla)
{
    return es_cabecera_de(tabla, LadoDocumento::Compra);
}

QString tipo_albaran_incluido(const QString& tipo)
{
    return tipo_albaran_incluido_en(tipo);
}

QString sql_total_cabecera(QSqlDatabase db, const QString& tipo, const QString& alias, QVariantList& valores)
{
    const QString cabecera = PrefijoCabecera + tipo;
    // Checked here so that a missing header table gives an error with its name instead of a
    // failure in the SQL.
    if (columnas(db, cabecera).isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(cabecera));
    return sql_total_principal(std::move(db), tipo, alias, valores);
}

QVariant total_sin_guardar(QSqlDatabase db, const QString& tipo, qint64 numero)
{
    return total_principal_motor(std::move(db), tipo, static_cast<std::int32_t>(numero));
}

// A null `numeros` asks for every document, whereas a pointer to an empty list asks for none.
QString sql_totales_documentos(QSqlDatabase db, const QString& tipo, const QList<qint64>* numeros, QVariantList& valores)
{
    const QString sql = sql_totales(std::move(db), tipo, numeros != nullptr, valores);
    // Appended after `sql_totales` has added its own values, because its placeholder is the last
    // in the text.
    if (numeros)
        valores << lista_json(*numeros);
    return sql;
}

QHash<qint64, QVariant> totales_documentos(QSqlDatabase db, const QString& tipo, const QList<qint64>& numeros)
{
    if (numeros.isEmpty())
        return {};
    // The page is as large as the list, so a single query covers it.
    return TotalesPorPagina(std::move(db), tipo, static_cast<int>(numeros.size())).calcula(numeros);
}

TotalesPorPagina::TotalesPorPagina(QSqlDatabase db, const QString& tipo, int tamano)
    : db_(db), tamano_(std::max(1, tamano)), tipo_(tipo)
{
    sql_ = sql_totales(std::move(db), tipo, true, valores_);
}

QHash<qint64, QVariant> TotalesPorPagina::calcula(const QList<qint64>& numeros)
{
    QHash<qint64, QVariant> r;
    try {
        // With 250 numbers and pages of 100, the pages start at 0, 100 and 200, and `mid` cuts the
        // last to 50. A number with no header gets no entry in the result.
        for (qsizetype desde = 0; desde < numeros.size(); desde += tamano_) {
            // Null totals are noted here and worked out after the inner block, once the reading
            // statement is gone.
            QList<qint64> sinGuardar;
            {
                // The same statement for every page and every listing of the connection: only
                // the values change.
                Sentencia q(db_, sql_);
                q.enlaza(valores_);
                // Positions count from zero, so the list goes right after the fixed values: with
                // two of them, at index 2.
                q.enlaza(static_cast<int>(valores_.size()), lista_json(numeros.mid(desde, tamano_)));
                while (q.siguiente()) {
                    const qint64 n = q.valor(0).toLongLong();
                    // Only a principal currency of 1 or 2 sends a null total to be worked out;
                    // with any other value the document is entered with a null total.
                    if (q.es_nulo(1) && vp().MonedaPrincipal >= 1 && vp().MonedaPrincipal <= 2)
                        sinGuardar << n;
                    else
                        r.insert(n, q.es_nulo(1) ? QVariant() : QVariant(q.valor(1).toDouble()));
                }
            }
            // A header whose total was never kept (written by another program) is totalled here.
            for (qint64 n : sinGuardar)
                r.insert(n, total_sin_guardar(db_, tipo_, n));
        }
    } catch (const ErrorTPV& e) {
        // The error number is kept, so callers can still tell errors apart by it; only the
        // description gains a prefix.
        throw ErrorTPV(e.numero(), QStringLiteral("Totales: ") + e.descripcion());
    }
    return r;
}

QString texto_total(const QVariant& total)
{
    // An unknown total shows as blank, which keeps it distinct from a total of zero.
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
    // A table with no party gives empty fields, so the caller has to check before passing the
    // result to `une_tercero`.
    return {};
}

UnionTercero une_tercero(QSqlDatabase db, const QString& tablaFila, const QString& aliasFila, const TerceroFila& tercero,
                         const QString& alias)
{
    const Tabla& partes = tabla_catalogo(tercero.tabla);
    // The join compares one column, the first field of the party table's key, so a table without a
    // key cannot be joined.
    if (!partes.clave() || partes.clave()->campos.isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("La tabla \"%1\" no tiene clave").arg(tercero.tabla));
    const QString clave = campo_fichero(db, partes.nombre, partes.clave()->campos.first());
    const QString codigo = aliasFila + QLatin1Char('.') + nombre_sql(campo_fichero(db, tablaFila, tercero.campo));
    const QString nombre = columna_real(db, partes.nombre, tercero.campo_nombre);
    UnionTercero u;
    // A left join keeps the rows whose code matches no party; an inner join would drop those
    // documents from the listing.
    u.union_sql = QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.%3 = %4")
                      .arg(nombre_sql(partes.nombre), alias, nombre_sql(clave), codigo);
    u.codigo = codigo;
    // When the file lacks the name column, the literal NULL keeps the query valid.
    u.nombre = nombre.isEmpty() ? QStringLiteral("NULL") : alias + QLatin1Char('.') + nombre_sql(nombre);
    // The rowid is null only when the join found nothing. The name could not tell, as an existing
    // party may have a null name.
    u.existe = QStringLiteral("(%1.rowid IS NOT NULL)").arg(alias);
    return u;
}

QString texto_tercero(const QVariant& codigo, bool existe, const QVariant& nombre)
{
    return formatea(codigo) + QStringLiteral(" - ") + (existe ? formatea(nombre) : TextoNoExiste);
}

}  // namespace tpv
