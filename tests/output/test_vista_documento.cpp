// One document through the three outputs that read it through the document view: a page
// printed to PDF and read back with pdftotext, a receipt as the bytes its port gets, and the HTML
// page. A table of items that the three must show alike, the faults where they disagreed among
// them: a ticket's tax-inclusive prices, the tax slots and the other currency.
#include "output/vista_documento.h"

#include "base/variables.h"
#include "data/conexion.h"
#include "output/claves_dispositivos.h"
#include "output/formatos_prueba.h"
#include "output/html_documento.h"
#include "output/html_prueba.h"
#include "output/puertos_prueba.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "support/empresa_prueba.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

namespace tpv {
namespace {

using prueba::El;

class TresSalidas : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        ConFormatos::SetUp();
        vp().MonedaPrincipal = Euros;
        inserta(QStringLiteral("Datos Empresa"), {{"Codigo", 1}, {"Nombre", "Mi Tienda"}});
        inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("DISTRIBUCIONES"));
        // A ticket of one line of 11,60 tax included at 16 %, handed 20,00 over.
        inserta(QStringLiteral("Cabecera Tickets de Venta"),
                {{"Numero", 1}, {"Moneda", Euros}, {"Fecha", QDate(2004, 12, 14)}, {"Cliente", 5}, {"Entrega", 20.0}});
        inserta(QStringLiteral("Lineas Tickets de Venta"),
                {{"Numero", 1}, {"Linea", 1}, {"Articulo", "A"}, {"Descripcion", "CAMISA"}, {"Cantidad", 1},
                 {"Precio", 11.6}, {"IVA", 16}});
        // An invoice in euros: 20 at 16 % and 50 at 7 %.
        inserta(QStringLiteral("Cabecera Facturas de Venta"), {{"Numero", 5}, {"Moneda", Euros}, {"Cliente", 5}});
        inserta(QStringLiteral("Lineas Facturas de Venta"),
                {{"Numero", 5}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 2}, {"Precio", 10}, {"IVA", 16}});
        inserta(QStringLiteral("Lineas Facturas de Venta"),
                {{"Numero", 5}, {"Linea", 2}, {"Articulo", "B"}, {"Cantidad", 1}, {"Precio", 50}, {"IVA", 7}});
        // A receipt of 1.000 pesetas.
        inserta(QStringLiteral("Recibos de Clientes"), {{"Numero Recibo", 4}, {"Moneda", Pesetas}, {"Importe", 1000}});
        escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
        escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
        escribe_ajuste(dispositivo::TicketCortePapel, QString());
    }

    struct Caso {
        QString fichero;  // the document type
        int numero;
        Banda banda;
        const char* item;
        const char* esperado;
    };

    // A format of one element: the item at the left margin of the band's first row. A detail
    // item prints one row per line; the first is compared.
    int formato_de(const Caso& c, bool ticket)
    {
        ++codigo_;
        formato(codigo_, c.fichero, ticket, {{c.banda, c.item, 1, c.banda == Banda::Detalle ? 0.0 : 1.0}});
        return codigo_;
    }

    // The first line of the page printed to PDF, read back; nothing without poppler-utils.
    std::optional<QString> en_pdf(const Caso& c)
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return std::nullopt;
        const int codigo = formato_de(c, false);
        const QString pdf = carpeta.fichero(QStringLiteral("vista%1.pdf").arg(codigo));
        {
            auto fabrica = prueba::sustituye(instala_fabrica_superficie,
                                             [pdf] { return std::make_unique<ImpresionQt>(QString(), pdf); });
            imprime_documento(codigo, c.numero);
        }
        if (!QFile::exists(pdf))
            return QString();
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).remove(QChar(12)).trimmed().section(QLatin1Char('\n'), 0, 0);
    }

    // The first line of text the receipt's port got.
    QString en_recibo(const Caso& c, prueba::PuertoParalelo& puerto)
    {
        imprime_documento(formato_de(c, true), c.numero);
        espera_tickets_enviados();
        const QByteArray bytes = puerto.recibido(0);
        for (const QByteArray& l : bytes.split('\n'))
            if (!l.trimmed().isEmpty())
                return QString::fromLatin1(l.trimmed());
        return {};
    }

    // The escaped text of the HTML page's first element.
    QString en_html(const Caso& c)
    {
        const QString p = pagina_documento_html(base_datos(), formato_de(c, false), c.numero, prueba::medidas_html_prueba());
        const qsizetype inicio = p.indexOf(QLatin1String("color:#000000'>\r\n"));
        if (inicio < 0)
            return QStringLiteral("(ninguno)");
        const qsizetype desde = inicio + 17;
        return p.mid(desde, p.indexOf(QLatin1String("</div>"), desde) - desde);
    }

    template <std::size_t N>
    void comprueba(const Caso (&casos)[N])
    {
        prueba::PuertoParalelo lpt1(QStringLiteral("LPT1"));
        if (!lpt1.valido())
            GTEST_SKIP() << "no FIFO to stand in for the receipt printer";
        for (const Caso& c : casos) {
            const QString esperado = QString::fromUtf8(c.esperado);
            const std::string nombre = std::string(c.item) + " of " + c.fichero.toStdString() + " " + std::to_string(c.numero);
            if (const auto pdf = en_pdf(c))
                EXPECT_EQ(*pdf, esperado) << nombre << " on a page";
            EXPECT_EQ(en_recibo(c, lpt1), esperado) << nombre << " on a receipt";
            EXPECT_EQ(en_html(c), esperado) << nombre << " in HTML";
        }
    }

    int codigo_ = 100;
};

const QString Ticket = QString::fromUtf8(TipoTickets);
const QString Factura = TipoFacturasVenta;
const char* const Recibo = "Recibos de Clientes";

TEST_F(TresSalidas, EveryOutputShowsTheItemsOfOneDocumentAlike)
{
    const Caso casos[] = {
        {Ticket, 1, Banda::Cabecera, "Nombre Empresa", "Mi Tienda"},
        {Ticket, 1, Banda::Cabecera, "Fecha", "14-12-2004"},
        {Ticket, 1, Banda::Detalle, "Descripcion", "CAMISA"},
        {Ticket, 1, Banda::Detalle, "Cantidad", "1,00"},
        // A ticket's price includes its tax: no output adds it again.
        {Ticket, 1, Banda::Detalle, "Precio con IVA", "11,60"},
        {Ticket, 1, Banda::Detalle, "Importe con IVA", "11,60"},
        {Ticket, 1, Banda::Detalle, "Precio Base", "10,00"},
        {Ticket, 1, Banda::Detalle, "Importe Base", "10,00"},
        {Ticket, 1, Banda::Pie, "Total", "11,60"},
        {Ticket, 1, Banda::Pie, "IVA 1", "16"},
        {Ticket, 1, Banda::Pie, "Base Imponible 1", "10,00"},
        {Ticket, 1, Banda::Pie, "Importe IVA 1", "1,60"},
        {Ticket, 1, Banda::Pie, "Total Euros", "1.930"},
        {Ticket, 1, Banda::Pie, "Razon Social Cliente", "DISTRIBUCIONES"},
        {Factura, 5, Banda::Detalle, "Precio con IVA", "11,60"},
        {Factura, 5, Banda::Pie, "Total", "76,70"},
        {Factura, 5, Banda::Pie, "Importe IVA 2", "3,50"},
        {Factura, 5, Banda::Pie, "Total Cantidad", "3,00"},
        // A record kept in pesetas shows its amount in euros.
        {Recibo, 4, Banda::Cabecera, "Importe", "1.000"},
        {Recibo, 4, Banda::Cabecera, "Importe en Euros", "6,01"},
    };
    comprueba(casos);
}

TEST_F(TresSalidas, WithPesetasAsPrincipalTheTaxSlotsAreInPesetasLikeTheTotals)
{
    vp().MonedaPrincipal = Pesetas;
    const Caso casos[] = {
        {Factura, 5, Banda::Pie, "Total Base Imponible", "11.647"},
        {Factura, 5, Banda::Pie, "Base Imponible 1", "3.328"},
        {Factura, 5, Banda::Pie, "Importe IVA 2", "582"},
        {Factura, 5, Banda::Pie, "Total Euros", "76,70"},
        {Recibo, 4, Banda::Cabecera, "Importe en Euros", "6,01"},
    };
    comprueba(casos);
}

// Elements of 10, 20 and 6 points on one detail row stand on one baseline in the PDF itself:
// each word's box ends the font's descent below its baseline.
TEST_F(TresSalidas, ElementsOfOneRowShareTheirBaselineInThePdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    formato(900, Ticket, false,
            {{Banda::Detalle, "Descripcion", 1, 0},
             {Banda::Detalle, "Articulo", 8, 0, {{"Tamaño", 20}}},
             {Banda::Detalle, "Cantidad", 14, 0, {{"Tamaño", 6}}}});
    const QString pdf = carpeta.fichero(QStringLiteral("fila.pdf"));
    {
        auto fabrica = prueba::sustituye(instala_fabrica_superficie,
                                         [pdf] { return std::make_unique<ImpresionQt>(QString(), pdf); });
        imprime_documento(900, 1);
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(100);
    const QFontMetricsF m(f);
    const double bajada = m.descent() / m.height();  // of the box's height
    const QRegularExpression palabra(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]+)<"));
    QList<double> bases;
    QStringList palabras;
    for (auto i = palabra.globalMatch(salida); i.hasNext();) {
        const auto r = i.next();
        const double arriba = r.captured(1).toDouble(), abajo = r.captured(2).toDouble();
        bases << abajo - bajada * (abajo - arriba);
        palabras << r.captured(3);
    }
    ASSERT_EQ(palabras, (QStringList{"CAMISA", "A", "1,00"})) << salida.toStdString();
    EXPECT_NEAR(bases[1], bases[0], 0.2);
    EXPECT_NEAR(bases[2], bases[0], 0.2);
}

// The view answers with typed values, read once: a number keeps its kind and a missing record
// gives nothing.
TEST_F(TresSalidas, TheViewAnswersTypedValues)
{
    VistaDocumento v(base_datos(), Ticket, 1);
    ASSERT_EQ(v.lineas().size(), 1);
    const ValorImpreso total = v.item_pie(QStringLiteral("Total"));
    EXPECT_EQ(total.clase, ValorImpreso::Clase::Numero);
    EXPECT_DOUBLE_EQ(total.valor.toDouble(), 11.6);
    EXPECT_EQ(total.tipo, std::optional<int>(TotalDocumento));
    const ValorImpreso fecha = v.item_cabecera(QStringLiteral("Fecha"));
    EXPECT_EQ(fecha.clase, ValorImpreso::Clase::Fecha);
    EXPECT_EQ(fecha.valor.toDate(), QDate(2004, 12, 14));
    EXPECT_EQ(v.item_cabecera(QStringLiteral("Razon Social Cliente")).clase, ValorImpreso::Clase::Texto);
    const ValorImpreso precio =
        v.item_detalle(QStringLiteral("Precio Base"), v.lineas().first(), v.moneda(), SalidaDocumento::Html);
    EXPECT_EQ(precio.tipo, std::optional<int>(Euros));
    EXPECT_NEAR(precio.valor.toDouble(), 10.0, 1e-9);

    VistaDocumento nada(base_datos(), Ticket, 99);
    EXPECT_FALSE(nada.cabecera().existe);
    for (const char* item : {"Total", "Razon Social Cliente", "Fecha", "IVA 1"})
        EXPECT_TRUE(nada.item_pie(QString::fromUtf8(item)).vacio()) << item;
}

// A line "ALBARAN5" prints as delivery note 5 (its title and its lines, or its summary row)
// only in the types that take delivery notes in, the sales note for sales invoices and notes and
// the purchase note for purchase ones; any other type prints it as the ordinary line it is, and
// totals it so.
TEST_F(TresSalidas, AnAlbaranLinePrintsAsADeliveryNoteOnlyWhereTheTypeTakesThemIn)
{
    for (const QString& nota : {TipoAlbaranesVenta, TipoAlbaranesCompra}) {
        const bool venta = nota == TipoAlbaranesVenta;
        inserta(QStringLiteral("Cabecera ") + nota, {{"Numero", 5}, {"Moneda", Euros}, {"Fecha", QDate(2025, 2, 3)}});
        inserta(QStringLiteral("Lineas ") + nota, {{"Numero", 5}, {"Linea", 1}, {"Articulo", venta ? "V" : "C"},
                                                   {"Cantidad", 1}, {"Precio", venta ? 100 : 50}, {"IVA", 16}});
    }
    const struct {
        const QString& tipo;
        const char* nota;  // the delivery-note type the line stands for; "" an ordinary line
        const char* articulo;  // the article of the detail's line
        double total;
    } casos[] = {
        {TipoPresupuestosVenta, "", "ALBARAN5", 20},
        {TipoFacturasProForma, "", "ALBARAN5", 20},
        {TipoPedidosClientes, "", "ALBARAN5", 20},
        {TipoAlbaranesVenta, "", "ALBARAN5", 20},
        {TipoFacturasVenta, "Albaranes de Venta", "V", 116},
        {TipoNotasVenta, "Albaranes de Venta", "V", 116},
        {TipoPedidosProveedores, "", "ALBARAN5", 20},
        {TipoAlbaranesCompra, "", "ALBARAN5", 20},
        {TipoFacturasCompra, "Albaranes de Compra", "C", 58},
        {TipoNotasCompra, "Albaranes de Compra", "C", 58},
        {Ticket, "", "ALBARAN5", 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        inserta(QStringLiteral("Cabecera ") + c.tipo, {{"Numero", 7}, {"Moneda", Euros}});
        inserta(QStringLiteral("Lineas ") + c.tipo, {{"Numero", 7}, {"Linea", 1}, {"Articulo", "ALBARAN5"},
                                                    {"Cantidad", 2}, {"Precio", 10}, {"IVA", 0}});
        VistaDocumento v(base_datos(), c.tipo, 7);
        const QString nota = QString::fromUtf8(c.nota);
        const QList<FilaDetalle> detalle = v.filas_detalle(true, true);
        QStringList filas;
        for (const FilaDetalle& f : detalle)
            filas << (f.clase == FilaDetalle::Clase::TituloAlbaran ? f.titulo + QStringLiteral(" (") + f.tipo_albaran + QLatin1Char(')')
                                                                  : f.linea.texto(QStringLiteral("Articulo")));
        const QString articulo = QString::fromUtf8(c.articulo);
        const QStringList esperadas =
            nota.isEmpty() ? QStringList{articulo}
                           : QStringList{QStringLiteral("Albarán nº 5 del 03-02-2025 (") + nota + QLatin1Char(')'), articulo};
        EXPECT_EQ(filas, esperadas);
        const QList<FilaDetalle> resumen = v.filas_detalle(false, true);
        ASSERT_EQ(resumen.size(), 1);
        EXPECT_EQ(resumen.first().clase, nota.isEmpty() ? FilaDetalle::Clase::Linea : FilaDetalle::Clase::ResumenAlbaran);
        EXPECT_DOUBLE_EQ(v.item_pie(QStringLiteral("Total")).valor.toDouble(), c.total);
    }
}

}  // namespace
}  // namespace tpv
