// What the article labels window lists and labels, on a small company: articles whose codes sort
// as text, stocks of every kind, supplier references, rows by size and colour (one whose article is
// gone), a purchase delivery note whose lines name missing articles and carry quantities that are
// cut, hostile texts in every bound; and the labels a list of rows or lines stands for.
#include "rules/etiquetas_banco/seleccion_etiquetas.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "rules/documentos/tipos_documento.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Each label as "code|size|colour".
QStringList vista(const std::vector<PeticionEtiqueta>& etiquetas)
{
    // Keeps duplicates and order, so a comparison checks how many times each label is printed as
    // well as which labels there are.
    QStringList r;
    for (const PeticionEtiqueta& e : etiquetas)
        r << e.codigo + QLatin1Char('|') + e.talla + QLatin1Char('|') + e.color;
    return r;
}

// Fixture for the tests that read the company. Each test gets the same six articles and six size
// rows, and every expected list below is derived from them, so changing a row here changes
// expectations in several tests.
class SeleccionEtiquetasTest : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base class goes first, because the inserts below need the company open.
        EmpresaAbierta::SetUp();
        // Document quantities are rounded to this many decimals before they are cut to whole
        // labels. At 2, a quantity of 2.999 counts as 3, while 2.75 stays 2.75 and is cut to 2.
        vp().DecimalesCantidades = 2;
        struct A {
            const char* ref;
            const char* desc;
            // A QVariant rather than a double, so that a row can have no stock at all, which is a
            // different case from a stock of 0.
            QVariant stock;
            const char* prov;
        };
        const A articulos[] = {
            {"1", "Uno", 0.0, "P-9"},     {"10", "Diez", 7.9, "P-1"},      {"199", "Ciento", -3.0, "P-1"},
            {"2", "Dos", QVariant(), ""}, {"3", "Tres", 50000.0, "P-3"},   {"A'1", "Comilla", 2.0, "P-2"},
        };
        for (const A& a : articulos) {
            QVariantMap v{{QStringLiteral("Referencia"), QString::fromUtf8(a.ref)},
                          {QStringLiteral("Descripcion"), QString::fromUtf8(a.desc)},
                          {QStringLiteral("Referencia Proveedor"), QString::fromUtf8(a.prov)}};
            // Article "2" has an invalid variant, so its row is inserted without naming "Stock"
            // and the listing has to cope with a field nobody filled in.
            if (a.stock.isValid())
                v.insert(QStringLiteral("Stock"), a.stock);
            inserta(QStringLiteral("Articulos"), v);
        }
        struct T {
            const char* articulo;
            int linea;
            const char* talla;
            const char* color;
            double cantidad;
        };
        // The lines of article "10" are inserted as 2, 1, 3, so the sorted result can only come
        // from the query. "1X" has no row in "Articulos" and stands for an article that is gone.
        const T tallas[] = {{"10", 2, "M", "Rojo", 3}, {"10", 1, "L", "Azul", 0.5}, {"10", 3, "", "Verde", 4},
                            {"2", 1, "S", "Rojo", 2},   {"1X", 1, "M", "Rojo", 1},  {"3", 1, "XL", "Negro", 9}};
        for (const T& t : tallas)
            inserta(QStringLiteral("Articulos por Tallas"), {{QStringLiteral("Articulo"), QString::fromUtf8(t.articulo)},
                                                             {QStringLiteral("Linea"), t.linea},
                                                             {QStringLiteral("Talla"), QString::fromUtf8(t.talla)},
                                                             {QStringLiteral("Color"), QString::fromUtf8(t.color)},
                                                             {QStringLiteral("Cantidad"), t.cantidad}});
    }

    // Each listed row as "code|description|size|colour|count". Being a member, it hides the
    // namespace function of the same name inside the fixture's tests, which is why they write
    // ::tpv::vista when they check labels.
    static QStringList vista(const std::vector<FilaEtiquetas>& filas)
    {
        QStringList r;
        for (const FilaEtiquetas& f : filas)
            r << QStringList{f.codigo, f.descripcion, f.talla, f.color, QString::number(f.cantidad)}.join(QLatin1Char('|'));
        return r;
    }
    // Adds one line to a purchase delivery note. No header row is written with it, so what the
    // tests read back depends on the line table alone.
    static void linea(int numero, int n, const char* articulo, double cantidad, const char* talla = "", const char* color = "")
    {
        inserta(tipo_documento(TipoAlbaranesCompra).lineas, {{QStringLiteral("Numero"), numero},
                                                            {QStringLiteral("Linea"), n},
                                                            {QStringLiteral("Articulo"), QString::fromUtf8(articulo)},
                                                            {QStringLiteral("Cantidad"), cantidad},
                                                            {QStringLiteral("Talla"), QString::fromUtf8(talla)},
                                                            {QStringLiteral("Color"), QString::fromUtf8(color)}});
    }
};

TEST_F(SeleccionEtiquetasTest, CodeRangesCompareAsTextAndCountsComeFromTheStockWhenAsked)
{
    // The field to search is left at its default here, and the range then runs over the article
    // codes.
    RangosEtiquetas p;
    p.desde = QStringLiteral("1");
    p.hasta = QStringLiteral("2");
    // As text, "10" and "199" fall between "1" and "2", which a numeric comparison would leave
    // out. Both bounds are included, and without the stock option every row counts 1.
    EXPECT_EQ(vista(articulos_etiquetas(base_datos(), p)),
              (QStringList{"1|Uno|||1", "10|Diez|||1", "199|Ciento|||1", "2|Dos|||1"}));
    // By stock: 0, a negative and an empty stock give 1, 7.9 gives 7, more than a row holds stops there.
    p.stock = true;
    // The wider bound brings in article "3", whose stock of 50000 is the one that reaches the top
    // of the count.
    p.hasta = QStringLiteral("3");
    EXPECT_EQ(vista(articulos_etiquetas(base_datos(), p)),
              (QStringList{"1|Uno|||1", "10|Diez|||7", "199|Ciento|||1", "2|Dos|||1", "3|Tres|||32767"}));
    // A bound after the other lists nothing; a quote in a bound is only a character.
    p.desde = QStringLiteral("3");
    p.hasta = QStringLiteral("1");
    EXPECT_TRUE(articulos_etiquetas(base_datos(), p).empty());
    // Equal bounds select the one article with that code, since both ends belong to the range.
    p.desde = p.hasta = QStringLiteral("A'1");
    EXPECT_EQ(vista(articulos_etiquetas(base_datos(), p)), QStringList{"A'1|Comilla|||2"});
}

TEST_F(SeleccionEtiquetasTest, BySupplierReferenceEachArticleShowsItsOwnCodeAndDescription)
{
    RangosEtiquetas p;
    // The chosen field does two jobs: the bounds are compared with it, and its value takes the
    // place of the article code in the listed rows.
    p.campo = QStringLiteral("Referencia Proveedor");
    p.desde = QStringLiteral("P-1");
    p.hasta = QStringLiteral("P-2");
    // Two articles share "P-1" and each keeps its own row and description, so rows must not be
    // merged by supplier reference. Article "10" comes before "199".
    EXPECT_EQ(vista(articulos_etiquetas(base_datos(), p)), (QStringList{"P-1|Diez|||1", "P-1|Ciento|||1", "P-2|Comilla|||1"}));
    // With two articles under one reference the lookup still gives a single description, here that
    // of article "10" and not that of "199".
    EXPECT_EQ(descripcion_por_proveedor(base_datos(), QStringLiteral("P-1")), std::optional<QString>(QStringLiteral("Diez")));
    EXPECT_EQ(descripcion_por_proveedor(base_datos(), QStringLiteral("P-7")), std::nullopt);
    EXPECT_EQ(descripcion_por_proveedor(base_datos(), QString()), std::nullopt);
}

TEST_F(SeleccionEtiquetasTest, BySizeRowsComeInArticleAndLineOrderNarrowedBySizeAndColour)
{
    // One set of bounds with the rows it must list. The article range is the same for all of them
    // and is set in the loop.
    struct Caso {
        const char* talla_desde;
        const char* talla_hasta;
        const char* color_desde;
        const char* color_hasta;
        bool stock;
        QStringList filas;
    };
    // By stock, the Azul row holds 0.5, which is cut to 0 and then raised to 1. The range from "R"
    // to "rojo" shows that case is ignored: compared by character code, "Verde" would fall between
    // "R" and "r" and be listed too.
    const Caso casos[] = {
        // Everything of the range, the row whose article is gone with no description.
        {"", "", "", "", false, {"10|Diez|L|Azul|1", "10|Diez|M|Rojo|1", "10|Diez||Verde|1", "1X||M|Rojo|1", "2|Dos|S|Rojo|1"}},
        {"", "", "", "", true, {"10|Diez|L|Azul|1", "10|Diez|M|Rojo|3", "10|Diez||Verde|4", "1X||M|Rojo|1", "2|Dos|S|Rojo|2"}},
        // Only "Hasta:": from the empty size up to it; only "Desde:": up to the empty size, nothing.
        {"", "M", "", "", false, {"10|Diez|L|Azul|1", "10|Diez|M|Rojo|1", "10|Diez||Verde|1", "1X||M|Rojo|1"}},
        {"M", "", "", "", false, {}},
        {"", "", "R", "rojo", false, {"10|Diez|M|Rojo|1", "1X||M|Rojo|1", "2|Dos|S|Rojo|1"}},
        {"A", "Z", "Rojo", "Rojo", false, {"10|Diez|M|Rojo|1", "1X||M|Rojo|1", "2|Dos|S|Rojo|1"}},
        {"' OR 1=1 --", "' OR 1=1 --", "", "", false, {}},
    };
    for (const Caso& c : casos) {
        // The cases share one assertion, so a failure message needs the bounds to tell which of
        // them failed.
        SCOPED_TRACE(::testing::Message() << c.talla_desde << "-" << c.talla_hasta << " " << c.color_desde << "-" << c.color_hasta);
        RangosEtiquetas p;
        p.tallas = true;
        p.campo = QStringLiteral("Referencia Proveedor");  // by size the rows are read by article code
        // In text order "10", "1X" and "2" are inside these bounds and "3" is outside, so the XL
        // row never appears in the expected lists.
        p.desde = QStringLiteral("10");
        p.hasta = QStringLiteral("2");
        p.talla_desde = QString::fromUtf8(c.talla_desde);
        p.talla_hasta = QString::fromUtf8(c.talla_hasta);
        p.color_desde = QString::fromUtf8(c.color_desde);
        p.color_hasta = QString::fromUtf8(c.color_hasta);
        p.stock = c.stock;
        EXPECT_EQ(vista(articulos_etiquetas(base_datos(), p)), c.filas);
    }
}

TEST_F(SeleccionEtiquetasTest, APurchaseDocumentGivesItsLinesOfStoredArticlesWithTheirQuantityCut)
{
    linea(15, 1, "10", 4, "M", "Rojo");
    linea(15, 2, "ALBARAN7", 1);        // a line standing for a delivery note: no article
    linea(15, 3, "2", 2.75, "S", "Azul");
    linea(15, 4, "3", 0);
    linea(15, 5, "1", -2);
    linea(15, 6, "A'1", 2.999);        // shown as 3,00 at two decimals
    linea(15, 7, "199", 0.5);
    // A line of another document for a stored article. It would show up in the result if the
    // number were not part of the search.
    linea(16, 1, "1", 5);
    const auto lineas = lineas_documento_etiquetas(base_datos(), TipoAlbaranesCompra, 15);
    QStringList r;
    for (const LineaEtiquetas& l : lineas)
        r << QStringList{l.articulo, l.talla, l.color, QString::number(l.cantidad)}.join(QLatin1Char('|'));
    // Unlike a stock count, a quantity that is cut to 0 is dropped and not raised to 1: article
    // "199" with 0.5 is absent here.
    EXPECT_EQ(r, (QStringList{"10|M|Rojo|4", "2|S|Azul|2", "A'1|||3"}));
    EXPECT_TRUE(lineas_documento_etiquetas(base_datos(), TipoAlbaranesCompra, 99).empty());
    // Only the purchase types have lines to label here.
    EXPECT_TRUE(lineas_documento_etiquetas(base_datos(), TipoAlbaranesVenta, 15).empty());
    // A name that is no purchase type gives an empty list, not an exception.
    EXPECT_TRUE(lineas_documento_etiquetas(base_datos(), QStringLiteral("Lineas"), 15).empty());

    // Labels: quantity × copies each, the size only when asked.
    const QStringList e = ::tpv::vista(etiquetas_de_lineas(lineas, 2, true));
    // With two copies, quantities 4, 2 and 3 give 8, 4 and 6 labels. Labels of one line stay
    // together and follow the order of the lines.
    EXPECT_EQ(e, QStringList(8, "10|M|Rojo") + QStringList(4, "2|S|Azul") + QStringList(6, "A'1||"));
    // Leaving the sizes out blanks the colour as well as the size, but the counts do not change.
    EXPECT_EQ(::tpv::vista(etiquetas_de_lineas(lineas, 1, false)), QStringList(4, "10||") + QStringList(2, "2||") + QStringList(3, "A'1||"));
    EXPECT_TRUE(etiquetas_de_lineas(lineas, 0, true).empty());
}

// These functions work on values in memory, so no company is opened. The suite needs a name other
// than the fixture's because GoogleTest refuses to mix TEST and TEST_F under one name.
TEST(SeleccionEtiquetas, RowsGiveCopiesOfEachTimesTheirCountOnlyByStock)
{
    const std::vector<FilaEtiquetas> filas{{"A", "", "M", "Rojo", 3}, {"B", "", "", "", 1}};
    struct Caso {
        int copias;
        bool stock, tallas;
        QStringList etiquetas;
    };
    const QString a = "A|M|Rojo", a_sin = "A||", b = "B||";
    // With the stock option, row A gives 3 × 2 = 6 labels and row B gives 1 × 2 = 2. Without it
    // the row's own count is ignored and both give just the copies. Zero or negative copies give
    // an empty list.
    const Caso casos[] = {
        {1, false, true, {a, b}},
        {2, false, false, {a_sin, a_sin, b, b}},
        {2, true, true, {a, a, a, a, a, a, b, b}},
        {0, true, true, {}},
        {-1, false, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.copias << " " << c.stock << " " << c.tallas);
        EXPECT_EQ(vista(etiquetas_de_filas(filas, c.copias, c.stock, c.tallas)), c.etiquetas);
    }
}

TEST(SeleccionEtiquetas, TheTitleLineNamesTheDocument)
{
    // The title needs the singular of each type and the right article before it, "del" or "de la",
    // so it cannot be built from the plural type name alone. The number arrives as text.
    EXPECT_EQ(titulo_documento_etiquetas(TipoAlbaranesCompra, QStringLiteral("15")), "Etiquetas del Albarán de Compra número 15");
    EXPECT_EQ(titulo_documento_etiquetas(TipoNotasCompra, QStringLiteral("7")), "Etiquetas de la Nota de Compra número 7");
    EXPECT_EQ(titulo_documento_etiquetas(TipoPedidosProveedores, QStringLiteral("3")), "Etiquetas del Pedido a Proveedor número 3");
    EXPECT_EQ(titulo_documento_etiquetas(TipoFacturasCompra, QStringLiteral("4")), "Etiquetas de la Factura de Compra número 4");
}

}  // namespace
}  // namespace tpv
