// Barcodes: what the encoder gives is read back by readers written from the standards (every
// Code 39 data character, EAN-13 of 13 digits with their check digit verified), the refusals with
// their reasons, the label's choice of symbology and its fallback, and the bars drawn on a
// printer surface and into a picture reading back to the same text.

#include "output/codigo_barras.h"
#include "support/lee_barras.h"

#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

Lectura lee(const SimboloBarras& b)
{
    return b.tipo == Simbologia::Code39 ? lee_code39(b.barras, b.modulos) : lee_ean13(b.barras, b.modulos);
}

// The bars drawn on a recording surface, moved back to the symbol's own left edge.
Barras desde(const Barras& barras, double x)
{
    Barras r;
    for (const auto& [izq, ancho] : barras)
        r.emplace_back(izq - x, ancho);
    return r;
}

}  // namespace

TEST(CodigoBarras, EveryCode39DataCharacterReadsBack)
{
    const QString datos = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");
    for (const QChar c : datos) {
        const SimboloBarras b = codifica_barras(Simbologia::Code39, QString(c));
        ASSERT_TRUE(b.valido()) << b.motivo.toStdString();
        const Lectura l = lee(b);
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QString(c));
        // Start, the character and stop, 12 modules each with a module between them; ten
        // modules of quiet zone on each side.
        EXPECT_EQ(b.modulos, 3 * 12 + 2 + 20);
    }
    const SimboloBarras todo = codifica_barras(Simbologia::Code39, datos);
    ASSERT_TRUE(todo.valido());
    EXPECT_EQ(todo.texto, datos);
    EXPECT_EQ(lee(todo).texto, datos);
    // n characters between start and stop: 13 modules each but the last gap, and the quiet zones.
    const SimboloBarras doce = codifica_barras(Simbologia::Code39, QStringLiteral("ART-10.5/X+%"));
    EXPECT_EQ(lee(doce).texto, QStringLiteral("ART-10.5/X+%"));
    EXPECT_EQ(doce.modulos, 13 * 14 - 1 + 20);
}

TEST(CodigoBarras, Code39RefusesWhatItCannotSayWithAReason)
{
    struct Caso {
        const char* texto;
        const char* motivo;  // a piece of the reason
    } casos[] = {
        {"abc", "minúsculas"}, {"Ab1", "minúsculas"}, {"añ", "minúsculas"},
        {"A*1", "«*»"}, {"#", "«#»"}, {"@", "«@»"}, {"A_B", "«_»"}, {"AÑ", "«Ñ»"}, {"1,5", "«,»"}, {"12\t", "Code 39"},
        {"", "No hay código"},
    };
    for (const Caso& c : casos) {
        const SimboloBarras b = codifica_barras(Simbologia::Code39, QString::fromUtf8(c.texto));
        SCOPED_TRACE(c.texto);
        EXPECT_FALSE(b.valido());
        EXPECT_TRUE(b.barras.empty());
        EXPECT_TRUE(b.motivo.contains(QString::fromUtf8(c.motivo))) << b.motivo.toStdString();
    }
}

TEST(CodigoBarras, Ean13TakesThirteenDigitsWithTheirCheckDigitOnly)
{
    for (const char* bueno : {"5901234123457", "4006381333931", "0000000000000", "8412345678905"}) {
        const SimboloBarras b = codifica_barras(Simbologia::Ean13, QString::fromUtf8(bueno));
        ASSERT_TRUE(b.valido()) << bueno << " " << b.motivo.toStdString();
        EXPECT_EQ(b.texto, QString::fromUtf8(bueno));
        EXPECT_EQ(b.modulos, 11 + 95 + 7);
        const Lectura l = lee(b);
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QString::fromUtf8(bueno));
    }

    // Twelve digits get no check digit of the encoder's: the bars would say a code the article
    // does not have.
    const SimboloBarras doce = codifica_barras(Simbologia::Ean13, QStringLiteral("590123412345"));
    EXPECT_FALSE(doce.valido());
    EXPECT_TRUE(doce.motivo.contains(QStringLiteral("13 cifras"))) << doce.motivo.toStdString();

    const SimboloBarras mal = codifica_barras(Simbologia::Ean13, QStringLiteral("5901234123458"));
    EXPECT_FALSE(mal.valido());
    EXPECT_TRUE(mal.motivo.contains(QStringLiteral("dígito de control"))) << mal.motivo.toStdString();
    EXPECT_TRUE(mal.motivo.contains(QStringLiteral("debe ser 7"))) << mal.motivo.toStdString();
    for (const char* otro : {"12345", "12345678901", "12345678901234", "59012341234A", ""}) {
        const SimboloBarras b = codifica_barras(Simbologia::Ean13, QString::fromUtf8(otro));
        EXPECT_FALSE(b.valido()) << otro;
        EXPECT_FALSE(b.motivo.isEmpty()) << otro;
    }
}

TEST(CodigoBarras, TheLabelFallsBackToCode39AndSaysSo)
{
    struct Caso {
        const char* codigo;
        bool ean13;
        Simbologia tipo;
        bool sustituido;
        bool valido;
    } casos[] = {
        {"5901234123457", true, Simbologia::Ean13, false, true},
        // Not an EAN-13 (twelve digits, a wrong check digit): the code itself in Code 39.
        {"590123412345", true, Simbologia::Code39, true, true},
        {"5901234123458", true, Simbologia::Code39, true, true},
        {"ART-1", true, Simbologia::Code39, true, true},
        {"12345", true, Simbologia::Code39, true, true},
        {"art", true, Simbologia::Code39, true, false},
        {"590123412345", false, Simbologia::Code39, false, true},
        {"ART-1", false, Simbologia::Code39, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        bool sustituido = !c.sustituido;
        const SimboloBarras b = barras_etiqueta(QString::fromUtf8(c.codigo), c.ean13, &sustituido);
        EXPECT_EQ(b.tipo, c.tipo);
        EXPECT_EQ(sustituido, c.sustituido);
        EXPECT_EQ(b.valido(), c.valido);
        if (b.valido())
            EXPECT_EQ(lee(b).texto, QString::fromUtf8(c.codigo));
    }
    EXPECT_TRUE(barras_etiqueta(QStringLiteral("A1"), true).valido());  // the flag is optional
}

TEST(CodigoBarras, QuietZonesLieInsideTheDrawnWidth)
{
    for (const SimboloBarras& b : {codifica_barras(Simbologia::Code39, QStringLiteral("A1")),
                                   codifica_barras(Simbologia::Ean13, QStringLiteral("5901234123457"))}) {
        ASSERT_TRUE(b.valido());
        const double izquierda = b.barras.front().first;
        const double derecha = b.modulos - (b.barras.back().first + b.barras.back().second);
        EXPECT_GE(izquierda, b.tipo == Simbologia::Code39 ? 10 : 11);
        EXPECT_GE(derecha, b.tipo == Simbologia::Code39 ? 10 : 7);

        auto registro = std::make_shared<RegistroImpresion>();
        ImpresionGrabada s(registro);
        const double ancho = pinta_barras(s, b, 2.0, 3.0, 1.1, 10.0);
        const BarrasGrabadas g = barras_grabadas(*registro);
        ASSERT_FALSE(g.barras.empty());
        EXPECT_NEAR(ancho, b.modulos * ModuloPreferidoCm, 1e-9);
        EXPECT_NEAR(g.barras.front().first, 2.0 + izquierda * ModuloPreferidoCm, 1e-9);
        EXPECT_NEAR(g.barras.back().first + g.barras.back().second, 2.0 + ancho - derecha * ModuloPreferidoCm, 1e-9);
    }
}

TEST(CodigoBarras, BarsDrawnOnASurfaceReadBackToTheText)
{
    struct Caso {
        Simbologia tipo;
        const char* texto;
        double ancho_max;
    } casos[] = {
        {Simbologia::Code39, "ART-10.5", 6.8},
        {Simbologia::Code39, "0123456789ABC", 6.8},   // narrower than one point a module to fit
        {Simbologia::Ean13, "8412345678905", 6.8},
        {Simbologia::Ean13, "5901234123457", 2.5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const SimboloBarras b = codifica_barras(c.tipo, QString::fromUtf8(c.texto));
        ASSERT_TRUE(b.valido());
        auto registro = std::make_shared<RegistroImpresion>();
        ImpresionGrabada s(registro);
        const double ancho = pinta_barras(s, b, 1.5, 4.0, 1.14, c.ancho_max);
        ASSERT_GT(ancho, 0);
        EXPECT_LE(ancho, c.ancho_max + 1e-9);
        const BarrasGrabadas g = barras_grabadas(*registro);
        EXPECT_DOUBLE_EQ(g.arriba, 4.0);
        EXPECT_DOUBLE_EQ(g.alto, 1.14);
        const Barras propias = desde(g.barras, 1.5);
        const Lectura l = c.tipo == Simbologia::Code39 ? lee_code39(propias, ancho) : lee_ean13(propias, ancho);
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, b.texto);
    }
}

TEST(CodigoBarras, ASymbolThatDoesNotFitIsRefusedNotSqueezed)
{
    const SimboloBarras b = codifica_barras(Simbologia::Code39, QStringLiteral("0123456789ABCDEFGHIJ"));
    ASSERT_TRUE(b.valido());
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    EXPECT_EQ(pinta_barras(s, b, 0, 0, 1, b.modulos * ModuloMinimoCm * 0.99), 0);
    EXPECT_TRUE(registro->empty());
    EXPECT_GT(pinta_barras(s, b, 0, 0, 1, b.modulos * ModuloMinimoCm), 0);
    // Nothing to draw draws nothing.
    const std::size_t antes = registro->size();
    EXPECT_EQ(pinta_barras(s, codifica_barras(Simbologia::Code39, QStringLiteral("a")), 0, 0, 1, 10), 0);
    EXPECT_EQ(registro->size(), antes);
}

TEST(CodigoBarras, APictureReadsBackOrStaysWhite)
{
    const SimboloBarras b = codifica_barras(Simbologia::Code39, QStringLiteral("A-1"));
    const QImage img = imagen_barras(b, QSize(300, 60));
    ASSERT_EQ(img.size(), QSize(300, 60));
    for (int y : {0, 30, 59}) {
        const Lectura l = lee_code39(barras_de_fila(img, y), img.width());
        EXPECT_TRUE(l.ok()) << l.error.toStdString();
        EXPECT_EQ(l.texto, QStringLiteral("A-1"));
    }
    const QImage ean = imagen_barras(codifica_barras(Simbologia::Ean13, QStringLiteral("5901234123457")), QSize(300, 60));
    EXPECT_EQ(lee_ean13(barras_de_fila(ean, 10), ean.width()).texto, QStringLiteral("5901234123457"));

    const auto blanca = [](const QImage& i) {
        for (int x = 0; x < i.width(); ++x)
            if (i.pixelColor(x, i.height() / 2) != QColor(Qt::white))
                return false;
        return true;
    };
    EXPECT_TRUE(blanca(imagen_barras(codifica_barras(Simbologia::Code39, QStringLiteral("Ñ-1")), QSize(300, 60))));
    EXPECT_TRUE(blanca(imagen_barras(codifica_barras(Simbologia::Code39, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")),
                                     QSize(300, 60))));
}

// The readers themselves must refuse what is not a barcode, or a test through them proves nothing.
TEST(LeeBarras, ReadersRefuseDamagedBars)
{
    SimboloBarras c = codifica_barras(Simbologia::Code39, QStringLiteral("AB"));
    ASSERT_TRUE(lee(c).ok());
    Barras sin_zona = desde(c.barras, 5);  // five modules of quiet zone left
    EXPECT_FALSE(lee_code39(sin_zona, c.modulos).ok());
    Barras ancha = c.barras;
    ancha[4].second *= 2;  // a narrow bar made wide
    EXPECT_FALSE(lee_code39(ancha, c.modulos).ok());
    Barras corta(c.barras.begin(), c.barras.end() - 5);
    EXPECT_FALSE(lee_code39(corta, c.modulos).ok());

    SimboloBarras e = codifica_barras(Simbologia::Ean13, QStringLiteral("5901234123457"));
    ASSERT_TRUE(lee(e).ok());
    Barras movida = e.barras;
    movida[10].first += 1;  // a bar a module to the right
    EXPECT_FALSE(lee_ean13(movida, e.modulos).ok());
    EXPECT_FALSE(lee_ean13(e.barras, e.modulos - 3).ok());  // right quiet zone short
}
