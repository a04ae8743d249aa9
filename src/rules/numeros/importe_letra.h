#pragma once
// An amount written in Spanish words, in capitals, as receipts and payments print it between
// two "#": "DOCE EUROS CUARENTA Y CINCO CENTIMOS". The texts keep the blanks of the printed
// form ("VEINTI UN EUROS", " MIL  EUROS").

#include <QString>
#include <cstdint>

namespace tpv {

// `importe` in words followed by " PESETAS" (`moneda` 1) or " EUROS" (any other), then, when it
// has cents, a blank, the cents in words and " CENTIMOS". The amount is first rounded to the
// cent, so a fraction that rounds to a whole unit carries into it (12,999 -> "TRECE EUROS")
// and an amount of whole units has no cents part. Hundreds are feminine in pesetas
// ("DOSCIENTAS"), in the cents as well. A negative amount is its absolute value after "MENOS ".
// With `solo_numero` the rounded whole amount is spelled alone: no cents, no currency word.
// Throws ErrorTPV (overflow) from a million million up, and for a value that is not finite.
QString importe_en_letra(double importe, std::int16_t moneda, bool solo_numero = false);

}  // namespace tpv
