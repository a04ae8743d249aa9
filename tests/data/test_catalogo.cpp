// The catalogue mechanism: declarations, look-ups by name and position, and its own checks.

#include "catalogo_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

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
    EXPECT_EQ(t->campo(QStringLiteral("NIF"))->defecto, QVariant(QStringLiteral("")));
    EXPECT_EQ(t->campo(QStringLiteral("Activo"))->defecto, QVariant(false));
    ASSERT_NE(t->clave(), nullptr);
    EXPECT_EQ(t->clave()->nombre, QStringLiteral("CLI_COD"));
    EXPECT_TRUE(t->clave()->primario && t->clave()->unico);
    ASSERT_NE(t->orden_nombre(), nullptr);
    EXPECT_EQ(t->orden_nombre()->campos, QStringList{"Razon Social"});
    EXPECT_EQ(t->indice(QStringLiteral("cli_nom")), t->orden_nombre());

    EXPECT_EQ(c.del_fichero(QString()).size(), 2);
    ASSERT_EQ(c.del_fichero(QStringLiteral("agenda.mdb")).size(), 1);
    EXPECT_EQ(c.ficheros(), (QStringList{QString(), QStringLiteral("AGENDA.MDB")}));
    EXPECT_TRUE(c.problemas().isEmpty()) << c.problemas().join('\n').toStdString();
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
    c.declara("a").largo("X").indice("I", {"-Y"});
    c.declara("B").largo("X").clave("K1", {"X"}).clave("K2", {"X"});
    c.declara("C").campo("X", TipoCampo::Largo, 0, {}, true);
    const QString p = c.problemas().join('\n');
    EXPECT_TRUE(p.contains("Campo repetido: A.codigo")) << p.toStdString();
    EXPECT_TRUE(p.contains("Tabla repetida: a")) << p.toStdString();
    EXPECT_TRUE(p.contains("Índice sobre un campo que no existe: a.I (-Y)")) << p.toStdString();
    EXPECT_TRUE(p.contains("Clave que no es el primer índice: B.K1")) << p.toStdString();
    EXPECT_TRUE(p.contains("Campo requerido sin valor por defecto: C.X")) << p.toStdString();
}

}  // namespace
}  // namespace tpv
