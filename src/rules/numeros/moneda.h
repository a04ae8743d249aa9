#pragma once
// The one conversion between the company's two currencies. Every amount shown, printed, kept or
// read in the other currency goes through here, so that a ticket, its printout, its HTML page
// and the windows' other-currency labels tell the same figure.
//
// The rate is `vp().RelacionMonedas` (pesetas to one euro), a single-precision setting read as
// the decimal it shows: 166.386f is 166,386, not 166,38600158..., whose last digits would move
// amounts on a half (17.686 pts are 106,30 €, not 106,29; 68,29 € are 11.362 pts, not 11.363).

namespace tpv {

// The exchange rate as the decimal it shows; 0 when the company has none.
double relacion_monedas();

// The decimals an amount kept in currency `moneda` keeps: 1 pesetas (DecimalesPesetas), 2 euros
// (DecimalesEuros), whole units for any other code.
int decimales_moneda(int moneda);

// What an amount kept in currency `de` is multiplied by to be kept in currency `a` (1 pesetas,
// any other code euros), unrounded: 1 between one currency, 0 when there is no rate. For the
// set-based SQL forms and the engine's sums, which round once at the end.
double factor_moneda(int de, int a);

// `importe`, kept in currency `de`, in currency `a` (1 pesetas, any other code euros), rounded
// half away from zero to the decimals of `a` (rules/numeros/redondeo.h). Without a rate between two
// currencies it gives 0.
double convierte(double importe, int de, int a);

}  // namespace tpv
