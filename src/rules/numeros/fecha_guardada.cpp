#include "rules/numeros/fecha_guardada.h"

#include "data/valores.h"

namespace tpv {

QDate dia_guardado(const QVariant& almacenado)
{
    QDate d;
    if (almacenado.typeId() == QMetaType::QString) {
        const QString texto = almacenado.toString().trimmed();
        if (texto.size() >= 10)
            d = QDate::fromString(texto.left(10), Qt::ISODate);
    }
    if (!d.isValid() && !almacenado.isNull())
        d = de_valor_sql(almacenado, TipoCampo::Fecha).toDate();
    return es_fecha_vacia(d) ? QDate() : d;
}

}  // namespace tpv
