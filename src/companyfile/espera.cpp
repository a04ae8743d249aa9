#include "companyfile/espera.h"

namespace tpv {

namespace {

struct Ganchos {
    std::function<void(const QString&)> muestra;
    std::function<void()> oculta;
    int abiertas = 0;  // scopes open now: only the outermost shows and hides the window
};

Ganchos& ganchos()
{
    static Ganchos g;
    return g;
}

}  // namespace

Espera::Espera(const QString& texto)
{
    Ganchos& g = ganchos();
    if (g.abiertas++ == 0 && g.muestra)
        g.muestra(texto);
}

Espera::~Espera()
{
    Ganchos& g = ganchos();
    if (--g.abiertas == 0 && g.oculta)
        g.oculta();
}

void registra_espera(std::function<void(const QString&)> muestra, std::function<void()> oculta)
{
    ganchos().muestra = std::move(muestra);
    ganchos().oculta = std::move(oculta);
}

}  // namespace tpv
