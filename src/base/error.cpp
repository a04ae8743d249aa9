#include "base/error.h"

namespace tpv {

QString texto_error(int numero, const QString& descripcion)
{
    if (numero == nerror::EmpresaOcupada)
        return TextoEmpresaOcupada;
    return QStringLiteral("Se ha producido el error nº ") + QString::number(numero) + QLatin1Char('.') +
           QLatin1Char('\n') + descripcion + QLatin1Char('.');
}

}  // namespace tpv
