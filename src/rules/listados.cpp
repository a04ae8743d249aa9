/*
 * Converts column widths from centimetres to twips; running a listing always throws.
 */
#include "rules/listados.h"

#include "base/error.h"

#include <cmath>

namespace tpv {

int ancho_columna(double cm)
{
    // Adds half a centimetre before rounding: 2 becomes 2.5 cm.
    return static_cast<int>(std::lround((cm + 0.5) * TwipsPorCm));
}

ResultadoListado ejecuta_listado(QSqlDatabase, const PeticionListado&, const MideTexto&, const std::function<void(int)>&)
{
    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("Listado no disponible"));
}

}  // namespace tpv
