/*
 * Finds the line discount for a customer or supplier and an article. Each one's group is read from
 * its own table, and the two groups together name the column of the discount table to read. A
 * missing record, group or cell counts as 0, while an unsupported table or a group outside 0 to 9
 * throws.
 */
#include "rules/descuentos.h"

#include "base/error.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/valores.h"
#include "rules/conversiones.h"

namespace tpv {

namespace {

// The key field of each table that carries a discount group.
QString campo_clave(const QString& tabla)
{
    if (tabla.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0 ||
        tabla.compare(QStringLiteral("Proveedores"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Codigo");
    if (tabla.compare(QStringLiteral("Articulos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Referencia");
    // Thrown before any SQL is built, so only the three tables above reach a query.
    throw ErrorTPV(nerror::ArgumentoNoValido,
                   QStringLiteral("La tabla \"%1\" no tiene grupo de descuento").arg(tabla));
}

// One decimal digit each keeps the column name unambiguous: groups 1 and 2 give "C12".
bool es_grupo(int g) { return g >= 0 && g <= 9; }

}  // namespace

QString campo_descuento(int grupo_parte, int grupo_articulo)
{
    if (!es_grupo(grupo_parte) || !es_grupo(grupo_articulo))
        throw ErrorTPV(ErrorElementoNoEncontrado,
                       QStringLiteral("No hay descuento para los grupos %1 y %2").arg(grupo_parte).arg(grupo_articulo));
    return QStringLiteral("C%1%2").arg(grupo_parte).arg(grupo_articulo);
}

std::int32_t grupo_descuento(QSqlDatabase db, const QString& tabla, const QVariant& clave)
{
    const QString clave_campo = campo_clave(tabla);
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                        .arg(nombre_sql(CampoGrupoDescuento), nombre_sql(tabla), nombre_sql(clave_campo)));
    s.enlaza(0, clave);
    // 0 is itself a valid group, so a party in group 3 with an ungrouped article reads column
    // "C30".
    if (!s.siguiente() || s.es_nulo(0))
        return 0;
    // Read as its display text, so a group kept as a fraction or a text counts as the operator
    // sees it.
    return a_largo(formatea(s.valor(0)));
}

float celda_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo)
{
    const QString campo = campo_descuento(grupo_parte, grupo_articulo);
    // The pair of groups picks the column, never the row: one row holds the whole grid.
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(nombre_sql(campo), nombre_sql(TablaDescuentos)));
    if (!s.siguiente() || s.es_nulo(0))
        return 0.0f;
    return static_cast<float>(s.valor(0).toDouble());
}

QString texto_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo)
{
    return formatea(QVariant(celda_descuento(db, grupo_parte, grupo_articulo)), Descuento);
}

QString descuento_linea(QSqlDatabase db, const QString& tabla_parte, const QVariant& parte, const QString& articulo)
{
    const std::int32_t p = grupo_descuento(db, tabla_parte, parte);
    const std::int32_t a = grupo_descuento(db, QStringLiteral("Articulos"), articulo);
    return texto_descuento(db, p, a);
}

}  // namespace tpv
