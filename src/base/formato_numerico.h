#pragma once
// The program's own number format. The user's system settings are never touched: the program
// uses "," for decimals and "." for thousands unless "OpcionesTPV"/"NoConfiguracionRegional"
// is "Si", in which case it takes the separators of the system locale.

#include <QChar>

namespace tpv {

struct FormatoNumerico {
    QChar decimal = QLatin1Char(',');
    QChar miles = QLatin1Char('.');
};

FormatoNumerico& formato_numerico();
void usa_formato_programa();  // "," and "."
void usa_formato_sistema();   // the system locale's separators

}  // namespace tpv
