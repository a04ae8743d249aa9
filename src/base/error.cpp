#include "base/error.h"

namespace tpv {

QString texto_error(int numero, const QString& descripcion)
{
    if (numero == nerror::EmpresaOcupada)
        return TextoEmpresaOcupada;
    // A description written as a whole sentence ("… antes de cambiarlo.", "¿…?") keeps its own
    // end; the others get the full stop.
    const QString fin = descripcion.trimmed().right(1);
    const bool cerrada = !fin.isEmpty() && QStringLiteral(".?!…").contains(fin);
    return QStringLiteral("Se ha producido el error nº ") + QString::number(numero) + QLatin1Char('.') +
           QLatin1Char('\n') + descripcion + (cerrada ? QString() : QStringLiteral("."));
}

}  // namespace tpv
