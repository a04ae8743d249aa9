/*
 * Resolves the table and field names that callers give, throwing instead of returning an empty
 * result, so callers need no check of their own.
 */
#include "data/nombres.h"

#include "base/error.h"
#include "data/columnas.h"

namespace tpv {

const Tabla& tabla_catalogo(const QString& tabla)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    return *t;
}

QString campo_fichero(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    // Asked first so that a missing table is reported as 3078; otherwise it could surface below as
    // a missing field, 3265.
    if (columnas(db, tabla).isEmpty())
        throw ErrorTPV(nerror::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    const QString real = columna_real(db, tabla, campo);
    if (real.isEmpty())
        throw ErrorTPV(nerror::CampoNoEncontrado,
                       QStringLiteral("No se encontró el campo \"%1\" en la tabla \"%2\"").arg(campo, tabla));
    return real;
}

}  // namespace tpv
