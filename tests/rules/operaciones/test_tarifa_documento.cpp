// Re-pricing a document's lines at a tariff: each of the nine prices found by the line's code as
// the article key compares it, a code of no article (empty, free text, a delivery-note line)
// given nothing, a tariff outside 1..9 refused with its message, and the price converted into
// the document's own currency.
#include "rules/operaciones/tarifa_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "rules/numeros/conversiones.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using Precios = std::vector<std::optional<double>>;
constexpr std::nullopt_t Nada = std::nullopt;

class TarifaDocumento : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = Euros;
        vp().RelacionMonedas = 166.386f;
        vp().DecimalesPesetas = 0;
        vp().DecimalesEuros = 2;
        // Article "CAFÉ" sells at 10 x n + 0,25 at tariff n, "TÉ" at n; "SIN" has no prices.
        QVariantMap cafe{{"Referencia", QStringLiteral("CAFÉ")}}, te{{"Referencia", QStringLiteral("TÉ")}},
            sin{{"Referencia", QStringLiteral("SIN")}};
        for (int n = 1; n <= 9; ++n) {
            const QString campo = QStringLiteral("PVP %1").arg(n);
            cafe.insert(campo, 10.0 * n + 0.25);
            te.insert(campo, double(n));
            sin.insert(campo, QVariant());
        }
        for (const QVariantMap& a : {cafe, te, sin})
            inserta(QStringLiteral("Articulos"), a);
    }
};

// Every tariff prices each row from its own field; codes compare as the key does (without case or
// accent), repeat freely, and a row whose code is empty, is no article or has no price gets
// nothing.
TEST_F(TarifaDocumento, EachTariffPricesEveryRowWhoseCodeIsAnArticle)
{
    const QStringList codigos{QStringLiteral("CAFÉ"), QString(),      QStringLiteral("Descuento especial"),
                              QStringLiteral("ALBARAN5"), QStringLiteral("te"), QStringLiteral("cafe"),
                              QStringLiteral("SIN")};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const double cafe = 10.0 * n + 0.25;
        EXPECT_EQ(precios_tarifa(base_datos(), codigos, n, Euros),
                  (Precios{cafe, Nada, Nada, Nada, double(n), cafe, Nada}));
    }
    EXPECT_TRUE(precios_tarifa(base_datos(), {}, 3, Euros).empty());
    EXPECT_EQ(precios_tarifa(base_datos(), {QString(), QStringLiteral("X")}, 3, Euros), (Precios{Nada, Nada}));
}

TEST_F(TarifaDocumento, ATariffOutsideOneToNineIsRefused)
{
    for (int n : {0, 10, -1}) {
        SCOPED_TRACE(n);
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { precios_tarifa(base_datos(), {QStringLiteral("CAFÉ")}, n, Euros); }, &texto),
                  ErrorTarifaFueraDeRango);
        EXPECT_EQ(texto, QStringLiteral("La tarifa ha de estar entre 1 y 9."));
    }
}

// The prices are kept in the principal currency and go on the lines in the document's, rounded
// to its decimals.
TEST_F(TarifaDocumento, APriceGoesOnTheLineInTheDocumentsCurrency)
{
    const struct {
        int principal;
        int moneda;
        int tarifa;
        double precio;
    } casos[] = {
        {Euros, Pesetas, 1, 1705},     // 10,25 EUR
        {Euros, Euros, 1, 10.25},
        {Euros, Pesetas, 9, 15016},    // 90,25 EUR
        {Pesetas, Euros, 9, 0.54},     // 90,25 pts
        {Pesetas, Pesetas, 2, 20},     // 20,25 pts at the pesetas' decimals
        {Pesetas, 0, 2, 20},           // a document of no known currency is in the principal one
        {Euros, 0, 2, 20.25},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.principal) + " -> " + std::to_string(c.moneda));
        vp().MonedaPrincipal = static_cast<std::int16_t>(c.principal);
        EXPECT_EQ(precios_tarifa(base_datos(), {QStringLiteral("CAFÉ")}, c.tarifa, c.moneda), (Precios{c.precio}));
    }
}

// A file that lacks one of the price fields prices nothing at that tariff, and the others still.
TEST_F(TarifaDocumento, AnOlderFileWithoutThePriceFieldPricesNothingAtThatTariff)
{
    const QString ruta = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    prueba::inserta_filas(ruta, QStringLiteral("Articulos"),
                          {{{QStringLiteral("Referencia"), QStringLiteral("V1")},
                            {QStringLiteral("PVP 1"), 3},
                            {QStringLiteral("PVP 4"), 7}}});
    prueba::quita_campo(ruta, QStringLiteral("Articulos"), QStringLiteral("PVP 4"));
    ConexionPrivada c(ruta);
    EXPECT_EQ(precios_tarifa(c, {QStringLiteral("V1")}, 4, Euros), (Precios{Nada}));
    EXPECT_EQ(precios_tarifa(c, {QStringLiteral("V1")}, 1, Euros), (Precios{3.0}));
}

}  // namespace
}  // namespace tpv
