#pragma once
// The picture of the secondary currency beside every amount shown in the other currency: the
// currency chosen in the general options ("Opciones"/"ImagenMonedaSecundaria", numbered from 1
// as `simbolo_moneda` lists them), drawn as the currency's sign. While none was chosen, the sign
// of the currency the amounts are converted into (euros beside a peseta company's amounts,
// pesetas beside a euro company's), not a fixed first picture that would put "€" beside pesetas.

#include "base/ajustes.h"
#include "rules/numeros/conversiones.h"

#include <QString>

namespace tpv {

// The sign of the secondary currency as the general options chose it, for a company whose main
// currency is pesetas (`principalPesetas`) or euros.
inline QString simbolo_moneda_secundaria(bool principalPesetas)
{
    const QString t = lee_ajuste(ajuste::ImagenMonedaSecundaria).trimmed();
    if (t.isEmpty())
        return simbolo_moneda(principalPesetas ? 1 : 2);
    return simbolo_moneda(a_entero(t));
}

// The name of currency `moneda` (1 pesetas, 2 euros) as the general options call it
// ("Opciones"/"TextoMonedaSecundaria", "TextoMonedaPrincipal"): "Pesetas" or "Euros" while empty.
inline QString nombre_moneda(int moneda)
{
    const QString t = lee_ajuste(moneda == 1 ? ajuste::TextoMonedaSecundaria : ajuste::TextoMonedaPrincipal);
    if (!t.isEmpty())
        return t;
    return moneda == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros");
}

}  // namespace tpv
