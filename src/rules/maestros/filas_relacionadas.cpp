/*
 * Reads the rows linked to one code a step at a time, restarting after the last row seen instead
 * of counting an offset. The caller passes back the last row of a step to get the next, with the
 * same table, sort column and direction. The same sort expression is selected, compared and
 * ordered by, so the value carried over fits the next query.
 */
#include "rules/maestros/filas_relacionadas.h"

#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/nombres.h"
#include "data/valores.h"

#include <algorithm>

namespace tpv {

namespace {

QString expresion_orden(const QString& campo, ClaseColumna clase)
{
    // Null becomes a real value in each case, because a comparison with null is never true and
    // such rows would drop out of later steps.
    switch (clase) {
    case ClaseColumna::Texto:
        return QStringLiteral("COALESCE(%1, '') COLLATE %2").arg(campo, QString::fromLatin1(NombreIntercalacion));
    case ClaseColumna::Numero:
        return QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(campo);
    case ClaseColumna::CodigoPostal:
        // Five digits: the order of the texts is the order of the numbers.
        return QStringLiteral("COALESCE(%1, 0)").arg(campo);
    }
    return campo;
}

}  // namespace

std::vector<FilaRelacionada> paso_relacionadas(QSqlDatabase db, const PeticionRelacionadas& p,
                                               const FilaRelacionada* ultima)
{
    const QString tabla = tabla_catalogo(p.tabla).nombre;
    auto campo = [&](const QString& c) { return nombre_sql(campo_fichero(db, tabla, c)); };
    QStringList campos;
    for (const QString& c : p.campos)
        campos << campo(c);
    const QString clave = campo(p.clave);
    const QString orden = p.por_columna ? expresion_orden(campo(p.columna.campo), p.columna.clase) : clave;
    // A descending request counts only when sorting by a column; the key's own order is always
    // ascending.
    const QString sentido = p.ascendente || !p.por_columna ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString mayor = sentido == QLatin1String("ASC") ? QStringLiteral(">") : QStringLiteral("<");
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                      .arg(campos.join(QStringLiteral(", ")), orden, clave, nombre_sql(tabla), campo(p.enlace));
    QVariantList valores{p.codigo};
    if (ultima) {
        if (p.por_columna) {
            // After a row with "Lopez" and key 12, ascending, this takes later texts, or "Lopez"
            // again with a key above 12. The key must run in the same direction as the column, or
            // ties would be repeated or lost. The sort value is bound twice, to match the
            // placeholders.
            sql += QStringLiteral(" AND (%1 %2 ? OR (%1 = ? AND %3 %2 ?))").arg(orden, mayor, clave);
            valores << ultima->orden << ultima->orden << ultima->clave;
        } else {
            sql += QStringLiteral(" AND %1 > ?").arg(clave);
            valores << ultima->clave;
        }
    }
    sql += p.por_columna ? QStringLiteral(" ORDER BY %1 %2, %3 %2 LIMIT ?").arg(orden, sentido, clave)
                         : QStringLiteral(" ORDER BY %1 LIMIT ?").arg(clave);
    valores << p.filas;

    std::vector<FilaRelacionada> r;
    // The clamp bounds only the memory set aside; the number of rows is set by the LIMIT.
    r.reserve(static_cast<std::size_t>(std::clamp(p.filas, 0, 1000)));  // a step, as the page asks it
    Sentencia s(db, sql);
    s.enlaza(valores);
    const int n = int(p.campos.size());
    while (s.siguiente()) {
        FilaRelacionada f;
        f.valores.reserve(n);
        for (int c = 0; c < n; ++c)
            f.valores << s.valor(c);
        // The sort value and the key come right after the n requested fields, in the order of the
        // SELECT.
        f.orden = s.valor(n);
        f.clave = s.valor(n + 1);
        r.push_back(std::move(f));
    }
    return r;
}

}  // namespace tpv
