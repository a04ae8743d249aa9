// The article label on a recording surface: its barcode read back to the code (EAN-13 and
// Code 39, both options' heights), the lines of each model where the label geometry puts them
// and left out once the label is full, the refused and substituted barcodes with the code marked
// in place of the bars, and a whole run whose every label's bars say its own code.

#include "output/etiqueta_articulo.h"

#include "output/codigo_barras.h"
#include "output/hoja_etiquetas.h"
#include "platform/impresoras.h"
#include "support/entorno.h"
#include "support/lee_barras.h"

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// A label's heights come in 1440ths of an inch (the bars' height, a line of a font's points), so
// the positions expected are written in them, to be compared exactly, in centimetres.
constexpr double Twips = 1.0 / 567;

TextosEtiqueta textos(const char* codigo, bool talla = false)
{
    TextosEtiqueta t;
    t.codigo = QString::fromUtf8(codigo);
    t.descripcion = QStringLiteral("Martillo de carpintero");
    t.precio = QStringLiteral("12,50");
    t.con_talla_color = talla;
    if (talla)
        t.talla_color = QStringLiteral("42   Rojo");
    t.encontrado = true;
    return t;
}

struct Dibujo {
    std::shared_ptr<RegistroImpresion> registro = std::make_shared<RegistroImpresion>();
    std::vector<std::pair<double, QString>> lineas;  // top, text
    BarrasGrabadas barras;
    bool devuelto = false;
    EstadoBarras estado = EstadoBarras::SinBarras;
};

Dibujo dibuja(int modelo, const TextosEtiqueta& t, const OpcionesBarras& o, double puntos = 10,
              const QRectF& interior = HojaEtiquetas{}.interior(1, 1))
{
    Dibujo d;
    ImpresionGrabada s(d.registro);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    d.devuelto = pinta_etiqueta_articulo(s, interior, f, modelo, t, o, &d.estado);
    for (const LlamadaImpresion& l : *d.registro)
        if (l.tipo == LlamadaImpresion::Tipo::Texto)
            d.lineas.emplace_back(l.y, l.texto);
    d.barras = barras_grabadas(*d.registro);
    return d;
}

Lectura lee(const Dibujo& d, Simbologia tipo, double x)
{
    Barras propias;
    for (const auto& [izq, ancho] : d.barras.barras)
        propias.emplace_back(izq - x, ancho);
    // The reader's right quiet zone is measured up to the label's inner width.
    const double ancho = HojaEtiquetas{}.interior(1, 1).right() - x;
    return tipo == Simbologia::Code39 ? lee_code39(propias, ancho) : lee_ean13(propias, ancho);
}

}  // namespace

TEST(EtiquetaArticulo, ModelTwoWithEanBarsAndItsFourLines)
{
    const QRectF in = HojaEtiquetas{}.interior(1, 1);
    ASSERT_NEAR(in.top(), 567 * Twips, 1e-9);
    const Dibujo d = dibuja(BarrasReferenciaDescripcionPrecio, textos("5901234123457", true), {true, 24});
    EXPECT_FALSE(d.devuelto);
    EXPECT_EQ(d.estado, EstadoBarras::Impresas);
    EXPECT_NEAR(d.barras.arriba, 567 * Twips, 1e-9);
    EXPECT_NEAR(d.barras.alto, 645 * Twips, 1e-9);
    const Lectura l = lee(d, Simbologia::Ean13, in.left());
    EXPECT_TRUE(l.ok()) << l.error.toStdString();
    EXPECT_EQ(l.texto, QStringLiteral("5901234123457"));
    // The left quiet zone starts at the label's inner left edge.
    EXPECT_GE(d.barras.barras.front().first, in.left() + 11 * ModuloMinimoCm);

    const std::vector<std::pair<double, QString>> esperadas = {
        {1252 * Twips, QStringLiteral("Ref: 5901234123457")},
        {1492 * Twips, QStringLiteral("Martillo de carpintero")},
        {1732 * Twips, QStringLiteral("PVP: 12,50")},
        {1972 * Twips, QStringLiteral("42   Rojo")},
    };
    ASSERT_EQ(d.lineas.size(), esperadas.size());
    for (size_t k = 0; k < esperadas.size(); ++k) {
        EXPECT_NEAR(d.lineas[k].first, esperadas[k].first, 1e-6) << k;
        EXPECT_EQ(d.lineas[k].second, esperadas[k].second);
    }

    // At 14 points three lines fit and the size line is left out.
    const Dibujo g = dibuja(BarrasReferenciaDescripcionPrecio, textos("5901234123457", true), {true, 24}, 14);
    ASSERT_EQ(g.lineas.size(), 3u);
    EXPECT_NEAR(g.lineas[0].first, 1268 * Twips, 1e-6);
    EXPECT_NEAR(g.lineas[1].first, 1604 * Twips, 1e-6);
    EXPECT_NEAR(g.lineas[2].first, 1940 * Twips, 1e-6);
}

TEST(EtiquetaArticulo, Code39OptionTakesItsHeightFromTheSize)
{
    const QRectF in = HojaEtiquetas{}.interior(1, 1);
    for (int tamano : {12, 24, 36}) {
        const Dibujo d = dibuja(BarrasReferenciaDescripcion, textos("ART-10.5"), {false, tamano});
        SCOPED_TRACE(tamano);
        EXPECT_EQ(d.estado, EstadoBarras::Impresas);
        EXPECT_FALSE(d.devuelto);
        EXPECT_NEAR(d.barras.alto, tamano * 16.7 * Twips, 1e-9);
        const Lectura l = lee(d, Simbologia::Code39, in.left());
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QStringLiteral("ART-10.5"));
        ASSERT_FALSE(d.lineas.empty());
        EXPECT_NEAR(d.lineas[0].first, (567 + tamano * 16.7 + 40) * Twips, 1e-6);
    }
}

// Whatever the bars' height asked, they end inside the label: cut to its inner height, and on a
// label too short for the smallest bars offered (12: about 3,5 mm), none, the code marked instead
// where a line fits. Nothing of the label reaches below its interior.
TEST(EtiquetaArticulo, BarsAreCutToTheLabelsInnerHeight)
{
    struct Caso {
        double alto_mm;  // inner height
        bool ean13;
        int tamano;
        double barras;   // in 1440ths of an inch; 0: no bars
        bool marca;
    } casos[] = {
        {19.2, false, 72, 19.2 * 56.7, false},   // 21,2 mm labels at the tallest Code 39
        {19.2, false, 60, 60 * 16.7, false},     // room enough: the height asked
        {9.0, true, 24, 9.0 * 56.7, false},      // EAN-13 bars of 645/1440 of an inch on a 9 mm interior
        {200.4 / 56.7, false, 72, 200.4, false}, // exactly the smallest bars
        {3.5, false, 72, 0, false},              // shorter than them, and than a line of 10 points
        {3.5, false, 72, 0, true},               // the same with a line of 9 points that fits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.alto_mm << " mm, " << c.tamano << (c.marca ? ", 9 points" : ""));
        const QRectF in(0.1, 0.1, 3.61, c.alto_mm / 10);
        const Dibujo d = dibuja(BarrasReferenciaDescripcionPrecio, textos("B-22"), {c.ean13, c.tamano}, c.marca ? 9 : 10, in);
        if (c.barras > 0) {
            EXPECT_EQ(d.estado, c.ean13 ? EstadoBarras::Sustituidas : EstadoBarras::Impresas);
            EXPECT_NEAR(d.barras.arriba, in.top(), 1e-9);
            EXPECT_NEAR(d.barras.alto, c.barras * Twips, 1e-9);
            const Lectura l = lee(d, Simbologia::Code39, in.left());
            EXPECT_TRUE(l.ok()) << l.error.toStdString();
            EXPECT_EQ(l.texto, QStringLiteral("B-22"));
        } else {
            EXPECT_EQ(d.estado, EstadoBarras::Rechazadas);
            EXPECT_TRUE(d.devuelto);
            EXPECT_TRUE(d.barras.barras.empty());
        }
        // Only the lines that fit below the bars, each ending above the interior's bottom; the
        // mark where there are no bars, when a line fits.
        const double linea = (c.marca ? 9 : 10) * 20 * Twips;
        for (const auto& [arriba, texto] : d.lineas) {
            EXPECT_GE(arriba, in.top() - 1e-9) << texto.toStdString();
            EXPECT_LE(arriba + linea, in.bottom() + 1e-9) << texto.toStdString();
        }
        const bool marcada = !d.lineas.empty() && d.lineas.front().second.startsWith(QStringLiteral("SIN BARRAS: "));
        EXPECT_EQ(marcada, c.marca);
        for (const LlamadaImpresion& l : *d.registro)
            if (l.tipo == LlamadaImpresion::Tipo::Rectangulo)
                EXPECT_LE(l.y + l.y2, in.bottom() + 1e-9);
    }
}

TEST(EtiquetaArticulo, RefusedAndSubstitutedBarcodes)
{
    struct Caso {
        const char* codigo;
        bool ean13;
        EstadoBarras estado;
        const char* lee;  // what the bars say; nullptr: no bars
    } casos[] = {
        {"ART-1", true, EstadoBarras::Sustituidas, "ART-1"},
        {"12345", true, EstadoBarras::Sustituidas, "12345"},
        // Twelve digits and a wrong check digit are no EAN-13: Code 39 of the code as it stands.
        {"590123412345", true, EstadoBarras::Sustituidas, "590123412345"},
        {"5901234123458", true, EstadoBarras::Sustituidas, "5901234123458"},
        {"art-1", true, EstadoBarras::Rechazadas, nullptr},
        {"art-1", false, EstadoBarras::Rechazadas, nullptr},
        {"A_1", false, EstadoBarras::Rechazadas, nullptr},
        {"0123456789ABCDEFGHIJKLMNOP", false, EstadoBarras::Rechazadas, nullptr},  // too wide for the label
        {"5901234123457", true, EstadoBarras::Impresas, "5901234123457"},
    };
    const QRectF in = HojaEtiquetas{}.interior(1, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const Dibujo d = dibuja(BarrasReferenciaDescripcion, textos(c.codigo), {c.ean13, 24});
        EXPECT_EQ(d.estado, c.estado);
        EXPECT_EQ(d.devuelto, c.estado != EstadoBarras::Impresas);
        if (c.lee) {
            const Lectura l = lee(d, c.ean13 && c.estado == EstadoBarras::Impresas ? Simbologia::Ean13 : Simbologia::Code39,
                                  in.left());
            EXPECT_TRUE(l.ok()) << l.error.toStdString();
            EXPECT_EQ(l.texto, QString::fromUtf8(c.lee));
        } else {
            EXPECT_TRUE(d.barras.barras.empty());
            // The code marked where its bars would be, the "Ref: " line as written.
            ASSERT_GE(d.lineas.size(), 2u);
            EXPECT_NEAR(d.lineas[0].first, in.top(), 1e-9);
            EXPECT_TRUE(d.lineas[0].second.startsWith(QStringLiteral("SIN BARRAS: "))) << d.lineas[0].second.toStdString();
            EXPECT_EQ(d.lineas[1].second, QStringLiteral("Ref: ") + QString::fromUtf8(c.codigo));
        }
    }
}

TEST(EtiquetaArticulo, ModelsWithoutBarsStartAtTheTopAndAlwaysPrintTheirFirstLine)
{
    const QRectF in = HojaEtiquetas{}.interior(1, 1);
    const Dibujo tres = dibuja(ReferenciaDescripcionPrecio, textos("art-1"), {true, 24});
    EXPECT_FALSE(tres.devuelto);
    EXPECT_EQ(tres.estado, EstadoBarras::SinBarras);
    EXPECT_TRUE(tres.barras.barras.empty());
    ASSERT_EQ(tres.lineas.size(), 3u);
    EXPECT_NEAR(tres.lineas[0].first, in.top(), 1e-9);
    EXPECT_EQ(tres.lineas[0].second, QStringLiteral("Ref: art-1"));
    EXPECT_EQ(tres.lineas[2].second, QStringLiteral("PVP: 12,50"));

    const Dibujo cuatro = dibuja(ReferenciaDescripcion, textos("A1", true), {true, 24});
    ASSERT_EQ(cuatro.lineas.size(), 3u);
    EXPECT_EQ(cuatro.lineas[2].second, QStringLiteral("42   Rojo"));

    // A font taller than the label: the first line still prints, nothing after it.
    const Dibujo grande = dibuja(ReferenciaDescripcion, textos("A1"), {true, 24}, 120);
    ASSERT_EQ(grande.lineas.size(), 1u);
    EXPECT_NEAR(grande.lineas[0].first, in.top(), 1e-9);  // cut to the label's width, but printed

    // The same font on a model with bars prints no line at all.
    EXPECT_TRUE(dibuja(BarrasReferenciaDescripcion, textos("A1"), {true, 24}, 120).lineas.empty());

    for (int ninguno : {0, 5}) {
        const Dibujo d = dibuja(ninguno, textos("A1"), {true, 24});
        EXPECT_TRUE(d.registro->empty()) << ninguno;
        EXPECT_FALSE(d.devuelto);
    }
}

TEST(EtiquetaArticulo, EveryLabelOfARunSaysItsOwnCode)
{
    const HojaEtiquetas h;
    const std::vector<const char*> codigos = {"590123412345", "ART-1", "B-22", "8412345678905", "X9", "Z"};
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    std::vector<std::pair<double, double>> esquinas;  // the interior's top left of each label
    imprime_hoja_etiquetas(s, h, 2, 2, static_cast<int>(codigos.size()), [&](int i, const QRectF& interior) {
        esquinas.emplace_back(interior.left(), interior.top());
        pinta_etiqueta_articulo(s, interior, h.fuente_etiqueta(), BarrasReferenciaDescripcionPrecio, textos(codigos[i]),
                                {true, 24});
    });
    ASSERT_EQ(esquinas.size(), codigos.size());
    for (size_t i = 0; i < codigos.size(); ++i) {
        SCOPED_TRACE(codigos[i]);
        const auto [x, y] = esquinas[i];
        Barras propias;
        for (const LlamadaImpresion& l : *registro)
            if (l.tipo == LlamadaImpresion::Tipo::Rectangulo && l.relleno && std::abs(l.y - y) < 1e-9 && l.x >= x - 1e-9 &&
                l.x < x + h.ancho / 10 - 0.2)
                propias.emplace_back(l.x - x, l.x2);
        std::sort(propias.begin(), propias.end());
        const double ancho = (h.ancho - h.interior_izquierdo - h.interior_derecho) / 10;
        // Only the real EAN-13 goes in EAN-13; twelve digits go in Code 39 as they stand.
        const bool ean = QString::fromUtf8(codigos[i]) == QLatin1String("8412345678905");
        const Lectura l = ean ? lee_ean13(propias, ancho) : lee_code39(propias, ancho);
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QString::fromUtf8(codigos[i]));
    }
}

// On paper: the labels printed to a PDF, the page rendered by poppler and the bars read back from
// the pixels, so that what the printer backend draws is the barcode too (the quiet zones are
// checked on the recorded surface above; here the page's own margins are the printer's).
TEST(EtiquetaArticulo, OnPaperTheBarsReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    prueba::CarpetaTemporal carpeta;
    const QString pdf = carpeta.fichero(QStringLiteral("etiquetas.pdf"));
    const HojaEtiquetas h;
    const char* const codigos[] = {"8412345678905", "ART-10.5"};
    {
        ImpresionQt s(QString(), pdf);
        imprime_hoja_etiquetas(s, h, 1, 1, 2, [&](int i, const QRectF& interior) {
            pinta_etiqueta_articulo(s, interior, h.fuente_etiqueta(), BarrasReferenciaDescripcion, textos(codigos[i]), {true, 24});
        });
    }
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                         carpeta.fichero(QStringLiteral("pagina"))});
    ASSERT_TRUE(p.waitForFinished(-1));
    QImageReader lector(carpeta.fichero(QStringLiteral("pagina.png")));
    lector.setAllocationLimit(0);  // a page at 600 dots per inch is larger than the reader's default limit
    const QImage img = lector.read();
    ASSERT_FALSE(img.isNull()) << lector.errorString().toStdString();

    // The first row crossed by bars, then one a little lower, inside them.
    int fila = -1;
    for (int y = 0; y < img.height() && fila < 0; ++y)
        if (barras_de_fila(img, y).size() >= 40)
            fila = y + 60;
    ASSERT_GE(fila, 0);
    const Barras todas = barras_de_fila(img, fila);
    // The two labels' bars, apart where the gap is wider than a centimetre (236 pixels).
    std::vector<Barras> grupos(1);
    for (size_t k = 0; k < todas.size(); ++k) {
        if (k > 0 && todas[k].first - (todas[k - 1].first + todas[k - 1].second) > 236)
            grupos.emplace_back();
        grupos.back().push_back(todas[k]);
    }
    ASSERT_EQ(grupos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(codigos[i]);
        // Put back a quiet zone of 20 narrow modules on each side around the bars.
        const Barras& g = grupos[i];
        double estrecho = 1e9;
        for (const auto& [x, w] : g)
            estrecho = std::min(estrecho, w);
        Barras propias;
        for (const auto& [x, w] : g)
            propias.emplace_back(x - g.front().first + 20 * estrecho, w);
        const double ancho = propias.back().first + propias.back().second + 20 * estrecho;
        const Lectura l = i == 0 ? lee_ean13(propias, ancho) : lee_code39(propias, ancho);
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QString::fromUtf8(codigos[i]));
    }
}
