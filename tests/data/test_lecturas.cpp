// Reads and deletions by one field's value: the row found or not, stored NULLs, rows in the order
// asked, names outside the catalogue or the file refused, and only the matching rows deleted.
#include "data/lecturas.h"

#include "base/error.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Each test starts from the same rows: two articles keyed by Referencia, and four size lines,
// three for A1 and one for B'2. The tests read or delete by one field's value and compare the
// result with these rows, so a change to the seed data changes the expected counts and orders
// below.
class Lecturas : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        inserta(QStringLiteral("Articulos"), {{"Referencia", "A1"}, {"Descripcion", "Caja"}, {"PVP 1", 2.5}});
        // The apostrophe in the key would end a quoted literal if the value were pasted into SQL
        // text. The null Descripcion gives a row that exists but has an empty field.
        inserta(QStringLiteral("Articulos"), {{"Referencia", "B'2"}, {"Descripcion", QVariant()}, {"PVP 1", 7}});
        // A1's lines go in as 3, 1, 2, so insertion order gives XL, S, M while order by Linea
        // gives S, M, XL; an unsorted read cannot pass by luck.
        for (const auto& [articulo, linea, talla] :
             {std::tuple{"A1", 3, "XL"}, std::tuple{"A1", 1, "S"}, std::tuple{"B'2", 1, "M"}, std::tuple{"A1", 2, "M"}})
            inserta(QStringLiteral("Articulos por Tallas"),
                    {{"Articulo", articulo}, {"Linea", linea}, {"Talla", talla}, {"Color", "Rojo"}});
    }
};

TEST_F(Lecturas, OneRecordByItsKey)
{
    const QStringList campos{"Descripcion", "PVP 1"};
    // In esperado, nullopt means no row matches, while a list holding a null QVariant means the
    // row was found with that field null.
    const struct {
        const char* referencia;
        std::optional<QVariantList> esperado;
    } casos[] = {
        {"A1", QVariantList{"Caja", 2.5}},
        {"a1", QVariantList{"Caja", 2.5}},  // the key compares without case, as every look-up
        {"B'2", QVariantList{QVariant(), 7.0}},
        {"C3", std::nullopt},
        {"A1' OR '1'='1", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        const std::optional<QVariantList> r =
            lee_registro(base_datos(), QStringLiteral("Articulos"), QStringLiteral("Referencia"),
                         QString::fromUtf8(c.referencia), campos);
        // Stops before either optional is dereferenced: once presence agrees, skipping an empty r
        // also skips an empty esperado.
        ASSERT_EQ(r.has_value(), c.esperado.has_value());
        if (!r)
            continue;
        ASSERT_EQ(r->size(), 2);
        // Nullness is compared apart from the text because toString gives an empty string for a
        // null as well as for a stored empty text.
        EXPECT_EQ(r->at(0).isNull(), c.esperado->at(0).isNull());
        EXPECT_EQ(r->at(0).toString(), c.esperado->at(0).toString());
        EXPECT_DOUBLE_EQ(r->at(1).toDouble(), c.esperado->at(1).toDouble());
    }
}

TEST_F(Lecturas, RowsInTheOrderAskedWithEveryField)
{
    const FilasLeidas f = lee_filas(base_datos(), QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"),
                                    QStringLiteral("A1"), QStringLiteral("Linea"));
    const int talla = f.columna(QStringLiteral("TALLA"));
    // A missing column gives -1, which would index outside each row in the loop below, so the test
    // must stop here.
    ASSERT_GE(talla, 0);
    EXPECT_EQ(f.columna(QStringLiteral("Inventado")), -1);
    QStringList tallas;
    for (const QVariantList& fila : f.filas)
        tallas << fila[talla].toString();
    EXPECT_EQ(tallas, (QStringList{"S", "M", "XL"}));
    EXPECT_TRUE(lee_filas(base_datos(), QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"),
                          QStringLiteral("Z9"), QStringLiteral("Linea"))
                    .filas.empty());
}

TEST_F(Lecturas, DeletesOnlyTheRowsOfThatValue)
{
    EXPECT_EQ(borra_filas(base_datos(), QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"),
                          QStringLiteral("A1")),
              3);
    EXPECT_EQ(filas(QStringLiteral("Articulos por Tallas")), 1);
    // Deleting again finds nothing left and reports 0 instead of throwing.
    EXPECT_EQ(borra_filas(base_datos(), QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"),
                          QStringLiteral("A1")),
              0);
}

TEST_F(Lecturas, NamesOutsideTheCatalogueOrTheFileAreRefused)
{
    QSqlDatabase db = base_datos();
    const struct {
        const char* caso;
        // Holding the call in a function delays it until EXPECT_THROW runs it, so the exception is
        // caught there and not while the table is built.
        std::function<void()> llamada;
    } casos[] = {
        {"tabla", [&] { lee_registro(db, QStringLiteral("Articulos\"; DROP TABLE x; --"), QStringLiteral("Referencia"), 1, {QStringLiteral("Descripcion")}); }},
        {"campo leído", [&] { lee_registro(db, QStringLiteral("Articulos"), QStringLiteral("Referencia"), 1, {QStringLiteral("Inventado")}); }},
        {"campo de la condición", [&] { lee_filas(db, QStringLiteral("Articulos por Tallas"), QStringLiteral("x\" OR 1 --"), 1, QStringLiteral("Linea")); }},
        {"campo del orden", [&] { lee_filas(db, QStringLiteral("Articulos por Tallas"), QStringLiteral("Articulo"), 1, QStringLiteral("1; --")); }},
        {"tabla borrada", [&] { borra_filas(db, QStringLiteral("Inventada"), QStringLiteral("Articulo"), 1); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_THROW(c.llamada(), ErrorTPV);
    }
    // The three A1 lines and the one of B'2 are still there after the refused calls.
    EXPECT_EQ(filas(QStringLiteral("Articulos por Tallas")), 4);
}

}  // namespace
}  // namespace tpv
