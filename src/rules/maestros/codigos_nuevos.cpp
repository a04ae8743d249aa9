#include "rules/maestros/codigos_nuevos.h"

#include "data/consulta.h"
#include "data/nombres.h"
#include "data/valores.h"

namespace tpv {

std::optional<qint64> mayor_codigo_en_cifras(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    const QString c = nombre_sql(campo_fichero(db, tabla, campo));
    const QVariant mayor = valor_unico(
        db, QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 <> '' AND length(%1) <= 18 "
                           "AND %1 NOT GLOB '*[^0-9]*'")
                .arg(c, nombre_sql(tabla)));
    if (mayor.isNull())
        return std::nullopt;
    return mayor.toLongLong();
}

std::optional<qint64> menor_codigo_libre(QSqlDatabase db, const QString& tabla, const QString& campo, qint64 limite)
{
    const QString c = nombre_sql(campo_fichero(db, tabla, campo));
    const QString t = nombre_sql(tabla);
    if (!valor_unico(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 1").arg(t, c)).isValid())
        return limite > 1 ? std::optional<qint64>(1) : std::nullopt;
    const QVariant libre = valor_unico(
        db, QStringLiteral("SELECT MIN(a.%2 + 1) FROM %1 a WHERE a.%2 >= 1 AND a.%2 + 1 < ? AND NOT EXISTS "
                           "(SELECT 1 FROM %1 b WHERE b.%2 = a.%2 + 1)")
                .arg(t, c),
        {limite});
    if (libre.isNull())
        return std::nullopt;
    return libre.toLongLong();
}

}  // namespace tpv
