// The article-line rules: what a typed code stands for (scale label, article code, extra
// barcode), the line of an article for a party (tariff, offer, tax regime, discount table, scale
// price), its pricing again after a quantity change, and the stock warning.
#include "rules/maestros/linea_articulo.h"

#include "base/error.h"
#include "data/conexion.h"
#include "support/articulos_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::HoyPrueba;

// Runs the rules that turn a typed code into a priced line against a small test company, through a
// fixture shared by the database tests. A code is resolved to an article, the article's fields are
// read, and the line is loaded for a party's tariff, discount group and tax regime; a later
// quantity change asks for the price again. The policy passed along switches the same functions
// between a sale, which is the empty default, and a purchase. Stock warnings, minimum quantities
// and scan timing are checked on plain values, without the database.
class LineaArticulo : public prueba::EmpresaArticulos {
protected:
    // Reads with the default sale policy. A missing article is reported with EXPECT, because
    // ASSERT cannot be used in a function that returns a value, and a blank article is returned so
    // that the test can go on.
    static ArticuloLinea articulo(const char* ref)
    {
        const auto a = lee_articulo_linea(base_datos(), QString::fromUtf8(ref));
        EXPECT_TRUE(a.has_value()) << ref;
        return a.value_or(ArticuloLinea{});
    }
};

// Labels are off in a default layout, so tests that want them must switch them on; the cuts stay
// the default ones.
FormatoBalanza balanza_activa()
{
    FormatoBalanza f;
    f.activa = true;
    return f;
}

// When nothing matches, the expected article is the typed text itself with existe false, so both
// fields are needed to tell a found code from an echoed one.
struct CasoCodigo {
    const char* que;
    QString codigo;
    bool balanza;
    QString articulo;
    bool existe;
    // Left out, it demands that no label price comes back, which is not the same as a price of 0.
    std::optional<double> precio = std::nullopt;
};
// GoogleTest finds this by argument lookup and prints the case's text in a failure; without it the
// struct would be shown as raw bytes.
void PrintTo(const CasoCodigo& c, std::ostream* os) { *os << c.que; }

class ResuelveCodigo : public LineaArticulo, public ::testing::WithParamInterface<CasoCodigo> {};

TEST_P(ResuelveCodigo, TakesLabelThenArticleThenBarcode)
{
    const CasoCodigo& c = GetParam();
    const CodigoResuelto r =
        resuelve_codigo(base_datos(), c.codigo, c.balanza ? balanza_activa() : FormatoBalanza{});
    EXPECT_EQ(r.articulo, c.articulo);
    EXPECT_EQ(r.existe, c.existe);
    EXPECT_EQ(r.precio_balanza, c.precio);
}

// The label is tried first: 2300000001500 gives article 23 at 1.50 with labels on, and is an
// unknown code with them off. Its last character plays no part in the price. 2400000001500 is cut
// as a label too, but article 24 does not exist, so existe is false and no price is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResuelveCodigo,
    ::testing::Values(
        CasoCodigo{"an article's code", "A1", false, "A1", true},
        CasoCodigo{"the code without case gives the stored one", "a1", false, "A1", true},
        CasoCodigo{"an article's code that is another's barcode: the article", "A1", true, "A1", true},
        CasoCodigo{"an extra barcode", "8400000000017", false, "A1", true},
        CasoCodigo{"an EAN-13 not starting with an identifier, labels on", "8400000000017", true, "A1", true},
        CasoCodigo{"a barcode of two articles: the lower code", "777", false, "C3", true},
        CasoCodigo{"a barcode of an article that does not exist is no code", "999", false, "999", false},
        CasoCodigo{"nothing matches", "XYZ", false, "XYZ", false},
        CasoCodigo{"an empty code", "", true, "", false},
        CasoCodigo{"a label of the identifier 23", "2300000001500", true, "23", true, 1.5},
        CasoCodigo{"a label's price with whole part and decimals", "2300000123455", true, "23", true, 123.45},
        CasoCodigo{"labels off: an ordinary code", "2300000001500", false, "2300000001500", false},
        CasoCodigo{"one character short is no label", "230000000150", true, "230000000150", false},
        CasoCodigo{"a scale article without identifier", "3100000001500", true, "31", true, 1.5},
        CasoCodigo{"an identifier that is no article: its price is lost", "2400000001500", true, "24", false}));

TEST_F(LineaArticulo, ALabelLayoutThatCannotApplyIsAnErrorForEveryCodeOfItsLength)
{
    FormatoBalanza f = balanza_activa();
    f.inicioPrecio = 0;
    // This code is a barcode of A1, yet the broken layout throws before barcodes are searched. A1
    // itself has another length, so it still resolves.
    EXPECT_THROW(resuelve_codigo(base_datos(), QStringLiteral("8400000000017"), f), ErrorTPV);
    EXPECT_EQ(resuelve_codigo(base_datos(), QStringLiteral("A1"), f).articulo, QStringLiteral("A1"));
}

TEST_F(LineaArticulo, ReadsTheArticlesLineFields)
{
    const ArticuloLinea a = articulo("A1");
    EXPECT_EQ(a.descripcion, QStringLiteral("Agua"));
    EXPECT_EQ(a.descripcion_corta, QStringLiteral("Agu"));
    EXPECT_DOUBLE_EQ(a.coste, 0.5);
    // The array counts from 0, so index 8 holds PVP 9.
    EXPECT_DOUBLE_EQ(a.pvp[8], 9);
    EXPECT_EQ(a.tabla_descuento, 7);
    EXPECT_TRUE(a.avisar_stock);
    EXPECT_DOUBLE_EQ(a.stock, 5);
    EXPECT_DOUBLE_EQ(a.stock_minimo, 2);
    const ArticuloLinea f = articulo("F6");
    EXPECT_DOUBLE_EQ(f.minimo_vender, 0.5);
    // The step of a sale is its minimum quantity when there is one, here 0.5.
    EXPECT_DOUBLE_EQ(f.paso(), 0.5);
    EXPECT_FALSE(f.avisar_stock);
    EXPECT_TRUE(articulo("31").bascula);
    EXPECT_TRUE(articulo("P7").preguntar_precio);
    EXPECT_TRUE(articulo("P7").modificar_descripcion);
    PoliticaArticulo compras;
    // The policy names the field the cost is read from. A1 costs 0.5 by the default field and 0 by
    // this one, which shows that the choice reaches the read.
    compras.campo_coste = QStringLiteral("Ultimo Precio Compra");
    EXPECT_DOUBLE_EQ(lee_articulo_linea(base_datos(), QStringLiteral("A1"), compras)->coste, 0);
    EXPECT_FALSE(lee_articulo_linea(base_datos(), QStringLiteral("ZZ")).has_value());
}

TEST_F(LineaArticulo, AnOlderFileWithoutAFieldReadsItAsEmpty)
{
    const QString ruta = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    prueba::inserta_filas(ruta, QStringLiteral("Articulos"),
                          {{{QStringLiteral("Referencia"), QStringLiteral("V1")},
                            {QStringLiteral("Descripcion"), QStringLiteral("Vieja")},
                            {QStringLiteral("Modificar Descripcion"), true},
                            {QStringLiteral("PVP 1"), 3}}});
    {
        // The first read proves that the field was there and true, so the false expected later can
        // only come from its absence. The inner scope closes this connection before the field is
        // dropped.
        ConexionPrivada c(ruta);
        EXPECT_TRUE(lee_articulo_linea(c, QStringLiteral("V1"))->modificar_descripcion);
    }
    prueba::quita_campo(ruta, QStringLiteral("Articulos"), QStringLiteral("Modificar Descripcion"));
    // A new connection reads the changed table. Losing one field must not lose the others, so the
    // description and PVP 1 are checked as well.
    ConexionPrivada c(ruta);
    const auto a = lee_articulo_linea(c, QStringLiteral("V1"));
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->modificar_descripcion);
    EXPECT_EQ(a->descripcion, QStringLiteral("Vieja"));
    EXPECT_DOUBLE_EQ(a->pvp[0], 3);
}

struct CasoLinea {
    const char* que;
    const char* articulo;
    ParteLinea parte;
    // With no quantity the line takes the article's step: 1, or 0.5 for F6. A given quantity is
    // kept in a sale, even 0.2 under a minimum of 0.5.
    std::optional<double> cantidad;
    double esperada_cantidad;
    double precio;
    double descuento = 0;
    double iva = 21;
    std::optional<QString> mensaje = std::nullopt;
    // True while the article's offer is in force, even if the quantity has not reached the deal: 2
    // units of a 3 for 2 keep the full price and still expect true.
    bool en_vigor = false;
    double recargo = 0;
    // A scale label's price goes into the line as it stands: 1.5 with a rate of 21 stays 1.5, and
    // the discount is 0. The offer's message and its in-force mark are still expected.
    std::optional<double> balanza = std::nullopt;
};
void PrintTo(const CasoLinea& c, std::ostream* os) { *os << c.que; }

ParteLinea parte(int tarifa, int grupo = 0, const char* impuestos = "I")
{
    return {tarifa, grupo, QString::fromUtf8(impuestos)};
}

class CargaLinea : public LineaArticulo, public ::testing::WithParamInterface<CasoLinea> {};

TEST_P(CargaLinea, PricesTheLineForTheParty)
{
    const CasoLinea& c = GetParam();
    // The empty policy makes this a sale, and the fixed test day decides which offers are in
    // force, so results do not depend on today's date.
    const LineaCargada l =
        carga_linea(base_datos(), articulo(c.articulo), c.parte, {}, c.cantidad, HoyPrueba, c.balanza);
    EXPECT_DOUBLE_EQ(l.cantidad, c.esperada_cantidad);
    EXPECT_DOUBLE_EQ(l.precio, c.precio);
    EXPECT_DOUBLE_EQ(l.descuento, c.descuento);
    EXPECT_DOUBLE_EQ(l.iva, c.iva);
    EXPECT_DOUBLE_EQ(l.recargo, c.recargo);
    EXPECT_EQ(l.mensaje, c.mensaje);
    EXPECT_EQ(l.oferta_en_vigor, c.en_vigor);
}

// Prices are per unit, tax included, and rounded once at the end. B2 sells at 10 plus 16 %, so 3
// for 2 gives 10 x 2 / 3 x 1.16 = 7.733, or 7.73; rounding to 6.67 before the tax would give 7.74.
// The discount comes from the cell of the party's group and the article's table, so group 3 with
// A1's table 7 reads C37. B2 rows use group 1 where they want no discount, since group 0 reads the
// 2 of C00.
INSTANTIATE_TEST_SUITE_P(
    Cases, CargaLinea,
    ::testing::Values(
        CasoLinea{"tariff 1 with tax", "A1", parte(1), std::nullopt, 1, 1.21},
        CasoLinea{"tariff 4 takes PVP 4", "A1", parte(4), std::nullopt, 1, 4.84},
        CasoLinea{"tariff 9 takes PVP 9", "A1", parte(9), std::nullopt, 1, 10.89},
        CasoLinea{"tariff 0 takes PVP 1", "A1", parte(0), std::nullopt, 1, 1.21},
        CasoLinea{"tariff 12 takes PVP 1", "A1", parte(12), std::nullopt, 1, 1.21},
        CasoLinea{"the discount of cell C37", "A1", parte(1, 3), std::nullopt, 1, 1.21, 5},
        CasoLinea{"group 0 and article group 0 read C00", "B2", parte(1, 0), std::nullopt, 1, 11.6, 2, 16, {}, true},
        CasoLinea{"an exempt party pays no tax", "A1", parte(1, 0, "E"), std::nullopt, 1, 1, 0, 0},
        CasoLinea{"a party with recargo: the line carries it", "A1", parte(1, 0, "R"), std::nullopt, 1, 1.21, 0, 21,
                  {}, false, 5.2},
        CasoLinea{"3 for 2 below its quantity", "B2", parte(1, 1), 2.0, 2, 11.6, 0, 16, {}, true},
        CasoLinea{"3 for 2 entered with 3 typed beforehand", "B2", parte(1, 1), 3.0, 3, 7.73, 0, 16, {}, true},
        CasoLinea{"fixed price, then its discount, then tax; with its message", "C3", parte(1, 1), std::nullopt, 1,
                  10.89, 0, 21, QStringLiteral("Oferta del café"), true},
        CasoLinea{"an offer out of force", "D4", parte(1, 1), std::nullopt, 1, 12.1},
        CasoLinea{"the step of a minimum sale quantity", "F6", parte(1, 1), std::nullopt, 0.5, 2.42},
        CasoLinea{"a quantity typed below the minimum stays", "F6", parte(1, 1), 0.2, 0.2, 2.42},
        CasoLinea{"a scale label's price replaces tariff, offer and tax", "C3", parte(1, 3), std::nullopt, 1, 1.5, 0,
                  21, QStringLiteral("Oferta del café"), true, 0, 1.5}));

TEST_F(LineaArticulo, AnArticleWhoseTaxTypeDoesNotExistIsRefusedForEveryParty)
{
    // The exempt regime is included because its rate would be 0 whatever the tax type, and the
    // missing type must still be refused.
    for (const char* regimen : {"I", "R", "E"}) {
        try {
            carga_linea(base_datos(), articulo("E5"), parte(1, 0, regimen), {}, std::nullopt, HoyPrueba);
            // Reached only if no exception was thrown; without it a line loaded by mistake would
            // pass unnoticed.
            ADD_FAILURE() << "loaded for " << regimen;
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.descripcion(), QStringLiteral("El tipo de impuesto 99 del artículo E5 no existe.")) << regimen;
        }
    }
}

// The one answer to an article's tax for a party, asked by reference as the price picker asks it.
TEST_F(LineaArticulo, TheArticlesTaxFollowsThePartysRegime)
{
    // An empty regime is taxed like I, without recargo.
    const struct {
        const char* regimen;
        double iva, recargo;
    } casos[] = {{"I", 21, 0}, {"R", 21, 5.2}, {"E", 0, 0}, {"", 21, 0}};
    for (const auto& c : casos) {
        const std::optional<ImpuestoArticulo> i = impuesto_articulo(base_datos(), QStringLiteral("A1"), QString::fromUtf8(c.regimen));
        ASSERT_TRUE(i) << c.regimen;
        EXPECT_DOUBLE_EQ(i->iva, c.iva) << c.regimen;
        EXPECT_DOUBLE_EQ(i->recargo, c.recargo) << c.regimen;
    }
    // An unknown article gives no answer, while an article with a missing tax type throws, so
    // callers must handle the two apart.
    EXPECT_FALSE(impuesto_articulo(base_datos(), QStringLiteral("NOEXISTE"), QStringLiteral("I")));
    EXPECT_THROW(impuesto_articulo(base_datos(), QStringLiteral("E5"), QStringLiteral("E")), ErrorTPV);
}

TEST_F(LineaArticulo, TheOfferRuleAppliesAgainAsTheQuantityChanges)
{
    const ArticuloLinea b = articulo("B2");
    // The result is optional: a value replaces the line's price, and nullopt tells the caller to
    // leave the price as it is.
    const auto precio = [&](const ArticuloLinea& a, double q) {
        return reprecia_linea(base_datos(), a, parte(1), {}, q, HoyPrueba);
    };
    // Up to the deal, past it (never applied twice) and back down.
    EXPECT_EQ(precio(b, 2), 11.6);
    EXPECT_EQ(precio(b, 3), 7.73);
    EXPECT_EQ(precio(b, 4), 7.73);
    // Going back below the deal must return the full price, not nullopt, or the line would keep
    // 7.73 for a single unit.
    EXPECT_EQ(precio(b, 1), 11.6);
    EXPECT_EQ(precio(articulo("C3"), 5), 10.89);
    // Prices that stay as the line has them.
    EXPECT_EQ(precio(articulo("A1"), 3), std::nullopt) << "no offer";
    EXPECT_EQ(precio(articulo("D4"), 3), std::nullopt) << "offer out of force";
    // A copy of B2 with one flag changed, at the quantity that gives 7.73 above, so the flag alone
    // explains the nullopt.
    ArticuloLinea pesada = b;
    pesada.bascula = true;
    EXPECT_EQ(precio(pesada, 3), std::nullopt) << "a scale article keeps its label's price";
    ArticuloLinea tecleada = b;
    tecleada.preguntar_precio = true;
    EXPECT_EQ(precio(tecleada, 3), std::nullopt) << "a price the operator types";
    // An exempt party: the deal without tax.
    EXPECT_EQ(reprecia_linea(base_datos(), b, parte(1, 0, "E"), {}, 3, HoyPrueba), 6.67);
}

// The values follow the order stock, minimum, quantity sold, expected warning, and whether the
// article asks for warnings at all.
struct CasoStock {
    const char* que;
    double stock, minimo, cantidad;
    bool avisa;
    bool avisar = true;
};
void PrintTo(const CasoStock& c, std::ostream* os) { *os << c.que; }

class AvisoStock : public ::testing::TestWithParam<CasoStock> {};

TEST_P(AvisoStock, WarnsOnlyBelowTheMinimum)
{
    const CasoStock& c = GetParam();
    ArticuloLinea a;
    a.stock = c.stock;
    a.stock_minimo = c.minimo;
    a.avisar_stock = c.avisar;
    EXPECT_EQ(avisa_stock(a, c.cantidad), c.avisa);
}

// What is left after the sale is compared with the minimum, and being equal gives no warning. The
// quantity is rounded to two decimals first: 3.005 counts as 3.01 and leaves 1.99, below 2,
// whereas rounding the remainder 1.995 would hide it. A bare comparison would also fail on tenths,
// as 0.3 - 0.1 in binary falls just under 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, AvisoStock,
                         ::testing::Values(CasoStock{"leaves 2 of minimum 2", 5, 2, 3, false},
                                           CasoStock{"leaves 1 of minimum 2", 5, 2, 4, true},
                                           CasoStock{"3,004 shows as 3,00", 5, 2, 3.004, false},
                                           CasoStock{"3,005 shows as 3,01", 5, 2, 3.005, true},
                                           CasoStock{"decimals exactly at the minimum", 5.3, 2.3, 3, false},
                                           CasoStock{"tenths exactly at the minimum", 0.3, 0.2, 0.1, false},
                                           CasoStock{"a refund line never warns", 1, 2, -3, false},
                                           CasoStock{"No Avisar Stock", 0, 2, 10, false, false}));

TEST_F(LineaArticulo, ASizeOrColourTheArticleLacksIsRefused)
{
    // "A1" is kept in M and L red, L blue, and in white without size; "B2" has no sizes.
    const QString tallas = QStringLiteral("Articulos por Tallas");
    // Gives each size row of the article its own line number, from 1 to 4.
    int linea = 0;
    for (const auto& [talla, color] : {std::pair{"M", "Rojo"}, {"L", "Rojo"}, {"L", "Azul"}, {"", "Blanco"}})
        inserta(tallas, {{QStringLiteral("Articulo"), QStringLiteral("A1")},
                         {QStringLiteral("Linea"), ++linea},
                         {QStringLiteral("Talla"), QString::fromUtf8(talla)},
                         {QStringLiteral("Color"), QString::fromUtf8(color)}});
    EXPECT_TRUE(tiene_tallas(base_datos(), QStringLiteral("A1")));
    EXPECT_FALSE(tiene_tallas(base_datos(), QStringLiteral("B2")));
    EXPECT_FALSE(tiene_tallas(base_datos(), QStringLiteral("NOEXISTE")));

    // An empty text means accepted; otherwise it is the reason shown. Checking the size alone lets
    // M through, while checking the pair refuses M with Azul because no row holds both. Nothing
    // chosen is accepted even for A1, which does have sizes.
    const struct {
        const char *articulo, *talla, *color, *solo_talla, *con_color;
    } casos[] = {
        {"A1", "", "", "", ""},
        {"A1", "M", "Rojo", "", ""},
        {"A1", "l", "azul", "", ""},  // without case, as the stock service finds it
        {"A1", "", "Blanco", "", ""},
        {"A1", "XL", "Rojo", "El artículo A1 no tiene la talla XL.", "El artículo A1 no tiene la talla XL."},
        {"A1", "M", "Azul", "", "El artículo A1 no tiene la talla M en el color Azul."},
        {"A1", "M", "", "", "El artículo A1 no tiene la talla M sin color."},
        {"A1", "", "Rojo", "", "El artículo A1 no tiene el color Rojo sin talla."},
        {"B2", "", "", "", ""},
        {"B2", "AGU001", "", "El artículo B2 no tiene tallas ni colores.", "El artículo B2 no tiene tallas ni colores."},
        {"B2", "", "Rojo", "", "El artículo B2 no tiene tallas ni colores."},
        {"NOEXISTE", "M", "Rojo", "El artículo NOEXISTE no tiene tallas ni colores.",
         "El artículo NOEXISTE no tiene tallas ni colores."},
    };
    for (const auto& c : casos) {
        // Names the article, size and colour in any failure below, since every row runs through
        // the same two checks.
        SCOPED_TRACE(std::string(c.articulo) + " " + c.talla + "/" + c.color);
        const QString a = QString::fromUtf8(c.articulo), t = QString::fromUtf8(c.talla), k = QString::fromUtf8(c.color);
        EXPECT_EQ(motivo_talla(base_datos(), a, t), QString::fromUtf8(c.solo_talla));
        EXPECT_EQ(motivo_talla_color(base_datos(), a, t, k), QString::fromUtf8(c.con_color));
    }
}

TEST(CantidadMinima, RaisesATypedQuantityToTheMinimumSale)
{
    ArticuloLinea a;
    a.minimo_vender = 3;
    EXPECT_EQ(cantidad_minima(a, 1), 3);
    EXPECT_EQ(cantidad_minima(a, 4), 4);
    // Zero is raised like any other quantity below the minimum; only negative ones, which are
    // refunds, are left alone.
    EXPECT_EQ(cantidad_minima(a, 0), 3);
    EXPECT_EQ(cantidad_minima(a, -1), -1) << "a refund line";
    // A minimum of 0 means there is none, so fractions pass unchanged.
    a.minimo_vender = 0;
    EXPECT_EQ(cantidad_minima(a, 0.2), 0.2);
}

TEST(CantidadMinima, APurchaseRaisesEveryQuantityBelowTheMinimumPurchase)
{
    const PoliticaArticulo compra = politica_articulo_compra();
    ArticuloLinea a;
    a.minimo_vender = 2;  // the sale's minimum plays no part in a purchase
    a.minimo_comprar = 12;
    // The minimum is a floor and not a pack size: 20 stays 20 instead of going up to 24. Unlike a
    // sale, a purchase raises negative quantities too, so -3 becomes 12.
    const struct {
        double tecleada, queda;
    } casos[] = {{5, 12}, {12, 12}, {20, 20}, {-3, 12}, {0, 12}, {1.5, 12}};
    for (const auto& c : casos)
        EXPECT_EQ(cantidad_minima(a, c.tecleada, compra), c.queda) << c.tecleada;
    EXPECT_EQ(a.paso(compra), 12);
    EXPECT_EQ(cantidad_minima(a, -3, PoliticaArticulo{}), -3) << "a sale's refund stays";
    a.minimo_comprar = 0;
    // Without a minimum purchase a negative quantity is kept, and the step falls back to 1.
    EXPECT_EQ(cantidad_minima(a, -3, compra), -3);
    EXPECT_EQ(a.paso(compra), 1);
}

// A purchase line: "Z9" costs 3,00 to buy, sells at 10,00 with the 3-for-2 offer, buys at least
// 12 and is also supplier "PRV9"'s reference; "E5"'s tax type does not exist.
TEST_F(LineaArticulo, APurchaseLineIsPricedAtTheLastPurchaseWithTheSuppliersTax)
{
    inserta(QStringLiteral("Articulos"), {{QStringLiteral("Referencia"), QStringLiteral("Z9")},
                                          {QStringLiteral("Descripcion"), QStringLiteral("Zumo")},
                                          {QStringLiteral("Tipo Impuesto"), 2},
                                          {QStringLiteral("PVP 1"), 10},
                                          {QStringLiteral("Oferta"), 1},
                                          {QStringLiteral("Ultimo Precio Compra"), 3},
                                          {QStringLiteral("Minimo Comprar"), 12},
                                          {QStringLiteral("Referencia Proveedor"), QStringLiteral("PRV9")}});
    // The same policy must go to the read and to the load: the read uses it to choose the cost
    // field, and the load to price from that cost and apply the purchase minimum.
    const PoliticaArticulo compra = politica_articulo_compra();
    const auto lee = [&](const char* ref) {
        const auto a = lee_articulo_linea(base_datos(), QString::fromUtf8(ref), compra);
        EXPECT_TRUE(a.has_value()) << ref;
        return a.value_or(ArticuloLinea{});
    };
    const ArticuloLinea z = lee("Z9");
    EXPECT_DOUBLE_EQ(z.coste, 3);
    EXPECT_DOUBLE_EQ(z.minimo_comprar, 12);
    const struct {
        const char* que;
        const char* articulo;
        const char* regimen;
        std::optional<double> cantidad;
        double esperada, precio, iva, recargo;
    } casos[] = {
        {"ordinary supplier", "Z9", "I", std::nullopt, 12, 3, 16, 0},
        {"supplier with recargo; no offer at 12", "Z9", "R", std::nullopt, 12, 3, 16, 4},
        {"exempt supplier", "Z9", "E", std::nullopt, 12, 3, 0, 0},
        {"a quantity given below the minimum", "Z9", "I", 3.0, 12, 3, 16, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Tariff 1 would give PVP 1, which is 10, so a price of 3 shows that the cost is used.
        // Loading also raises the given 3 units to 12, which a sale does not do.
        const LineaCargada l = carga_linea(base_datos(), lee(c.articulo), parte(1, 0, c.regimen), compra, c.cantidad, HoyPrueba);
        EXPECT_DOUBLE_EQ(l.cantidad, c.esperada);
        // The purchase price carries no tax: it stays 3 under every regime, and the rates are only
        // noted beside it.
        EXPECT_DOUBLE_EQ(l.precio, c.precio);
        EXPECT_DOUBLE_EQ(l.iva, c.iva);
        EXPECT_DOUBLE_EQ(l.recargo, c.recargo);
        EXPECT_FALSE(l.oferta_en_vigor);
        EXPECT_FALSE(l.mensaje.has_value());
        EXPECT_FALSE(l.aviso_stock);
    }
    // At 30 units the 3 for 2 would apply in a sale; here nullopt keeps the price the line already
    // has.
    EXPECT_EQ(reprecia_linea(base_datos(), z, parte(1), compra, 30, HoyPrueba), std::nullopt) << "no offer in purchases";
    // An article whose tax type does not exist is bought at no made-up rate: refused, as a sale.
    try {
        carga_linea(base_datos(), lee("E5"), parte(1, 0, "R"), compra, std::nullopt, HoyPrueba);
        ADD_FAILURE() << "a purchase line loaded with no tax type";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.descripcion(), QStringLiteral("El tipo de impuesto 99 del artículo E5 no existe."));
    }
    // Codes: a supplier reference only where asked, after the article's code and the barcodes.
    EXPECT_EQ(resuelve_codigo(base_datos(), QStringLiteral("prv9"), {}, true).articulo, QStringLiteral("Z9"));
    EXPECT_FALSE(resuelve_codigo(base_datos(), QStringLiteral("PRV9"), {}).existe);
    // An empty reference names no article.
    EXPECT_EQ(articulo_de_referencia_proveedor(base_datos(), QString()), QString());
}

// A scan is told from a person's typing by the gaps between its keys, the Enter included.
TEST(RitmoEscaner, KeysNoMoreThanTheScannersPauseApartAreAScan)
{
    const struct {
        const char* que;
        // Key times in milliseconds, the last one being the Enter. At least two are needed,
        // because a single time has no gap to measure.
        std::vector<quint64> instantes;
        bool escaner;
    } casos[] = {
        {"no pause at all", {5000, 5000, 5000, 5000, 5000}, true},
        {"a USB scanner", {5000, 5004, 5008, 5012, 5016}, true},
        {"a wireless one for slow hosts", {5000, 5050, 5100, 5150}, true},
        {"each gap the longest a scan has", {5000, 5000 + PausaEscaner, 5000 + 2 * PausaEscaner}, true},
        {"a quick person", {5000, 5110, 5230, 5380}, false},
        {"a scan then a pause before Enter", {5000, 5004, 5008, 5008 + PausaEscaner + 1}, false},
        {"a pause inside the code", {5000, 5300, 5304, 5308}, false},
        {"one character and its Enter at once", {5000, 5001}, true},
        {"Enter alone", {5000}, false},
        {"nothing", {}, false},
        {"a clock that went back", {5000, 4990, 4995}, false},
        // The X server's clock is 32 bits of milliseconds: a burst across its wrap is a burst.
        {"a scan across the X clock's wrap", {0xFFFFFFF4, 0xFFFFFFF8, 0xFFFFFFFC, 0x1, 0x5}, true},
        {"a person across the X clock's wrap", {0xFFFFFF80, 0x40, 0x100}, false},
    };
    // Every gap must be within the pause: a gap equal to it passes and one millisecond more fails.
    // Gaps are taken modulo 32 bits, so 0xFFFFFFFC to 0x1 is 5. The same arithmetic turns a step
    // back from 5000 to 4990 into a huge gap, which is no scan.
    for (const auto& c : casos)
        EXPECT_EQ(al_ritmo_de_escaner(c.instantes), c.escaner) << c.que;
}

}  // namespace
}  // namespace tpv
