/*
 * Maps a table of the search to its document type, side and party, and supplies the SQL fragments
 * and texts that show a row's total and party. `tercero_de_tabla` picks the party that
 * `une_tercero` turns into a join and select expressions; the caller puts these in its query and
 * hands the values read to `texto_tercero`. Totals follow the same path through
 * `sql_total_cabecera` and `texto_total`, with the arithmetic left to the totals engine.
 */
#include "rules/busqueda/totales_busqueda.h"

#include "data/catalogo.h"
#include "data/nombres.h"
#include "data/columnas.h"
#include "data/valores.h"
#include "base/error.h"
#include "base/variables.h"
#include "rules/impresos/textos_salida.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QStringList>

namespace tpv {

namespace {

// The document type whose header table is `tabla`, on side `lado`.
bool es_cabecera_de(const QString& tabla, LadoDocumento lado)
{
    const TipoDocumento* t = tipo_de_tabla_documento(tabla);
    // The test on `cabecera` turns away a table that leads to a document type without being its
    // header.
    return t && t->cabecera == tabla && t->lado == lado;
}

const QString PrefijoCabecera = QStringLiteral("Cabecera ");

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
    // No columns means the file lacks the table. The check comes before the engine is called, so
    // on this error `valores` is left as it was.
    if (columnas(db, cabecera).isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(cabecera));
    return sql_total_principal(std::move(db), tipo, alias, valores);
}

QVariant total_sin_guardar(QSqlDatabase db, const QString& tipo, qint64 numero)
{
    // The engine takes a 32-bit number, so `numero` must fit in one.
    return total_principal_motor(std::move(db), tipo, static_cast<std::int32_t>(numero));
}

QString texto_total(const QVariant& total)
{
    // Without this test a null total would convert to 0 and show as a real zero amount.
    if (total.isNull() || !total.isValid())
        return {};
    return formatea(QVariant(total.toDouble()), TipoFormato::TotalDocumento);
}

// ---------------------------------------------------------------- party names

TerceroFila tercero_de_tabla(const QString& tabla)
{
    // Customers and suppliers are named by "Razon Social", representatives and assistants by
    // "Nombre".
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
    // Callers test `campo` for empty before `une_tercero`, which would otherwise look up a table
    // with no name.
    return {};
}

UnionTercero une_tercero(QSqlDatabase db, const QString& tablaFila, const QString& aliasFila, const TerceroFila& tercero,
                         const QString& alias)
{
    // The join compares one code with the first field of the party table's key, so a table without
    // a key cannot be joined.
    const Tabla& partes = tabla_catalogo(tercero.tabla);
    if (!partes.clave() || partes.clave()->campos.isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("La tabla \"%1\" no tiene clave").arg(tercero.tabla));
    const QString clave = campo_fichero(db, partes.nombre, partes.clave()->campos.first());
    const QString codigo = aliasFila + QLatin1Char('.') + nombre_sql(campo_fichero(db, tablaFila, tercero.campo));
    // A missing name column gives an empty string here, and the select expression becomes the
    // literal NULL, so the listing still runs.
    const QString nombre = columna_real(db, partes.nombre, tercero.campo_nombre);
    UnionTercero u;
    // LEFT JOIN keeps rows whose code matches no party. With aliases "m" and "t", the party's key
    // in "t" is compared with the code field in "m"; the two aliases must differ.
    u.union_sql = QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.%3 = %4")
                      .arg(nombre_sql(partes.nombre), alias, nombre_sql(clave), codigo);
    u.codigo = codigo;
    u.nombre = nombre.isEmpty() ? QStringLiteral("NULL") : alias + QLatin1Char('.') + nombre_sql(nombre);
    // The rowid is NULL only when the join found nothing, which tells a missing record from one
    // whose name is empty.
    u.existe = QStringLiteral("(%1.rowid IS NOT NULL)").arg(alias);
    return u;
}

QString texto_tercero(const QVariant& codigo, bool existe, const QVariant& nombre)
{
    // The code is shown in both cases: a code 12 without a record gives "12 - " followed by
    // `TextoNoExiste`, and `nombre` is then ignored.
    return formatea(codigo) + QStringLiteral(" - ") + (existe ? formatea(nombre) : TextoNoExiste);
}

}  // namespace tpv
