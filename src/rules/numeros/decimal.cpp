/*
 * Turns a double into strings of decimal digits and rounds those strings, so the carry runs over
 * text and adds no binary error. Callers get a Decimal from decimal_de first and then pass it to
 * redondea, which changes it in place.
 */
#include "rules/numeros/decimal.h"

#include <charconv>
#include <cstdlib>

namespace tpv::detalle {

Decimal decimal_de(double x, int cifras)
{
    Decimal d;
    if (x < 0) {
        d.negativo = true;
        x = -x;
    }
    // Without this return, zero would leave "0" in entero instead of an empty string.
    if (x == 0)
        return d;
    // "d.ddddde+XX", as printf's "%.*e" writes it in the C locale (std::to_chars is that, without
    // the locale and the argument list): only the digits and the exponent are read.
    char buf[64];
    const int precision = cifras >= 1 ? cifras - 1 : 6;  // printf's own for a negative precision
    const std::to_chars_result fin =
        std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, precision);
    *fin.ptr = '\0';
    std::string digitos;
    const char* p = buf;
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos += *p;
    int exp = (*p) ? std::atoi(p + 1) : 0;
    // The exponent places the point: 1234.5 has exponent 3, so four whole digits; 0.05 has -2, so
    // one zero precedes its digits.
    if (exp >= 0) {
        const auto enteras = static_cast<std::size_t>(exp) + 1;
        if (digitos.size() <= enteras) {
            d.entero = digitos + std::string(enteras - digitos.size(), '0');
        } else {
            d.entero = digitos.substr(0, enteras);
            d.fraccion = digitos.substr(enteras);
        }
    } else {
        d.fraccion = std::string(static_cast<std::size_t>(-exp - 1), '0') + digitos;
    }
    while (!d.fraccion.empty() && d.fraccion.back() == '0')
        d.fraccion.pop_back();
    return d;
}

void redondea(Decimal& d, int n)
{
    if (static_cast<int>(d.fraccion.size()) <= n)
        return;
    // The first dropped digit alone decides; the sign is kept apart, so rounding up moves away
    // from zero.
    const bool sube = d.fraccion[static_cast<std::size_t>(n)] >= '5';
    d.fraccion.resize(static_cast<std::size_t>(n));
    if (sube) {
        std::string todo = d.entero + d.fraccion;
        int i = static_cast<int>(todo.size()) - 1;
        while (i >= 0 && todo[static_cast<std::size_t>(i)] == '9') {
            todo[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // No digit could absorb the carry: 9.99 to one decimal goes "99", "00", "100", then splits
        // into "10" and "0". An empty text, from 0.5 to none, becomes "1".
        if (i < 0)
            todo.insert(todo.begin(), '1');
        else
            ++todo[static_cast<std::size_t>(i)];
        d.entero = todo.substr(0, todo.size() - static_cast<std::size_t>(n));
        d.fraccion = todo.substr(todo.size() - static_cast<std::size_t>(n));
    }
    while (!d.fraccion.empty() && d.fraccion.back() == '0')
        d.fraccion.pop_back();
}

}  // namespace tpv::detalle
