// Scale labels: the default layout and moved parts, the price's whole part and decimals, codes of
// the wrong length or with labels off, articles sold by scale label and identifiers, and layouts
// that cannot be applied.

#include "rules/maestros/etiqueta_balanza.h"

#include "base/error.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

// Checks how a scale label's code is cut into the article it names and its price, using one layout
// and altered copies of it. Each row pairs a layout with a code, and a lambda answers which
// articles are sold by scale label, so no database is needed. A code of another length is no
// label; next, a layout that cannot be cut throws; only then must the reference part equal an
// identifier or name a scale article. The second test pins down the first two of those steps.
TEST(EtiquetaBalanza, TheCodeCarriesItsArticleAndPriceOnlyWhenItIsALabel)
{
    const FormatoBalanza normal{.activa = true};
    FormatoBalanza referenciaLarga = normal;
    // Identifiers are compared with the reference part, not with the start of the code. Characters
    // 3 to 7 of 2399999007500 are 99999, so its leading 23 does not make it a label.
    referenciaLarga.inicioReferencia = 3;
    referenciaLarga.largoReferencia = 5;
    FormatoBalanza sinDecimales = normal;
    // The price part of 2300000001505 is 00150, without the closing 5. It reads as 150 with no
    // decimals, 1.50 with the default two and 0.150 with three.
    sinDecimales.decimales = 0;
    FormatoBalanza tresDecimales = normal;
    tresDecimales.decimales = 3;
    FormatoBalanza apagada = normal;
    apagada.activa = false;
    FormatoBalanza sinIdentificadores = normal;
    sinIdentificadores.identificadores = {QString(), QString()};
    FormatoBalanza repetidos = normal;
    repetidos.identificadores = {QStringLiteral("23"), QStringLiteral("23"), QStringLiteral("44")};
    FormatoBalanza pasaDelFinal = normal;
    // A start beyond the 13 characters leaves no reference to match, so the answer is no label. A
    // start of 0 throws instead, as the next test expects.
    pasaDelFinal.inicioReferencia = 14;

    // Articles sold by scale label: "44" and "12345".
    const auto bascula = [](const QString& r) { return r == QLatin1String("44") || r == QLatin1String("12345"); };
    struct Caso {
        const char* que;
        const FormatoBalanza* formato;
        const char* codigo;
        const char* articulo;  // nullptr: not a label
        double precio;
    } casos[] = {
        {"default layout, identifier 23", &normal, "2300000001505", "23", 1.50},
        {"whole part and decimals", &normal, "2300000123455", "23", 123.45},
        {"the second identifier", &normal, "2499999000997", "24", 0.99},
        {"no decimals", &sinDecimales, "2300000001505", "23", 150},
        {"three decimals", &tresDecimales, "2300000001505", "23", 0.15},
        {"labels off", &apagada, "2300000001505", nullptr, 0},
        {"one character short", &normal, "230000000150", nullptr, 0},
        {"one character long", &normal, "23000000015050", nullptr, 0},
        {"an ordinary EAN-13", &normal, "8412345678905", nullptr, 0},
        {"an article sold by scale label, no identifier", &sinIdentificadores, "4400000002004", "44", 2.00},
        {"a moved reference part names a scale article", &referenciaLarga, "2312345007500", "12345", 7.50},
        {"a moved reference part that is no scale article", &referenciaLarga, "2399999007500", nullptr, 0},
        {"identical identifiers and a scale article's code", &repetidos, "4400000002004", "44", 2.00},
        {"a price piece that is no number counts 0", &normal, "23000000A1505", "23", 0.50},
        {"a reference part past the end is never a label", &pasaDelFinal, "2300000001505", nullptr, 0},
        {"empty identifiers match no reference part", &sinIdentificadores, "2300000001505", nullptr, 0},
    };
    for (const Caso& c : casos) {
        const std::optional<EtiquetaBalanza> e = etiqueta_balanza(QString::fromUtf8(c.codigo), *c.formato, bascula);
        if (!c.articulo) {
            EXPECT_FALSE(e.has_value()) << c.que;
            continue;
        }
        ASSERT_TRUE(e.has_value()) << c.que;
        EXPECT_EQ(e->articulo, QString::fromUtf8(c.articulo)) << c.que;
        EXPECT_DOUBLE_EQ(e->precio, c.precio) << c.que;
    }
}

// A layout that cannot be cut fails for every code of its length (ordinary barcodes included),
// and for none of another length.
TEST(EtiquetaBalanza, ALayoutThatCannotBeAppliedFailsForEveryCodeOfItsLength)
{
    const FormatoBalanza normal{.activa = true};
    FormatoBalanza inicioCero = normal;
    inicioCero.inicioPrecio = 0;
    FormatoBalanza referenciaCero = normal;
    referenciaCero.inicioReferencia = 0;
    // The price part has five characters, so six decimals cannot be cut from it.
    FormatoBalanza demasiadosDecimales = normal;
    demasiadosDecimales.decimales = 6;
    for (const FormatoBalanza* f : {&inicioCero, &referenciaCero, &demasiadosDecimales}) {
        EXPECT_THROW(etiqueta_balanza(QStringLiteral("8412345678905"), *f, {}), ErrorTPV);
        // The length is compared before the layout is judged, so twelve characters are simply no
        // label.
        EXPECT_FALSE(etiqueta_balanza(QStringLiteral("841234567890"), *f, {}).has_value());
    }
}

}  // namespace
