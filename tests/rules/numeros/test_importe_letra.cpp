// Amounts in Spanish words, blanks as printed.
#include "rules/numeros/importe_letra.h"

#include "base/error.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tpv;

namespace {

TEST(ImporteLetra, WholeAmountsAndCents)
{
    struct Caso {
        double importe;
        std::int16_t moneda;
        const char* esperado;
    } const casos[] = {
        {0, 2, "CERO EUROS"},
        {1, 2, " UN EUROS"},
        {1, 1, " UNA PESETAS"},
        {7, 0, "SIETE EUROS"},  // any currency but 1 is euros
        {10, 2, "DIEZ EUROS"},
        {11, 2, "ONCE EUROS"},
        {15, 2, "QUINCE EUROS"},
        {16, 2, "DIECISEIS EUROS"},
        {19, 2, "DIECINUEVE EUROS"},
        {20, 2, "VEINTE EUROS"},
        {21, 2, "VEINTI UN EUROS"},
        {21, 1, "VEINTI UNA PESETAS"},
        {22, 2, "VEINTIDOS EUROS"},
        {31, 2, "TREINTA Y  UN EUROS"},
        {99, 2, "NOVENTA Y NUEVE EUROS"},
        {100, 2, "CIEN EUROS"},
        {101, 2, "CIENTO  UN EUROS"},
        {116, 2, "CIENTO DIECISEIS EUROS"},
        {200, 2, "DOSCIENTOS  EUROS"},
        {200, 1, "DOSCIENTAS  PESETAS"},
        {999, 1, "NOVECIENTAS NOVENTA Y NUEVE PESETAS"},
        {1000, 2, " MIL  EUROS"},
        {1001, 2, " MIL  UN EUROS"},
        {2000, 2, "DOS MIL  EUROS"},
        {21000, 2, "VEINTIUN MIL  EUROS"},
        {101000, 2, "CIENTO UN MIL  EUROS"},
        {111111, 2, "CIENTO ONCE MIL CIENTO ONCE EUROS"},
        {200000, 1, "DOSCIENTAS  MIL  PESETAS"},
        {1000000, 2, "UN MILLON  EUROS"},
        {1500000, 2, "UN MILLON QUINIENTOS  MIL  EUROS"},
        {2000000, 2, "DOS MILLONES  EUROS"},
        {21000000, 2, "VEINTIUN MILLONES  EUROS"},
        {1000000000, 2, " MIL  MILLONES  EUROS"},
        {999999999999.0, 2,
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
         "NOVECIENTOS NOVENTA Y NUEVE EUROS"},
        // cents, always two digits, in the currency's gender
        {12.45, 2, "DOCE EUROS CUARENTA Y CINCO CENTIMOS"},
        {0.5, 2, "CERO EUROS CINCUENTA CENTIMOS"},
        {1.01, 2, " UN EUROS  UN CENTIMOS"},
        {1.01, 1, " UNA PESETAS  UNA CENTIMOS"},
        {131072.01, 2, "CIENTO TREINTA Y UN MIL SETENTA Y DOS EUROS  UN CENTIMOS"},
        // rounded to the cent first: a fraction that rounds to a whole unit carries into it
        {12.999, 2, "TRECE EUROS"},
        {12.001, 2, "DOCE EUROS"},
        {0.995, 2, " UN EUROS"},
        {999.995, 2, " MIL  EUROS"},
        {2.675, 2, "DOS EUROS SESENTA Y OCHO CENTIMOS"},
        // refunds
        {-12.45, 2, "MENOS DOCE EUROS CUARENTA Y CINCO CENTIMOS"},
        {-1, 1, "MENOS  UNA PESETAS"},
        {-0.001, 2, "CERO EUROS"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(importe_en_letra(c.importe, c.moneda), QString::fromUtf8(c.esperado)) << c.importe;
}

TEST(ImporteLetra, NumberAloneHasNoCurrencyWord)
{
    // The third argument drops the currency word and nothing else: the currency still sets the
    // gender, so 1 in currency 1 reads " UNA".
    EXPECT_EQ(importe_en_letra(45, 2, true), QStringLiteral("CUARENTA Y CINCO"));
    EXPECT_EQ(importe_en_letra(1, 1, true), QStringLiteral(" UNA"));
    EXPECT_EQ(importe_en_letra(0, 2, true), QStringLiteral("CERO"));
}

TEST(ImporteLetra, AmountsBeyondTwelveDigitsAreAnError)
{
    // The limit applies to the rounded amount: 999999999999.995 reaches 1e12 and is refused,
    // though 999999999999 is accepted above. NaN needs its own care, as every ordering comparison
    // with it is false and a plain "too large" test would let it through.
    for (double importe : {1e12, 999999999999.995, -2e12, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        try {
            // The text returned is of no interest; getting past this call is already the failure.
            // The catch then checks the error number, which EXPECT_THROW alone would not.
            importe_en_letra(importe, 2);
            ADD_FAILURE() << importe << ": no error";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), nerror::Desbordamiento) << importe;
        }
    }
}

}  // namespace
