#pragma once
// A customer whose shipping address is partly filled and who has every commercial term set, as
// the document tests copy it into a header: shipping "Domicilio Envio" and "Provincia Envio",
// the main postal code 8001, town and country; carriage paid, discount group 4, regime "R",
// tariff 3, 1,5 % prompt payment, agent 3 and payment method 2.

#include <QString>
#include <QVariantMap>

namespace tpv::prueba {

inline QVariantMap cliente_con_envio()
{
    return {{QStringLiteral("Domicilio"), QStringLiteral("Mayor 1")},
            {QStringLiteral("Domicilio Envio"), QStringLiteral("Almacén 4")},
            {QStringLiteral("Codigo Postal"), 8001},
            {QStringLiteral("Poblacion"), QStringLiteral("Barcelona")},
            {QStringLiteral("Provincia"), QStringLiteral("Barcelona")},
            {QStringLiteral("Provincia Envio"), QStringLiteral("Girona")},
            {QStringLiteral("Pais"), QStringLiteral("España")},
            {QStringLiteral("Telefono 1"), QStringLiteral("931234567")},
            {QStringLiteral("Portes"), QStringLiteral("P")},
            {QStringLiteral("Tabla Descuento"), 4},
            {QStringLiteral("Impuestos"), QStringLiteral("R")},
            {QStringLiteral("Tarifa"), 3},
            {QStringLiteral("Descuento PP"), 1.5},
            {QStringLiteral("Representante"), 3},
            {QStringLiteral("Forma de Pago"), 2}};
}

}  // namespace tpv::prueba
