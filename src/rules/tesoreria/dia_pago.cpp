#include "rules/tesoreria/dia_pago.h"

#include "base/error.h"

#include <QObject>

#include <algorithm>

namespace tpv {

QDate ajusta_dia_pago(const QDate& vencimiento, std::int16_t dia1, std::int16_t dia2)
{
    const int d = vencimiento.day();
    int anio = vencimiento.year();
    int mes = vencimiento.month();
    int dia = 0;
    bool mes_siguiente = false;
    if (dia1 != 0) {
        if (d <= dia1)
            dia = dia1;
        else if (dia2 != 0 && d <= dia2)
            dia = dia2;
        else {
            dia = dia1;
            mes_siguiente = true;
        }
    } else {
        dia = dia2;
        mes_siguiente = d > dia2;
    }
    if (mes_siguiente) {
        if (mes == 12) {
            if (anio >= 9999)
                throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento"));
            ++anio;
            mes = 1;
        } else {
            ++mes;
        }
    }
    // A day the month lacks is its last day, so the date never moves before the due date.
    const QDate primero(anio, mes, 1);
    return QDate(anio, mes, std::min(dia, primero.daysInMonth()));
}

}  // namespace tpv
