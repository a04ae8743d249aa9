/*
 * Works out an instalment schedule in memory, with no database access. calcula_plazos cuts the
 * method down to the instalments in use, has reparte_plazos share out the total, and pairs each
 * amount with a due date. The percentage checks are separate: calcula_plazos does not call them,
 * and percentages that miss 100 still give amounts that add up, through the last one.
 */
#include "rules/tesoreria/plazos.h"

#include "rules/numeros/redondeo.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace tpv {

namespace {

// A percentage as its single-precision field keeps it, at the 7 significant digits it shows.
double como_simple(double porcentaje)
{
    return QString::number(static_cast<float>(porcentaje), 'g', 7).toDouble();
}

}  // namespace

std::vector<double> reparte_plazos(double total, const std::vector<double>& porcentajes, int decimales)
{
    std::vector<double> importes;
    importes.reserve(porcentajes.size());
    double repartido = 0;
    for (std::size_t k = 0; k < porcentajes.size(); ++k) {
        const bool ultimo = k + 1 == porcentajes.size();
        // For 100 at 33.33, 33.33 and 33.34 with two decimals, the first two give 33.33 each and
        // the last 100 - 66.66 = 33.34.
        const double importe = ultimo ? redondea(total - repartido, decimales)
                                      : redondea(total * porcentajes[k] / 100, decimales);
        repartido = redondea(repartido + importe, decimales);
        importes.push_back(importe);
    }
    return importes;
}

bool suman_cien(const std::vector<double>& porcentajes)
{
    long long centesimas = 0;
    // Summed as integers: 33.33, 33.33 and 33.34 become 3333 + 3333 + 3334 = 10000.
    for (double p : porcentajes)
        centesimas += std::llround(redondea(como_simple(p), 2) * 100);
    return centesimas == 10000;
}

bool porcentajes_validos(int numero_pagos, const std::vector<double>& porcentajes)
{
    if (numero_pagos <= 0)
        return true;
    // The smaller of the two counts keeps the range inside the list when fewer percentages than
    // instalments are given.
    const std::size_t n = std::min(std::size_t(numero_pagos), porcentajes.size());
    return suman_cien(std::vector<double>(porcentajes.begin(), porcentajes.begin() + std::ptrdiff_t(n)));
}

std::vector<Plazo> calcula_plazos(const FormaPago& forma, const QDate& fecha, double total, int decimales,
                                  int dia_pago1, int dia_pago2, const AjusteDiaPago& ajuste)
{
    const int n = std::clamp(forma.numero_pagos, 0, MaximoPagos);
    // Cut to n before sharing out, so the rest falls to the last instalment in use and not to the
    // twelfth field.
    const std::vector<double> importes =
        reparte_plazos(total, std::vector<double>(forma.porcentajes.begin(), forma.porcentajes.begin() + n), decimales);
    std::vector<Plazo> plazos;
    plazos.reserve(n);
    for (int k = 0; k < n; ++k) {
        QDate vence = fecha.addDays(forma.dias[k]);
        if (ajuste && (dia_pago1 != 0 || dia_pago2 != 0))
            vence = ajuste(vence, dia_pago1, dia_pago2);
        plazos.push_back(Plazo{vence, importes[k]});
    }
    return plazos;
}

}  // namespace tpv
