// HTML file names, numbers for HTML, line breaks, print colours and amounts in two currencies.
#include "rules/impresos/textos_salida.h"

#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "base/variables.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

// The name is built from the type in lower case, with the first word in the singular, the linking
// words dropped and underscores between the rest, followed by the number: "Pagos de Notas de
// Compra" with 5 gives pago_notas_compra5.htm. The three invoice types share the number 15 on
// purpose, since the type alone must keep their files apart.
TEST(TextosSalida, HtmlFileNamesNeverShareANameBetweenTypes)
{
    struct Caso {
        const char* tipo;
        std::int32_t numero;
        const char* esperado;
    } const casos[] = {
        {"Ingresos", 2, "ingreso2.htm"},
        {"Gastos", 0, "gasto0.htm"},
        {"Tickets de Venta", 3, "ticket_venta3.htm"},
        {"Facturas de Venta", 15, "factura_venta15.htm"},
        {"Facturas de Compra", 15, "factura_compra15.htm"},
        {"Facturas ProForma", 15, "factura_proforma15.htm"},
        {"Albaranes de Venta", 7, "albaran_venta7.htm"},
        {"Albaranes de Compra", 7, "albaran_compra7.htm"},
        {"Pedidos de Clientes", 9, "pedido_clientes9.htm"},
        {"Pedidos a Proveedores", 9, "pedido_proveedores9.htm"},
        {"Notas de Venta", 1, "nota_venta1.htm"},
        {"Notas de Compra", 1, "nota_compra1.htm"},
        {"Recibos de Clientes", 40, "recibo_clientes40.htm"},
        {"Pagos de Notas de Compra", 5, "pago_notas_compra5.htm"},
        {"Presupuestos de Venta", 1234567, "presupuesto_venta1234567.htm"},
        {"", 12, "12.htm"},
        // nothing but letters and digits of the type reaches the name: never a folder
        {"../Facturas de Venta/..", 1, "factura_venta1.htm"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nombre_fichero_html(QString::fromUtf8(c.tipo), c.numero), QString::fromUtf8(c.esperado)) << c.tipo;
}

TEST(TextosSalida, NumbersForHtmlHaveAPointAndNoGrouping)
{
    // The value may be a double, a float, an integer or a text. The float 0.1f must give "0.1" and
    // not the longer digits it shows once widened to double. A text that is a number has its comma
    // turned into a point, and one that is no number passes through unchanged.
    struct Caso {
        QVariant valor;
        const char* esperado;
    } const casos[] = {
        {2.5, "2.5"}, {12.0, "12"}, {12, "12"}, {1234.0, "1234"}, {-1234.75, "-1234.75"},
        {QVariant(0.1f), "0.1"}, {QStringLiteral("2,5"), "2.5"}, {QStringLiteral("abc"), "abc"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto_punto_decimal(c.valor), QString::fromUtf8(c.esperado)) << qPrintable(c.valor.toString());
    // the system's separators ("." decimals, "," thousands) give the same text
    formato_numerico() = {QLatin1Char('.'), QLatin1Char(',')};
    // With these separators a grouped number would read "1,234", so this shows that grouping is
    // left out and not just that one separator is replaced.
    EXPECT_EQ(texto_punto_decimal(1234.0), QStringLiteral("1234"));
    EXPECT_EQ(texto_punto_decimal(2.5), QStringLiteral("2.5"));
}

TEST(TextosSalida, LineBreaksAreRemovedAndNothingElse)
{
    // Both characters of a line break vanish without a space in their place, so the words on
    // either side are joined. Tabs and spaces stay.
    EXPECT_EQ(quita_saltos_linea(QStringLiteral("Primera\r\nsegunda")), QStringLiteral("Primerasegunda"));
    EXPECT_EQ(quita_saltos_linea(QStringLiteral("\na b\r\tc\n")), QStringLiteral("a b\tc"));
    EXPECT_EQ(quita_saltos_linea(QString()), QString());
}

TEST(TextosSalida, PrintColoursByExactName)
{
    // The values hold blue in the high byte and red in the low one: "Azul" is 0x800000 and "Rojo"
    // is 0x000080. Read as RGB, the two would be swapped. "Blanco" is a light grey; full white is
    // "Blanco brillante".
    struct Caso {
        const char* nombre;
        std::uint32_t color;
    } const casos[] = {
        {"Negro", 0x000000}, {"Azul", 0x800000}, {"Verde", 0x008000}, {"Aguamarina", 0x808000},
        {"Rojo", 0x000080}, {"Fucsia", 0x800080}, {"Amarillo", 0x008080}, {"Blanco", 0xC0C0C0},
        {"Gris", 0x808080}, {"Azul Claro", 0xFF0000}, {"Verde claro", 0x00FF00},
        {"Aguamarina claro", 0xFFFF00}, {"Rojo claro", 0x0000FF}, {"Fucsia claro", 0xFF00FF},
        {"Amarillo claro", 0x00FFFF}, {"Blanco brillante", 0xFFFFFF},
        // letter case counts; unknown names are black
        {"Azul claro", 0}, {"rojo", 0}, {"", 0}, {"Violeta", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(color_de_nombre(QString::fromUtf8(c.nombre)), c.color) << c.nombre;
}

TEST(TextosSalida, AmountsInBothCurrencies)
{
    // The rate is pesetas per euro. With euros as main currency (2), 10 x 166.386 = 1663.86 is
    // shown as 1.664; with pesetas (1), 1000 / 166.386 = 6.0101 is shown as 6,01. The currency in
    // parentheses is the one that carries a label, and each is rounded to its own decimals.
    vp().DecimalesEuros = 2;
    vp().DecimalesPesetas = 0;
    vp().RelacionMonedas = 166.386f;
    struct Caso {
        bool dual;
        std::int16_t principal;
        const char* texto_euros;
        const char* texto_pesetas;
        QVariant importe;
        const char* esperado;
    } const casos[] = {
        {true, 2, "", "", 10.0, "10,00 (1.664 pts.)"},
        {true, 1, "", "", 1000.0, "1.000 (6,01 euros)"},
        {true, 2, "€", "ptas", 10.0, "10,00 (1.664 ptas)"},
        {true, 1, "€", "ptas", 1000, "1.000 (6,01 €)"},
        {true, 2, "", "", -1234.5, "-1.234,50 (-205.404 pts.)"},
        {true, 2, "", "", QStringLiteral("10,00"), "10,00 (1.664 pts.)"},
        {true, 2, "", "", QStringLiteral("diez"), ""},
        {false, 2, "", "", 10.0, "10,00"},
        {false, 1, "", "", 1000.4, "1.000"},
        {false, 2, "", "", QStringLiteral("diez"), "diez"},
    };
    for (const Caso& c : casos) {
        // importe_dual takes just the amount and reads the rest from shared settings, so all four
        // are set again for each case before the call; otherwise the mode or the labels of the
        // previous case would carry over.
        vp().MonedaDual = c.dual;
        vp().MonedaPrincipal = c.principal;
        escribe_ajuste(ajuste::TextoMonedaPrincipal, QString::fromUtf8(c.texto_euros));
        escribe_ajuste(ajuste::TextoMonedaSecundaria, QString::fromUtf8(c.texto_pesetas));
        EXPECT_EQ(importe_dual(c.importe), QString::fromUtf8(c.esperado)) << qPrintable(c.importe.toString());
    }
}

}  // namespace
