// Rows read by field name, each name's place found once: a field the statement lacks (a file of
// an older structure) reads empty, a name matches whatever its case, values come typed by the
// catalogue when it is given, and the columns that are none of the fields are told apart.

#include "catalogo_prueba.h"
#include "data/lector_filas.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(RowReader, FieldsByNameMissingOnesEmptyOthersApart)
{
    prueba::FicheroPrueba f;
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social", "Activo", "Saldo") VALUES (7, 'Peña', 1, 12.5))");
    // No "Poblacion", "Fecha Alta" or "Descuento": as a file that lacks them returns its rows.
    Sentencia s(f.db(), QStringLiteral(R"(SELECT "Codigo", "razon social" AS "razon social", "Activo", 'x' AS "Extra", )"
                                       R"("Saldo" FROM "Clientes")"));
    const LectorFilas tabla(s, f.tabla(QStringLiteral("Clientes")));
    enum { Codigo, Saldo, Poblacion };
    const LectorFilas lista(s, {QStringLiteral("Codigo"), QStringLiteral("SALDO"), QStringLiteral("Poblacion")});
    ASSERT_TRUE(s.siguiente());

    EXPECT_EQ(tabla.valor(QStringLiteral("Razon Social")).toString(), QStringLiteral("Peña")) << "any case";
    const QVariant activo = tabla.valor(QStringLiteral("Activo"));
    EXPECT_EQ(activo.typeId(), QMetaType::Bool) << "typed as the catalogue declares it";
    EXPECT_TRUE(activo.toBool());
    EXPECT_TRUE(tabla.valor(QStringLiteral("Poblacion")).isNull()) << "a field the statement lacks";
    EXPECT_TRUE(tabla.valor(QStringLiteral("Telefono")).isNull()) << "a name that is no field";
    EXPECT_EQ(tabla.otras_columnas(), QList<int>{3});

    EXPECT_EQ(lista.entero(Codigo), 7);
    EXPECT_DOUBLE_EQ(lista.real(Saldo), 12.5);
    EXPECT_FALSE(lista.tiene(Poblacion));
    EXPECT_EQ(lista.texto(Poblacion), QString());
    EXPECT_EQ(lista.real(Poblacion), 0.0);
    EXPECT_EQ(lista.otras_columnas(), (QList<int>{1, 2, 3}));
}

// Names beyond ASCII (longer in the file's bytes than in characters) are found as they are spelt
// and in another case; of two columns of one name, the first one.
TEST(RowReader, NamesBeyondAsciiAndRepeatedOnes)
{
    prueba::FicheroPrueba f;
    Sentencia s(f.db(), QStringLiteral(R"(SELECT 1 AS "Número", 2 AS "Año €", 3 AS "Año €", 4 AS "Campaña", 5 AS "Ñu")"));
    EXPECT_EQ(s.posiciones({QStringLiteral("Año €"), QStringLiteral("Número"), QStringLiteral("CAMPAÑA"),
                            QStringLiteral("ñu"), QStringLiteral("Ano €"), QStringLiteral("Numero")}),
              (QList<int>{1, 0, 3, 4, -1, -1}));
}

}  // namespace
}  // namespace tpv
