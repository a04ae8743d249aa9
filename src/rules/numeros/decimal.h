#pragma once
// A number written out in decimal, as the operator sees it: the one place where money is
// rounded. Formatting (conversiones.h) and `redondea` (redondeo.h) both go through it, so a
// shown amount and a computed one never differ by a cent.

#include <string>

namespace tpv::detalle {

// Its whole digits (no leading zeros, empty for zero) and its fraction digits (no trailing
// zeros).
struct Decimal {
    bool negativo = false;
    std::string entero;
    std::string fraccion;
};

// The decimal form of `x` with `cifras` significant digits: the value as the operator sees it,
// so that 1,005 (stored as 1,00499999...) is a half and goes up.
Decimal decimal_de(double x, int cifras);

// Brings the number to `n` decimals, a half going away from zero.
void redondea(Decimal& d, int n);

}  // namespace tpv::detalle
