// A stored document written as one HTML page through its print format.

#include "output/html_documento.h"

#include "base/ajustes.h"
#include "data/conexion.h"
#include "rules/totales.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tpv;
using namespace tpv::prueba;

namespace {

MedidasHtml medidas_prueba()
{
    MedidasHtml m;
    m.ancho_cm = [](const QString& t) { return 0.25 * static_cast<double>(t.size()); };
    m.existe_fichero = [](const QString&) { return false; };
    return m;
}

QVariantMap elemento(int formato, const char* banda, int linea, const QString& campo, double h,
                     double v, const QVariantMap& otros = {})
{
    QVariantMap e{{"Codigo", formato},    {"Ubicacion", banda}, {"Linea", linea},
                  {"Campo", campo},       {"Horizontal", h},    {"Vertical", v},
                  {"Fuente", "Arial"},    {"Tamaño", 10},       {"Color", "Negro"}};
    e.insert(otros);
    return e;
}

QString div(const QString& left, const QString& top, const QString& valor, int tamano = 10)
{
    return QStringLiteral("<font face='Arial'><div style='LEFT: %1 cm; POSITION: absolute; TOP: %2 "
                          "cm; font-size: %3 pt; color:#000000'>\r\n%4</div></font>\r\n")
        .arg(left, top)
        .arg(tamano)
        .arg(valor);
}

class HtmlDocumento : public EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 1}, {"Descripcion", "Albarán"}, {"Fichero", "Albaranes de Venta"},
                 {"Alto", 29}, {"Alto Cabecera", 8}, {"Alto Pie", 5}});
        inserta("Formatos Impresion Documentos",
                {{"Codigo", 2}, {"Descripcion", "Ingreso"}, {"Fichero", "Ingresos"}});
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
        inserta("Cabecera Albaranes de Venta",
                {{"Numero", 7}, {"Fecha", "2004-03-05"}, {"Moneda", 2}, {"Observaciones", "uno dos tres"}, {"Documento", "O'Brien <b> & Cía"},
                 {"Total Documento", 12.5}});
        inserta("Lineas Albaranes de Venta",
                {{"Numero", 7}, {"Linea", 2}, {"Articulo", "B"}, {"Descripcion", "Tornillo"}, {"Cantidad", 3}});
        inserta("Lineas Albaranes de Venta",
                {{"Numero", 7}, {"Linea", 1}, {"Articulo", "A"}, {"Descripcion", "Tuerca"}, {"Cantidad", 2}});
        // An invoice whose first line stands for delivery note 7, in two formats.
        for (int codigo : {3, 4}) {
            inserta("Formatos Impresion Documentos",
                    {{"Codigo", codigo}, {"Fichero", "Facturas de Venta"}, {"Alto", 29},
                     {"Alto Cabecera", 8}, {"Alto Pie", 5}, {"Detalle", codigo == 4}});
            inserta("Campos Impresion Documentos", elemento(codigo, "Detalle", 1, "Descripcion", 2, 0));
            inserta("Campos Impresion Documentos", elemento(codigo, "Detalle", 2, "Importe", 15, 0));
        }
        inserta("Cabecera Facturas de Venta", {{"Numero", 4}});
        inserta("Lineas Facturas de Venta", {{"Numero", 4}, {"Linea", 1}, {"Articulo", "ALBARAN7"}});
        inserta("Lineas Facturas de Venta", {{"Numero", 4}, {"Linea", 2}, {"Articulo", "ALBARAN99"}});
        inserta("Lineas Facturas de Venta",
                {{"Numero", 4}, {"Linea", 3}, {"Articulo", "C"}, {"Descripcion", "Arandela"}});
        escribe_ajuste(ajuste::ImprimirCaracteresLinea, QStringLiteral("8"));
    }
};

}  // namespace

TEST_F(HtmlDocumento, PaginasExactas)
{
    const QString cabeza = QStringLiteral("<html>\r\n<head>\r\n<title>%1</title>\r\n</head>\r\n<body>\r\n");
    const QString cierre = QStringLiteral("</body>\r\n</html>\r\n");
    const QString regla = QStringLiteral(
        "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid windowtext "
        ".5pt'><tr><td width=680.4 style='border:none;border-top:solid windowtext .5pt'></td></tr></table>");
    struct Caso {
        const char* nombre;
        int formato, numero;
        QString esperado;
    };
    const Caso casos[] = {
        {"albarán con cabecera, líneas y pie", 1, 7,
         cabeza.arg(QStringLiteral("albaran_venta7.htm")) + div("2", "1.5", "Albarán") +
             div("18.725", "1.5", "7") + div("2", "5", "uno dos ") + div("2", "5.493827", "tres") +
             div("2", "7", "O&#39;Brien &lt;b&gt; &amp; Cía") + div("1", "7.5", regla) +
             div("2", "8", "Tuerca") + div("15", "8", "2") + div("2", "8.493827", "Tornillo") +
             div("15", "8.493827", "3") + div("2", "25", "") + div("15", "25", "12,5") + cierre},
        {"albarán que no existe: campos vacíos y pie", 1, 8,
         cabeza.arg(QStringLiteral("albaran_venta8.htm")) + div("2", "1.5", "Albarán") +
             div("19", "1.5", "") + div("2", "5", "") + div("2", "7", "") + div("1", "7.5", regla) +
             div("2", "25", "") + div("15", "25", "") + cierre},
        {"tabla sola: solo la cabecera", 2, 3,
         cabeza.arg(QStringLiteral("ingreso3.htm")) + div("2", "3", "") + cierre},
        {"albarán incluido en una fila", 3, 4,
         cabeza.arg(QStringLiteral("factura_venta4.htm")) +
             div("2", "8", "Albarán nº 7 del 05-03-2004") + div("15", "8", componente_total(base_datos(), "Albaranes de Venta", 7, "Total")) +
             div("2", "8.493827", "Arandela") + div("15", "8.493827", "") + cierre},
        {"albarán incluido con sus líneas", 4, 4,
         cabeza.arg(QStringLiteral("factura_venta4.htm")) +
             "<font face='Arial'><b><div style='LEFT: 2 cm; POSITION: absolute; TOP: 8 cm; "
             "font-size: 10 pt; color:#000000'>\r\nAlbarán nº 7 del 05-03-2004\r\n</div></b></font>\r\n" +
             div("2", "8.493827", "Tuerca") + div("15", "8.493827", "") + div("2", "8.987655", "Tornillo") +
             div("15", "8.987655", "") + div("2", "9.481482", "Arandela") + div("15", "9.481482", "") + cierre},
        {"sin formato no hay página", 9, 7, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(pagina_documento_html(base_datos(), c.formato, c.numero, medidas_prueba()), c.esperado)
            << c.nombre;
}

TEST_F(HtmlDocumento, FicheroEnWindows1252)
{
    const QString ruta = genera_documento_html(base_datos(), 1, 7, carpeta.ruta(), medidas_prueba());
    ASSERT_EQ(ruta, QDir(carpeta.ruta()).filePath("albaran_venta7.htm"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nAlbar\xe1n</div></font>\r\n"));
    EXPECT_EQ(genera_documento_html(base_datos(), 9, 7, carpeta.ruta(), medidas_prueba()), QString());
}
