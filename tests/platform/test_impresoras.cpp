// The printer list, the printer surface (recorded and as PDF) and the printout runs on the PDF
// file.
#include "platform/errores.h"
#include "platform/impresoras.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"
#include "support/globales.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class ConImpresoras : public ::testing::Test {
protected:
    void usa(QStringList nombres) { instala_proveedor_impresoras(std::make_unique<ImpresorasFijas>(std::move(nombres))); }
    GuionInstalado guion;

private:
    Restaura proveedor_ = sustituye(instala_proveedor_impresoras, std::make_unique<ImpresorasFijas>());
};

// The list is the installed printers, then the PDF file: with no printer installed there is
// still one, and it is the current one.
TEST_F(ConImpresoras, TheListIsTheInstalledPrintersThenThePdfFile)
{
    usa({});
    EXPECT_EQ(impresoras_disponibles(), QStringList{QStringLiteral("PDF (archivo)")});
    EXPECT_EQ(impresora_actual(), ImpresoraPdf);
    EXPECT_FALSE(selecciona_impresora(QStringLiteral("Oficina")));

    usa({QStringLiteral("Oficina"), QStringLiteral("Tickets")});
    EXPECT_EQ(impresoras_disponibles(), (QStringList{QStringLiteral("Oficina"), QStringLiteral("Tickets"), ImpresoraPdf}));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    EXPECT_TRUE(selecciona_impresora(ImpresoraPdf));
    EXPECT_EQ(impresora_actual(), ImpresoraPdf);
    EXPECT_TRUE(selecciona_impresora(QStringLiteral("Tickets")));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Tickets"));
    EXPECT_FALSE(selecciona_impresora(QStringLiteral("Almacen")));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Tickets"));
    selecciona_impresora({});
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
}

// Printing on the PDF file asks its name and writes the printout there; a name without an
// extension gets ".pdf"; a question cancelled prints nothing and says nothing.
TEST_F(ConImpresoras, PrintingOnThePdfFileAsksItsNameAndWritesThere)
{
    usa({});
    CarpetaTemporal carpeta;
    guion->elige_fichero(carpeta.fichero(QStringLiteral("venta 7")));
    {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        s->imprime(QStringLiteral("Albarán número 7"));
        s->fin();
    }
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].tipo, DialogoMostrado::Tipo::GuardarFichero);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Imprimir en PDF"));
    EXPECT_EQ(guion->mostrados[0].filtro, QStringLiteral("Documentos PDF (*.pdf)"));
    const QString pdf = carpeta.fichero(QStringLiteral("venta 7.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const std::optional<QString> texto = texto_pdf(pdf);
    if (!texto)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Albarán número 7"))) << texto->toStdString();

    // The next question opens where the last file went.
    guion->elige_fichero(QString());
    {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        s->imprime(QStringLiteral("Nada"));
        s->fin();
    }
    ASSERT_EQ(guion->mostrados.size(), 2);
    // ...and offers a new file's name there, never the one written before.
    const QFileInfo ofrecido(guion->mostrados[1].inicial);
    EXPECT_EQ(ofrecido.absolutePath(), QFileInfo(carpeta.ruta()).absoluteFilePath());
    EXPECT_EQ(ofrecido.suffix(), QStringLiteral("pdf"));
    EXPECT_TRUE(ofrecido.fileName().startsWith(QStringLiteral("Impresión "))) << ofrecido.fileName().toStdString();
    EXPECT_FALSE(ofrecido.exists());
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("venta 7.pdf")});
}

// A question never opens in a folder that is gone: the file dialog would offer the folder's name
// as the file's. It opens in a folder that exists instead.
TEST_F(ConImpresoras, ThePdfQuestionOpensInAFolderThatExists)
{
    usa({});
    QString ultima;
    {
        CarpetaTemporal carpeta;
        ultima = carpeta.ruta();
        guion->elige_fichero(carpeta.fichero(QStringLiteral("primero.pdf")));
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        s->imprime(QStringLiteral("Uno"));
        s->fin();
    }
    ASSERT_FALSE(QFileInfo::exists(ultima));
    guion->elige_fichero(QString());
    {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        s->imprime(QStringLiteral("Dos"));
        s->fin();
    }
    ASSERT_EQ(guion->mostrados.size(), 2);
    const QFileInfo ofrecido(guion->mostrados[1].inicial);
    EXPECT_TRUE(QFileInfo(ofrecido.absolutePath()).isDir()) << ofrecido.absolutePath().toStdString();
    EXPECT_NE(ofrecido.absolutePath(), ultima);
}

// The page sizes of a PDF file, in points, page by page.
QList<QSizeF> paginas_pdf(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromLatin1(f.readAll());
    QList<QSizeF> r;
    const QRegularExpression caja(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    for (auto m = caja.globalMatch(texto); m.hasNext();) {
        const QRegularExpressionMatch c = m.next();
        r << QSizeF(c.captured(1).toDouble(), c.captured(2).toDouble());
    }
    return r;
}

// A run puts every printout made on the PDF file into one file, asked for once with the first
// printout that draws: each printout on pages of its own, in its own page size, the first
// size again for one that sets none; a printout that draws nothing adds no page, and a run
// made inside it joins it. The file is whole when the run ends.
TEST_F(ConImpresoras, ARunPutsItsPrintoutsIntoOnePdfFileAskedOnce)
{
    usa({});
    CarpetaTemporal carpeta;
    const QString pdf = carpeta.fichero(QStringLiteral("tanda.pdf"));
    guion->elige_fichero(pdf);
    const QFont letra(QStringLiteral("DejaVu Sans"), 12);
    {
        const TandaImpresion tanda;
        EXPECT_TRUE(guion->mostrados.isEmpty());
        {
            std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
            s->texto(1, 1, QStringLiteral("Factura 3"), letra);
            s->nueva_pagina();
            s->texto(1, 1, QStringLiteral("Factura 3 sigue"), letra);
            s->fin();
        }
        {
            const TandaImpresion dentro;
            std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
            s->tamano_pagina(5670, 8505);  // 10 x 15 cm
            EXPECT_NEAR(s->ancho_imprimible(), 10.0, 2.0);
            s->texto(1, 1, QStringLiteral("Ticket 10"), letra);
            s->fin();
        }
        for (const char* t : {"", "Factura 15"}) {
            std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
            s->texto(1, 1, QString::fromUtf8(t), letra);
            s->fin();
        }
        EXPECT_EQ(guion->mostrados.size(), 1);
    }
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Imprimir en PDF"));
    const QList<QSizeF> paginas = paginas_pdf(pdf);
    ASSERT_EQ(paginas.size(), 4);
    // The first size again on the fourth page.
    EXPECT_GT(paginas[0].width(), 500);
    EXPECT_EQ(paginas[1], paginas[0]);
    EXPECT_EQ(paginas[3], paginas[0]);
    EXPECT_NEAR(paginas[2].width(), 283.5, 1.0);
    EXPECT_NEAR(paginas[2].height(), 425.2, 1.0);
    const std::optional<QStringList> hojas = paginas_pdf_texto(pdf);
    if (!hojas)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(*hojas, (QStringList{"Factura 3", "Factura 3 sigue", "Ticket 10", "Factura 15"}));
}

// A printout turned on its side has its pages so, and its printable width and height change
// places; in a run the printouts after it stand upright again.
TEST_F(ConImpresoras, APrintoutTurnedOnItsSideTurnsItsOwnPagesOnly)
{
    usa({});
    CarpetaTemporal carpeta;
    const QFont letra(QStringLiteral("DejaVu Sans"), 12);
    const auto imprime = [&](bool de_lado, int hojas) {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        const double ancho = s->ancho_imprimible(), alto = s->alto_imprimible();
        if (de_lado) {
            s->apaisada(true);
            EXPECT_NEAR(s->ancho_imprimible(), alto, 0.5);
            EXPECT_NEAR(s->alto_imprimible(), ancho, 0.5);
        }
        for (int i = 0; i < hojas; ++i) {
            if (i > 0)
                s->nueva_pagina();
            s->texto(1, 1, QStringLiteral("Hoja %1").arg(i + 1), letra);
        }
        s->fin();
    };
    const QString sola = carpeta.fichero(QStringLiteral("sola.pdf"));
    guion->elige_fichero(sola);
    imprime(true, 1);
    const QList<QSizeF> una = paginas_pdf(sola);
    ASSERT_EQ(una.size(), 1);
    EXPECT_GT(una[0].width(), una[0].height());

    const QString pdf = carpeta.fichero(QStringLiteral("tanda.pdf"));
    guion->elige_fichero(pdf);
    {
        const TandaImpresion tanda;
        imprime(false, 1);
        imprime(true, 2);
        imprime(false, 1);
    }
    const QList<QSizeF> p = paginas_pdf(pdf);
    ASSERT_EQ(p.size(), 4);
    EXPECT_LT(p[0].width(), p[0].height());
    EXPECT_EQ(p[1], p[0].transposed());
    EXPECT_EQ(p[2], p[1]);
    EXPECT_EQ(p[3], p[0]);
}

// A printout that asks for the whole page draws from the paper's corner, alone or in the middle of
// a run; the printouts beside it keep the printer's margins, which the stored print formats were
// laid out inside.
TEST_F(ConImpresoras, AWholePagePrintoutDrawsFromThePaperEdgeAndOnlyIt)
{
    usa({});
    CarpetaTemporal carpeta;
    const QFont letra(QStringLiteral("DejaVu Sans"), 12);
    const auto imprime = [&](const QString& texto, bool entera) {
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        const double ancho = s->ancho_imprimible();
        if (entera) {
            s->pagina_entera();
            EXPECT_GT(s->ancho_imprimible(), ancho);
            EXPECT_NEAR(s->ancho_imprimible(), 21.0, 0.01);  // the A4 paper itself
            EXPECT_NEAR(s->alto_imprimible(), 29.7, 0.01);
        }
        s->texto(1, 1, texto, letra);
        s->fin();
    };
    const QString sola = carpeta.fichero(QStringLiteral("sola.pdf"));
    guion->elige_fichero(sola);
    imprime(QStringLiteral("Sola"), true);
    const QString pdf = carpeta.fichero(QStringLiteral("tanda.pdf"));
    guion->elige_fichero(pdf);
    {
        const TandaImpresion tanda;
        imprime(QStringLiteral("Uno"), false);
        imprime(QStringLiteral("Dos"), true);
        imprime(QStringLiteral("Tres"), false);
    }
    const QMap<QString, Palabra> a = palabras_pdf(sola);
    const QMap<QString, Palabra> w = palabras_pdf(pdf);
    ASSERT_TRUE(a.contains("Sola")) << "pdftotext (poppler-utils) is needed";
    ASSERT_TRUE(w.contains("Uno") && w.contains("Dos") && w.contains("Tres")) << QStringList(w.keys()).join(' ').toStdString();
    const double PuntosCm = 72 / 2.54;
    // 1 cm from the paper's edge (the word's box begins at the glyph's ink, a point or so off).
    for (const Palabra& p : {a["Sola"], w["Dos"]}) {
        EXPECT_NEAR(p.x, PuntosCm, 1.5);
        EXPECT_NEAR(p.y, PuntosCm, 1.5);
    }
    EXPECT_EQ(w["Dos"].pagina, 2);
    // The others 1 cm inside the printer's margins, before and after it.
    EXPECT_GT(w["Uno"].x, w["Dos"].x + 5);
    EXPECT_GT(w["Uno"].y, w["Dos"].y + 5);
    EXPECT_NEAR(w["Tres"].x, w["Uno"].x, 0.5);
    EXPECT_NEAR(w["Tres"].y, w["Uno"].y, 0.5);
}

// Cancelling the run's question: nothing of the run is printed, nothing more is asked or said.
// A run that draws nothing asks nothing; after a run each printout asks again.
TEST_F(ConImpresoras, ARunCancelledEmptyOrUnwritableAsksNoMore)
{
    usa({});
    CarpetaTemporal carpeta;
    guion->elige_fichero(QString());
    {
        const TandaImpresion tanda;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
            s->imprime(QStringLiteral("Nada"));
            s->fin();
        }
    }
    EXPECT_EQ(guion->mostrados.size(), 1);
    { const TandaImpresion vacia; }
    EXPECT_EQ(guion->mostrados.size(), 1);

    // A file that cannot be written stops the first printout with an error; the others of the
    // run draw into nothing, so that the error is told once.
    guion->elige_fichero(carpeta.fichero(QStringLiteral("no/existe/tanda.pdf")));
    {
        const TandaImpresion tanda;
        std::unique_ptr<SuperficieImpresion> primera = nueva_superficie();
        EXPECT_THROW(primera->imprime(QStringLiteral("Uno")), ErrorTPV);
        primera->fin();
        std::unique_ptr<SuperficieImpresion> segunda = nueva_superficie();
        EXPECT_NO_THROW(segunda->imprime(QStringLiteral("Dos")));
        segunda->fin();
    }
    EXPECT_EQ(guion->mostrados.size(), 2);

    for (const char* nombre : {"uno", "dos"}) {
        guion->elige_fichero(carpeta.fichero(QString::fromUtf8(nombre)));
        std::unique_ptr<SuperficieImpresion> s = nueva_superficie();
        s->imprime(QString::fromUtf8(nombre));
        s->fin();
    }
    EXPECT_EQ(guion->mostrados.size(), 4);
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Files), (QStringList{"dos.pdf", "uno.pdf"}));
}

TEST(FuentesImpresora, SortedWithoutRepeats)
{
    const QStringList f = fuentes_impresora();
    ASSERT_FALSE(f.isEmpty());
    for (qsizetype i = 1; i < f.size(); ++i)
        EXPECT_LE(QString::compare(f[i - 1], f[i], Qt::CaseInsensitive), 0) << f[i].toStdString();
    QStringList unicas = f;
    unicas.removeDuplicates();
    EXPECT_EQ(unicas.size(), f.size());
}

TEST(SuperficieGrabada, RecordsEveryCallInOrder)
{
    auto registro = std::make_shared<RegistroImpresion>();
    {
        ImpresionGrabada s(registro);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(10.5);
        s.texto(1.5, 2, QStringLiteral("Total"), f);
        s.linea(0, 3, 18, 3);
        s.rectangulo(1, 4, 5, 2, true);
        QImage img(96, 48, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);  // 96 dots per inch
        img.setDotsPerMeterY(3780);
        s.imagen(0, 0, img);
        s.imagen(2, 2, img, 4, 1);
        s.nueva_pagina();
        s.fin();
    }
    using T = LlamadaImpresion::Tipo;
    ASSERT_EQ(registro->size(), 7u);
    const auto& r = *registro;
    EXPECT_EQ(r[0].tipo, T::Texto);
    EXPECT_EQ(r[0].texto, QStringLiteral("Total"));
    EXPECT_EQ(r[0].fuente, QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(r[0].tamano, 10.5);
    EXPECT_DOUBLE_EQ(r[0].x, 1.5);
    EXPECT_EQ(r[1].tipo, T::Linea);
    EXPECT_DOUBLE_EQ(r[1].x2, 18);
    EXPECT_EQ(r[2].tipo, T::Rectangulo);
    EXPECT_TRUE(r[2].relleno);
    // Own size: 96 x 48 pixels at 96 dots per inch are 1 x 0.5 inches.
    EXPECT_EQ(r[3].tipo, T::Imagen);
    EXPECT_NEAR(r[3].x2, 2.54, 0.01);
    EXPECT_NEAR(r[3].y2, 1.27, 0.01);
    EXPECT_EQ(r[3].pixeles, QSize(96, 48));
    EXPECT_DOUBLE_EQ(r[4].x2, 4);
    EXPECT_DOUBLE_EQ(r[4].y2, 1);
    EXPECT_EQ(r[5].tipo, T::NuevaPagina);
    EXPECT_EQ(r[6].tipo, T::Fin);
}

TEST(SuperficieQt, WritesAPdfWithItsPages)
{
    CarpetaTemporal carpeta;
    const QString pdf = carpeta.fichero(QStringLiteral("listado.pdf"));
    {
        ImpresionQt s({}, pdf);
        s.texto(1, 1, QStringLiteral("Página uno"), QFont(QStringLiteral("DejaVu Sans"), 12));
        s.linea(1, 2, 10, 2);
        s.rectangulo(1, 3, 4, 1);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        s.imagen(1, 5, img);
        s.nueva_pagina();
        s.texto(1, 1, QStringLiteral("Página dos"), QFont(QStringLiteral("DejaVu Sans"), 12));
        s.fin();
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF"));
    const QString texto = QString::fromLatin1(datos);
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 2);
}

TEST(SuperficieQt, AJobStartsOnlyWithTheFirstThingDrawn)
{
    CarpetaTemporal carpeta;
    const QString vacio = carpeta.fichero(QStringLiteral("vacio.pdf"));
    {
        ImpresionQt s({}, vacio);
        s.nueva_pagina();
        s.imprime(QString());
        s.texto(1, 1, QString(), QFont(QStringLiteral("DejaVu Sans"), 12));
        s.fin();
    }
    EXPECT_FALSE(QFile::exists(vacio));

    // A page asked for before the first drawing is still a page; the size in 1440ths of an inch holds.
    const QString pdf = carpeta.fichero(QStringLiteral("ticket.pdf"));
    {
        ImpresionQt s({}, pdf);
        s.tamano_pagina(5670, 8505);  // 10 x 15 cm
        s.nueva_pagina();
        s.imprime(QStringLiteral("Segunda"));
        s.fin();
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))), 2);
    const QRegularExpressionMatch caja =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(texto);
    ASSERT_TRUE(caja.hasMatch());
    EXPECT_NEAR(caja.captured(1).toDouble(), 283.5, 1.0);
    EXPECT_NEAR(caja.captured(2).toDouble(), 425.2, 1.0);
}

TEST(SuperficieGrabada, ThePositionMovesAsOnAPrinter)
{
    auto registro = std::make_shared<RegistroImpresion>();
    ImpresionGrabada s(registro);
    s.tamano_pagina(11906, 16838);
    s.papel(9);
    s.situa(2, 3);
    s.fuente = QFont(QStringLiteral("Courier New"), 20);
    s.fuente.setBold(true);
    s.color = Qt::red;
    s.imprime(QStringLiteral("TOTAL"));
    EXPECT_EQ(s.x_actual, 0);
    EXPECT_DOUBLE_EQ(s.y_actual, 4.0);  // 20 points: 1 cm
    s.fuente = QFont(QStringLiteral("Courier New"), 10);
    s.imprime(QString());                // nothing printed, one line down
    s.imprime(QStringLiteral("Gracias"));
    s.situa(1, 6);
    s.linea_hasta(8, 6);
    EXPECT_EQ(s.x_actual, 8);
    s.nueva_pagina();
    EXPECT_EQ(s.x_actual, 0);
    EXPECT_EQ(s.y_actual, 0);
    s.fin();

    using T = LlamadaImpresion::Tipo;
    ASSERT_EQ(registro->size(), 7u);
    const RegistroImpresion& r = *registro;
    EXPECT_EQ(r[0].tipo, T::TamanoPagina);
    EXPECT_EQ(r[0].x2, 11906);
    EXPECT_EQ(r[0].y2, 16838);
    EXPECT_EQ(r[1].tipo, T::Papel);
    EXPECT_EQ(r[1].x2, 9);
    EXPECT_EQ(r[2].tipo, T::Texto);
    EXPECT_EQ(r[2].texto, QStringLiteral("TOTAL"));
    EXPECT_EQ(r[2].x, 2);
    EXPECT_EQ(r[2].y, 3);
    EXPECT_EQ(r[2].tamano, 20);
    EXPECT_TRUE(r[2].negrita);
    EXPECT_EQ(r[2].color, QColor(Qt::red));
    EXPECT_EQ(r[3].tipo, T::Texto);
    EXPECT_EQ(r[3].texto, QStringLiteral("Gracias"));
    EXPECT_EQ(r[3].x, 0);
    EXPECT_DOUBLE_EQ(r[3].y, 4.5);
    EXPECT_FALSE(r[3].negrita);
    EXPECT_EQ(r[4].tipo, T::Linea);
    EXPECT_EQ(r[4].x, 1);
    EXPECT_EQ(r[4].x2, 8);
    EXPECT_EQ(r[5].tipo, T::NuevaPagina);
    EXPECT_EQ(r[6].tipo, T::Fin);
}

TEST_F(ConImpresoras, TheCurrentPrinterIsTheDefaultUntilAnotherIsSelected)
{
    usa({QStringLiteral("Oficina"), QStringLiteral("Tickets")});
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    EXPECT_TRUE(selecciona_impresora(QStringLiteral("Tickets")));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Tickets"));
    EXPECT_FALSE(selecciona_impresora(QStringLiteral("Almacén")));
    EXPECT_EQ(impresora_actual(), QStringLiteral("Tickets"));
    usa({QStringLiteral("Oficina")});  // the selected one was removed
    EXPECT_EQ(impresora_actual(), QStringLiteral("Oficina"));
    EXPECT_TRUE(selecciona_impresora(QString()));
}

TEST(SuperficieQt, APrinterThatCannotStartRaisesAnError)
{
    ImpresionQt s({}, QStringLiteral("/no/existe/esta/carpeta/listado.pdf"));
    try {
        s.linea(0, 0, 1, 1);
        FAIL() << "no error";
    } catch (const ErrorTPV& e) {
        EXPECT_TRUE(e.descripcion().startsWith(QStringLiteral("No se puede imprimir en ")));
    }
}

TEST(FabricaSuperficie, TestsInstallTheirOwnSurfaces)
{
    auto registro = std::make_shared<RegistroImpresion>();
    {
        const Restaura superficie =
            sustituye(instala_fabrica_superficie, [registro] { return std::make_unique<ImpresionGrabada>(registro); });
        nueva_superficie()->fin();
    }
    ASSERT_EQ(registro->size(), 1u);
    EXPECT_EQ(registro->front().tipo, LlamadaImpresion::Tipo::Fin);
}

}  // namespace
