/*
 * Looks up a header's fields kept by name and turns a stored date into a date-time.
 */
#include "rules/documento.h"

#include "data/valores.h"

namespace tpv {

QVariant campo(const CabeceraDocumento& c, const QString& nombre, const QVariant& si_falta)
{
    const auto i = c.otros.constFind(nombre);
    return i == c.otros.cend() ? si_falta : *i;
}

QDateTime momento_guardado(const QVariant& almacenado)
{
    const QVariant v = de_valor_sql(almacenado, TipoCampo::Fecha);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Neither type: an invalid date at midnight, so callers must check the date part.
    return QDateTime(QDate(), QTime(0, 0));
}

}  // namespace tpv
