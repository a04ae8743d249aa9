// The program's own help: a page per context number, contents for unknown numbers, search.
#include "shell/ayuda.h"
#include "platform/ventana_raiz.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"
#include "base/variables.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace tpv;

TEST(Ayuda, EveryContextTheMenusGiveHasItsPageAndUnknownOnesShowTheContents)
{
    for (int n : {4001, 4002, 4003, 4004, 5001, 5002, 6002, 6003, 6005, 6006, 6007, 6008})
        EXPECT_TRUE(existe_ayuda(n)) << n;
    EXPECT_FALSE(existe_ayuda(0));
    EXPECT_FALSE(existe_ayuda(9999));

    frmAyuda a;
    // A known page is shown first, so that the contents page seen afterwards comes from the
    // unknown number and not from how the window opens.
    a.muestra_contexto(4004);
    EXPECT_EQ(a.pagina_actual(), QStringLiteral("Albaranes de Venta"));
    a.muestra_contexto(9999);
    EXPECT_EQ(a.pagina_actual(), QStringLiteral("Ayuda de Tavorino TPV"));
}

TEST(Ayuda, RecordWindowsOpenTheirOwnPage)
{
    // The numbers the record windows give as their help context.
    const struct {
        int contexto;
        const char* titulo;
    } casos[] = {{1002, "Datos de Empresa"}, {2002, "Clientes"}, {2003, "Proveedores"}};
    frmAyuda a;
    for (const auto& c : casos) {
        a.muestra_contexto(c.contexto);
        EXPECT_EQ(a.pagina_actual(), QString::fromUtf8(c.titulo)) << c.contexto;
    }
}

// Compares a search with the unfiltered list instead of with a fixed count, so adding pages to the
// help does not break it.
TEST(Ayuda, SearchListsThePagesThatHoldTheText)
{
    frmAyuda a;
    a.muestra_busqueda();
    // With nothing typed yet the list holds all the pages; this count is the reference for the
    // filtered one.
    const int todas = a.resultados()->count();
    EXPECT_GT(todas, 10);
    // Typed in capitals while the page may have it in small letters: the search ignores case.
    // Changing the text is enough to filter, with no button pressed.
    a.busqueda()->setText(QStringLiteral("STOCK"));
    ASSERT_GE(a.resultados()->count(), 1);
    EXPECT_LT(a.resultados()->count(), todas);
    a.resultados()->setCurrentRow(0);
    // Selecting a row loads its page in the viewer, and the page must really contain the word.
    EXPECT_TRUE(a.visor()->toPlainText().contains(QStringLiteral("stock"), Qt::CaseInsensitive));
}

TEST(Ayuda, ContextComesFromTheActiveChildWindow)
{
    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
    frmTPV principal;
    pon_ventana_raiz(&principal);
    principal.show();
    EXPECT_EQ(contexto_activo(), 0);
    auto* hija = new QWidget;
    // The context number travels as a dynamic property of the child widget, so any window can give
    // one without deriving from a common class.
    hija->setProperty("HelpContextID", 6002);
    principal.muestra_hija(hija);
    // Activated explicitly, since contexto_activo() answers for the active child and gave 0 while
    // there was none.
    principal.area()->setActiveSubWindow(principal.area()->subWindowList().first());
    EXPECT_EQ(contexto_activo(), 6002);
}
