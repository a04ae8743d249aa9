#pragma once
// The rounding of money and of every shown amount: half away from zero on the decimal value as
// the operator sees it (1,005 -> 1,01; 2,675 -> 2,68; -0,125 -> -0,13), not on the binary
// value the machine holds (1,005 is held as 1,00499999...).
//
// The same function answers in SQL as redondea(x, n) on every connection the program opens, so
// a set-based total over many rows rounds exactly as the C++ code does.

struct sqlite3;

namespace tpv {

// `valor` brought to `decimales` decimals (0 to 15; a negative count counts as 0). Values
// that are not finite come back unchanged.
double redondea(double valor, int decimales);

// Registers redondea(x, n) on a raw connection. A null `x` gives null; a null or missing `n`
// counts as 0. False on failure.
bool registra_redondeo(sqlite3* db);

}  // namespace tpv
