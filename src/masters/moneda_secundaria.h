#pragma once
// The picture of the secondary currency beside every amount shown in the other currency: the
// currency chosen in the general options ("Opciones"/"ImagenMonedaSecundaria", numbered from 1
// in the order Pesetas, Euros, Pesos, Dolares, Bolivares, Guaranies, Reales, Soles, Ninguno),
// drawn as the currency's sign. While none was chosen, the sign of the currency the amounts are
// converted into (euros beside a peseta company's amounts, pesetas beside a euro company's), not
// a fixed first picture that would put "Pts" beside euros.

#include "base/ajustes.h"
#include "rules/conversiones.h"

#include <QString>
#include <iterator>

namespace tpv {

// The sign of picture `numero`; "" for "Ninguno" and for a number outside the list.
inline QString simbolo_moneda(int numero)
{
    static const char* const Simbolos[] = {"Pts", "€", "$", "$", "Bs", "₲", "R$", "S/", ""};
    if (numero < 1 || numero > int(std::size(Simbolos)))
        return {};
    return QString::fromUtf8(Simbolos[numero - 1]);
}

// The sign of the secondary currency as the general options chose it, for a company whose main
// currency is pesetas (`principalPesetas`) or euros.
inline QString simbolo_moneda_secundaria(bool principalPesetas)
{
    const QString t = lee_ajuste(ajuste::ImagenMonedaSecundaria).trimmed();
    if (t.isEmpty())
        return simbolo_moneda(principalPesetas ? 2 : 1);
    return simbolo_moneda(a_entero(t));
}

}  // namespace tpv
