// The named items of a document's HTML page: company, party and document items of the header,
// the detail items of a line, the totals, receipt and party items of the footer, and plain
// fields of the header record in either band.

#include "output/html_documento.h"

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "data/conexion.h"
#include "output/html_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// 75 characters whose last blank within the first 70 is the 62nd.
const QString Observaciones =
    QStringLiteral("Entregar por la puerta de atras del almacen antes de las diez ") + QStringLiteral("(urgentísimo)");

// Fixture for checking one element at a time: a test names a file, a band, an item and a record
// number, and valor() builds a format holding only that element, writes the page and cuts the text
// out. The records below are shared, so changing one amount or code changes expected values in
// several tables.
class HtmlBandas : public EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base set-up comes first because all the rows below go into the company database that
        // the fixture works on.
        EmpresaAbierta::SetUp();
        QVariantMap empresa = opciones_habituales();
        empresa.insert({{"Codigo", 1},
                        {"Nombre", "Mi Empresa"},
                        {"NIF", "B12345678"},
                        {"Codigo Postal", 8001},
                        {"Registro Mercantil", "RM Madrid T 1"}});
        // The company row is stored before carga_opciones_empresa() runs, so that the options
        // loaded can come from it. Tests that need other options change vp() afterwards.
        inserta("Datos Empresa", empresa);
        carga_opciones_empresa();

        // Zone 3 is the only zone. Customer 2 points to zone 7, which has no row, so that "Zona
        // Cliente" can be seen with a broken reference: the code stays and a notice takes the
        // place of the name.
        inserta_parte("Zonas", 3, "Centro");
        // The name holds an apostrophe, an ampersand and angle brackets, the characters that must
        // come out escaped. The postal code goes in as the number 8001 and the customer item must
        // give it five digits, "08001". The "00" of DC tells the bands apart: the header prints
        // it, the footer blanks it.
        inserta_parte("Clientes", 1, "Hijos de O'Neil & <Cía>", {{"Zona", 3}, {"Codigo Postal", 8001}, {"DC", "00"}});
        inserta_parte("Clientes", 2, "Sin Zona", {{"Zona", 7}});
        inserta_parte("Proveedores", 1, "Suministros SA", {{"Codigo Postal", 28001}});
        inserta_parte("Cajas", 1, "Caja Central");
        inserta_parte("Dependientes", 4, "Ana");
        inserta_parte("Representantes", 2, "Luis");
        inserta_parte("Formas de Pago", 5, "Contado");
        inserta_parte("Familias", 2, "Tornillería");
        // Family 0 supplies the name shown when there is no usable family: article B has a null
        // one, and article ZZ of the detail test is not stored at all. Both expect "Sin familia".
        inserta_parte("Familias", 0, "Sin familia");
        inserta("Articulos", {{"Referencia", "A"}, {"Familia", 2}, {"Unidades Bulto", 12}, {"Peso", 1.5},
                              {"Fecha Alta", "2004-03-05"}});
        // Zero units per package is the divisor case: "Cantidad Cajas" must stay empty for B,
        // where article A gives 25 / 12 = 2,08.
        inserta("Articulos", {{"Referencia", "B"}, {"Familia", QVariant()}, {"Unidades Bulto", 0}});

        // Invoice 5: two IVA rates, 20 at 16 % and 50 at 7 %.
        inserta("Cabecera Facturas de Venta",
                {{"Numero", 5}, {"Fecha", "2004-03-05"}, {"Moneda", 2}, {"Cliente", 1}, {"Tipo Portes", "P"},
                 {"Representante", 2}, {"Forma de Pago", 5}, {"Codigo Postal", 8001},
                 {"Observaciones", Observaciones}, {"Total Documento", 76.7}});
        // The first line gives 2 x 10 = 20 with 3.20 of IVA, the second 50 with 3.50. The footer
        // figures follow: 70 of base, 6.70 of IVA and 76.70 in total, the same total that the
        // header row stores.
        inserta("Lineas Facturas de Venta",
                {{"Numero", 5}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 2}, {"Precio", 10}, {"IVA", 16}});
        inserta("Lineas Facturas de Venta",
                {{"Numero", 5}, {"Linea", 2}, {"Articulo", "B"}, {"Cantidad", 1}, {"Precio", 50}, {"IVA", 7}});
        // Invoice 6 covers the weak values: a small "p", which does not count as "P" and prints
        // DEBIDOS, a customer without postal code, and no date. Invoice 8 has a customer code with
        // no row and no carriage type.
        inserta("Cabecera Facturas de Venta", {{"Numero", 6}, {"Moneda", 2}, {"Cliente", 2}, {"Tipo Portes", "p"}});
        inserta("Cabecera Facturas de Venta", {{"Numero", 8}, {"Moneda", 2}, {"Cliente", 99}});
        // A ticket keeps its payment form as text, not as a code of "Formas de Pago" as invoice 5
        // does, so "Nombre Forma de Pago" is expected empty for it.
        inserta("Cabecera Tickets de Venta",
                {{"Numero", 3}, {"Moneda", 2}, {"Caja", 1}, {"Dependiente", 4}, {"Cliente", 1},
                 {"Forma de Pago", "Efectivo"}});
        inserta("Cabecera Facturas de Compra", {{"Numero", 2}, {"Moneda", 2}, {"Proveedor", 1}, {"Tipo Portes", "D"}});
        // The four receipts differ in currency and amount: 10 in euros, 11 in pesetas and so
        // without decimals, 12 with a null amount, and 13 with cents for the amount in words.
        inserta("Recibos de Clientes", {{"Numero Recibo", 10}, {"Moneda", 2}, {"Importe", 1234.5}, {"Cliente", 1}});
        inserta("Recibos de Clientes", {{"Numero Recibo", 11}, {"Moneda", 1}, {"Importe", 1000}});
        inserta("Recibos de Clientes", {{"Numero Recibo", 12}, {"Moneda", 2}, {"Importe", QVariant()}});
        inserta("Recibos de Clientes", {{"Numero Recibo", 13}, {"Moneda", 2}, {"Importe", 12.45}});
        inserta("Gastos", {{"Numero Gasto", 4}, {"Moneda", 2}, {"Importe", 6.01}});
    }

    // The page of record `numero` through a new format of `fichero` holding one element.
    QString pagina(const QString& fichero, const char* banda, const QString& campo, int numero,
                   const QString& texto = {})
    {
        // A new code for each call keeps the elements of earlier calls off the page, since a test
        // calls this many times on the same database. The first format gets 101.
        ++formato_;
        // The footer starts at the page height less the footer height, 29.7 - 6 = 23.7. With the
        // element's vertical position of 1, a footer element stands at 24.7, while in the header
        // it stands at 1.
        inserta("Formatos Impresion Documentos",
                {{"Codigo", formato_}, {"Fichero", fichero}, {"Alto", 29.7}, {"Alto Cabecera", 8}, {"Alto Pie", 6}});
        // The colour matters to valor(), which finds the element by the black colour code at the
        // end of its style. A different colour here would make every value come back as
        // "(ninguno)".
        inserta("Campos Impresion Documentos",
                {{"Codigo", formato_}, {"Ubicacion", banda}, {"Linea", 1}, {"Campo", campo}, {"Texto", texto},
                 {"Horizontal", 2}, {"Vertical", 1}, {"Fuente", "Arial"}, {"Tamaño", 10}, {"Color", "Negro"}});
        return pagina_documento_html(base_datos(), formato_, numero, medidas_html_prueba());
    }

    // The escaped text of that page's one element; "(ninguno)" when it has none.
    QString valor(const QString& fichero, const char* banda, const QString& campo, int numero,
                  const QString& texto = {})
    {
        const QString p = pagina(fichero, banda, campo, numero, texto);
        // The search stops at the first element of the page. A text split into several elements
        // would therefore yield only its first piece, and the split test compares whole pages
        // instead.
        const qsizetype inicio = p.indexOf(QLatin1String("color:#000000'>\r\n"));
        // A page without any element is kept apart from an element whose text is empty. The tables
        // below expect "" for an empty item, so an element that vanished would fail them.
        if (inicio < 0)
            return QStringLiteral("(ninguno)");
        // 17 is the length of the marker: 15 characters up to the closing bracket of the tag, plus
        // carriage return and line feed. It has to change together with the searched text.
        const qsizetype desde = inicio + 17;
        return p.mid(desde, p.indexOf(QLatin1String("</div>"), desde) - desde);
    }

    // One row of a table. The text is passed on to the element and is only filled in for "Texto
    // Fijo", so the other rows can leave it out.
    struct Caso {
        const char* fichero;
        int numero;
        QString campo;
        QString esperado;
        QString texto = {};
    };

    // GoogleTest builds a new fixture object for each test, so the count starts again from 100
    // every time.
    int formato_ = 100;
};

// These are the file names a format stores. For invoices and tickets the header rows are in the
// table of the same name with "Cabecera " in front; receipts are a single table with exactly this
// name.
const char* const Factura = "Facturas de Venta";
const char* const Ticket = "Tickets de Venta";
const char* const Compra = "Facturas de Compra";
const char* const Recibo = "Recibos de Clientes";

}  // namespace

// Covers where a header value comes from and what happens when the source is absent. Item names
// are matched with their capitals: "Nombre Caja" gives the till's name, but "nombre caja" is taken
// as a plain field, finds no such column and prints nothing.
TEST_F(HtmlBandas, EachHeaderItemGivesItsValue)
{
    // A missing invoice and a missing customer are different cases: invoice 99 has no record and
    // prints empty items, while invoice 8 exists with an unknown customer and still prints "00000"
    // as postal code. "Importe en Euros" gives the amount in the other currency: 1000 pesetas /
    // 166.386 = 6,01, and 6.01 euros x 166.386 = 999.98, shown as 1.000.
    const Caso casos[] = {
        // Company items, also for a record that does not exist.
        {Factura, 5, "Nombre Empresa", "Mi Empresa"},
        {Factura, 5, "Codigo Postal Empresa", "08001"},
        {Factura, 5, "Registro Mercantil Empresa", "RM Madrid T 1"},
        {Factura, 5, "Registro Mercantil Empres", "RM Madrid T 1"},
        {Factura, 5, "Reg. Mercantil Empresa", "RM Madrid T 1"},
        {Factura, 99, "NIF Empresa", "B12345678"},
        {Factura, 5, "nombre empresa", ""},
        {Compra, 2, "Nombre Obra", ""},
        // Party items.
        {Ticket, 3, "Nombre Caja", "Caja Central"},
        {Ticket, 3, "Nombre Dependiente", "Ana"},
        {Ticket, 3, "Nombre Forma de Pago", ""},
        {Ticket, 3, "nombre caja", ""},
        {Factura, 5, "Razon Social Cliente", "Hijos de O&#39;Neil &amp; &lt;Cía&gt;"},
        {Factura, 5, "Codigo Postal Cliente", "08001"},
        {Factura, 6, "Codigo Postal Cliente", "00000"},
        {Factura, 8, "Codigo Postal Cliente", "00000"},
        {Factura, 8, "Razon Social Cliente", ""},
        {Factura, 99, "Razon Social Cliente", ""},
        {Factura, 5, "Zona Cliente", "3 - Centro"},
        {Factura, 6, "Zona Cliente", "7 -  ¡¡ NO EXISTE !! "},
        {Factura, 99, "Zona Cliente", ""},
        {Factura, 5, "DC Banco Cliente", "00"},
        {Factura, 5, "Nombre Representante", "Luis"},
        {Factura, 5, "Nombre Forma de Pago", "Contado"},
        {Compra, 2, "Razon Social Proveedor", "Suministros SA"},
        {Compra, 2, "Codigo Postal Proveedor", "28001"},
        {Compra, 2, "Razon Social Cliente", ""},
        // Document items.
        {Factura, 5, "Tipo Portes", "PAGADOS"},
        {Factura, 6, "Tipo Portes", "DEBIDOS"},
        {Factura, 8, "Tipo Portes", "DEBIDOS"},
        {Compra, 2, "Tipo Portes", "DEBIDOS"},
        {Factura, 99, "Tipo Portes", ""},
        {Factura, 5, "Codigo Postal", "08001"},
        {Factura, 6, "Codigo Postal", "00000"},
        {Factura, 5, "Numero Pagina", "1"},
        {Factura, 99, "Numero Pagina", ""},
        {Recibo, 10, "Importe", "1.234,50"},
        {Recibo, 11, "Importe", "1.000"},
        {Factura, 5, "Importe", ""},
        {Recibo, 11, "Importe en Euros", "6,01"},
        {"Gastos", 4, "Importe en Euros", "1.000"},
        {Recibo, 12, "Importe en Euros", "0"},
        {Recibo, 13, "Importe en Letra", "#DOCE EUROS CUARENTA Y CINCO CENTIMOS#"},
        {Recibo, 12, "Importe en Letra", ""},
        // Plain fields: columns found without regard to capitals, shown by their type, an amount
        // with its currency's decimals; the header writes zeros.
        {Recibo, 10, "importe", "1.234,50"},
        {Recibo, 11, "importe", "1.000"},
        {Factura, 5, "Total Documento", "76,70"},
        {Factura, 5, "Fecha", "05-03-2004"},
        {Factura, 6, "Fecha", ""},
        {Factura, 5, "Importe Parte", ""},
        {Factura, 5, "Campo Que No Existe", ""},
        {Factura, 5, "Texto Fijo", "0", "0"},
        {Factura, 6, "Descuento PP", "0"},
    };
    // EXPECT lets the remaining rows run after a failure, so the message has to name the file, the
    // record and the item to tell which row it was.
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.fichero, "Cabecera", c.campo, c.numero, c.texto), c.esperado)
            << c.fichero << " " << c.numero << " " << c.campo.toStdString();
}

// The same records as in the header test, read through the footer, whose rules differ: calculated
// totals exist here, zeros are blanked, and names such as "Nombre Caja" or "Codigo Postal" lose
// their special meaning. The last one prints 8001 as stored, without the leading zero.
TEST_F(HtmlBandas, EachFooterItemGivesItsValue)
{
    // With euros as principal currency "Total Euros" shows the pesetas: 76.70 x 166.386 =
    // 12,761.8, printed as 12.762. An unused tax slot, one past the last such as "IVA 6", and a
    // missing record all print nothing.
    const Caso casos[] = {
        // Components in the principal currency, "Total" with the total decimals.
        {Factura, 5, "Suma Bruto", "70,00"},
        {Factura, 5, "Suma Neto", "70,00"},
        {Factura, 5, "Total IVA", "6,70"},
        {Factura, 5, "Total", "76,70"},
        {Factura, 5, "Total Base Imponible", "70,00"},
        {Factura, 5, "Bruto menos Dto.Lin.", "70,00"},
        {Factura, 5, "Total Cantidad", "3,00"},
        {Factura, 5, "Total Euros", "12.762"},
        // Tax slots: two rates fill slots 1 and 2; the others print nothing.
        {Factura, 5, "IVA 1", "16"},
        {Factura, 5, "IVA 2", "7"},
        {Factura, 5, "Base Imponible 1", "20,00"},
        {Factura, 5, "Base Imponible 2", "50,00"},
        {Factura, 5, "Importe IVA 1", "3,20"},
        {Factura, 5, "Importe IVA 2", "3,50"},
        {Factura, 5, "IVA 3", ""},
        {Factura, 5, "Base Imponible 3", ""},
        {Factura, 5, "Importe RE 1", ""},
        {Factura, 5, "IVA 6", ""},
        // Zero values are blanked: no expenses, no discount, a fixed "0".
        {Factura, 5, "Gastos", ""},
        {Factura, 5, "Dto. PP. Calculado", ""},
        {Factura, 5, "% Dto. PP.", ""},
        {Factura, 5, "Texto Fijo", "", "0"},
        {Factura, 5, "Texto Fijo", "Gracias", "Gracias"},
        {Factura, 99, "Total", ""},
        {Factura, 99, "Base Imponible 1", ""},
        {Compra, 2, "Total Cantidad", ""},
        // Receipt items: no calculated value of that name.
        {Factura, 5, "Numero 1º Recibo", ""},
        {Factura, 5, "Vencimiento 6º Recibo", ""},
        // Party items as in the header, zeros blanked.
        {Factura, 5, "Razon Social Cliente", "Hijos de O&#39;Neil &amp; &lt;Cía&gt;"},
        {Factura, 5, "Codigo Postal Cliente", "08001"},
        {Factura, 6, "Codigo Postal Cliente", ""},
        {Factura, 8, "Codigo Postal Cliente", ""},
        {Factura, 5, "DC Banco Cliente", ""},
        {Factura, 5, "Zona Cliente", "3 - Centro"},
        {Factura, 5, "Nombre Representante", "Luis"},
        {Factura, 5, "Nombre Forma de Pago", "Contado"},
        {Compra, 2, "Razon Social Cliente", ""},
        {Factura, 5, "Tipo Portes", "PAGADOS"},
        {Factura, 6, "Tipo Portes", "DEBIDOS"},
        {Factura, 99, "Tipo Portes", ""},
        // Header items that are no footer items are plain fields; so is a name in other capitals.
        {Ticket, 3, "Nombre Caja", ""},
        {Factura, 5, "Nombre Empresa", ""},
        {Factura, 5, "Codigo Postal", "8001"},
        {Factura, 5, "total", ""},
        // An amount kept in the header prints with its currency's decimals, as every amount.
        {Factura, 5, "total documento", "76,70"},
        {Factura, 5, "Fecha", "05-03-2004"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.fichero, "Pie", c.campo, c.numero, c.texto), c.esperado)
            << c.fichero << " " << c.numero << " " << c.campo.toStdString();
}

TEST_F(HtmlBandas, WithPesetasAsPrincipalCurrencyTheFooterSlotsMoveWithTheComponents)
{
    // The slots move with the components into the principal currency, as on paper; so does the
    // other currency.
    vp().MonedaPrincipal = 1;
    // Each figure is the euro one times 166.386, without decimals: 20 gives 3.328, 3.20 gives 532
    // and 70 gives 11.647. "Total Euros" now holds the euros, since it follows the currency that
    // is not the principal one. The invoice itself stays stored in euros.
    const Caso casos[] = {
        {Factura, 5, "Base Imponible 1", "3.328"},
        {Factura, 5, "Importe IVA 1", "532"},
        {Factura, 5, "Total Base Imponible", "11.647"},
        {Factura, 5, "Total Euros", "76,70"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.fichero, "Pie", c.campo, c.numero, c.texto), c.esperado) << c.campo.toStdString();
}

// A rate of zero must neither divide nor multiply. The receipt then prints its own amount
// unchanged, where the normal rate would give 205.404, and the footer item is left empty whichever
// currency is the principal one.
TEST_F(HtmlBandas, WithoutAnExchangeRateThereIsNoConversion)
{
    vp().RelacionMonedas = 0;
    EXPECT_EQ(valor(Recibo, "Cabecera", "Importe en Euros", 10), "1.234,50");
    EXPECT_EQ(valor(Factura, "Pie", "Total Euros", 5), "");
    vp().MonedaPrincipal = 1;
    EXPECT_EQ(valor(Factura, "Pie", "Total Euros", 5), "");
}

TEST_F(HtmlBandas, ALongTextIsSplitInBothBands)
{
    // Builds the full markup of one element. Joining two of them in one search proves that the
    // pieces follow each other directly and in this order, not merely that both are on the page.
    auto trozo = [](const QString& top, const QString& texto) {
        return QStringLiteral("<font face='Arial'><div style='LEFT: 2cm; POSITION: absolute; TOP: %1cm; "
                              "font-size: 10pt; color:#000000'>\r\n%2</div></font>\r\n")
            .arg(top, texto);
    };
    // The blank at the cut stays at the end of the first piece, so the two pieces together give
    // back the 75 characters.
    const QString primero = Observaciones.left(62), segundo = Observaciones.mid(62);
    // Guards the constant itself: if its wording changes, the test stops here instead of failing
    // later on positions and pieces.
    ASSERT_EQ(segundo.size(), 13);
    // The second piece stands 0.493827 cm lower, the step of a 10 point font: 1 becomes 1.493827
    // in the header, and 24.7 becomes 25.19383 in the footer. Both are written with seven
    // significant digits, hence the different number of decimals.
    const QString cabecera = pagina(Factura, "Cabecera", "Observaciones", 5);
    EXPECT_TRUE(cabecera.contains(trozo("1", primero) + trozo("1.493827", segundo))) << cabecera.toStdString();
    const QString pie = pagina(Factura, "Pie", "Observaciones", 5);
    EXPECT_TRUE(pie.contains(trozo("24.7", primero) + trozo("25.19383", segundo))) << pie.toStdString();
    // An empty long text is one empty element at the element's own top.
    EXPECT_TRUE(pagina(Factura, "Pie", "Observaciones", 6).contains(trozo("24.7", ""))) << "vacío";
}

// Detail items are checked by calling texto_detalle_html() directly on a stored line, without
// building a page, so that a line and the currency can be varied freely.
TEST_F(HtmlBandas, EachDetailItemGivesItsValue)
{
    // The currency belongs to the case because the line does not carry it. It sets the decimals: a
    // price of 250 in currency 1 prints as "250", one of 12.5 in currency 2 as "12,50".
    struct CasoLinea {
        QVariantMap linea;
        int moneda;
        QString campo;
        QString esperado;
    };
    // 3 x 12.50 less 10 % is 33.75. The amount with tax adds both rates, 16 + 4 = 20 %, and gives
    // 40.50; the price with tax adds only the IVA and ignores the discount, 12.50 x 1.16 = 14.50.
    const QVariantMap tipica{{"Articulo", "A"}, {"Cantidad", 3}, {"Precio", 12.5}, {"Descuento", 10}, {"IVA", 16},
                             {"RE", 4}};
    // Round figures that show the two tax rules side by side: 116 for the price, without RE, and
    // 120 for the amount, with it.
    const QVariantMap cien{{"Cantidad", 1}, {"Precio", 100}, {"IVA", 16}, {"RE", 4}};
    // Quantity and price both zero make a text line, whose figures are all left out. The next line
    // has quantity zero but a price, so it is no text line: price and discount still print, and
    // only quantity and amount are blank.
    const QVariantMap texto{{"Cantidad", 0}, {"Precio", 0}, {"Descripcion", "Portes incluidos"}};
    const QVariantMap sin_cantidad{{"Cantidad", 0}, {"Precio", 5}, {"Descuento", 10}};
    // The price is rounded before it is multiplied: 0.333 becomes 0.33 and three of them make
    // 0.99, where the unrounded product would give 1.00. In the same way 0.004 becomes zero and
    // its amount is blank.
    const CasoLinea casos[] = {
        {tipica, 2, "Cantidad", "3,00"},
        {tipica, 2, "Precio", "12,50"},
        {tipica, 2, "Precio Base", "12,50"},
        {tipica, 2, "Precio con IVA", "14,50"},
        {tipica, 2, "Descuento", "10,00"},
        {tipica, 2, "Importe", "33,75"},
        {tipica, 2, "Importe Base", "33,75"},
        {tipica, 2, "Importe con IVA", "40,50"},
        {cien, 2, "Precio con IVA", "116,00"},
        {cien, 2, "Importe con IVA", "120,00"},
        {{{"Cantidad", 3}, {"Precio", 0.333}}, 2, "Precio", "0,33"},
        {{{"Cantidad", 3}, {"Precio", 0.333}}, 2, "Importe", "0,99"},
        {{{"Cantidad", 1}, {"Precio", 0.004}}, 2, "Importe", ""},
        {{{"Cantidad", -2}, {"Precio", 10}}, 2, "Cantidad", "-2,00"},
        {{{"Cantidad", -2}, {"Precio", 10}}, 2, "Importe", "-20,00"},
        {{{"Cantidad", 1}, {"Precio", 250}}, 1, "Precio", "250"},
        {{{"Cantidad", 1}, {"Coste", 4.5}}, 2, "Coste", "4,50"},
        {{{"Cantidad", 1}, {"Coste", 150}}, 1, "Coste", "150"},
        {{{"Cantidad", 1}, {"Precio", 5}, {"Descuento", 0}}, 2, "Descuento", ""},
        {{{"Cantidad", 1}, {"Precio", 100}, {"IVA", QVariant()}}, 2, "Importe con IVA", "100,00"},
        // A text line shows its description only.
        {texto, 2, "Cantidad", ""},
        {texto, 2, "Precio", ""},
        {texto, 2, "Precio con IVA", ""},
        {texto, 2, "Descuento", ""},
        {texto, 2, "Importe", ""},
        {texto, 2, "Importe con IVA", ""},
        {texto, 2, "Cantidad Cajas", ""},
        {texto, 2, "Descripcion", "Portes incluidos"},
        {sin_cantidad, 2, "Cantidad", ""},
        {sin_cantidad, 2, "Precio", "5,00"},
        {sin_cantidad, 2, "Descuento", "10,00"},
        {sin_cantidad, 2, "Importe", ""},
        // Packages, article and family.
        {{{"Articulo", "A"}, {"Cantidad", 25}}, 2, "Cantidad Cajas", "2,08"},
        {{{"Articulo", "B"}, {"Cantidad", 25}}, 2, "Cantidad Cajas", ""},
        {{{"Articulo", "ZZ"}, {"Cantidad", 25}}, 2, "Cantidad Cajas", ""},
        {tipica, 2, "Familia Articulo", "2"},
        {tipica, 2, "Nombre Familia Articulo", "Tornillería"},
        {{{"Articulo", "B"}}, 2, "Nombre Familia Articulo", "Sin familia"},
        {{{"Articulo", "ZZ"}}, 2, "Nombre Familia Articulo", "Sin familia"},
        {tipica, 2, "Fecha Alta Articulo", "05-03-2004"},
        {tipica, 2, "Peso Articulo", "1,5"},
        {tipica, 2, "Unidades Bulto Articulo", "12"},
        {{{"Articulo", "ZZ"}}, 2, "Ubicacion Articulo", ""},
        // Plain fields of the line, whole and without line breaks.
        {{{"Descripcion", "uno\r\ndos"}}, 2, "Descripcion", "unodos"},
        {{{"Descripcion", QString(60, QLatin1Char('x'))}}, 2, "Descripcion", QString(60, QLatin1Char('x'))},
        {tipica, 2, "Articulo", "A"},
        {tipica, 2, "Línea", ""},
        {tipica, 2, "Campo Que No Existe", ""},
    };
    int linea = 0;
    for (const CasoLinea& c : casos) {
        QVariantMap fila = c.linea;
        // Each case is stored as a further line of document 50, so that no two share a line
        // number. The document needs no header row, as the function under test gets the line and
        // the currency directly.
        fila.insert({{"Numero", 50}, {"Linea", ++linea}});
        inserta("Lineas Facturas de Venta", fila);
        QSqlQuery q(base_datos());
        // The line is read back instead of being built in memory, so the record has all the
        // table's columns with the types the database gives them, including those the case left
        // out. ASSERT ends the test if the row cannot be read, because an empty record would make
        // the comparison meaningless.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM [Lineas Facturas de Venta] WHERE Numero=50 AND Linea=%1")
                               .arg(linea)) &&
                    q.next());
        ElementoHtml e;
        e.campo = c.campo;
        EXPECT_EQ(texto_detalle_html(base_datos(), e, q.record(), "Lineas Facturas de Venta", c.moneda), c.esperado)
            << c.campo.toStdString() << " " << testing::PrintToString(c.linea);
    }
    // A fixed text comes from the element alone, so an empty record is enough for it.
    ElementoHtml fijo;
    fijo.campo = QStringLiteral("Texto Fijo");
    fijo.texto = QStringLiteral("Ref.");
    EXPECT_EQ(texto_detalle_html(base_datos(), fijo, QSqlRecord(), "Lineas Facturas de Venta", 2), "Ref.");
}
