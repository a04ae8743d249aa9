// The label run on a sheet: which cell each label lands in, when pages begin and end, and how
// the lines of a label step down and keep inside it. Placement comes from the recording
// surface; one sheet is printed to a PDF and its first and last labels read back with pdftotext.

#include "base/error.h"
#include "output/hoja_etiquetas.h"
#include "platform/impresoras.h"
#include "support/entorno.h"

#include <QMap>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>

namespace tpv {
namespace {

// Drives the label run and the line layout of a single label, and checks where each text lands.
// The run calls back once per label with its index and the interior of its cell; the callback
// draws there, and the recording surface keeps the calls in order, so pages are told by counting
// new-page calls. LineasEtiqueta then places lines inside one interior, stepping down until the
// next would not fit. Positions are in centimetres, while expected values are often given in
// twips, 567 to the centimetre. The last test repeats the run on a PDF and measures the words.
constexpr double Twips = 567.0;
// Tolerance for positions that are computed and not measured, so it covers rounding only.
constexpr double Cerca = 1e-9;

using Tipo = LlamadaImpresion::Tipo;

// What a run drew: one entry per label (page, cell's interior), and the surface's calls.
struct Tirada {
    // Must stay before `superficie`, whose initialiser uses it: members are initialised in the
    // order they are declared. Both share the one recording.
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada superficie{registro};
    std::vector<std::pair<int, QRectF>> etiquetas;  // page (from 1), interior
    int paginas = 0;

    // Runs `n` labels from the given cell. Each label draws its number, counted from 1, at the
    // corner of its interior. If the run throws, `paginas` keeps its earlier value.
    void imprime(const HojaEtiquetas& h, int fila, int columna, int n, bool termina = true)
    {
        paginas = imprime_hoja_etiquetas(superficie, h, fila, columna, n,
                                         [&](int i, const QRectF& interior) {
                                             // The indexes must come as 0, 1, 2... with none
                                             // skipped or repeated.
                                             EXPECT_EQ(i, int(etiquetas.size()));
                                             superficie.texto(interior.left(), interior.top(),
                                                              QString::number(i + 1), superficie.fuente);
                                             etiquetas.emplace_back(pagina_actual(), interior);
                                         },
                                         termina);
    }
    // The first page starts without a new-page call, hence the 1. It is right while the run is
    // going on, because it counts the calls made up to that moment.
    int pagina_actual() const
    {
        return 1 + int(std::count_if(registro->begin(), registro->end(),
                                     [](const LlamadaImpresion& l) { return l.tipo == Tipo::NuevaPagina; }));
    }
    int cuenta(Tipo t) const
    {
        return int(std::count_if(registro->begin(), registro->end(), [t](const LlamadaImpresion& l) { return l.tipo == t; }));
    }
};

// The cell of an interior on the default sheet, as (row, column).
std::pair<int, int> celda_de(const HojaEtiquetas& h, const QRectF& interior)
{
    // Works backwards, comparing the rectangle with that of every cell.
    for (int f = 1; f <= h.filas(); ++f)
        for (int c = 1; c <= h.columnas(); ++c)
            if (h.interior(f, c) == interior)
                return {f, c};
    // Cells count from 1, so this matches no expected cell and the comparison fails.
    return {0, 0};
}

TEST(LabelRun, TwentyFiveLabelsFillASheetAndPutTheLastOnASecondPage)
{
    const HojaEtiquetas h;
    Tirada t;
    // The default sheet has 8 rows of 3, 24 labels. Index 23 is therefore the last cell of page 1
    // and index 24 the first of page 2.
    t.imprime(h, 1, 1, 25);
    ASSERT_EQ(t.etiquetas.size(), 25u);
    EXPECT_EQ(t.paginas, 2);
    EXPECT_EQ(t.cuenta(Tipo::NuevaPagina), 1);
    EXPECT_EQ(t.cuenta(Tipo::Fin), 1);
    EXPECT_EQ(t.registro->back().tipo, Tipo::Fin);
    // Left to right, then top to bottom.
    const std::pair<int, int> esperadas[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(celda_de(h, t.etiquetas[i].second), esperadas[i]) << i;
    EXPECT_EQ(celda_de(h, t.etiquetas[23].second), std::make_pair(8, 3));
    EXPECT_EQ(t.etiquetas[23].first, 1);
    EXPECT_EQ(celda_de(h, t.etiquetas[24].second), std::make_pair(1, 1));
    EXPECT_EQ(t.etiquetas[24].first, 2);
}

TEST(LabelRun, AStartAtTheLastCellGoesOnToANewPage)
{
    const HojaEtiquetas h;
    Tirada t;
    // The starting cell applies to the first page only: the second label goes to row 1, column 1,
    // not to 8, 3 again.
    t.imprime(h, 8, 3, 2);
    ASSERT_EQ(t.etiquetas.size(), 2u);
    EXPECT_EQ(celda_de(h, t.etiquetas[0].second), std::make_pair(8, 3));
    EXPECT_EQ(t.etiquetas[0].first, 1);
    EXPECT_EQ(celda_de(h, t.etiquetas[1].second), std::make_pair(1, 1));
    EXPECT_EQ(t.etiquetas[1].first, 2);
    // The first label's interior is where the sheet's rules put row 8, column 3.
    EXPECT_NEAR(t.etiquetas[0].second.top(), (9 + 7 * 35 + 1) * 56.7 / Twips, Cerca);
    // Equal to 14,1 cm: two labels of 7 cm and 1 mm inside the third.
    EXPECT_NEAR(t.etiquetas[0].second.left(), 7994.7 / Twips, Cerca);
}

TEST(LabelRun, ARunThatFillsItsLastSheetLeavesNoBlankPage)
{
    // The new page has to wait until there is a label for it. Starting it as soon as a sheet is
    // full would give 24 labels two pages.
    for (int n : {24, 48}) {
        Tirada t;
        t.imprime(HojaEtiquetas{}, 1, 1, n);
        EXPECT_EQ(t.paginas, n / 24);
        EXPECT_EQ(t.cuenta(Tipo::NuevaPagina), n / 24 - 1);
        EXPECT_EQ(t.registro->back().tipo, Tipo::Fin);
        EXPECT_EQ(t.registro->at(t.registro->size() - 2).tipo, Tipo::Texto);  // the last label, then the end
    }
}

TEST(LabelRun, NoLabelsStartNoJob)
{
    for (int n : {0, -3}) {
        Tirada t;
        t.imprime(HojaEtiquetas{}, 1, 1, n);
        // Not even the end of the job is recorded.
        EXPECT_TRUE(t.registro->empty());
        EXPECT_EQ(t.paginas, 0);
    }
}

TEST(LabelRun, WithoutEndingTheJobTheCallerKeepsIt)
{
    Tirada t;
    // With `termina` false the surface stays open, and the caller can go on drawing and must end
    // the job itself.
    t.imprime(HojaEtiquetas{}, 1, 1, 3, false);
    EXPECT_EQ(t.cuenta(Tipo::Fin), 0);
    EXPECT_EQ(t.cuenta(Tipo::Texto), 3);
}

TEST(LabelRun, GapsBetweenLabelsMoveTheCells)
{
    HojaEtiquetas h;
    h.ancho = 60;
    h.distancia_horizontal = 10;
    h.distancia_vertical = 5;
    Tirada t;
    t.imprime(h, 1, 1, 4);
    EXPECT_EQ(h.columnas(), 3);  // 60 + 10 + 60 + 10 + 60 = 200
    ASSERT_EQ(t.etiquetas.size(), 4u);
    // The step from cell to cell is the label plus the gap: 60 + 10 mm across and 35 + 5 mm down.
    // Index 3 is the first label of the second row.
    EXPECT_NEAR(t.etiquetas[1].second.left() - t.etiquetas[0].second.left(), 7.0, Cerca);
    EXPECT_NEAR(t.etiquetas[3].second.top() - t.etiquetas[0].second.top(), 4.0, Cerca);
}

TEST(LabelRun, RefusesAStartOutsideTheSheetOrASheetWithNoLabel)
{
    Tirada t;
    // One past the last row, and on the next line one past the last column.
    EXPECT_THROW(t.imprime(HojaEtiquetas{}, 9, 1, 1), ErrorTPV);
    EXPECT_THROW(t.imprime(HojaEtiquetas{}, 1, 4, 1), ErrorTPV);
    HojaEtiquetas ancha;
    ancha.ancho = 250;
    try {
        t.imprime(ancha, 1, 1, 1);
        ADD_FAILURE() << "a label wider than the page printed";
    } catch (const ErrorTPV& e) {
        // The error carries the same text that comprueba_hoja gives for the sheet.
        EXPECT_EQ(e.descripcion(), comprueba_hoja(ancha));
    }
    // One recording serves the three refusals, so it shows that each came before anything was
    // drawn.
    EXPECT_TRUE(t.registro->empty());
}

TEST(LabelRun, ALabelThatFailsLeavesItsCellAndTheRunGoesOn)
{
    const HojaEtiquetas h;
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    std::vector<QRectF> celdas;
    // The second label throws halfway, after its first text. The run catches the ErrorTPV and goes
    // on to the third.
    imprime_hoja_etiquetas(s, h, 1, 1, 3, [&](int i, const QRectF& interior) {
        celdas.push_back(interior);
        s.texto(interior.left(), interior.top(), QStringLiteral("medio"), s.fuente);
        if (i == 1)
            throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
        s.texto(interior.left(), interior.top() + 0.5, QStringLiteral("entera"), s.fuente);
    });
    ASSERT_EQ(celdas.size(), 3u);
    // The failed label used up its cell: the third is in column 3 and not in column 2.
    EXPECT_EQ(celda_de(h, celdas[2]), std::make_pair(1, 3));
    QStringList textos;
    for (const auto& l : *registro)
        if (l.tipo == Tipo::Texto)
            textos << l.texto;
    // What the failed label had drawn stays: its lone "medio" is the third text.
    EXPECT_EQ(textos, (QStringList{"medio", "entera", "medio", "medio", "entera"}));
    EXPECT_EQ(registro->back().tipo, Tipo::Fin);
}

TEST(LabelRun, EachLabelGetsTheSheetsFont)
{
    HojaEtiquetas h;
    h.fuente = QStringLiteral("DejaVu Sans");
    h.puntos = 12;
    h.negrita = true;
    Tirada t;
    // A different font is set first, so the test fails if the run leaves the surface's own font in
    // use.
    t.superficie.fuente = QFont(QStringLiteral("Courier New"), 8);
    t.imprime(h, 1, 1, 2);
    for (const LlamadaImpresion& l : *t.registro)
        if (l.tipo == Tipo::Texto) {
            EXPECT_EQ(l.fuente, QStringLiteral("DejaVu Sans"));
            EXPECT_EQ(l.tamano, 12);
            EXPECT_TRUE(l.negrita);
        }
}

// ---- lines of a label ----

QFont letra(double puntos)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(puntos);
    return f;
}

// Tops of the texts in the order drawn, in twips to compare with whole numbers.
std::vector<double> arribas(const RegistroImpresion& r)
{
    std::vector<double> v;
    for (const LlamadaImpresion& l : r)
        if (l.tipo == Tipo::Texto)
            v.push_back(l.y * Twips);
    return v;
}

TEST(LabelLines, StepDownByTheFontAndStopAboveTheInnerBottom)
{
    const HojaEtiquetas h;
    const QRectF interior = h.interior(1, 1);
    // Under bars 645 twips high: the first line leaves the spacing below them.
    struct Caso {
        double puntos;
        std::vector<double> esperadas;  // twips
    };
    // A point is 20 twips, and each line takes its height plus a fifth of it: 200 + 40 at 10
    // points, 280 + 56 at 14. The bars end at 1212, so the first lines start at 1252 and 1268. The
    // fifth small line ends at 2412 and fits; a fourth large one would end at 2556 and does not.
    const Caso casos[] = {
        {10, {1252, 1492, 1732, 1972, 2212}},  // a sixth line would end at 2652
        {14, {1268, 1604, 1940}},              // the size line would end at 2556
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puntos);
        auto registro = std::make_shared<RegistroImpresion>();
        ImpresionGrabada s(registro);
        const QFont f = letra(c.puntos);
        const double barras = interior.top() + 645 / Twips;
        EXPECT_NEAR(barras * Twips, 1212, 1e-6);
        // The last argument is false because there are bars above: here even the first line must
        // fit to be printed.
        LineasEtiqueta l(s, interior, f, barras + espacio_lineas_etiqueta(f), false);
        int impresas = 0;
        // Six lines are offered in both cases, more than either size can hold; linea() tells which
        // were printed.
        for (const char* t : {"Ref: A1", "Tornillo", "PVP: 1,00", "XL   Rojo", "otra", "y otra"})
            impresas += l.linea(QString::fromLatin1(t)) ? 1 : 0;
        EXPECT_EQ(impresas, int(c.esperadas.size()));
        const auto v = arribas(*registro);
        ASSERT_EQ(v.size(), c.esperadas.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i], c.esperadas[i], 1e-6);
        EXPECT_TRUE(l.llena());
        // Once full, the label takes no more lines, and the refused one leaves nothing in the
        // recording.
        EXPECT_FALSE(l.linea(QStringLiteral("más")));
        EXPECT_EQ(registro->size(), c.esperadas.size());
    }
}

TEST(LabelLines, ALineEndingExactlyAtTheLimitIsLeftOut)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    const QFont f = letra(10);  // 200 twips a line
    const QRectF interior(0, 0, 5, 400 / Twips);
    // 200 + 200 = 400 is the very bottom of the interior, and a line has to end above it.
    LineasEtiqueta l(s, interior, f, 200 / Twips, false);
    EXPECT_FALSE(l.linea(QStringLiteral("no cabe")));
    EXPECT_TRUE(registro->empty());
    LineasEtiqueta justo(s, interior, f, 199 / Twips, false);
    EXPECT_TRUE(justo.linea(QStringLiteral("cabe")));
    // The line ended at 399 and fitted. The next top is beyond the bottom, since the step includes
    // the spacing.
    EXPECT_NEAR(justo.arriba() * Twips, 199 + 240, 1e-6);
}

TEST(LabelLines, TheFirstLineOfALabelWithoutBarsAlwaysPrints)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    const QRectF interior(1, 1, 5, 0.2);  // shorter than one 10-point line
    // With true the first line is printed whether it fits or not: 0,2 cm are about 113 twips and
    // the line needs 200. From the second line on the limit applies.
    LineasEtiqueta l(s, interior, letra(10), interior.top(), true);
    EXPECT_TRUE(l.linea(QStringLiteral("Ref: 7")));
    EXPECT_FALSE(l.linea(QStringLiteral("Descripción")));
    ASSERT_EQ(registro->size(), 1u);
    EXPECT_EQ(registro->front().texto, QStringLiteral("Ref: 7"));
    EXPECT_DOUBLE_EQ(registro->front().x, 1);
    EXPECT_DOUBLE_EQ(registro->front().y, 1);
}

TEST(LabelLines, ALongLineIsCutAtTheLabelsWidth)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    const QFont f = letra(10);
    const HojaEtiquetas h;
    const QRectF interior = h.interior(1, 1);  // 6,8 cm
    const QString larga = QStringLiteral("TORNILLO DE CABEZA HEXAGONAL GALVANIZADO M8 X 120 CON ARANDELA");
    // Without this the test would prove nothing on a machine where the font came out narrow.
    ASSERT_GT(ancho_texto_etiqueta(larga, f), interior.width());
    LineasEtiqueta l(s, interior, f, interior.top(), true);
    EXPECT_TRUE(l.linea(larga));
    EXPECT_TRUE(l.linea(QStringLiteral("Corta")));
    // Takes every call and not only the texts, so the count of 2 also shows that nothing else was
    // drawn.
    const auto textos = [&] {
        QStringList t;
        for (const auto& c : *registro)
            t << c.texto;
        return t;
    }();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].endsWith(QChar(0x2026))) << textos[0].toStdString();
    // Apart from the final ellipsis the text must be an unchanged beginning of the original. The
    // next check sees that the cut is not far too short, and the one after it that the ellipsis
    // itself fits in the width.
    EXPECT_TRUE(larga.startsWith(textos[0].chopped(1)));
    EXPECT_GT(textos[0].size(), 10);
    EXPECT_LE(ancho_texto_etiqueta(textos[0], f), interior.width());
    EXPECT_EQ(textos[1], QStringLiteral("Corta"));
}

// ---- the sheet on paper ----

TEST(LabelRun, OnPaperTheFirstAndLastLabelsOfASheetStandInTheirCells)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    prueba::CarpetaTemporal carpeta;
    const QString pdf = carpeta.fichero(QStringLiteral("hoja.pdf"));
    HojaEtiquetas h;
    h.fuente = QStringLiteral("DejaVu Sans");
    {
        // The block destroys the surface before the PDF is read.
        ImpresionQt s(QString(), pdf);
        imprime_hoja_etiquetas(s, h, 1, 1, 25, [&](int i, const QRectF& interior) {
            LineasEtiqueta l(s, interior, s.fuente, interior.top(), true);
            // Two digits make every label a word of its own and the same length, from E01 to E25;
            // the words are looked up by their text below.
            l.linea(QStringLiteral("E%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            l.linea(QStringLiteral("L%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        });
    }
    int paginas = 0;
    const QMap<QString, prueba::Palabra> w = prueba::palabras_pdf(pdf, &paginas);
    EXPECT_EQ(paginas, 2);
    // Asserted because looking up a missing word in the map would give a default position instead
    // of an error.
    ASSERT_TRUE(w.contains("E01") && w.contains("E24") && w.contains("E25") && w.contains("L01"))
        << QStringList(w.keys()).join(' ').toStdString();
    // PDF positions come in points, 72 to the inch, about 28,35 to the centimetre. The 240 twips
    // between lines are 12 points.
    const double PuntosCm = 72 / 2.54;
    EXPECT_EQ(w["E01"].pagina, 1);
    EXPECT_EQ(w["E24"].pagina, 1);
    EXPECT_EQ(w["E25"].pagina, 2);
    // Label 24 is row 8, column 3: 14 cm to the right of label 1 and 24,5 cm below it.
    EXPECT_NEAR(w["E24"].x - w["E01"].x, 14 * PuntosCm, 0.5);
    EXPECT_NEAR(w["E24"].y - w["E01"].y, 24.5 * PuntosCm, 0.5);
    // The second page starts again at the first cell.
    EXPECT_NEAR(w["E25"].x, w["E01"].x, 0.5);
    EXPECT_NEAR(w["E25"].y, w["E01"].y, 0.5);
    // Lines 240 twips apart at 10 points.
    EXPECT_NEAR(w["L01"].y - w["E01"].y, 240 / Twips * PuntosCm, 0.5);
    // The sheet's margins are measured from the paper's edge, whatever margins the printer
    // keeps: the first label's text starts 1 mm right of the paper's left edge and 1 cm below its
    // top (the word's box begins at the glyph's ink, a point or so off the text's corner).
    EXPECT_NEAR(w["E01"].x, 0.1 * PuntosCm, 1.5);
    EXPECT_NEAR(w["E01"].y, 1.0 * PuntosCm, 1.5);
}

}  // namespace
}  // namespace tpv
