// The document print engine on a real company file: page formats on the recording surface
// (positions of the header, detail rows and footer, continuation pages, included delivery
// notes, prices that follow the document), receipts byte for byte on a FIFO and on a
// pseudo-terminal, the checks before printing, and one invoice printed to PDF and read back.
#include "output/impresion_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "output/bandas_recibo.h"
#include "output/canal_tickets.h"
#include "output/claves_dispositivos.h"
#include "output/formatos_prueba.h"
#include "output/puertos_prueba.h"
#include "platform/host_dispositivos.h"
#include "platform/impresoras.h"
#include "rules/impresos/formatos_impresion.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/globales.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tpv {
namespace {

using prueba::PuertoParalelo;
using prueba::PuertoSerie;
using prueba::El;
using prueba::b;

struct LineaDoc {
    const char* articulo;
    const char* descripcion;
    double cantidad;
    double precio;
    // Rows that give no rate are taxed at 16 %, which the expected totals of many tests depend on.
    double iva = 16;
};

class Impresion : public prueba::ConFormatos {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the global variables are changed. Currency 2
        // then becomes the principal one; in these tests its amounts print with two decimals,
        // while those of currency 1, pesetas, print with none.
        ConFormatos::SetUp();
        vp().MonedaPrincipal = 2;
    }

    // Stores a document as the engine will read it: one record in "Cabecera <tipo>" and one per
    // row in "Lineas <tipo>", joined by Numero. An empty list of rows gives a document with a
    // header alone, which several item tests use.
    static void documento(const QString& tipo, int numero, const std::vector<LineaDoc>& lineas, QVariantMap cab = {})
    {
        // insert replaces an existing key, so the number argument wins over one in `cab`. Currency
        // and date below are filled in only when the caller gave none, which lets a test ask for
        // currency 1.
        cab.insert(QStringLiteral("Numero"), numero);
        if (!cab.contains(QStringLiteral("Moneda")))
            cab.insert(QStringLiteral("Moneda"), 2);
        if (!cab.contains(QStringLiteral("Fecha")))
            cab.insert(QStringLiteral("Fecha"), QDate(2004, 12, 14));
        inserta(QStringLiteral("Cabecera ") + tipo, cab);
        // The counter is raised inside the record's initializer, so the rows are numbered from 1
        // in the order given.
        int n = 0;
        for (const LineaDoc& l : lineas)
            inserta(QStringLiteral("Lineas ") + tipo,
                    {{QStringLiteral("Numero"), numero},         {QStringLiteral("Linea"), ++n},
                     {QStringLiteral("Articulo"), QString::fromUtf8(l.articulo)},
                     {QStringLiteral("Descripcion"), QString::fromUtf8(l.descripcion)},
                     {QStringLiteral("Cantidad"), l.cantidad},   {QStringLiteral("Precio"), l.precio},
                     {QStringLiteral("IVA"), l.iva}});
    }


    // The texts drawn, as "text @ x ; y" with three decimals.
    QStringList textos() const
    {
        QStringList r;
        // The calls are kept in the order they were made, so comparing this list checks the
        // drawing order as well as texts and positions.
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << QStringLiteral("%1 @ %2 ; %3").arg(l.texto).arg(l.x, 0, 'f', 3).arg(l.y, 0, 'f', 3);
        return r;
    }
    // A picture file of 40 x 20 pixels.
    QString logo() const
    {
        const QString ruta = carpeta.fichero(QStringLiteral("logo.png"));
        // The size is deliberately uneven: the page test expects the picture back as 40x20, so
        // swapped sides would show.
        QImage i(40, 20, QImage::Format_RGB32);
        i.fill(Qt::red);
        i.save(ruta);
        return ruta;
    }
    // Where a right-aligned text of 10 points starts.
    static double derecha(double h, const QString& texto, int tamano = 10)
    {
        // The width comes from the same host measurement for any font installed, so no absolute
        // number is written into the tests. Unlike the alignment on an HTML page, no spare tenth
        // is subtracted.
        return h - host_dispositivos().ancho_texto(texto, QStringLiteral("DejaVu Sans"), tamano);
    }
    static QString en(const QString& texto, double x, double y)
    {
        // This must stay in step with the format of textos(), since the two strings are compared
        // literally, down to the three decimals.
        return QStringLiteral("%1 @ %2 ; %3").arg(texto).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
    }
    // Document `numero` printed through format `codigo` to a PDF file and read back by
    // `pdftotext` with option `modo`; nothing when poppler-utils is not installed.
    std::optional<QString> leido_en_pdf(int codigo, int numero, const QString& modo) const
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // No value means that the tool is absent, and callers skip. A conversion that times out
        // gives an empty string instead, which their checks then report as a failure.
        if (pdftotext.isEmpty())
            return std::nullopt;
        const QString pdf = carpeta.fichero(QStringLiteral("documento.pdf"));
        {
            // The substitute factory sends the job to a PDF file instead of the recording surface.
            // It is held in a variable for the length of this block, so it covers the print and
            // ends before the file is read.
            auto fabrica = prueba::sustituye(instala_fabrica_superficie,
                                             [pdf] { return std::make_unique<ImpresionQt>(QString(), pdf); });
            imprime_documento(codigo, numero);
        }
        QProcess p;
        // The final "-" makes pdftotext write to its standard output, which is read below as
        // UTF-8.
        p.start(pdftotext, {modo, pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

};

// 10 points give 0.4938 cm. The factor is written 28.0 because 280 / 567 in integers would be 0.
const double Fila = 10 * 28.0 / 567.0;  // the pitch of a 10-point row

// The height above the baseline of DejaVu Sans at `tamano` points, in centimetres, at the
// resolution the engine measures with.
double ascenso(int tamano)
{
    // A one-pixel image is enough: it serves only to carry a resolution for the font metrics. 1200
    // dots per inch are 1200 / 0.0254 = 47244 dots per metre after rounding, the unit QImage
    // takes.
    QImage i(1, 1, QImage::Format_Mono);
    i.setDotsPerMeterX(qRound(1200 / 0.0254));
    i.setDotsPerMeterY(qRound(1200 / 0.0254));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(tamano);
    // The ascent comes in pixels of that image; dividing by its dots per inch gives inches, and
    // 2.54 turns them into centimetres.
    return QFontMetricsF(f, &i).ascent() / i.logicalDpiY() * 2.54;
}

TEST_F(Impresion, AnInvoiceOnAPageFormatPlacesHeaderRowsAndFooter)
{
    inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("ZAPATERÍA PEÑA"));
    // The two rows have different rates so that the footer fills two tax slots: 25.00 at 16 % adds
    // 4.00 and 30.00 at 7 % adds 2.10, which gives the total of 61,10.
    documento(QStringLiteral("Facturas de Venta"), 27,
              {{"CAM", "CAMISA AZUL", 2, 12.5, 16}, {"PAN", "PANTALON", 1, 30, 7}}, {{"Cliente", 5}});
    const QVariantMap derecha_ = {{"Alineacion", "Derecha"}};
    // Two footer elements are there to print nothing: the fixed text "0" and the third tax base,
    // whose slot no row uses. Both are missing from the expected texts below, and so no zero may
    // appear on a page.
    formato(1, QStringLiteral("Facturas de Venta"), false,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "FACTURA"}, {"Tamaño", 12}, {"Negrita", true}}},
             {Banda::Cabecera, "Numero", 15, 1},
             {Banda::Cabecera, "Razon Social Cliente", 1, 2},
             {Banda::Cabecera, "Línea", 1, 5, {{"FinHorizontal", 20.0}, {"FinVertical", 5.0}}},
             {Banda::Cabecera, "Numero Pagina", 18, 1, {{"Color", "Azul Claro"}}},
             {Banda::Detalle, "Cantidad", 2.5, 0, derecha_},
             {Banda::Detalle, "Descripcion", 3, 0},
             {Banda::Detalle, "Importe", 19, 0, derecha_},
             {Banda::Pie, "Base Imponible 1", 2, 1},
             {Banda::Pie, "IVA 2", 5, 1},
             {Banda::Pie, "Texto Fijo", 8, 1, {{"Texto", "0"}}},
             {Banda::Pie, "Base Imponible 3", 9, 1},
             {Banda::Pie, "Línea", 1, 0, {{"FinHorizontal", 20.0}, {"FinVertical", 0.0}}},
             {Banda::Pie, "Total", 19, 1, derecha_}});
    imprime_documento(1, 27);

    const RegistroImpresion& r = *registro;
    // This has to stop the test when it fails, because front() and back() on an empty record are
    // undefined.
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().tipo, LlamadaImpresion::Tipo::TamanoPagina);
    // The size call carries width and height in x2 and y2: 21 cm * 567 = 11907 and 29.7 cm * 567 =
    // 16839.9, rounded to 16840.
    EXPECT_EQ(r.front().x2, 11907);
    EXPECT_EQ(r.front().y2, 16840);
    EXPECT_EQ(r.back().tipo, LlamadaImpresion::Tipo::Fin);
    // Header positions are absolute on the page. Rows start at 9.5 and advance by one row pitch.
    // Footer positions count from 24.7, so an element at 1 lands at 25.7. Texts come band by band,
    // and within a band in element order.
    EXPECT_EQ(textos(), (QStringList{
                            en("FACTURA", 1, 1),
                            en("27", 15, 1),
                            en("ZAPATERÍA PEÑA", 1, 2),
                            en("1", 18, 1),
                            en("2,00", derecha(2.5, "2,00"), 9.5),
                            en("CAMISA AZUL", 3, 9.5),
                            en("25,00", derecha(19, "25,00"), 9.5),
                            en("1,00", derecha(2.5, "1,00"), 9.5 + Fila),
                            en("PANTALON", 3, 9.5 + Fila),
                            en("30,00", derecha(19, "30,00"), 9.5 + Fila),
                            en("25,00", 2, 25.7),  // the base of 16 %
                            en("7", 5, 25.7),      // the second rate
                            en("61,10", derecha(19, "61,10"), 25.7),
                        }));
    // The rules are collected apart from the texts. The footer's rule is defined at vertical 0 and
    // must come out at 24.7, which shows that both of its ends are shifted by the start of the
    // band.
    QStringList lineas;
    for (const LlamadaImpresion& l : r) {
        if (l.tipo == LlamadaImpresion::Tipo::Linea)
            lineas << QStringLiteral("%1 %2 %3 %4").arg(l.x, 0, 'f', 3).arg(l.y, 0, 'f', 3).arg(l.x2, 0, 'f', 3).arg(l.y2, 0, 'f', 3);
        if (l.tipo == LlamadaImpresion::Tipo::Texto && l.texto == QLatin1String("FACTURA")) {
            EXPECT_TRUE(l.negrita);
            EXPECT_EQ(l.tamano, 12);
        }
        // The match is on the whole text, so it finds the page number and not the quantity "1,00".
        if (l.tipo == LlamadaImpresion::Tipo::Texto && l.texto == QLatin1String("1"))
            EXPECT_EQ(l.color, QColor(0, 0, 255));
    }
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("1.000 5.000 20.000 5.000"), QStringLiteral("1.000 24.700 20.000 24.700")}));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// A ticket keeps prices with tax included and an invoice without it, so the same 10 gives
// different results: the ticket's base price is 10 / 1.16 = 8,62 and the invoice's price with tax
// is 10 * 1.16 = 11,60. The kind of document decides this, not the kind of format, so each case
// runs on a page and on a receipt.
TEST_F(Impresion, PricesFollowTheDocumentOnPageAndReceiptFormats)
{
    // A model that begins with "[Windows]" sends receipts through the print surface, so they are
    // recorded like pages instead of going to a port.
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    documento(QStringLiteral("Tickets de Venta"), 1, {{"A", "A", 1, 10, 16}});
    documento(QStringLiteral("Facturas de Venta"), 1, {{"A", "A", 1, 10, 16}});
    // This row shows where rounding happens. The unit price with tax is 0.116, rounded to 0.12,
    // and three units give 0,36; rounding only the amount, 0.348, would give 0,35.
    documento(QStringLiteral("Facturas de Venta"), 2, {{"A", "A", 3, 0.10, 16}});
    // With a quantity of 0 both quantity and amount are left out, while the price still prints as
    // 5,00.
    documento(QStringLiteral("Facturas de Venta"), 3, {{"A", "A", 0, 5, 16}});
    const struct {
        const char* fichero;
        int numero;
        const char* campo;
        const char* esperado;
    } casos[] = {
        {"Tickets de Venta", 1, "Precio", "10,00"},          {"Tickets de Venta", 1, "Precio con IVA", "10,00"},
        {"Tickets de Venta", 1, "Precio Base", "8,62"},      {"Tickets de Venta", 1, "Importe con IVA", "10,00"},
        {"Tickets de Venta", 1, "Importe Base", "8,62"},     {"Facturas de Venta", 1, "Precio con IVA", "11,60"},
        {"Facturas de Venta", 1, "Precio Base", "10,00"},    {"Facturas de Venta", 1, "Importe con IVA", "11,60"},
        {"Facturas de Venta", 2, "Importe con IVA", "0,36"}, {"Facturas de Venta", 3, "Cantidad", ""},
        {"Facturas de Venta", 3, "Importe", ""},            {"Facturas de Venta", 3, "Precio", "5,00"},
        {"Facturas de Venta", 1, "IVA", "16"},
    };
    int codigo = 0;
    for (const bool ticket : {false, true})
        for (const auto& c : casos) {
            // Each combination is stored under a new code, so no format is inserted twice: 13
            // cases on pages and 13 on receipts take the codes 1 to 26.
            ++codigo;
            formato(codigo, QString::fromUtf8(c.fichero), ticket, {{Banda::Detalle, c.campo, 1, 0}});
            // The record is shared by all prints of a test, so it is emptied before each one;
            // otherwise the texts of earlier cases would be counted again.
            registro->clear();
            imprime_documento(codigo, c.numero);
            QStringList vistos;
            for (const LlamadaImpresion& l : *registro)
                if (l.tipo == LlamadaImpresion::Tipo::Texto)
                    vistos << l.texto;
            // An empty expected text means that no text call was made at all, which is stricter
            // than a call with an empty string.
            EXPECT_EQ(vistos, c.esperado[0] ? QStringList{QString::fromUtf8(c.esperado)} : QStringList{})
                << c.fichero << " " << c.campo << (ticket ? " receipt" : " page");
        }
}

TEST_F(Impresion, RowsThatWouldReachTheFooterGoToANewPageWithItsHeader)
{
    // Twenty equal rows need two pages. Fourteen rows end at 2 + 14 * 0.4938 = 8.91 cm, within the
    // limit of 9; a fifteenth would end at 9.41, so it opens the second page.
    std::vector<LineaDoc> lineas(20, {"A", "X", 1, 1, 16});
    documento(QStringLiteral("Facturas de Venta"), 8, lineas);
    // Limit 12 - 3 = 9 cm: rows from 2 cm, 14 to a page.
    formato(2, QStringLiteral("Facturas de Venta"), false,
            {{Banda::Cabecera, "Numero Pagina", 18, 0.5},
             {Banda::Detalle, "Descripcion", 1, 0},
             {Banda::Pie, "Texto Fijo", 1, 0.5, {{"Texto", "FIN"}}}},
            {{"Alto", 12.0}, {"Alto Cabecera", 2.0}, {"Alto Pie", 3.0}, {"Archivo Imagen", logo()},
             {"Horizontal Imagen", 0.5}, {"Vertical Imagen", 0.25}});
    imprime_documento(2, 8);
    QStringList esperado{en("1", 18, 0.5)};
    for (int i = 0; i < 14; ++i)
        esperado << en("X", 1, 2 + i * Fila);
    // The continuation notice goes 2 cm below the end of the last row that fitted, near 10.91 cm,
    // and 8 cm to the left of 19. The header follows at once with the next page number.
    esperado << en("Continua en la siguiente pagina ....", 19 - 8, 2 + 14 * Fila + 2) << en("2", 18, 0.5);
    for (int i = 0; i < 6; ++i)
        esperado << en("X", 1, 2 + i * Fila);
    // The footer comes once, after the last row, at 12 - 3 + 0.5 = 9.5 cm. The first page gets the
    // continuation notice in its place.
    esperado << en("FIN", 1, 9.5);
    EXPECT_EQ(textos(), esperado);
    // The logo heads every page.
    QStringList otras;
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::NuevaPagina)
            otras << QStringLiteral("página");
        else if (l.tipo == LlamadaImpresion::Tipo::Imagen)
            otras << QStringLiteral("logo %1 %2 %3x%4").arg(l.x).arg(l.y).arg(l.pixeles.width()).arg(l.pixeles.height());
    // The order matters here: the logo is drawn again after the page break, so it belongs to the
    // new page.
    EXPECT_EQ(otras, (QStringList{"logo 0.5 0.25 40x20", "página", "logo 0.5 0.25 40x20"}));
}

TEST_F(Impresion, ElementsOfOneRowStandOnOneBaseline)
{
    documento(QStringLiteral("Facturas de Venta"), 1, {{"A", "PEQUEÑO", 1, 1}});
    // The smaller element comes first in element order, so its position cannot be settled until
    // the whole row is known: it has to be lowered for the 20-point text that follows.
    formato(3, QStringLiteral("Facturas de Venta"), false,
            {{Banda::Detalle, "Descripcion", 1, 0}, {Banda::Detalle, "Articulo", 8, 0, {{"Tamaño", 20}}}});
    imprime_documento(3, 1);
    // This also protects the two-element array below, which a third text would overrun.
    ASSERT_EQ(textos().size(), 2);
    double y[2];
    int k = 0;
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            y[k++] = l.y;
    // The tallest text of the row keeps the row's top exactly; the smaller one is moved down by
    // the difference of the two ascents, so that top plus ascent agrees for both.
    EXPECT_EQ(y[1], 9.5);
    EXPECT_NEAR(y[0] + ascenso(10), y[1] + ascenso(20), 1e-9);
}

TEST_F(Impresion, IncludedDeliveryNotesPrintAsASummaryOrInDetail)
{
    documento(QStringLiteral("Albaranes de Venta"), 12, {{"B", "BOTAS", 2, 40, 16}});
    // A row whose article is "ALBARAN" and a number stands for a delivery note. Number 99 has no
    // record, and its row neither prints nor takes up height: CINTURON comes directly after note
    // 12.
    documento(QStringLiteral("Facturas de Venta"), 30,
              {{"ALBARAN12", "", 0, 0}, {"ALBARAN99", "", 0, 0}, {"C", "CINTURON", 1, 15, 16}});
    const std::vector<El> detalle{{Banda::Detalle, "Descripcion", 1, 0}, {Banda::Detalle, "Importe", 15, 0}};
    // The same elements are stored twice and only the Detalle setting differs, so the differences
    // below come from that setting alone.
    formato(4, QStringLiteral("Facturas de Venta"), false, detalle, {{"Detalle", false}});
    formato(5, QStringLiteral("Facturas de Venta"), false, detalle, {{"Detalle", true}});
    const QString titulo = QStringLiteral("Albarán nº 12 del 14-12-2004");
    imprime_documento(4, 30);
    // In the summary the note is one row with its total, tax included: 2 * 40 * 1.16 = 92,80. The
    // invoice's own row keeps its amount without tax, 15,00.
    EXPECT_EQ(textos(), (QStringList{en(titulo, 1, 9.5), en("92,80", 15, 9.5), en("CINTURON", 1, 9.5 + Fila),
                                     en("15,00", 15, 9.5 + Fila)}));
    registro->clear();
    imprime_documento(5, 30);
    // In detail the title stands alone on its row without an amount, and the note's rows follow
    // with their own amounts without tax, 80,00 here.
    EXPECT_EQ(textos(), (QStringList{en(titulo, 1, 9.5), en("BOTAS", 1, 9.5 + Fila), en("80,00", 15, 9.5 + Fila),
                                     en("CINTURON", 1, 9.5 + 2 * Fila), en("15,00", 15, 9.5 + 2 * Fila)}));
    // Index 0 is the page size call, and the format has no header, so index 1 is the title of the
    // note.
    EXPECT_TRUE(registro->at(1).negrita);

    // On a receipt the note's rows go where the rest of the receipt goes.
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    formato(13, QStringLiteral("Facturas de Venta"), true, detalle, {{"Detalle", false}});
    registro->clear();
    imprime_documento(13, 30);
    QStringList vistos;
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            vistos << l.texto;
    // The title runs past the amount's column, which is left out.
    EXPECT_EQ(vistos, (QStringList{titulo, QStringLiteral("CINTURON      15,00")}));
}

// Rows of different heights: detail elements of 8 and 14 points, and an included delivery note
// shown line by line, whose title row has only the 8-point description. Each row begins at the
// bottom of the one above it, on the recording surface and in the PDF alike; the row that
// would pass the footer begins the next page at the header's height.
TEST_F(Impresion, EachRowBeginsWhereThePreviousOneEnds)
{
    documento(QStringLiteral("Albaranes de Venta"), 12, {{"B", "BOTAS", 2, 40, 16}, {"K", "CALCETINES", 3, 4, 16}});
    documento(QStringLiteral("Facturas de Venta"), 31,
              {{"C", "CINTURON", 1, 15, 16}, {"ALBARAN12", "", 0, 0}, {"G", "GORRA", 1, 9, 16}});
    formato(14, QStringLiteral("Facturas de Venta"), false,
            {{Banda::Detalle, "Descripcion", 1, 0, {{"Tamaño", 8}}},
             {Banda::Detalle, "Importe", 15, 0, {{"Tamaño", 14}}}},
            {{"Detalle", true}, {"Alto", 15.0}, {"Alto Pie", 2.5}});  // the footer from 12,5 cm
    imprime_documento(14, 31);

    // The pitch of a row follows its largest text: a row with the 14-point amount takes 0.691 cm,
    // and the title row, with only the 8-point description, 0.395 cm.
    const double p8 = 8 * 28.0 / 567.0, p14 = 14 * 28.0 / 567.0;
    const double d = ascenso(14) - ascenso(8);  // the 8-point text on the 14-point baseline
    const QString titulo = QStringLiteral("Albarán nº 12 del 14-12-2004");
    // BOTAS starts below one tall row and the low title row, at 10.586 cm, and CALCETINES at
    // 11.278, ending at 11.969. One more tall row would end at 12.660, past the footer at 12.5, so
    // GORRA starts the second page at 9.5.
    const double botas = 9.5 + p14 + p8, calcetines = botas + p14;
    EXPECT_EQ(textos(), (QStringList{
                            en("CINTURON", 1, 9.5 + d), en("15,00", 15, 9.5),
                            en(titulo, 1, 9.5 + p14),
                            en("BOTAS", 1, botas + d), en("80,00", 15, botas),
                            en("CALCETINES", 1, calcetines + d), en("12,00", 15, calcetines),
                            en("Continua en la siguiente pagina ....", 19 - 8, calcetines + p14 + 2),
                            en("GORRA", 1, 9.5 + d), en("9,00", 15, 9.5),
                        }));

    // The same in a PDF, read back word by word with the box of each: no row reaches into the
    // row below it.
    const std::optional<QString> leido = leido_en_pdf(14, 31, QStringLiteral("-bbox"));
    // The checks on the recording surface have run by now; only the half that reads the PDF
    // depends on the external tool.
    if (!leido)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString& xml = *leido;
    // The row of each word, and its page.
    const QHash<QString, int> filas{{"CINTURON", 0}, {"15,00", 0}, {"Albarán", 1}, {"14-12-2004", 1},
                                    {"BOTAS", 2},    {"80,00", 2}, {"CALCETINES", 3}, {"12,00", 3},
                                    {"GORRA", 4},    {"9,00", 4}};
    struct Caja {
        int pagina = -1;
        // The limits start inverted, so the first word found replaces both of them in the min and
        // max below.
        double arriba = 1e9, abajo = -1e9;
    };
    std::array<Caja, 5> cajas;
    int pagina = 0;
    // One pattern matches either a page tag or a word, so a single pass meets the words after the
    // tag of their page. Groups 1 and 2 are the top and bottom of the word and group 3 its text.
    static const char* const patron = R"re(<page |<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re";
    static const QRegularExpression palabra(QString::fromLatin1(patron));
    for (auto it = palabra.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        const auto f = filas.constFind(m.captured(3));
        if (f == filas.cend())
            continue;
        Caja& c = cajas[size_t(*f)];
        c.pagina = pagina;
        // The box of a row is the union of the boxes of its words, so the 8-point and 14-point
        // texts of one row count together.
        c.arriba = std::min(c.arriba, m.captured(1).toDouble());
        c.abajo = std::max(c.abajo, m.captured(2).toDouble());
    }
    EXPECT_EQ(cajas[0].pagina, 1);
    EXPECT_EQ(cajas[3].pagina, 1);
    EXPECT_EQ(cajas[4].pagina, 2);
    // Tops and bottoms can be compared only within a page: GORRA stands higher than CALCETINES,
    // but on the page after it.
    for (size_t k = 1; k < cajas.size(); ++k)
        if (cajas[k].pagina == cajas[k - 1].pagina)
            EXPECT_GE(cajas[k].arriba, cajas[k - 1].abajo) << "row " << k << " in:\n" << xml.toStdString();
}

TEST_F(Impresion, WhatStopsAPrintBeforeItStarts)
{
    documento(QStringLiteral("Facturas de Venta"), 1, {{"A", "A", 1, 1}});
    formato(6, QStringLiteral("Facturas de Venta"), false, {{Banda::Detalle, "Descripcion", 1, 0}});
    formato(7, QStringLiteral("Facturas de Venta"), true, {{Banda::Detalle, "Descripcion", 1, 0}});
    formato(8, QStringLiteral("Tablas Ajenas"), false, {{Banda::Detalle, "Descripcion", 1, 0}});

    imprime_documento(99, 1);  // no such format
    imprime_documento(8, 1);   // a kind that is none of the twenty
    // Neither attempt may reach the surface, not even with a page size call, and neither tells the
    // operator anything.
    EXPECT_TRUE(registro->empty());
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // LPT1 is directed to a path where nothing exists, and the model is not a "[Windows]" one, so
    // the receipt has to open that path itself and fails.
    escribe_ajuste(SeccionPuertos, QStringLiteral("LPT1"), carpeta.fichero(QStringLiteral("lp0")));
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
    imprime_documento(7, 1);
    // Two messages come in this order: first the cause, with the path and the port, then the
    // general notice that the ticket printer is not available.
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("Impresora de tickets. No se puede abrir ") +
                                                carpeta.fichero(QStringLiteral("lp0")) +
                                                QStringLiteral(" (LPT1): el dispositivo no existe o no está conectado"),
                                            QStringLiteral("Impresora de tickets no conectada o fuera de línea.")}));
    // Opening the port must not create the file, or a missing device would leave an ordinary file
    // behind and later receipts would go into it.
    EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("lp0"))));

    // No printer installed stops nothing: the page and the receipt through a printer that is
    // gone go to the current printer, the PDF file.
    guion->mostrados.clear();
    auto sin = prueba::sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
    imprime_documento(6, 1);
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    imprime_documento(7, 1);
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // Two finished jobs, one for the page and one for the receipt. The record was not emptied in
    // between, so this also shows that the earlier attempt on the missing port finished no job on
    // the surface.
    EXPECT_EQ(std::count_if(registro->begin(), registro->end(),
                            [](const LlamadaImpresion& l) { return l.tipo == LlamadaImpresion::Tipo::Fin; }),
              2);
}

TEST_F(Impresion, AReceiptOnAWindowsPrinterUsesThatPrinterAndGivesTheCurrentOneBack)
{
    documento(QStringLiteral("Tickets de Venta"), 3, {{"A", "UNO", 1, 2}});
    formato(9, QStringLiteral("Tickets de Venta"), true,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "HOLA"}, {"Negrita", true}}},
             {Banda::Detalle, "Descripcion", 1, 0},
             {Banda::Pie, "Total", 10, 1, {{"Alineacion", "Derecha"}}}});
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    QString usada;
    // The factory runs when the surface is made, so reading the current printer inside it tells
    // which one is selected during the print; after the print it would be too late, as the
    // selection has been given back.
    auto fabrica = prueba::sustituye(instala_fabrica_superficie, [&, r = registro] {
        usada = impresora_actual();
        return std::make_unique<ImpresionGrabada>(r);
    });
    imprime_documento(9, 3);
    // The name is what stands between "[Windows]. " and " en USB001" in the model setting.
    EXPECT_EQ(usada, QStringLiteral("TICKETS-1"));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    QStringList vistos;
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            vistos << l.texto + (l.negrita ? QStringLiteral(" (negrita)") : QString());
    // The total is right-aligned at column 10 of its line: four characters after six blanks.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("HOLA (negrita)"), QStringLiteral("UNO"), QStringLiteral("      2,00")}));
}

// The texts a band prints for each item, one element at a time.
class Items : public Impresion {
protected:
    // The texts printed by a format of one element `campo` in band `banda` for that record.
    QStringList imprime_item(const QString& fichero, bool ticket, Banda banda, const char* campo, int numero)
    {
        // A new code for each call keeps the formats apart, including calls made after comprueba
        // within the same test.
        ++codigo_;
        formato(codigo_, fichero, ticket, {{banda, campo, 1, 1}});
        registro->clear();
        imprime_documento(codigo_, numero);
        QStringList r;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Texto)
                r << l.texto;
        return r;
    }
    struct CasoItem {
        QString fichero;
        bool ticket;
        const char* campo;
        int numero;
        // An empty list means that nothing may be drawn; several entries mean several lines, as
        // for a memo on a page.
        QStringList esperado;
    };
    // Taking the array by reference lets the compiler supply its length, so a case can be added to
    // a table without changing a count.
    template <std::size_t N>
    void comprueba(const CasoItem (&casos)[N], Banda banda)
    {
        for (const CasoItem& c : casos)
            EXPECT_EQ(imprime_item(c.fichero, c.ticket, banda, c.campo, c.numero), c.esperado)
                << c.campo << " of " << c.fichero.toStdString() << " " << c.numero << (c.ticket ? " receipt" : " page");
    }
    int codigo_ = 100;
};

TEST_F(Items, TheHeaderPrintsTheCompanyThePartiesAndTheRecord)
{
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    inserta(QStringLiteral("Datos Empresa"), {{"Codigo", 1}, {"Nombre", "Mi Tienda"}, {"Codigo Postal", 8001},
                                              {"Registro Mercantil", "RM Madrid 1"}});
    inserta(QStringLiteral("Zonas"), {{"Codigo", 3}, {"Nombre", "NORTE"}});
    inserta_parte(QStringLiteral("Clientes"), 5, QStringLiteral("DISTRIBUCIONES DEL NORTE SL"),
                  {{"Codigo Postal", 4001}, {"Zona", 3}});
    // This customer covers the gaps: without a postal code the field prints "00000", and zone 7,
    // which has no record, prints its number with a notice in place of the name.
    inserta_parte(QStringLiteral("Clientes"), 6, QStringLiteral("OTRO"), {{"Zona", 7}});
    inserta_parte(QStringLiteral("Representantes"), 2, QStringLiteral("LUIS"));
    // The memo has 60 + 1 + 60 + 1 + 28 = 150 characters. A page breaks it after each blank into
    // pieces of 61, 61 and 28, while a receipt gets it as one text.
    const QString memo = QString(60, QLatin1Char('a')) + QStringLiteral(" ") + QString(60, QLatin1Char('b')) +
                         QStringLiteral(" ") + QString(28, QLatin1Char('c'));
    documento(QStringLiteral("Facturas de Venta"), 1, {},
              {{"Cliente", 5}, {"Tipo Portes", "P"}, {"Representante", 2}, {"Observaciones", memo}});
    documento(QStringLiteral("Facturas de Venta"), 2, {}, {{"Cliente", 6}, {"Tipo Portes", "D"}});
    documento(QStringLiteral("Tickets de Venta"), 1, {}, {{"Hora", QDateTime(QDate(2004, 12, 14), QTime(10, 30, 15))}});
    // These records are keyed by "Numero Recibo" and have no rows, so they are inserted directly
    // and not through documento().
    inserta(QStringLiteral("Recibos de Clientes"), {{"Numero Recibo", 4}, {"Importe", 100.0}, {"Moneda", 2}});
    documento(QStringLiteral("Tickets de Venta"), 2, {}, {{"Total Documento", 29.6}, {"Entrega", 30.0}});
    documento(QStringLiteral("Tickets de Venta"), 3, {}, {{"Total Documento", 18.0}});
    documento(QStringLiteral("Tickets de Venta"), 4, {}, {{"Total Documento", 1250.0}, {"Moneda", 1}});
    const QString facturas = QStringLiteral("Facturas de Venta");
    // Postal codes are filled to five digits, 8001 giving "08001". A customer name is cut to 20
    // characters on a receipt but not on a page. "Importe en Euros" prints the other currency: 100
    // euros * 166.386 = 16638.6, shown as 16.639. An unset field and a document that does not
    // exist, such as number 9, print nothing.
    const CasoItem casos[] = {
        {facturas, false, "Nombre Empresa", 1, {"Mi Tienda"}},
        {facturas, false, "Codigo Postal Empresa", 1, {"08001"}},
        {facturas, false, "Registro Mercantil Empres", 1, {"RM Madrid 1"}},
        {facturas, false, "Reg. Mercantil Empresa", 1, {"RM Madrid 1"}},
        {facturas, false, "Razon Social Cliente", 1, {"DISTRIBUCIONES DEL NORTE SL"}},
        {facturas, true, "Razon Social Cliente", 1, {"DISTRIBUCIONES DEL N"}},
        {facturas, false, "Codigo Postal Cliente", 1, {"04001"}},
        {facturas, false, "Codigo Postal Cliente", 2, {"00000"}},
        {facturas, false, "Zona Cliente", 1, {"3 - NORTE"}},
        {facturas, false, "Zona Cliente", 2, {"7 -  ¡¡ NO EXISTE !! "}},
        {facturas, false, "Tipo Portes", 1, {"PAGADOS"}},
        {facturas, false, "Tipo Portes", 2, {"DEBIDOS"}},
        {facturas, false, "Nombre Representante", 1, {"LUIS"}},
        {facturas, false, "Observaciones", 1,
         {QString(60, QLatin1Char('a')) + " ", QString(60, QLatin1Char('b')) + " ", QString(28, QLatin1Char('c'))}},
        {facturas, true, "Observaciones", 1, {memo}},
        {facturas, false, "Numero Pagina", 1, {"1"}},
        {facturas, false, "Nombre Obra", 1, {}},
        {facturas, false, "Fecha", 1, {"14-12-2004"}},
        {facturas, false, "Fecha", 9, {}},
        {QStringLiteral("Tickets de Venta"), false, "Hora", 1, {"10:30:15"}},
        {QStringLiteral("Recibos de Clientes"), false, "Importe", 4, {"100,00"}},
        {QStringLiteral("Recibos de Clientes"), false, "Importe en Euros", 4, {"16.639"}},
        {QStringLiteral("Recibos de Clientes"), false, "Importe en Letra", 4, {"#CIEN EUROS#"}},
        // An amount the record keeps prints with the decimals of the record's currency.
        {QStringLiteral("Tickets de Venta"), true, "Total Documento", 2, {"29,60"}},
        {QStringLiteral("Tickets de Venta"), true, "Total Documento", 3, {"18,00"}},
        {QStringLiteral("Tickets de Venta"), false, "Total Documento", 3, {"18,00"}},
        {QStringLiteral("Tickets de Venta"), true, "Total Documento", 4, {"1.250"}},
        {QStringLiteral("Tickets de Venta"), true, "Entrega", 2, {"30,00"}},
    };
    comprueba(casos, Banda::Cabecera);
    // Memo lines go one row below each other.
    imprime_item(facturas, false, Banda::Cabecera, "Observaciones", 1);
    QList<double> ys;
    for (const LlamadaImpresion& l : *registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            ys << l.y;
    // A wrong count is reported without ending the test, so the indexing below needs its own
    // guard.
    EXPECT_EQ(ys.size(), 3);
    if (ys.size() == 3) {
        EXPECT_NEAR(ys[1] - ys[0], Fila, 1e-6);
        EXPECT_NEAR(ys[2] - ys[1], Fila, 1e-6);
    }
}

TEST_F(Items, TheFooterPrintsTotalsTaxSlotsAndTheChange)
{
    escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("[Windows]. TICKETS-1 en USB001"));
    const QString tickets = QStringLiteral("Tickets de Venta");
    documento(tickets, 1, {{"A", "A", 2, 5, 16}, {"B", "B", 1, 2.5, 7}}, {{"Entrega", 20.0}});
    // The 10.00 handed over does not cover the total of 12.50: the change is 0 and not negative.
    // The next ticket hands over enough but is marked Cuenta, and its change is 0 as well.
    documento(tickets, 2, {{"A", "A", 2, 5, 16}, {"B", "B", 1, 2.5, 7}}, {{"Entrega", 10.0}});
    documento(tickets, 3, {{"A", "A", 2, 5, 16}, {"B", "B", 1, 2.5, 7}}, {{"Entrega", 20.0}, {"Cuenta", true}});
    // In pesetas the change is 1000 - 10 = 990, printed without decimals, whereas the total is
    // converted to the principal currency: 10 / 166.386 = 0,06.
    documento(tickets, 4, {{"A", "A", 1, 10, 16}}, {{"Entrega", 1000.0}, {"Moneda", 1}});
    documento(tickets, 5, {}, {{"Total Documento", 29.6}});
    documento(tickets, 6, {}, {{"Total Documento", 18.0}});
    // On a half but for the last digits of the rate: 11.362,49994 pts and 106,29500078 euros.
    documento(tickets, 7, {{"A", "A", 1, 68.29, 0}}, {{"Entrega", 68.29}});
    documento(tickets, 8, {{"A", "A", 1, 17686, 0}}, {{"Entrega", 17686.0}, {"Moneda", 1}});
    const QString facturas = QStringLiteral("Facturas de Venta");
    // Rows A and C share the 16 % slot, so four rows fill three slots. The 10 % discount lowers
    // each base: 200 becomes 180, with 28.80 of tax, and the other two become 90, with 6.30 and
    // 3.60. Together 360 + 38.70 = 398,70.
    documento(facturas, 1, {{"A", "A", 1, 100, 16}, {"B", "B", 1, 100, 7}, {"C", "C", 1, 100, 16}, {"D", "D", 1, 100, 4}},
              {{"Descuento PP", 10.0}});
    // On the first ticket the total of 12.50 euros is 12.50 * 166.386 = 2079.8, printed 2.080. Its
    // second tax base is taken out of a price with tax: 2.50 / 1.07 = 2,34. A change of zero
    // prints as "0" on a receipt and not at all on a page.
    const CasoItem casos[] = {
        {tickets, true, "Total", 1, {"12,50"}},
        {tickets, true, "Entrega", 1, {"20,00"}},
        {tickets, true, "Cambio", 1, {"7,50"}},
        {tickets, true, "Cambio", 2, {"0"}},
        {tickets, true, "Cambio", 3, {"0"}},
        {tickets, true, "Cambio Euros", 1, {"1.248"}},
        {tickets, true, "Total Euros", 1, {"2.080"}},
        {tickets, true, "Entrega Euros", 1, {"3.328"}},
        {tickets, false, "Cambio", 2, {}},  // the zero of a page prints nothing
        // A ticket in pesetas: the change in pesetas, the total in the principal currency.
        {tickets, true, "Cambio", 4, {"990"}},
        {tickets, true, "Total", 4, {"0,06"}},
        {tickets, true, "Total Euros", 7, {"11.362"}},
        {tickets, true, "Entrega Euros", 7, {"11.362"}},
        {tickets, true, "Entrega Euros", 8, {"106,30"}},
        {tickets, true, "Total Cantidad", 1, {"3,00"}},
        {tickets, true, "Numero Lineas", 1, {"2,00"}},
        {facturas, false, "IVA 1", 1, {"16"}},
        {facturas, false, "IVA 2", 1, {"7"}},
        {facturas, false, "IVA 3", 1, {"4"}},
        {facturas, false, "IVA 4", 1, {}},
        {facturas, false, "Base Imponible 1", 1, {"180,00"}},
        {facturas, false, "Importe IVA 1", 1, {"28,80"}},
        {facturas, false, "Base Imponible 4", 1, {}},
        {facturas, false, "% Dto. PP.", 1, {"10,00"}},
        {facturas, false, "Importe Dto. PP.", 1, {"40,00"}},
        {facturas, false, "Suma Bruto", 1, {"400,00"}},
        {facturas, false, "Total", 1, {"398,70"}},
        {facturas, false, "Numero", 1, {"1"}},
        {facturas, false, "Nombre Forma de Pago", 1, {}},
        {tickets, true, "Total Documento", 5, {"29,60"}},
        {tickets, true, "Total Documento", 6, {"18,00"}},
        // A slot no rate uses prints nothing on a receipt either.
        {tickets, true, "IVA 1", 1, {"16"}},
        {tickets, true, "Base Imponible 2", 1, {"2,34"}},
        {tickets, true, "IVA 3", 1, {}},
        {tickets, true, "Base Imponible 3", 1, {}},
        {tickets, true, "Importe IVA 3", 1, {}},
    };
    comprueba(casos, Banda::Pie);
}

// ---- receipts on a port ----


class Recibos : public Impresion {
protected:
    void SetUp() override
    {
        Impresion::SetUp();
        // Without the "[Windows]" prefix the receipt goes to a port as bytes, so the tests below
        // can compare the control codes too.
        escribe_ajuste(dispositivo::TicketModelo, QStringLiteral("Epson TM-U200"));
        // Each setting lists the byte values of a control code in decimal, separated by commas.
        // Start and end codes differ from each other, and so do the on and off codes, so a swapped
        // pair shows in the bytes.
        for (const auto& [clave, valor] :
             {std::pair{dispositivo::TicketInicioDatos, "27,64"}, {dispositivo::TicketFinDatos, "27,74"},
              {dispositivo::TicketCortePapel, "29,86,0"}, {dispositivo::TicketActivaGrande, "27,33,49"},
              {dispositivo::TicketQuitaGrande, "27,33,1"}, {dispositivo::TicketActivaSubrayado, "27,45,1"},
              {dispositivo::TicketQuitaSubrayado, "27,45,0"}, {dispositivo::TicketActivaColor, "27,114,1"},
              {dispositivo::TicketQuitaColor, "27,114,0"}})
            escribe_ajuste(clave, QString::fromLatin1(valor));
        // The rows add up to 25.00 + 3.00 = 28.00, and 50.00 handed over leaves 22.00 of change;
        // both figures are in the expected footer.
        documento(QStringLiteral("Tickets de Venta"), 5, {{"C", "CAMISA AZUL", 2, 12.5}, {"P", "PAÑUELO", 1, 3}},
                  {{"Entrega", 50.0}});
        const QVariantMap derecha = {{"Alineacion", "Derecha"}};
        // The header's line 3 comes first in element order; line 1 still goes out.
        const std::vector<El> cabecera{
            {Banda::Cabecera, "Texto Fijo", 1, 3, {{"Texto", "€ GRACIAS"}, {"Tamaño", 12}, {"Subrayado", true}}},
            {Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "TIENDA Ñ"}, {"Color", "Rojo"}}}};
        const std::vector<El> detalle{{Banda::Detalle, "Cantidad", 4, 0, derecha},
                                      {Banda::Detalle, "Descripcion", 6, 0},
                                      {Banda::Detalle, "Importe", 32, 0, derecha}};
        const std::vector<El> pie{{Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "Total:"}}},
                                  {Banda::Pie, "Total", 20, 1, derecha},
                                  {Banda::Pie, "Cambio", 20, 2, derecha}};
        std::vector<El> todo = cabecera;
        todo.insert(todo.end(), detalle.begin(), detalle.end());
        // The copy is taken before the footer elements are appended. Format 11 therefore has the
        // same header and rows as format 10 and no footer.
        std::vector<El> sin_pie = todo;
        todo.insert(todo.end(), pie.begin(), pie.end());
        formato(10, QStringLiteral("Tickets de Venta"), true, todo);
        formato(11, QStringLiteral("Tickets de Venta"), true, sin_pie);
    }

    // The receipt's transmissions as a port gets them; `corte`: the paper-cut code when one is
    // sent, empty when the setting is.
    static QByteArray esperado(bool serie, bool cabecera, std::optional<QByteArray> corte, bool corto, bool con_pie)
    {
        // The two ports end a line with the same two characters in opposite order, and only the
        // serial port frames each transmission with the start and end codes.
        const QByteArray fin = serie ? "\n\r" : "\r\n";
        const QByteArray inicio = serie ? b({27, 64}) : QByteArray();
        const QByteArray cierre = serie ? b({27, 74}) : QByteArray();
        QByteArray r;
        // The heading and each row are separate transmissions, and the footer with the paper cut
        // is the last one. When the heading has been printed already, the rows are left out with
        // it and only that last transmission remains.
        if (cabecera) {
            r += inicio;
            if (corto)
                r += fin + "Numero: 5  Fecha: 14-12-2004" + fin + fin;
            else
                r += b({27, 114, 1}) + "TIENDA \xD1" + b({27, 114, 0}) + fin + fin + b({27, 45, 1}) +
                     b({27, 33, 49}) + "\x80 GRACIAS" + b({27, 33, 1}) + b({27, 45, 0}) + fin;
            r += cierre;
            // The columns follow from the format: the quantity ends at 4, the description starts
            // at 6 and ends at 16, and 11 blanks bring "25,00" to end at 32. The next row needs
            // 16, as both of its texts are shorter.
            r += inicio + "2,00 CAMISA AZUL" + QByteArray(11, ' ') + "25,00" + fin + cierre;
            r += inicio + "1,00 PA\xD1UELO" + QByteArray(16, ' ') + "3,00" + fin + cierre;
        }
        r += inicio;
        if (con_pie)
            r += "Total:" + QByteArray(9, ' ') + "28,00" + fin + QByteArray(15, ' ') + "22,00" + fin;
        // No value means that no cut was asked for, and nothing is added. An empty code is
        // different: on the parallel port its line end still goes out.
        if (corte)
            r += *corte + (serie ? QByteArray() : QByteArray("\r\n"));
        r += cierre;
        return r;
    }
};

TEST_F(Recibos, AReceiptGoesOutByteForByteOnAParallelAndASerialPort)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    PuertoSerie com1(QStringLiteral("COM 1"));
    if (!lpt1.valido() || !com1.valido())
        GTEST_SKIP() << "no FIFO or pseudo-terminal to stand in for the printer";
    const struct {
        bool cabecera_impresa, sin_corte, continuacion;
        int formato;
        const char* codigo_corte;
        const char* caso;
    } casos[] = {
        {false, false, false, 10, "29,86,0", "whole receipt"},
        {false, true, false, 10, "29,86,0", "no paper cut"},
        {false, false, true, 10, "29,86,0", "short heading"},
        {true, false, false, 10, "29,86,0", "only the footer is left"},
        {false, false, false, 11, "29,86,0", "no footer elements: still the cut"},
        // The port file still gets the cut's line, empty; the serial port nothing.
        {false, false, false, 10, "", "no paper-cut code"},
        {true, false, false, 10, "", "no paper-cut code, only the footer"},
    };
    for (const bool serie : {false, true}) {
        escribe_ajuste(dispositivo::TicketPuerto, serie ? QStringLiteral("COM 1") : QStringLiteral("Impresora"));
        for (const auto& c : casos) {
            // The code is written again for each case, because the last two clear it and the
            // serial round starts over with the first.
            escribe_ajuste(dispositivo::TicketCortePapel, QString::fromLatin1(c.codigo_corte));
            imprime_documento(c.formato, 5, c.cabecera_impresa, c.sin_corte, c.continuacion);
            // Printing returns before the bytes are sent, so the queue must be empty before the
            // port is read and before the next case changes the settings.
            espera_tickets_enviados();
            const std::optional<QByteArray> corte =
                c.sin_corte ? std::nullopt : std::optional(codigos_a_texto(QString::fromLatin1(c.codigo_corte)));
            const QByteArray e = esperado(serie, !c.cabecera_impresa, corte, c.continuacion, c.formato == 10);
            const QByteArray recibido = serie ? com1.recibido(e.size()) : lpt1.recibido(e.size());
            // Comparing in hexadecimal makes control codes and line ends readable when a case
            // fails.
            EXPECT_EQ(recibido.toHex(' '), e.toHex(' ')) << c.caso << (serie ? " on COM 1" : " on LPT1");
        }
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // A receipt on a port leaves the print surface untouched.
    EXPECT_TRUE(registro->empty());
}

// A printer that takes nothing: printing comes back at once, the receipt ends at its first
// transmission the printer does not take, and the operator is told afterwards, once, with the
// printer and its port named. The next receipt tries again and goes out whole.
TEST_F(Recibos, APrinterThatTakesNothingIsToldAfterwardsWithItsPort)
{
    PuertoParalelo lpt1(QStringLiteral("LPT1"));
    if (!lpt1.valido())
        GTEST_SKIP() << "no FIFO to stand in for the printer";
    escribe_ajuste(dispositivo::TicketPuerto, QStringLiteral("Impresora"));
    // The waiting limit is lowered so that the printer is given up on quickly; the guard below
    // covers a print that would wait regardless.
    const prueba::Restaura limite = prueba::sustituye(pon_espera_dispositivo, 200);
    lpt1.atasca();
    // Should the print block, the guard releases the printer, so the test ends with a failure
    // instead of hanging. It is cancelled before salto() is read, so it cannot act between the
    // two.
    prueba::Guarda guarda([&] { lpt1.suelta(); });
    imprime_documento(10, 5);
    // Nothing may be shown yet: the message belongs to the sending, which is awaited on the next
    // line, and not to the print call.
    EXPECT_TRUE(guion->mostrados.isEmpty());
    espera_tickets_enviados();
    guarda.cancela();
    EXPECT_FALSE(guarda.salto()) << "the receipt waited for the printer";
    EXPECT_EQ(guion->textos(),
              QStringList{texto_error(57, QStringLiteral("Impresora de tickets. ") + prueba::no_acepta(lpt1.ruta, "LPT1"))});

    lpt1.suelta();
    // Once released, the port holds nothing of the failed receipt, so the bytes compared below
    // belong to the second one alone.
    EXPECT_EQ(lpt1.recibido(0), QByteArray());
    imprime_documento(10, 5);
    espera_tickets_enviados();
    const QByteArray e = esperado(false, true, b({29, 86, 0}), false, true);
    EXPECT_EQ(lpt1.recibido(int(e.size())).toHex(' '), e.toHex(' '));
    // The count is still one: the second receipt adds no message, and the first is not reported
    // again.
    EXPECT_EQ(guion->mostrados.size(), 1);
}

// ---- layout helpers ----

TEST(LineaTicket, TextsArePlacedByColumnAndNeverOverwrite)
{
    // Columns count from 1, so "abc" at 5 follows four blanks. A right-aligned text ends at its
    // column: "12,50" at 14 starts at 10. It is dropped when its start is already taken, as with
    // column 10, or lies before the first column, as with six characters at 4. Touching is
    // allowed: "cd" ending at 4 follows "ab" directly. An empty text still pads the line, and
    // "derecha" in lower case counts as left.
    const struct {
        const char* linea;
        const char* texto;
        double columna;
        const char* alineacion;
        const char* resultado;
    } casos[] = {
        {"", "abc", 5, "", "    abc"},
        {"    abc", "12,50", 14, "Derecha", "    abc  12,50"},
        {"    abc", "x", 3, "", "    abc"},
        {"    abc", "12,50", 10, "Derecha", "    abc"},
        {"ab", "cd", 4, "Derecha", "abcd"},
        {"", "12", 1, "", "12"},
        {"", "12", 0, "", ""},
        {"", "", 6, "", "     "},
        {"     ", "z", 5, "", "     "},
        {"", "123456", 4, "Derecha", ""},
        {"", "123456", 4, "derecha", "   123456"},
        {"", "ab", 3, "Izquierda", "  ab"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recibo::coloca_en_linea(QString::fromUtf8(c.linea), QString::fromUtf8(c.texto), c.columna,
                                          QString::fromUtf8(c.alineacion)),
                  QString::fromUtf8(c.resultado))
            << c.linea << "|" << c.texto << "|" << c.columna;
}

TEST(LineaTicket, MemoTextsBreakAfterABlankAndCutWordsLongerThanTheLine)
{
    // The blank counts towards the width and stays at the end of its piece: "uno dos " is exactly
    // 8 characters.
    EXPECT_EQ(trocea_memo(QStringLiteral("uno dos tres"), 8),
              (QStringList{QStringLiteral("uno dos "), QStringLiteral("tres")}));
    // With no blank to break at, the word is cut at the width itself: 8, 8 and the remaining 4.
    EXPECT_EQ(trocea_memo(QString(20, QLatin1Char('x')), 8),
              (QStringList{QString(8, QLatin1Char('x')), QString(8, QLatin1Char('x')), QString(4, QLatin1Char('x'))}));
    EXPECT_EQ(trocea_memo(QStringLiteral("corto")), QStringList{QStringLiteral("corto")});
}

// ---- to a PDF file ----

TEST_F(Impresion, AnInvoicePrintedToPdfHoldsItsLinesAndTotals)
{
    documento(QStringLiteral("Facturas de Venta"), 41,
              {{"CAM", "CAMISA AZUL", 2, 12.5, 16}, {"PAN", "PANTALON", 1, 30, 7}});
    formato(12, QStringLiteral("Facturas de Venta"), false,
            {{Banda::Cabecera, "Texto Fijo", 1, 1, {{"Texto", "FACTURA"}}},
             {Banda::Detalle, "Descripcion", 1, 0},
             {Banda::Detalle, "Importe", 12, 0},
             {Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "TOTAL"}}},
             {Banda::Pie, "Total", 12, 1}});
    // The -layout option keeps the texts of one printed row on one line of the output, which makes
    // a failure message easy to compare with the page.
    const std::optional<QString> texto = leido_en_pdf(12, 41, QStringLiteral("-layout"));
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Only the presence of each text is checked; positions are the business of the tests on the
    // recording surface.
    for (const char* t : {"FACTURA", "CAMISA AZUL", "25,00", "PANTALON", "30,00", "TOTAL", "61,10"})
        EXPECT_TRUE(texto->contains(QString::fromUtf8(t))) << t << " in:\n" << texto->toStdString();
}

// A ticket line of 300.000,01 prints with its cents, in its price, its amount and the total (a
// single-precision reading of the price printed 300.000,00).
TEST_F(Impresion, ATicketLinePrintedToPdfKeepsItsCents)
{
    // Single-precision numbers near 300000 lie 0.03125 apart, so 300000.01 would fall back to
    // 300000.00. A ticket's price includes its tax, so price, amount and total must all show the
    // same figure.
    documento(QStringLiteral("Tickets de Venta"), 8, {{"CAJA", "CAJA FUERTE", 1, 300000.01, 16}});
    formato(13, QStringLiteral("Tickets de Venta"), false,
            {{Banda::Detalle, "Descripcion", 1, 0},
             {Banda::Detalle, "Precio", 8, 0},
             {Banda::Detalle, "Importe", 14, 0},
             {Banda::Pie, "Texto Fijo", 1, 1, {{"Texto", "TOTAL"}}},
             {Banda::Pie, "Total", 14, 1}});
    const std::optional<QString> texto = leido_en_pdf(13, 8, QStringLiteral("-layout"));
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Exactly three: the price, the amount of the single row and the total. Fewer would mean that
    // one of them lost its cents on the way.
    EXPECT_EQ(texto->count(QStringLiteral("300.000,01")), 3) << texto->toStdString();
    EXPECT_FALSE(texto->contains(QStringLiteral("300.000,00"))) << texto->toStdString();
}

}  // namespace
}  // namespace tpv
