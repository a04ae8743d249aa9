#include "rules/moneda.h"

#include "base/variables.h"
#include "rules/conversiones.h"
#include "rules/redondeo.h"

#include <QString>

#include <cstring>

namespace tpv {

double relacion_monedas()
{
    // The single-precision rate as its seven digits say it, worked out again only when the rate
    // changes: every amount converted asks for it.
    thread_local float vista = 0;
    thread_local double relacion = 0;
    const float r = vp().RelacionMonedas;
    if (std::memcmp(&r, &vista, sizeof r) != 0 || relacion == 0) {
        relacion = QString::number(static_cast<double>(r), 'g', 7).toDouble();
        vista = r;
    }
    return relacion;
}

int decimales_moneda(int moneda)
{
    const VariablesPublicas& v = vp();
    return moneda == Pesetas ? v.DecimalesPesetas : moneda == Euros ? v.DecimalesEuros : 0;
}

double factor_moneda(int de, int a)
{
    const bool dePesetas = de == Pesetas;
    const bool aPesetas = a == Pesetas;
    if (dePesetas == aPesetas)
        return 1.0;
    const double r = relacion_monedas();
    if (r == 0)
        return 0.0;
    return aPesetas ? r : 1.0 / r;
}

double convierte(double importe, int de, int a)
{
    const bool dePesetas = de == Pesetas;
    const bool aPesetas = a == Pesetas;
    // Divided rather than multiplied by the inverse: the quotient is the double nearest the
    // decimal, so an amount on a half rounds as its decimal does.
    double x = importe;
    if (dePesetas != aPesetas) {
        const double r = relacion_monedas();
        x = r == 0 ? 0.0 : aPesetas ? importe * r : importe / r;
    }
    return redondea(x, decimales_moneda(aPesetas ? Pesetas : Euros));
}

}  // namespace tpv
