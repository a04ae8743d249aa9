#include "rules/numeros/moneda.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/redondeo.h"

#include <QString>

namespace tpv {

double relacion_monedas()
{
    // The rate kept as a single, read as its 7 significant digits show it; worked out again only
    // when the rate changes (every conversion asks for it).
    thread_local float ultima = 0;
    thread_local double relacion = 0;
    const float r = vp().RelacionMonedas;
    if (r != ultima || relacion == 0) {
        relacion = QString::number(static_cast<double>(r), 'g', 7).toDouble();
        ultima = r;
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
    const double r = relacion_monedas();
    // Divided rather than multiplied by the inverse: the quotient is the double nearest the
    // decimal, so an amount on a half rounds as its decimal does.
    double x = importe;
    if (dePesetas != aPesetas)
        x = r == 0 ? 0.0 : aPesetas ? importe * r : importe / r;
    return redondea(x, decimales_moneda(aPesetas ? Pesetas : Euros));
}

}  // namespace tpv
