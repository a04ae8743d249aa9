/*
 * Spells an amount in Spanish by splitting it into groups of three digits. The public function
 * handles sign, rounding and limits, then turns the amount into whole cents and spells units and
 * cents separately. The number speller walks the groups from the lowest, prepending each scale
 * word and then its digits, so the text grows leftwards. The limit keeps the group count at four,
 * the last one the scale words cover.
 */
#include "rules/numeros/importe_letra.h"

#include "rules/numeros/redondeo.h"

#include "base/error.h"

#include <cmath>

namespace tpv {

namespace {

constexpr double Limite = 1e12;  // twelve digits: four groups of three

// Words of one group of three digits; `grupo` 1 units, 2 thousands, 3 millions, 4 thousands of
// millions.
QString palabras_grupo(int valor, int grupo, bool femenino)
{
    static const char* const centenas_m[] = {"", "CIENTO ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ",
                                             "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ",
                                             "NOVECIENTOS "};
    static const char* const centenas_f[] = {"", "CIENTO ", "DOSCIENTAS ", "TRESCIENTAS ", "CUATROCIENTAS ",
                                             "QUINIENTAS ", "SEISCIENTAS ", "SETECIENTAS ", "OCHOCIENTAS ",
                                             "NOVECIENTAS "};
    static const char* const decenas[] = {"", "DIEZ", "VEINTE", "TREINTA", "CUARENTA", "CINCUENTA",
                                          "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char* const decenas_y[] = {"", "", "VEINTI", "TREINTA Y ", "CUARENTA Y ", "CINCUENTA Y ",
                                            "SESENTA Y ", "SETENTA Y ", "OCHENTA Y ", "NOVENTA Y "};
    static const char* const dieci[] = {"", "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE",
                                        "DIECI", "DIECI", "DIECI", "DIECI"};
    static const char* const unidades[] = {"", "", "DOS", "TRES", "CUATRO", "CINCO",
                                           "SEIS", "SIETE", "OCHO", "NUEVE"};
    const int c = valor / 100;
    const int d = valor / 10 % 10;
    const int u = valor % 10;

    QString texto;
    // Exactly 100 is "CIEN", while 101 to 199 start with "CIENTO ".
    if (c == 1)
        texto += valor == 100 ? QStringLiteral("CIEN") : QStringLiteral("CIENTO ");
    else
        texto += QLatin1String(femenino ? centenas_f[c] : centenas_m[c]);
    if (d == 1)
        texto += QLatin1String(u == 0 ? decenas[1] : dieci[u]);
    else if (d > 1)
        texto += QLatin1String(u == 0 ? decenas[d] : decenas_y[d]);
    if (u == 1) {
        if (d != 1) {
            if (grupo == 1)
                texto += femenino ? QStringLiteral(" UNA") : QStringLiteral(" UN");
            else if (grupo == 3 || c != 0 || d != 0)
                texto += QStringLiteral("UN");  // one thousand is "MIL", never "UN MIL"
        }
    } else if (u >= 6 || d != 1) {
        // The numbers 11 to 15 are whole words in `dieci`, so among the teens only 16 to 19 add
        // their unit: 12 gives "DOCE", 16 gives "DIECI" and then "SEIS".
        texto += QLatin1String(unidades[u]);
    }
    return texto;
}

QString numero_en_letra(long long n, bool femenino)
{
    QString texto;
    int grupos = 1;
    for (long long resto = n / 1000; resto > 0; resto /= 1000)
        ++grupos;
    long long resto = n;
    for (int grupo = 1; grupo <= grupos; ++grupo, resto /= 1000) {
        const int valor = int(resto % 1000);
        if (grupo == 2 || grupo == 4) {
            if (valor != 0)
                texto.prepend(QStringLiteral(" MIL "));
        } else if (grupo == 3) {
            // Written even when this group is zero, since the thousands of millions above still
            // need it: 2000000000 gives "DOS MIL  MILLONES ".
            texto.prepend(valor == 1 ? QStringLiteral(" MILLON ") : QStringLiteral(" MILLONES "));
        }
        texto.prepend(palabras_grupo(valor, grupo, femenino));
    }
    return texto.isEmpty() ? QStringLiteral("CERO") : texto;
}

}  // namespace

QString importe_en_letra(double importe, std::int16_t moneda, bool solo_numero)
{
    // A NaN would pass both range comparisons below, as each is false for it.
    if (!std::isfinite(importe))
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento"));
    if (importe < 0) {
        const double absoluto = -importe;
        // An amount such as -0.004 rounds to nothing and is spelled as zero, without "MENOS ".
        if (redondea(absoluto, 2) != 0)
            return QStringLiteral("MENOS ") + importe_en_letra(absoluto, moneda, solo_numero);
        importe = 0;
    }
    const double redondeado = redondea(importe, solo_numero ? 0 : 2);
    // Checked after rounding, because 999999999999.996 rounds up to the limit.
    if (redondeado >= Limite)
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento"));
    const bool femenino = moneda == 1;
    // Rounded, not truncated: 1.15 * 100 is held just below 115, and truncation would lose a cent.
    // Below the limit the cents stay under 1e14, well inside a long long.
    const long long centimos_totales = std::llround(redondeado * 100);
    const long long entero = centimos_totales / 100;
    const int centimos = int(centimos_totales % 100);

    QString texto = numero_en_letra(entero, femenino);
    if (solo_numero)
        return texto;
    texto += femenino ? QStringLiteral(" PESETAS") : QStringLiteral(" EUROS");
    if (centimos != 0)
        texto += QLatin1Char(' ') + numero_en_letra(centimos, femenino) + QStringLiteral(" CENTIMOS");
    return texto;
}

}  // namespace tpv
