/*
 * Holds one shared number format, which each setter replaces whole; a system separator reported
 * empty falls back to "." for decimals and "," for thousands.
 */
#include "base/formato_numerico.h"

#include <QLocale>

namespace tpv {

FormatoNumerico& formato_numerico()
{
    static FormatoNumerico f;
    return f;
}

void usa_formato_programa()
{
    formato_numerico() = FormatoNumerico{};
}

void usa_formato_sistema()
{
    QLocale sistema = QLocale::system();
    FormatoNumerico f;
    f.decimal = sistema.decimalPoint().isEmpty() ? QLatin1Char('.') : sistema.decimalPoint().at(0);
    f.miles = sistema.groupSeparator().isEmpty() ? QLatin1Char(',') : sistema.groupSeparator().at(0);
    formato_numerico() = f;
}

}  // namespace tpv
