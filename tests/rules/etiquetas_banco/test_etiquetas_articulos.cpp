// The texts of article labels, read for a whole run with one query: by "Referencia" (compared
// as the file compares codes) and by "Referencia Proveedor" (the first article by "Referencia"
// when several share it), the price kinds with "PVP1 con IVA" and a missing tax type, the amount
// in the other currency both ways, the size line, and a code with no article; by "Referencia" a
// range read as one pass and scattered codes, absent ones among them, each found.

#include "rules/etiquetas_banco/etiquetas_articulos.h"

#include "base/variables.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class EtiquetasArticulos : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().RelacionMonedas = 166.386f;
        inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 1}, {QStringLiteral("IVA"), 16.0}});
        inserta(QStringLiteral("Tipos de Impuestos"), {{QStringLiteral("Codigo"), 2}, {QStringLiteral("IVA"), 21.0}});
        articulo("A1", "Martillo", "PROV-7", 1, 10.0);
        articulo("B2", "Tenaza", "PROV-9", 2, 12.5);
        articulo("C3", "Alicate", "PROV-9", 1, 3.0);   // shares B2's supplier reference, after it
        articulo("E5", "Lija", "", 99, 4.0);           // a tax type that does not exist
    }

    static void articulo(const char* ref, const char* descripcion, const char* proveedor, int impuesto, double pvp1)
    {
        QVariantMap v{{QStringLiteral("Referencia"), QString::fromUtf8(ref)},
                      {QStringLiteral("Descripcion"), QString::fromUtf8(descripcion)},
                      {QStringLiteral("Referencia Proveedor"), QString::fromUtf8(proveedor)},
                      {QStringLiteral("Tipo Impuesto"), impuesto}};
        for (int n = 1; n <= 9; ++n)
            v.insert(QStringLiteral("PVP %1").arg(n), pvp1 + (n - 1));
        inserta(QStringLiteral("Articulos"), v);
    }

    static std::vector<PeticionEtiqueta> pide(std::initializer_list<const char*> codigos)
    {
        std::vector<PeticionEtiqueta> r;
        for (const char* c : codigos)
            r.push_back({QString::fromUtf8(c), {}, {}});
        return r;
    }
};

TEST_F(EtiquetasArticulos, PricesByKindInTheOrderAsked)
{
    struct Caso {
        const char* precio;
        const char* a1;
        const char* b2;
        const char* e5;
    } casos[] = {
        {"PVP1 con IVA", "11,60", "15,13", "4,00"},   // 12,5 + 21 %: 15,125 shown to the cent; no tax type: no tax
        {"PVP 1", "10,00", "12,50", "4,00"},
        {"PVP 3", "12,00", "14,50", "6,00"},
        {"PVP 9", "18,00", "20,50", "12,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        OpcionesTextosEtiqueta o;
        o.precio = QString::fromUtf8(c.precio);
        const std::vector<TextosEtiqueta> t = textos_etiquetas(pide({"B2", "A1", "E5", "B2"}), o);
        ASSERT_EQ(t.size(), 4u);
        EXPECT_EQ(t[0].codigo, "B2");
        EXPECT_EQ(t[0].descripcion, QStringLiteral("Tenaza"));
        EXPECT_EQ(t[0].precio, QString::fromUtf8(c.b2));
        EXPECT_EQ(t[1].descripcion, QStringLiteral("Martillo"));
        EXPECT_EQ(t[1].precio, QString::fromUtf8(c.a1));
        EXPECT_EQ(t[2].precio, QString::fromUtf8(c.e5));
        EXPECT_EQ(t[3].precio, t[0].precio);
        EXPECT_FALSE(t[0].con_talla_color);
    }
}

TEST_F(EtiquetasArticulos, AMissingArticleHasNoDescriptionAndPriceZero)
{
    for (BusquedaEtiqueta b : {BusquedaEtiqueta::Referencia, BusquedaEtiqueta::ReferenciaProveedor}) {
        OpcionesTextosEtiqueta o;
        o.busqueda = b;
        o.precio = QStringLiteral("PVP 2");
        const std::vector<TextosEtiqueta> t = textos_etiquetas(pide({"NO-HAY"}), o);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_FALSE(t[0].encontrado);
        EXPECT_EQ(t[0].codigo, "NO-HAY");
        EXPECT_EQ(t[0].descripcion, QString());
        EXPECT_EQ(t[0].precio, QStringLiteral("0,00"));
    }
    EXPECT_TRUE(textos_etiquetas({}, {}).empty());
}

TEST_F(EtiquetasArticulos, BySupplierReferenceTheFirstArticleWins)
{
    OpcionesTextosEtiqueta o;
    o.busqueda = BusquedaEtiqueta::ReferenciaProveedor;
    o.precio = QStringLiteral("PVP 1");
    const std::vector<TextosEtiqueta> t = textos_etiquetas(pide({"PROV-9", "PROV-7", "B2"}), o);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].codigo, "PROV-9");  // the label carries the code as listed
    EXPECT_EQ(t[0].descripcion, QStringLiteral("Tenaza"));
    EXPECT_EQ(t[0].precio, QStringLiteral("12,50"));
    EXPECT_EQ(t[1].descripcion, QStringLiteral("Martillo"));
    EXPECT_FALSE(t[2].encontrado);  // an article's own code is no supplier reference
}

TEST_F(EtiquetasArticulos, CodesAreComparedAsTheFileComparesThem)
{
    const std::vector<TextosEtiqueta> t = textos_etiquetas(pide({"a1", "A1"}), {});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].codigo, "a1");
    EXPECT_EQ(t[0].descripcion, QStringLiteral("Martillo"));
    EXPECT_EQ(t[1].descripcion, QStringLiteral("Martillo"));
}

TEST_F(EtiquetasArticulos, TheDualAmountFollowsThePrice)
{
    OpcionesTextosEtiqueta o;
    o.dual = true;
    o.precio = QStringLiteral("PVP 1");
    EXPECT_EQ(textos_etiquetas(pide({"B2"}), o)[0].precio, QStringLiteral("12,50.  (2.080 pts.)"));
    o.precio = PrecioConIva;
    EXPECT_EQ(textos_etiquetas(pide({"A1"}), o)[0].precio, QStringLiteral("11,60.  (1.930 pts.)"));

    // Pesetas as the main currency: the amount in euros.
    vp().MonedaPrincipal = 1;
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("P1")},
                                          {QStringLiteral("PVP 1"), 1000.0},
                                          {QStringLiteral("Tipo Impuesto"), 99}});
    o.precio = QStringLiteral("PVP 1");
    EXPECT_EQ(textos_etiquetas(pide({"P1"}), o)[0].precio, QStringLiteral("1.000.  (6,01 euros)"));
    EXPECT_EQ(textos_etiquetas(pide({"ZZ"}), o)[0].precio, QStringLiteral("0.  (0,00 euros)"));
}

TEST_F(EtiquetasArticulos, TheSizeLineWhenAsked)
{
    OpcionesTextosEtiqueta o;
    o.talla_color = true;
    const std::vector<TextosEtiqueta> t = textos_etiquetas({{QStringLiteral("A1"), QStringLiteral("42"), QStringLiteral("Rojo")},
                                                            {QStringLiteral("A1"), {}, {}}},
                                                           o);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].con_talla_color);
    EXPECT_EQ(t[0].talla_color, QStringLiteral("42   Rojo"));
    EXPECT_EQ(t[1].talla_color, QStringLiteral("   "));
}

TEST_F(EtiquetasArticulos, ManyCodesInOneRun)
{
    std::vector<PeticionEtiqueta> p;
    for (int k = 0; k < 1200; ++k)
        p.push_back({k % 2 ? QStringLiteral("A1") : QStringLiteral("X%1").arg(k), {}, {}});
    const std::vector<TextosEtiqueta> t = textos_etiquetas(p, {});
    ASSERT_EQ(t.size(), 1200u);
    EXPECT_EQ(t[1199].descripcion, QStringLiteral("Martillo"));
    EXPECT_EQ(t[1198].codigo, QStringLiteral("X1198"));
    EXPECT_FALSE(t[1198].encontrado);
}

TEST_F(EtiquetasArticulos, ScatteredAndAbsentCodesAreFoundAmongArticlesNotAsked)
{
    // In code order: A1, B2, C3, E5, then these; "Ñ" sorts after "N", accents aside.
    articulo("N1", "Nuez", "", 1, 1.0);
    articulo("Ñ1", "Ñandú", "", 1, 2.0);
    articulo("O1", "Oca", "", 1, 3.0);
    OpcionesTextosEtiqueta o;
    o.precio = QStringLiteral("PVP 1");
    // Asked out of order: a code before every article, one between two, a prefix of one stored,
    // one after every article, and articles not asked between those asked.
    const std::vector<TextosEtiqueta> t =
        textos_etiquetas(pide({"O1", "0", "ñ1", "B", "C3", "A1", "D", "ZZ", "E5", "n1"}), o);
    ASSERT_EQ(t.size(), 10u);
    const char* descripciones[] = {"Oca", "", "Ñandú", "", "Alicate", "Martillo", "", "", "Lija", "Nuez"};
    for (std::size_t k = 0; k < t.size(); ++k) {
        SCOPED_TRACE(t[k].codigo.toStdString());
        EXPECT_EQ(t[k].descripcion, QString::fromUtf8(descripciones[k]));
        EXPECT_EQ(t[k].encontrado, *descripciones[k] != 0);
    }
    EXPECT_EQ(t[2].precio, QStringLiteral("2,00"));
    EXPECT_EQ(t[0].precio, QStringLiteral("3,00"));

    // A whole range in one go, with the codes the file lacks inside it.
    const std::vector<TextosEtiqueta> r = textos_etiquetas(pide({"A1", "B2", "C3", "D4", "E5", "N1", "Ñ1", "O1"}), o);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[1].descripcion, QStringLiteral("Tenaza"));
    EXPECT_FALSE(r[3].encontrado);
    EXPECT_EQ(r[7].descripcion, QStringLiteral("Oca"));
}

}  // namespace
}  // namespace tpv
