// Province of a postal code, NIF check letter and bank account check digits.
#include "shell/identificadores.h"

#include "support/entorno.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tpv;

namespace {

// Checks how typed identifiers turn into derived values: a province, a NIF control letter and a
// pair of bank check digits. Tables of typed text and expected result exercise the functions that
// work on strings, and short runs on QLineEdit boxes exercise those that write to a form. The
// fixture calls prueba::reinicia_estado() before each test.
class Identificadores : public ::testing::Test {
protected:
    void SetUp() override { prueba::reinicia_estado(); }
};

TEST_F(Identificadores, ProvinceOfThePostalCode)
{
    // Four digits count as a code that lost its leading zero, so "8001" reads as 08001. Outer
    // spaces and dots are dropped, but an inner space, a letter or a minus sign makes the text
    // unreadable and the result empty, as do prefixes without a province here, such as 00, 51 and
    // 53.
    const struct {
        const char* codigo;
        const char* provincia;  // "" = none found
    } casos[] = {
        {"08001", "Barcelona"}, {"8001", "Barcelona"},   {"50001", "Zaragoza"},  {"01001", "Alava"},
        {"10001", "Cáceres"},   {"15001", "A Coruña"},   {"29001", "Málaga"},    {"38001", "Santa Cruz de Tenerife"},
        {"24001", "León"},      {" 28001 ", "Madrid"},   {"28.001", "Madrid"},   {"51001", ""},
        {"52001", ""},          {"00001", ""},           {"53001", ""},          {"99999", ""},
        {"08 001", ""},         {"08A01", ""},           {"", ""},               {"-8001", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(provincia_de_codigo_postal(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.provincia)) << c.codigo;
}

TEST_F(Identificadores, ProvinceIsWrittenOnlyWhenFound)
{
    QLineEdit cp, provincia;
    // The box starts with a text no lookup returns, so an empty result written over it would show.
    provincia.setText(QStringLiteral("Otra"));
    cp.setText(QStringLiteral("52001"));
    provincia_codigo_postal(&cp, &provincia);
    EXPECT_EQ(provincia.text(), QStringLiteral("Otra"));
    cp.setText(QStringLiteral("41001"));
    provincia_codigo_postal(&cp, &provincia);
    EXPECT_EQ(provincia.text(), QStringLiteral("Sevilla"));
    EXPECT_EQ(cp.text(), QStringLiteral("41001"));
}

// The letter depends on the number modulo 23: 22 takes the last letter and 23 wraps round to the T
// of 0. For 12345678 the remainder is 14, which gives Z.
TEST_F(Identificadores, NifLetter)
{
    EXPECT_EQ(letra_nif(0), QLatin1Char('T'));
    EXPECT_EQ(letra_nif(22), QLatin1Char('E'));
    EXPECT_EQ(letra_nif(23), QLatin1Char('T'));
    EXPECT_EQ(letra_nif(12345678), QLatin1Char('Z'));

    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"12345678", "12345678Z"},
        {"12345678A", "12345678Z"},   // a wrong letter is replaced
        {"12345678-Z", "12345678Z"},  // the dash goes
        {"12345678-z", "12345678Z"},
        {"1234567", "01234567L"},     // seven digits get a leading zero
        {"1.234.567", "01234567L"},
        {"0", "00000000T"},
        {"X1234567L", "X1234567L"},   // a NIE is left alone
        {"B12345678", "B12345678"},
        {"", ""},
        // an unreadable number is left as typed, not turned into 00000000T
        {"12AB34Z", "12AB34Z"},
        {"1234-5678", "1234-5678"},
        {"99999999999Z", "99999999999Z"},
        {"99999999999", "99999999999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(completa_nif(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;

    QLineEdit nif;
    nif.setText(QStringLiteral("12345678-a"));
    calcula_letra_nif(&nif);
    EXPECT_EQ(nif.text(), QStringLiteral("12345678Z"));
    nif.setText(QStringLiteral("12AB34Z"));
    calcula_letra_nif(&nif);
    EXPECT_EQ(nif.text(), QStringLiteral("12AB34Z"));
}

TEST_F(Identificadores, CheckDigits)
{
    // Each half gives one digit, 11 minus the weighted sum modulo 11. For "2100" the sum is 2*4 +
    // 1*8 = 16, remainder 5, digit 6; the empty account sums to 0 and gives 0, hence "60".
    const struct {
        const char* entidad_oficina;
        const char* cuenta;
        const char* esperado;
    } casos[] = {
        {"21000418", "0200051332", "45"},
        {"00000000", "0000000000", "00"},
        {"30000000", "0000000000", "10"},  // sum 12: remainder 1 gives 1, not 10
        {"00000000", "1000000000", "01"},  // the same for the account half
        {"2100", "", "60"},                // missing positions add nothing
    };
    for (const auto& c : casos)
        EXPECT_EQ(digitos_control(QString::fromUtf8(c.entidad_oficina), QString::fromUtf8(c.cuenta)),
                  QString::fromUtf8(c.esperado))
            << c.entidad_oficina << " " << c.cuenta;

    // A non-digit adds nothing, and the weights stay with their positions.
    EXPECT_EQ(digitos_control(QStringLiteral("2A000418"), QStringLiteral("02000513X2")),
              digitos_control(QStringLiteral("20000418"), QStringLiteral("0200051302")));

    QLineEdit dc;
    // A wrong pair is already in the box, so the check proves that it is overwritten.
    dc.setText(QStringLiteral("99"));
    calcula_digitos_control(&dc, QStringLiteral("21000418"), QStringLiteral("0200051332"));
    EXPECT_EQ(dc.text(), QStringLiteral("45"));
}

}  // namespace
