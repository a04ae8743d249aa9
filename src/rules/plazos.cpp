/*
 * Splits a total by percentage, keeping a running sum so that the last amount is what the earlier
 * ones left.
 */
#include "rules/plazos.h"

#include "rules/redondeo.h"

namespace tpv {

std::vector<double> reparte_plazos(double total, const std::vector<double>& porcentajes, int decimales)
{
    std::vector<double> importes;
    importes.reserve(porcentajes.size());
    double repartido = 0;
    for (std::size_t k = 0; k < porcentajes.size(); ++k) {
        const bool ultimo = k + 1 == porcentajes.size();
        const double importe = ultimo ? redondea(total - repartido, decimales)
                                      : redondea(total * porcentajes[k] / 100, decimales);
        // Rounded on every turn, so binary residue never reaches the last subtraction.
        repartido = redondea(repartido + importe, decimales);
        importes.push_back(importe);
    }
    return importes;
}

}  // namespace tpv
