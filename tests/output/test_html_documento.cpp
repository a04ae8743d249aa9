// A stored document written as one HTML page through its print format.

#include "output/html_documento.h"

#include "base/ajustes.h"
#include "companyfile/apertura.h"
#include "data/conexion.h"
#include "output/html_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Makes the row of one format element with the usual font, size and colour, so that the lists
// below show only what is particular to each element.
QVariantMap elemento(int formato, const char* banda, int linea, const QString& campo, double h,
                     double v, const QVariantMap& otros = {})
{
    QVariantMap e{{"Codigo", formato},    {"Ubicacion", banda}, {"Linea", linea},
                  {"Campo", campo},       {"Horizontal", h},    {"Vertical", v},
                  {"Fuente", "Arial"},    {"Tamaño", 10},       {"Color", "Negro"}};
    // Inserting a map into another replaces the keys that are already there, so `otros` can also
    // change a default: {"Tamaño", 14} takes the place of the 10 above.
    e.insert(otros);
    return e;
}

// Expected markup of one element. The positions are given as text, not numbers, because the pages
// are compared character by character and the digits written are part of what is checked.
QString div(const QString& left, const QString& top, const QString& valor, int tamano = 10)
{
    // The value is filled in last. Were it filled in earlier, a percent sign followed by a digit
    // inside it would be taken as a place marker by the next arg().
    return QStringLiteral("<font face='Arial'><div style='LEFT: %1cm; POSITION: absolute; TOP: %2"
                          "cm; font-size: %3pt; color:#000000'>\r\n%4</div></font>\r\n")
        .arg(left, top)
        .arg(tamano)
        .arg(valor);
}

// Fixture with one company and formats 1 to 8, each paired with a stored document: delivery note,
// bare table, invoices with delivery notes, plain invoice, ticket, receipt and expense. Code 9 is
// left free on purpose for the tests of a format that does not exist.
class HtmlDocumento : public EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // The company's currencies and decimals: euros principal with 2, pesetas with 0.
        QVariantMap empresa = opciones_habituales();
        empresa.insert({{"Codigo", 1}, {"Nombre", "Mi Empresa"}});
        inserta("Datos Empresa", empresa);
        carga_opciones_empresa();
        inserta_parte("Clientes", 1, "O'Neil & <Hijos>");
        inserta_parte("Cajas", 1, "Caja Central");
        // These heights fix the expected positions. Detail rows start at 8, where the header ends,
        // and the footer at 29 - 5 = 24, so a footer element with vertical position 1 stands at
        // 25.
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 1}, {"Descripcion", "Albarán"}, {"Fichero", "Albaranes de Venta"},
                 {"Alto", 29}, {"Alto Cabecera", 8}, {"Alto Pie", 5}});
        // This format has no heights and its file is a table without lines, so its page consists
        // of header elements only.
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 2}, {"Descripcion", "Ingreso"}, {"Fichero", "Ingresos"}});
        // The elements cover special cases. The number is right-aligned at 19, so its one digit
        // starts at 18.725, while an empty value stays at 19. The rule runs from 1 to 19 cm, and
        // those 18 cm appear as a width of 680.4. The footer's fixed "0" must come out blank.
        for (const QVariantMap& e :
             {elemento(1, "Cabecera", 1, "Texto Fijo", 2, 1.5, {{"Texto", "Albarán"}}),
              elemento(1, "Cabecera", 2, "Numero", 19, 1.5, {{"Alineacion", "Derecha"}}),
              elemento(1, "Cabecera", 3, "Observaciones", 2, 5),
              elemento(1, "Cabecera", 4, "Documento", 2, 7),
              elemento(1, "Cabecera", 5, "Línea", 1, 7.5, {{"FinHorizontal", 19}, {"FinVertical", 7.5}}),
              elemento(1, "Detalle", 1, "Descripcion", 2, 0),
              elemento(1, "Detalle", 2, "Cantidad", 15, 0),
              elemento(1, "Pie", 1, "Texto Fijo", 2, 1, {{"Texto", "0"}}),
              elemento(1, "Pie", 2, "Total Documento", 15, 1),
              elemento(2, "Cabecera", 1, "Concepto", 2, 3)})
            inserta("Campos Impresion Documentos", e);
        // The note has 12 characters, more than the line length of 8 set below, so it must split
        // into "uno dos " and "tres". The Documento field holds the characters that need escaping.
        inserta("Cabecera Albaranes de Venta",
                {{"Numero", 7}, {"Fecha", "2004-03-05"}, {"Moneda", 2}, {"Observaciones", "uno dos tres"}, {"Documento", "O'Brien <b> & Cía"},
                 {"Total Documento", 12.5}});
        inserta("Lineas Albaranes de Venta",
                {{"Numero", 7}, {"Linea", 2}, {"Articulo", "B"}, {"Descripcion", "Tornillo"}, {"Cantidad", 3},
                 {"Precio", 2.25}, {"IVA", 16}});
        inserta("Lineas Albaranes de Venta",
                {{"Numero", 7}, {"Linea", 1}, {"Articulo", "A"}, {"Descripcion", "Tuerca"}, {"Cantidad", 2},
                 {"Precio", 1.5}});
        // An invoice whose first line stands for delivery note 7, in two formats.
        for (int codigo : {3, 4}) {
            // The two formats differ only in "Detalle", which is true for 4 alone: format 3 gives
            // an included delivery note as one row, format 4 gives a bold title followed by the
            // note's own lines.
            inserta("Formatos Impresion Documentos",
                    {{"Codigo", codigo}, {"Fichero", "Facturas de Venta"}, {"Alto", 29},
                     {"Alto Cabecera", 8}, {"Alto Pie", 5}, {"Detalle", codigo == 4}});
            inserta("Campos Impresion Documentos", elemento(codigo, "Detalle", 1, "Descripcion", 2, 0));
            inserta("Campos Impresion Documentos", elemento(codigo, "Detalle", 2, "Importe", 15, 0));
        }
        inserta("Cabecera Facturas de Venta", {{"Numero", 4}});
        // An invoice in euros that includes a delivery note kept in pesetas.
        inserta("Cabecera Facturas de Venta", {{"Numero", 14}, {"Moneda", 2}});
        // The article text "ALBARAN" followed by a number is what makes a line stand for that
        // delivery note; the line has no amounts of its own.
        inserta("Lineas Facturas de Venta", {{"Numero", 14}, {"Linea", 1}, {"Articulo", "ALBARAN17"}});
        inserta("Lineas Facturas de Venta", {{"Numero", 14}, {"Linea", 2}, {"Descripcion", "Arandela"},
                                             {"Cantidad", 1}, {"Precio", 2.5}});
        // The included note keeps its own currency: 4 x 25 must print as "100", without decimals,
        // although the invoice around it prints "2,50".
        inserta("Cabecera Albaranes de Venta", {{"Numero", 17}, {"Fecha", "2004-03-06"}, {"Moneda", 1}});
        inserta("Lineas Albaranes de Venta", {{"Numero", 17}, {"Linea", 1}, {"Descripcion", "Clavo"},
                                              {"Cantidad", 4}, {"Precio", 25}});
        inserta("Lineas Facturas de Venta", {{"Numero", 4}, {"Linea", 1}, {"Articulo", "ALBARAN7"}});
        // Delivery note 99 does not exist. The line must leave no trace, not even an empty row: in
        // both formats "Arandela" takes the row directly after note 7.
        inserta("Lineas Facturas de Venta", {{"Numero", 4}, {"Linea", 2}, {"Articulo", "ALBARAN99"}});
        inserta("Lineas Facturas de Venta",
                {{"Numero", 4}, {"Linea", 3}, {"Articulo", "C"}, {"Descripcion", "Arandela"}});

        // An invoice whose detail elements differ in size: each line stands on one row as high
        // as the largest font.
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 5}, {"Fichero", "Facturas de Venta"}, {"Alto", 29}, {"Alto Cabecera", 8}, {"Alto Pie", 5}});
        // A ticket, a customer's receipt and an expense.
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 6}, {"Fichero", "Tickets de Venta"}, {"Alto", 20}, {"Alto Cabecera", 4}, {"Alto Pie", 4}});
        inserta("Formatos Impresion Documentos", {{"Codigo", 7}, {"Fichero", "Recibos de Clientes"}});
        inserta("Formatos Impresion Documentos", {{"Codigo", 8}, {"Fichero", "Gastos"}});
        // In format 5 the quantity is set in 14 points and the rest of the line in 10, so the row
        // step must follow the larger one: 0.691358 cm in place of 0.493827.
        for (const QVariantMap& e :
             {elemento(5, "Cabecera", 1, "Nombre Empresa", 2, 1),
              elemento(5, "Cabecera", 2, "Razon Social Cliente", 2, 3),
              elemento(5, "Cabecera", 3, "Numero", 15, 1),
              elemento(5, "Detalle", 1, "Descripcion", 2, 0),
              elemento(5, "Detalle", 2, "Cantidad", 10, 0, {{"Tamaño", 14}}),
              elemento(5, "Detalle", 3, "Importe", 15, 0),
              elemento(5, "Pie", 1, "Base Imponible 1", 2, 1),
              elemento(5, "Pie", 2, "IVA 1", 6, 1),
              elemento(5, "Pie", 3, "IVA 2", 6, 2),
              elemento(5, "Pie", 4, "Total", 15, 1),
              elemento(6, "Cabecera", 1, "Nombre Caja", 1, 1),
              elemento(6, "Cabecera", 2, "Fecha", 1, 2),
              elemento(6, "Detalle", 1, "Descripcion", 1, 0),
              elemento(6, "Detalle", 2, "Importe", 8, 0),
              elemento(6, "Pie", 1, "Total", 8, 1),
              elemento(6, "Pie", 2, "Texto Fijo", 1, 2, {{"Texto", "Gracias por su visita"}}),
              elemento(7, "Cabecera", 1, "Razon Social Cliente", 2, 1),
              elemento(7, "Cabecera", 2, "Importe", 15, 1),
              elemento(7, "Cabecera", 3, "Importe en Letra", 2, 2),
              elemento(7, "Cabecera", 4, "Vencimiento", 2, 3),
              elemento(8, "Cabecera", 1, "Descripcion", 2, 1),
              elemento(8, "Cabecera", 2, "Importe", 15, 1),
              elemento(8, "Cabecera", 3, "Importe en Euros", 15, 2),
              elemento(8, "Cabecera", 4, "Fecha", 2, 2)})
            inserta("Campos Impresion Documentos", e);
        // The lines give 3.00 + 6.75 = 9.75, the IVA at 16 % is 1.56 and the total 11.31. With a
        // single rate only the first tax slot is filled, so the "IVA 2" element must be empty.
        inserta("Cabecera Facturas de Venta", {{"Numero", 9}, {"Moneda", 2}, {"Cliente", 1}});
        inserta("Lineas Facturas de Venta", {{"Numero", 9}, {"Linea", 1}, {"Descripcion", "Tuerca"}, {"Cantidad", 2},
                                             {"Precio", 1.5}, {"IVA", 16}});
        inserta("Lineas Facturas de Venta", {{"Numero", 9}, {"Linea", 2}, {"Descripcion", "Tornillo"}, {"Cantidad", 3},
                                             {"Precio", 2.25}, {"IVA", 16}});
        // Ticket prices already include the tax: 2 x 1.16 gives 2,32 both on the line and as the
        // total, with nothing added for the 16 %.
        inserta("Cabecera Tickets de Venta", {{"Numero", 3}, {"Fecha", "2004-03-05"}, {"Moneda", 2}, {"Caja", 1}});
        inserta("Lineas Tickets de Venta",
                {{"Numero", 3}, {"Linea", 1}, {"Descripcion", "Pan"}, {"Cantidad", 2}, {"Precio", 1.16}, {"IVA", 16}});
        inserta("Recibos de Clientes", {{"Numero Recibo", 10}, {"Vencimiento", "2004-04-05"}, {"Moneda", 2},
                                        {"Importe", 12.45}, {"Cliente", 1}});
        inserta("Gastos", {{"Numero Gasto", 4}, {"Fecha", "2004-03-31"}, {"Moneda", 2}, {"Importe", 60.1},
                           {"Descripcion", "Luz & agua"}});
        // A line length of 8 makes a short note enough to test the split. It does not apply to
        // every text: the ticket's "Gracias por su visita" and the expense's "Luz & agua" are
        // longer and stay whole.
        escribe_ajuste(ajuste::ImprimirCaracteresLinea, QStringLiteral("8"));
    }
};

}  // namespace

// Compares whole pages, so an extra element, a changed order or one different digit in a position
// fails the test, which a search for single pieces could miss.
TEST_F(HtmlDocumento, WholePagesComeOutToTheCharacter)
{
    // The title is the name of the file the page would be saved under, made from the kind of
    // document and its number. It is also filled in for a document that does not exist.
    const QString cabeza = QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
        "<title>%1</title>\r\n</head>\r\n<body>\r\n");
    const QString cierre = QStringLiteral("</body>\r\n</html>\r\n");
    // A horizontal line is drawn as a table with only a top border, which takes the place of the
    // text inside an ordinary element.
    const QString regla = QStringLiteral(
        "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
        ".5pt'><tr><td width=680.4 style='border:none;border-top:solid windowtext .5pt'></td></tr></table>");
    struct Caso {
        const char* nombre;
        int formato, numero;
        QString esperado;
    };
    // In format 3 the included note shows its total with tax: 3.00 for a line without IVA plus
    // 6.75 x 1.16 = 7.83 makes 10,83. In format 4 its lines show 3,00 and 6,75 without tax. The
    // tops 8, 8.493827, 8.987655 and 9.481482 are to be kept to the last digit. The expense of
    // 60.10 euros gives 9,999.8 pesetas, hence 10.000.
    const Caso casos[] = {
        {"albarán con cabecera, líneas y pie", 1, 7,
         cabeza.arg(QStringLiteral("albaran_venta7.htm")) + div("2", "1.5", "Albarán") +
             div("18.725", "1.5", "7") + div("2", "5", "uno dos ") + div("2", "5.493827", "tres") +
             div("2", "7", "O&#39;Brien &lt;b&gt; &amp; Cía") + div("1", "7.5", regla) +
             div("2", "8", "Tuerca") + div("15", "8", "2,00") + div("2", "8.493827", "Tornillo") +
             div("15", "8.493827", "3,00") + div("2", "25", "") + div("15", "25", "12,50") + cierre},
        {"albarán que no existe: campos vacíos y pie", 1, 8,
         cabeza.arg(QStringLiteral("albaran_venta8.htm")) + div("2", "1.5", "Albarán") +
             div("19", "1.5", "") + div("2", "5", "") + div("2", "7", "") + div("1", "7.5", regla) +
             div("2", "25", "") + div("15", "25", "") + cierre},
        {"tabla sola: solo la cabecera", 2, 3,
         cabeza.arg(QStringLiteral("ingreso3.htm")) + div("2", "3", "") + cierre},
        {"albarán incluido en una fila", 3, 4,
         cabeza.arg(QStringLiteral("factura_venta4.htm")) +
             div("2", "8", "Albarán nº 7 del 05-03-2004") + div("15", "8", "10,83") +
             div("2", "8.493827", "Arandela") + div("15", "8.493827", "") + cierre},
        {"albarán incluido con sus líneas", 4, 4,
         cabeza.arg(QStringLiteral("factura_venta4.htm")) +
             "<font face='Arial'><b><div style='LEFT: 2cm; POSITION: absolute; TOP: 8cm; "
             "font-size: 10pt; color:#000000'>\r\nAlbarán nº 7 del 05-03-2004\r\n</div></b></font>\r\n" +
             div("2", "8.493827", "Tuerca") + div("15", "8.493827", "3,00") + div("2", "8.987655", "Tornillo") +
             div("15", "8.987655", "6,75") + div("2", "9.481482", "Arandela") + div("15", "9.481482", "") + cierre},
        {"albarán en pesetas dentro de una factura en euros", 4, 14,
         cabeza.arg(QStringLiteral("factura_venta14.htm")) +
             "<font face='Arial'><b><div style='LEFT: 2cm; POSITION: absolute; TOP: 8cm; "
             "font-size: 10pt; color:#000000'>\r\nAlbarán nº 17 del 06-03-2004\r\n</div></b></font>\r\n" +
             div("2", "8.493827", "Clavo") + div("15", "8.493827", "100") + div("2", "8.987655", "Arandela") +
             div("15", "8.987655", "2,50") + cierre},
        {"factura", 5, 9,
         cabeza.arg(QStringLiteral("factura_venta9.htm")) + div("2", "1", "Mi Empresa") +
             div("2", "3", "O&#39;Neil &amp; &lt;Hijos&gt;") + div("15", "1", "9") + div("2", "8", "Tuerca") +
             div("10", "8", "2,00", 14) + div("15", "8", "3,00") + div("2", "8.691358", "Tornillo") +
             div("10", "8.691358", "3,00", 14) + div("15", "8.691358", "6,75") + div("2", "25", "9,75") +
             div("6", "25", "16") + div("6", "26", "") + div("15", "25", "11,31") + cierre},
        {"ticket", 6, 3,
         cabeza.arg(QStringLiteral("ticket_venta3.htm")) + div("1", "1", "Caja Central") + div("1", "2", "05-03-2004") +
             div("1", "4", "Pan") + div("8", "4", "2,32") + div("8", "17", "2,32") +
             div("1", "18", "Gracias por su visita") + cierre},
        {"recibo", 7, 10,
         cabeza.arg(QStringLiteral("recibo_clientes10.htm")) + div("2", "1", "O&#39;Neil &amp; &lt;Hijos&gt;") +
             div("15", "1", "12,45") + div("2", "2", "#DOCE EUROS CUARENTA Y CINCO CENTIMOS#") +
             div("2", "3", "05-04-2004") + cierre},
        {"gasto", 8, 4,
         cabeza.arg(QStringLiteral("gasto4.htm")) + div("2", "1", "Luz &amp; agua") + div("15", "1", "60,10") +
             div("15", "2", "10.000") + div("2", "2", "31-03-2004") + cierre},
        {"sin formato no hay página", 9, 7, QString()},
    };
    // An empty string is the expected result for the missing format 9. QString treats null and
    // empty as equal, so this does not tell one from the other.
    for (const Caso& c : casos)
        EXPECT_EQ(pagina_documento_html(base_datos(), c.formato, c.numero, medidas_html_prueba()), c.esperado)
            << c.nombre;
}

// A ticket line of 300.000,01 shows its cents: its price, its amount and the total (a
// single-precision reading of the price made them 300.000,00).
TEST_F(HtmlDocumento, ATicketLineKeepsItsCents)
{
    // Near 300,000 single-precision values lie 0.03125 apart, so 300000.01 would fall back to
    // 300000.00. A smaller amount would not show the loss.
    inserta("Cabecera Tickets de Venta", {{"Numero", 30}, {"Fecha", "2004-03-05"}, {"Moneda", 2}, {"Caja", 1}});
    inserta("Lineas Tickets de Venta", {{"Numero", 30}, {"Linea", 1}, {"Descripcion", "Caja fuerte"},
                                        {"Cantidad", 1}, {"Precio", 300000.01}, {"IVA", 16}});
    // Format 6 has no price element from SetUp, so one is added here to see the price as well as
    // the amount and the total.
    inserta("Campos Impresion Documentos", elemento(6, "Detalle", 3, "Precio", 12, 0));
    const QString pagina = pagina_documento_html(base_datos(), 6, 30, medidas_html_prueba());
    // The price and the amount share the ticket's first detail row, at 4. The total stands in the
    // footer at 20 - 4 + 1 = 17.
    for (const QString& esperado : {div("12", "4", "300.000,01"), div("8", "4", "300.000,01"), div("8", "17", "300.000,01")})
        EXPECT_TRUE(pagina.contains(esperado)) << esperado.toStdString() << " in\n" << pagina.toStdString();
}

// Checks the step from page to file: the name and folder of the result, and the bytes on disk,
// which the comparison of strings above cannot show.
TEST_F(HtmlDocumento, TheFileIsWrittenInWindows1252)
{
    const QString ruta = genera_documento_html(base_datos(), 1, 7, carpeta.ruta(), medidas_html_prueba());
    // ASSERT is used here and for opening the file because the checks that follow have nothing to
    // read if either fails.
    ASSERT_EQ(ruta, QDir(carpeta.ruta()).filePath("albaran_venta7.htm"));
    QFile f(ruta);
    // The file is opened without text mode, so the line ends arrive as they were written and can
    // be compared as carriage return plus line feed.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<html>\r\n<head>\r\n"));
    // In Windows-1252 the letter á is the single byte E1, while UTF-8 would use two bytes. The
    // hexadecimal escape ends before the "n", which is no hexadecimal digit; a letter from a to f
    // in that place would be read as part of it.
    EXPECT_TRUE(bytes.contains("\r\nAlbar\xe1n</div></font>\r\n"));
    // Without a format there is no page, and the caller learns of it through an empty path.
    EXPECT_EQ(genera_documento_html(base_datos(), 9, 7, carpeta.ruta(), medidas_html_prueba()), QString());
}
