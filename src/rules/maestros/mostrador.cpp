/*
 * Reads one field of a till's or a customer's row by its code and turns a missing row or an empty
 * field into 0, so callers cannot tell the two cases apart.
 */
#include "rules/maestros/mostrador.h"

#include "data/lecturas.h"
#include "rules/numeros/conversiones.h"

namespace tpv {

double saldo_inicial_caja(QSqlDatabase db, std::int32_t caja)
{
    const std::optional<QVariantList> v =
        lee_registro(db, QStringLiteral("Cajas"), QStringLiteral("Codigo"), caja, {QStringLiteral("Saldo Inicial")});
    return v && !v->front().isNull() ? v->front().toDouble() : 0.0;
}

int copias_cliente(QSqlDatabase db, std::int32_t cliente)
{
    const std::optional<QVariantList> v =
        lee_registro(db, QStringLiteral("Clientes"), QStringLiteral("Codigo"), cliente, {QStringLiteral("Copias")});
    return v ? int(a_largo(v->front().toString())) : 0;
}

}  // namespace tpv
