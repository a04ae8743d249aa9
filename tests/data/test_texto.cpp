// Text comparison (the collation), in memory from either form of a text, and the wildcard
// patterns, in memory and through SQL.

#include "catalogo_prueba.h"
#include "data/comodines.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/intercalacion.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

int signo(int n) { return (n > 0) - (n < 0); }

TEST(Intercalacion, ComparesIgnoringCaseAndAccentsWithEnyeApart)
{
    struct Caso {
        const char* a;
        const char* b;
        int esperado;
    } casos[] = {
        {"garcia", "García", 0},
        {"GARCIA", "garcía", 0},
        {"Álvarez", "alvarez", 0},
        {"Müller", "MULLER", 0},
        {"Peña", "PEÑA", 0},
        {"pena", "peña", -1},        // ñ is its own letter ...
        {"peña", "peno", 1},         // ... after n
        {"peña", "peoa", -1},        // ... and before o
        {"penz", "peña", -1},
        {"Ñu", "Nu", 1},
        {"abc", "abcd", -1},
        {"", "a", -1},
        {"10", "9", -1},             // text order, as the engine's
        {"zorro", "Ábaco", 1},
        {"JAR000001", "jar000001", 0},
        {"JAR000001", "JAR000002", -1},
        {"a\xF0\x9F\x98\x80" "b", "a\xF0\x9F\x98\x80" "B", 0},  // beyond the first plane: one character
        {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x81", -1},
        {"\xE2\x82\xAC" "1", "\xE2\x82\xAC" "2", -1},  // beyond the Latin letters
        {"x\xE2\x82\xAC", "X", 1},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(signo(compara_texto(QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(signo(compara_texto(QString::fromUtf8(c.b), QString::fromUtf8(c.a))), -c.esperado)
            << c.b << " / " << c.a;
        // A text as the file keeps it against another compares the same.
        EXPECT_EQ(signo(compara_texto(std::string_view(c.a), QString::fromUtf8(c.b))), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(signo(compara_texto(std::string_view(c.b), QString::fromUtf8(c.a))), -c.esperado)
            << c.b << " / " << c.a;
    }
}

TEST(Comodines, StarQuestionMarkHashAndBracketPatterns)
{
    struct Caso {
        const char* patron;
        const char* valor;
        bool coincide;
    } casos[] = {
        {"gar*", "García Pérez", true},
        {"*PEREZ", "García Pérez", true},
        {"*cia*", "García Pérez", true},
        {"*cia", "García Pérez", false},
        {"*", "", true},
        {"**", "cualquier cosa", true},
        {"", "", true},
        {"", "a", false},
        {"?", "ñ", true},
        {"??", "a", false},
        {"A#B", "A7B", true},
        {"A#B", "AxB", false},
        {"###", "123", true},
        {"###", "12", false},
        {"[abc]x", "Bx", true},
        {"[abc]x", "dx", false},
        {"[a-c]*", "Ángel", true},
        {"[!a-c]*", "Ángel", false},
        {"[!a-c]*", "Zoe", true},
        {"[n]", "ñ", false},         // Ñ stays distinct from N
        {"[a-z]", "ñ", true},        // but is a letter
        {"[*]", "*", true},
        {"[*]", "a", false},
        {"[#]1", "#1", true},
        {"[[]x", "[x", true},
        {"a]", "a]", true},
        {"[ab", "[ab", true},        // an unclosed bracket stands for itself
        {"O'Brien*", "o'brien e hijos", true},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(coincide_patron(QString::fromUtf8(c.valor), QString::fromUtf8(c.patron)), c.coincide)
            << "patron " << c.patron << " valor " << c.valor;
}

TEST(Comodines, EscapesWhatTheUserTypes)
{
    EXPECT_EQ(escapa_comodines(u"Nº #1 *[x]?"), QStringLiteral("Nº [#]1 [*][[]x][?]"));
    // An escaped text matches itself and only itself (folded as always).
    const QString literal = QStringLiteral("50% [oferta] #2 ¿sí? *");
    const Patron p(escapa_comodines(literal));
    EXPECT_TRUE(p.coincide(literal));
    EXPECT_TRUE(p.coincide(QStringLiteral("50% [OFERTA] #2 ¿SI? *")));
    EXPECT_FALSE(p.coincide(QStringLiteral("50% [oferta] 72 ¿sí? *")));
    EXPECT_FALSE(p.coincide(QStringLiteral("50% [oferta] #2 ¿sí? **")));
}

// The collation and COINCIDE inside SQL: equality, order, unique keys and the search window's
// patterns with typed text bound as a value.
class TextoEnSql : public ::testing::Test {
protected:
    prueba::FicheroPrueba f;
    void SetUp() override
    {
        Escritor e(f.db(), f.tabla("Clientes"));
        const char* nombres[] = {"García Pérez", "O'Brien #1", "Peña", "Pena", "Zapatería", "Ñandú",
                                 "Alvarez", "Nº #12 Tienda"};
        int codigo = 0;
        for (const char* n : nombres)
            e.inserta(QVariantMap{{"Codigo", ++codigo}, {"Razon Social", QString::fromUtf8(n)}});
        e.inserta(QVariantMap{{"Codigo", ++codigo}});  // no name: never listed by a pattern
    }
    QStringList nombres(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        QSqlQuery q = ejecuta(f.db(), sql, valores);
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};

TEST_F(TextoEnSql, EqualityAndOrderByTheCollation)
{
    EXPECT_EQ(nombres(R"(SELECT "Razon Social" FROM "Clientes" WHERE "Razon Social" = ?)", {"GARCIA PEREZ"}),
              QStringList{"García Pérez"});
    EXPECT_EQ(nombres(R"(SELECT "Razon Social" FROM "Clientes" WHERE "Razon Social" IS NOT NULL
                         ORDER BY "Razon Social")"),
              (QStringList{"Alvarez", "García Pérez", "Nº #12 Tienda", "Ñandú", "O'Brien #1", "Pena", "Peña",
                           "Zapatería"}));
}

TEST_F(TextoEnSql, AUniqueTextKeyRefusesAnotherLetterCase)
{
    // "Telefonos" belongs to the agenda file; made here to try a text key.
    crea_tabla(f.db(), f.tabla("Telefonos"));
    Escritor e(f.db(), f.tabla("Telefonos"));
    e.inserta(QVariantMap{{"Letra", "ab"}, {"Linea", 1}});
    EXPECT_THROW(e.inserta(QVariantMap{{"Letra", "AB"}, {"Linea", 1}}), ErrorTPV);
    EXPECT_NO_THROW(e.inserta(QVariantMap{{"Letra", "AB"}, {"Linea", 2}}));
}

TEST_F(TextoEnSql, PatternWithHashAndQuoteInTheSearchedText)
{
    const QString sql = R"(SELECT "Razon Social" FROM "Clientes" WHERE COINCIDE("Razon Social", ?) ORDER BY "Codigo")";
    // Typed text keeps its pattern meaning: "#" is a digit, so "#1" needs a digit before the 1.
    EXPECT_TRUE(nombres(sql, {QStringLiteral("*#1*")}).isEmpty());
    EXPECT_EQ(nombres(sql, {QStringLiteral("*#2*")}), QStringList{"Nº #12 Tienda"});
    // A quote in the typed text is only a value: "Contiene" O'Brien.
    EXPECT_EQ(nombres(sql, {QStringLiteral("*o'brien*")}), QStringList{"O'Brien #1"});
    // The same text made literal finds the "#" itself.
    EXPECT_EQ(nombres(sql, {QStringLiteral("*") + escapa_comodines(u"'Brien #1") + QStringLiteral("*")}),
              QStringList{"O'Brien #1"});
    EXPECT_EQ(nombres(sql, {QStringLiteral("*") + escapa_comodines(u"#1") + QStringLiteral("*")}),
              (QStringList{"O'Brien #1", "Nº #12 Tienda"}));
    // Case and accents folded; the empty "Contiene" lists every row with a name.
    EXPECT_EQ(nombres(sql, {QStringLiteral("garcia*")}), QStringList{"García Pérez"});
    EXPECT_EQ(nombres(sql, {QStringLiteral("**")}).size(), 8);
    // A quote that would end a literal changes nothing.
    EXPECT_TRUE(nombres(sql, {QStringLiteral("' OR 1=1 --")}).isEmpty());
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 9);
}

TEST_F(TextoEnSql, CoincideWithNumbersAndNulls)
{
    EXPECT_EQ(valor_unico(f.db(), "SELECT COINCIDE(1234, '12*')").toInt(), 1);
    EXPECT_TRUE(valor_unico(f.db(), "SELECT COINCIDE(NULL, '*')").isNull());
    EXPECT_TRUE(valor_unico(f.db(), "SELECT COINCIDE('a', NULL)").isNull());
}

}  // namespace
}  // namespace tpv
