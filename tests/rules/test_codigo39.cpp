// Code 39 bars: the runs of a character against the standard's pattern, start and stop around
// the text, lower case as upper case, a text with a character Code 39 cannot encode giving no
// bars at all, and the unit from the picture's height.

#include "rules/codigo39.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

// The runs as a text: "g1 b2" ... (gap or bar, width in units).
std::string runs(const std::vector<TramoBarras>& t, size_t desde, size_t cuantos)
{
    std::string r;
    for (size_t k = desde; k < desde + cuantos && k < t.size(); ++k) {
        if (!r.empty())
            r += ' ';
        r += (t[k].barra ? 'b' : 'g');
        r += std::to_string(t[k].unidades);
    }
    return r;
}

int unidades(const std::vector<TramoBarras>& t)
{
    int u = 0;
    for (const TramoBarras& x : t)
        u += x.unidades;
    return u;
}

}  // namespace

TEST(Codigo39, EachCharacterIsItsStandardPatternBetweenStartAndStop)
{
    struct Caso {
        const char* texto;
        const char* caracter;  // the runs of the first character after the start one
    } casos[] = {
        {"0", "g1 b1 g1 b1 g2 b2 g1 b2 g1 b1"},
        {"A", "g1 b2 g1 b1 g1 b1 g2 b1 g1 b2"},
        {"U", "g1 b2 g2 b1 g1 b1 g1 b1 g1 b2"},
        {" ", "g1 b1 g2 b2 g1 b1 g1 b2 g1 b1"},
        {"$", "g1 b1 g2 b1 g2 b1 g2 b1 g1 b1"},
    };
    const std::string inicio = "g1 b1 g2 b1 g1 b2 g1 b2 g1 b1";
    for (const Caso& c : casos) {
        const std::vector<TramoBarras> t = barras_codigo39(QString::fromUtf8(c.texto));
        SCOPED_TRACE(c.texto);
        ASSERT_EQ(t.size(), 30u);
        EXPECT_EQ(runs(t, 0, 10), inicio);
        EXPECT_EQ(runs(t, 10, 10), c.caracter);
        EXPECT_EQ(runs(t, 20, 10), inicio);
        EXPECT_EQ(unidades(t), 39);
    }
}

TEST(Codigo39, LengthCaseAndCharactersItCannotEncode)
{
    EXPECT_EQ(unidades(barras_codigo39(QString())), 26);
    EXPECT_EQ(unidades(barras_codigo39(QStringLiteral("ART-10.5/X+%"))), 13 * 14);
    EXPECT_EQ(barras_codigo39(QStringLiteral("abc")), barras_codigo39(QStringLiteral("ABC")));
    for (const char* malo : {"A*1", "#", "@", "A_B", "añ", "a~", "12\t"})
        EXPECT_TRUE(barras_codigo39(QString::fromUtf8(malo)).empty()) << malo;
}

TEST(Codigo39, TheUnitIsAFortiethOfTheHeightRoundedToEven)
{
    const std::pair<int, int> casos[] = {{60, 2}, {100, 2}, {30, 1}, {10, 1}, {140, 4}, {120, 3}, {0, 1}};
    for (const auto& [alto, u] : casos)
        EXPECT_EQ(unidad_codigo39(alto), u) << alto;
}
