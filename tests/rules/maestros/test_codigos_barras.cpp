// The code typed or scanned for a document line: the article of that code, else the first
// article (in code order) that has it as an extra barcode, through the barcode index.
#include "rules/maestros/codigos_barras.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class CodigoBarras : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        for (const char* ref : {"CAMISA", "PANTALON", "ZAPATO", "8410001"})
            inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QString::fromUtf8(ref)}});
        barras("ZAPATO", 1, "8412345678901");
        barras("PANTALON", 1, "8412345678901");  // the same barcode on two articles
        barras("CAMISA", 1, "");                  // a line with a description only
        barras("BORRADO", 1, "8499999999999");  // its article is gone
        barras("ZAPATO", 2, "8499999999999");
        barras("CAMISA", 2, "8410001");          // an article's own code wins over it
        barras("CAMISA", 3, "abc-1");
    }
    static void barras(const char* art, int linea, const char* codigo)
    {
        inserta(QStringLiteral("Articulos por Codigos de Barras"), {{QStringLiteral("Articulo"), QString::fromUtf8(art)},
                                                                    {QStringLiteral("Linea"), linea},
                                                                    {QStringLiteral("Codigo Barras"), QString::fromUtf8(codigo)}});
    }
};

TEST_F(CodigoBarras, ACodeLeadsToTheArticleItStandsFor)
{
    const struct {
        const char* codigo;
        const char* articulo;
    } casos[] = {
        {"", ""},
        {"CAMISA", "CAMISA"},
        {"camisa", "CAMISA"},  // the stored code, as every key is compared
        {"8412345678901", "PANTALON"},
        {"8499999999999", "ZAPATO"},
        {"8410001", "8410001"},
        {"ABC-1", "CAMISA"},
        {"8400000000000", ""},
        {"BORRADO", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(articulo_de_codigo(base_datos(), QString::fromUtf8(c.codigo)), QString::fromUtf8(c.articulo)) << c.codigo;
}

TEST_F(CodigoBarras, TheLookUpGoesThroughTheBarcodeIndex)
{
    QSqlQuery q = ejecuta(base_datos(),
                          QStringLiteral("EXPLAIN QUERY PLAN ") + detalle::sql_codigo_barras(),
                          {QStringLiteral("8412345678901")});
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QStringLiteral("CBA_COD"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}

}  // namespace
}  // namespace tpv
