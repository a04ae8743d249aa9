// The telephone book: twelve tabs of 50 lines, a tab saved (one transaction) when it is left and
// when the window closes, and read back; an entry with a name and an e-mail address but no
// telephone kept; the search window's choice showing its tab; F5; a tab saved first by another
// window.

#include "escritorio_prueba.h"

#include "companyfile/agenda.h"
#include "shell/buscar.h"
#include "utilities/telefonos.h"

#include "platform/panel_mensaje.h"

#include <QAction>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Types entries into the telephone book's grids as the operator would and compares what the window
// shows with what the agenda file holds. telefonos() opens the window, escribe_entrada() fills a
// row, and leaving the tab or closing the window stores it; guardada() then reads the page through
// a FicheroMesa of its own, so it sees the file and not the grid. Grid rows and tabs count from 0
// but stored lines from 1. Messages gather in g(), and a test queues its answer there before the
// step that will ask.
class Telefonos : public EscritorioPrueba {
protected:
    frmTelefonos* telefonos() { return abre_mesa<frmTelefonos>(QStringLiteral("mnuUtiTelefonos")); }
    static PaginaTelefonos guardada(int pestana) { return FicheroMesa(ruta_prueba(FicheroAgenda)).lee_pagina(pestana); }
    static void escribe_entrada(RejillaNotas* r, int fila, const QString& nombre, const QString& telefono,
                                const QString& correo)
    {
        escribe_celda(r, fila, 0, nombre);
        escribe_celda(r, fila, 1, telefono);
        escribe_celda(r, fila, 2, correo);
    }
};

TEST_F(Telefonos, ATabIsSavedWhenLeftAndReadBack)
{
    EXPECT_TRUE(principal->accion(QStringLiteral("mnuUtiTelefonos"))->isEnabled());
    frmTelefonos* v = telefonos();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->Cargado());
    EXPECT_EQ(v->windowTitle(), "Teléfonos");
    ASSERT_EQ(v->tabFichero()->count(), 12);
    EXPECT_EQ(v->tabFichero()->tabText(0), "&A-B");
    EXPECT_EQ(v->tabFichero()->tabText(6), "&M-N-Ñ");
    EXPECT_EQ(v->tabFichero()->tabText(11), "&Y-Z");
    RejillaNotas* cd = v->gridTelefonos(1);
    EXPECT_EQ(cd->rowCount(), 50);
    EXPECT_EQ(cd->horizontalHeaderItem(1)->text(), "Teléfono");
    EXPECT_EQ(cd->horizontalHeaderItem(2)->text(), "E-Mail");

    // The tab is shown before typing, since keys go to the widget with the focus and a hidden grid
    // cannot take it.
    v->tabFichero()->setCurrentIndex(1);
    EXPECT_EQ(v->pestana_actual(), 1);
    escribe_entrada(cd, 6, QStringLiteral("Carmen Díaz"), QStringLiteral("912345678"), QStringLiteral("carmen@correo.es"));
    // Only a name and an e-mail address: kept.
    escribe_entrada(cd, 9, QStringLiteral("Droguería"), QString(), QStringLiteral("pedidos@drogueria.es"));
    // Enter in the name moves to the telephone, in the e-mail address it stays.
    escribe_celda(cd, 12, 0, QStringLiteral("Dato"));
    EXPECT_EQ(cd->currentColumn(), 1);
    escribe_celda(cd, 12, 2, QStringLiteral("d@d.es"));
    EXPECT_EQ(cd->currentColumn(), 2);
    // The editor's limits: 40, 10 and 40 characters.
    escribe_entrada(cd, 20, QString(45, QLatin1Char('n')), QStringLiteral("123456789012"), QString(45, QLatin1Char('c')));
    EXPECT_TRUE(guardada(1).empty());

    v->tabFichero()->setCurrentIndex(4);
    EXPECT_EQ(v->pestana_actual(), 4);
    EXPECT_EQ(guardada(1), (PaginaTelefonos{{7, "Carmen Díaz", "912345678", "carmen@correo.es"},
                                            {10, "Droguería", "", "pedidos@drogueria.es"},
                                            {13, "Dato", "", "d@d.es"},
                                            {21, QString(40, QLatin1Char('n')), "1234567890", QString(40, QLatin1Char('c'))}}));
    escribe_entrada(v->gridTelefonos(4), 0, QStringLiteral("Isabel"), QStringLiteral("600000000"), QString());
    EXPECT_TRUE(cierra(v));
    EXPECT_EQ(guardada(4), (PaginaTelefonos{{1, "Isabel", "600000000", ""}}));
    EXPECT_TRUE(g().mostrados.isEmpty());

    frmTelefonos* otra = telefonos();
    ASSERT_NE(otra, nullptr);
    // A new window starts on the first tab, yet the grids of tabs 1 and 4 are already filled. Row
    // 7 stays empty below because entries return to their own lines and are not closed up.
    EXPECT_EQ(otra->pestana_actual(), 0);
    EXPECT_EQ(otra->gridTelefonos(1)->texto(6, 0), "Carmen Díaz");
    EXPECT_EQ(otra->gridTelefonos(1)->texto(9, 0), "Droguería");
    EXPECT_EQ(otra->gridTelefonos(1)->texto(9, 1), QString());
    EXPECT_EQ(otra->gridTelefonos(1)->texto(9, 2), "pedidos@drogueria.es");
    EXPECT_EQ(otra->gridTelefonos(1)->texto(7, 0), QString());
    EXPECT_EQ(otra->gridTelefonos(4)->texto(0, 1), "600000000");
}

TEST_F(Telefonos, TheSearchShowsTheTabOfTheChosenEntry)
{
    frmTelefonos* v = telefonos();
    ASSERT_NE(v, nullptr);
    escribe_entrada(v->gridTelefonos(0), 0, QStringLiteral("Antonio"), QStringLiteral("1"), QString());

    // Cancelled: nothing changes.
    busqueda(QString(), QString(), false);
    enfoca(v->gridTelefonos(0));
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->pestana_actual(), 0);
    // A cancelled search does not leave the tab, so Antonio is still only in the grid.
    EXPECT_TRUE(guardada(0).empty());

    // The row's "Letra" chooses the tab, after the tab left is saved.
    guion->en_modal([](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_NE(b, nullptr);
        if (!b)
            return int(QDialog::Rejected);
        EXPECT_EQ(b->tabla, "Telefonos");
        EXPECT_EQ(b->Campo1, "Nombre");
        EXPECT_EQ(b->Campo2, "Telefono");
        EXPECT_EQ(b->CampoBusqueda, "Nombre");
        // Plays the operator's choice. Resultado2 carries the tab as text, counted from 0, so "3"
        // must bring up index 3 with its first cell current.
        b->Eleccion = true;
        b->Resultado1 = QStringLiteral("Gonzalo");
        b->Resultado2 = QStringLiteral("3");
        return int(QDialog::Accepted);
    });
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->pestana_actual(), 3);
    EXPECT_EQ(v->tabFichero()->currentIndex(), 3);
    EXPECT_EQ(v->gridTelefonos(3)->currentRow(), 0);
    EXPECT_EQ(v->gridTelefonos(3)->currentColumn(), 0);
    EXPECT_EQ(guardada(0), (PaginaTelefonos{{1, "Antonio", "1", ""}}));

    // The toolbar's hints in the message panel, cleared over the tab strip.
    auto sobre = [](QWidget* w) {
        QMouseEvent m(QEvent::MouseMove, QPointF(w->width() / 2.0, w->height() / 2.0), w->mapToGlobal(QPointF(0, 0)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &m);
        return texto_panel(1);
    };
    QToolBar* barra = v->toolFichero();
    // An action is not a widget and gets no mouse events; the button the toolbar made for it does.
    EXPECT_EQ(sobre(barra->widgetForAction(barra->findChild<QAction*>(QStringLiteral("buscar")))), "Buscar.");
    EXPECT_EQ(sobre(barra->widgetForAction(barra->findChild<QAction*>(QStringLiteral("salir")))),
              "Cierra esta ventana y vuelve al menu principal.");
    EXPECT_EQ(sobre(v->tabFichero()->tabBar()), QString());

    // A "Letra" that is no tab leaves the tab as it was.
    busqueda(QStringLiteral("X"), QStringLiteral("12"));
    pulsa(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(v->pestana_actual(), 3);
}

TEST_F(Telefonos, F5PutsTheStoredEntriesBack)
{
    frmTelefonos* v = telefonos();
    ASSERT_NE(v, nullptr);
    RejillaNotas* r = v->gridTelefonos(0);
    escribe_entrada(r, 0, QStringLiteral("Ana"), QStringLiteral("1"), QString());
    // Leaving the tab and coming back stores Ana, so that F5 has an entry to put back.
    v->tabFichero()->setCurrentIndex(1);
    v->tabFichero()->setCurrentIndex(0);
    escribe_celda(r, 0, 1, QStringLiteral("999"));
    escribe_celda(r, 2, 0, QStringLiteral("Nueva"));
    enfoca(r);
    pulsa(Qt::Key_F5);
    EXPECT_EQ(r->texto(0, 1), "1");
    EXPECT_EQ(r->texto(2, 0), "Nueva");
    EXPECT_TRUE(cierra(v));
    EXPECT_EQ(guardada(0), (PaginaTelefonos{{1, "Ana", "1", ""}, {3, "Nueva", "", ""}}));
}

TEST_F(Telefonos, ATabSavedFirstByAnotherWindowKeepsTheInput)
{
    // Both windows are opened while the page is still empty; the first one's save then makes what
    // the second started from out of date.
    frmTelefonos* a = telefonos();
    frmTelefonos* b = telefonos();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    escribe_entrada(a->gridTelefonos(0), 0, QStringLiteral("Primera"), QStringLiteral("1"), QString());
    escribe_entrada(b->gridTelefonos(0), 1, QStringLiteral("Segunda"), QStringLiteral("2"), QString());
    a->tabFichero()->setCurrentIndex(2);
    EXPECT_EQ(guardada(0), (PaginaTelefonos{{1, "Primera", "1", ""}}));

    g().responde(Respuesta::No);
    b->tabFichero()->setCurrentIndex(2);
    ASSERT_EQ(g().mostrados.size(), 1);
    EXPECT_TRUE(g().ultimo()->texto.startsWith("Esta página de teléfonos ha sido modificada en otra ventana"));
    // After the refused save the tab strip and the window's own current tab must agree on the
    // first tab, where the input still is.
    EXPECT_EQ(b->pestana_actual(), 0);
    EXPECT_EQ(b->tabFichero()->currentIndex(), 0);
    EXPECT_EQ(b->gridTelefonos(0)->texto(1, 0), "Segunda");
    EXPECT_EQ(guardada(0), (PaginaTelefonos{{1, "Primera", "1", ""}}));

    // At the program's end the window with the refused save keeps the program running.
    g().responde(Respuesta::No);
    EXPECT_TRUE(principal->cancela_por_cambios());
    EXPECT_EQ(g().mostrados.size(), 2);

    g().responde(Respuesta::Si);
    // "Sí" replaces the input with the stored page, yet this close is still refused, so the window
    // stays open with the new contents. With no conflict left, the next close goes through.
    EXPECT_FALSE(cierra(b));
    EXPECT_EQ(b->gridTelefonos(0)->texto(0, 0), "Primera");
    EXPECT_EQ(b->gridTelefonos(0)->texto(1, 0), QString());
    EXPECT_FALSE(principal->cancela_por_cambios());
    EXPECT_TRUE(cierra(b));
    EXPECT_EQ(guardada(0), (PaginaTelefonos{{1, "Primera", "1", ""}}));
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the window.
TEST_F(Telefonos, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    principal->resize(1024, 700);
    frmTelefonos* v = telefonos();
    ASSERT_NE(v, nullptr);
    escribe_entrada(v->gridTelefonos(0), 0, QStringLiteral("Antonio Blanco"), QStringLiteral("912345678"),
                    QStringLiteral("antonio@correo.es"));
    escribe_entrada(v->gridTelefonos(0), 1, QStringLiteral("Bodegas Alba"), QStringLiteral("600111222"), QString());
    procesa();
    // The parent is the window's frame, so the picture includes the title bar but not the main
    // window around it.
    v->parentWidget()->grab().save(carpeta + QStringLiteral("/telefonos.png"));
}

}  // namespace
