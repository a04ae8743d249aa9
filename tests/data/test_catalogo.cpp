// The catalogue mechanism: declarations, look-ups by name and position, and its own checks.

#include "catalogo_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Builds catalogues, the shared test one and small ones declared in place, and checks what their
// look-ups answer. declara opens a table and its result chains fields and indexes; a Tabla taken
// from the Catalogo then finds fields by name, giving a position or -1, and indexes by name or by
// role. Faulty declarations are accepted as they come: problemas reports them afterwards as lines
// of text. No database file is involved.
TEST(Catalogo, DeclarationsAndLookUps)
{
    const Catalogo c = prueba::catalogo_prueba();
    const Tabla* t = c.tabla(QStringLiteral("clientes"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nombre, QStringLiteral("Clientes"));
    EXPECT_EQ(t->nombres_campos().first(), QStringLiteral("Codigo"));
    EXPECT_EQ(t->posicion(QStringLiteral("razon social")), 1);
    EXPECT_EQ(t->posicion(QStringLiteral("No Existe")), -1);
    ASSERT_NE(t->campo(QStringLiteral("NIF")), nullptr);
    EXPECT_EQ(t->campo(QStringLiteral("NIF"))->tamano, 15);
    // The default is an empty string, which is not equal to an invalid QVariant, so a field
    // without a default would fail here.
    EXPECT_EQ(t->campo(QStringLiteral("NIF"))->defecto, QVariant(QStringLiteral("")));
    EXPECT_EQ(t->campo(QStringLiteral("Activo"))->defecto, QVariant(false));
    ASSERT_NE(t->clave(), nullptr);
    EXPECT_EQ(t->clave()->nombre, QStringLiteral("CLI_COD"));
    EXPECT_TRUE(t->clave()->primario && t->clave()->unico);
    ASSERT_NE(t->orden_nombre(), nullptr);
    EXPECT_EQ(t->orden_nombre()->campos, QStringList{"Razon Social"});
    // Two pointers are compared: both look-ups must reach the same index object, not an equal
    // copy.
    EXPECT_EQ(t->indice(QStringLiteral("cli_nom")), t->orden_nombre());

    EXPECT_EQ(c.del_fichero(QString()).size(), 2);
    ASSERT_EQ(c.del_fichero(QStringLiteral("agenda.mdb")).size(), 1);
    // The main file goes under the empty name. The agenda's name keeps its capitals here, although
    // the look-up above found it in lower case.
    EXPECT_EQ(c.ficheros(), (QStringList{QString(), QStringLiteral("AGENDA.MDB")}));
    EXPECT_TRUE(c.problemas().isEmpty()) << c.problemas().join('\n').toStdString();
}

// A field is found by its name in any case, letters beyond ASCII too; of two names alike, the
// first; and in a table whose fields were put together by hand, as in a declared one.
TEST(Catalogo, FieldsAreFoundByNameInAnyCase)
{
    Catalogo c;
    c.declara("T").largo("Codigo").texto("Año", 4).texto("Descripción", 40).largo("Numero").texto("Kelvin", 3);
    c.declara("D").largo("Codigo").largo("codigo");
    const Tabla& d = *c.tabla(QStringLiteral("D"));
    // An exact spelling wins over an earlier field that differs in case: "codigo" gives 1, while
    // "CODIGO" matches neither exactly and gives 0.
    EXPECT_EQ(d.posicion(QStringLiteral("codigo")), 1) << "the name as declared first";
    EXPECT_EQ(d.posicion(QStringLiteral("CODIGO")), 0) << "without case, the first";
    const Tabla& t = *c.tabla(QStringLiteral("T"));
    EXPECT_EQ(t.posicion(QStringLiteral("Codigo")), 0);
    EXPECT_EQ(t.posicion(QStringLiteral("NUMERO")), 3);
    EXPECT_EQ(t.posicion(QStringLiteral("AÑO")), 1);
    EXPECT_EQ(t.posicion(QStringLiteral("descripciÓn")), 2);
    EXPECT_EQ(t.posicion(QString::fromUtf8("\u212Aelvin")), 4) << "the Kelvin sign folds to k";
    // Case is folded but accents are not, unlike the TPV collation of the data.
    EXPECT_EQ(t.posicion(QStringLiteral("Ano")), -1);
    EXPECT_EQ(t.posicion(QString()), -1);

    // Appending to campos skips declara, so posicion cannot depend on something prepared while
    // declaring.
    Tabla a_mano;
    a_mano.nombre = QStringLiteral("M");
    for (const char* n : {"Uno", "Dos", "Tres"}) {
        Campo k;
        k.nombre = QString::fromLatin1(n);
        a_mano.campos.append(k);
    }
    EXPECT_EQ(a_mano.posicion(QStringLiteral("dos")), 1);
    EXPECT_EQ(a_mano.posicion(QStringLiteral("Tres")), 2);
    EXPECT_EQ(a_mano.posicion(QStringLiteral("Cuatro")), -1);
    // A declared table with a field added by hand.
    Tabla mas = t;
    Campo k;
    k.nombre = QStringLiteral("Nuevo");
    mas.campos.append(k);
    // The five declared fields hold positions 0 to 4, so the appended one is at 5.
    EXPECT_EQ(mas.posicion(QStringLiteral("nuevo")), 5);
    EXPECT_EQ(mas.posicion(QStringLiteral("Año")), 1);
}

TEST(Catalogo, TheKeyComesFirstEvenWhenDeclaredLater)
{
    Catalogo c;
    c.declara("Zonas").largo("Codigo").texto("Nombre", 30).indice("ZON_NOM", {"Nombre"}).clave("ZON_COD", {"Codigo"});
    EXPECT_EQ(c.tabla(QStringLiteral("Zonas"))->clave()->nombre, QStringLiteral("ZON_COD"));
    EXPECT_EQ(c.tabla(QStringLiteral("Zonas"))->orden_nombre()->nombre, QStringLiteral("ZON_NOM"));
}

TEST(Catalogo, ItsChecksFindTheFaults)
{
    Catalogo c;
    c.declara("A").largo("Codigo").largo("codigo").clave("K", {"Codigo"});
    // This table repeats "A" in another case, and the minus of a descending field must be set
    // aside before Y is looked for.
    c.declara("a").largo("X").indice("I", {"-Y"});
    c.declara("B").largo("X").clave("K1", {"X"}).clave("K2", {"X"});
    c.declara("C").campo("X", TipoCampo::Largo, 0, {}, true);
    const QString p = c.problemas().join('\n');
    EXPECT_TRUE(p.contains("Campo repetido: A.codigo")) << p.toStdString();
    EXPECT_TRUE(p.contains("Tabla repetida: a")) << p.toStdString();
    EXPECT_TRUE(p.contains("Índice sobre un campo que no existe: a.I (-Y)")) << p.toStdString();
    // The second clave took the first place, so K1 is the one reported.
    EXPECT_TRUE(p.contains("Clave que no es el primer índice: B.K1")) << p.toStdString();
    EXPECT_TRUE(p.contains("Campo requerido sin valor por defecto: C.X")) << p.toStdString();
}

}  // namespace
}  // namespace tpv
