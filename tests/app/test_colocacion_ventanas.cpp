// Where the windows opened from the menu stand in the work area: whatever their kind and however
// many are open, each opens clear of the title bars of those open before it, and stays clear once
// it is built and laid out, inside the area while there is room, and beyond it, for the area to
// scroll to, only where none is left.

#include "documents/tercero_prueba.h"

#include "app/arranque.h"
#include "shell/comandos.h"
#include "shell/menu_principal.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class ColocacionVentanas : public TerceroPrueba {
protected:
    void SetUp() override
    {
        TerceroPrueba::SetUp();
        cifras_documentos();
        inserta(QStringLiteral("Tipos de Impuestos"),
                {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("General")}, {QStringLiteral("IVA"), 21}});
        inserta(QStringLiteral("Tabla Descuentos"), {});
        // Every window the program's menus open, as the program plugs them in.
        conecta_subsistemas(principal.get());
    }

    // The child window the menu entry opened: the one not open before it, once the events have
    // run.
    QMdiSubWindow* abre_desde_menu(const QString& entrada)
    {
        const QList<QMdiSubWindow*> antes = principal->area()->subWindowList();
        principal->actualiza_disponibles();
        EXPECT_TRUE(principal->ejecuta_entrada(entrada)) << entrada.toStdString();
        asienta();
        for (QMdiSubWindow* s : principal->area()->subWindowList())
            if (!antes.contains(s))
                return s;
        ADD_FAILURE() << entrada.toStdString() << " opened no window";
        return nullptr;
    }
    // The pending events run until the open windows stand still: a window built or laid out once
    // shown grows and moves on the events that follow its opening.
    void asienta()
    {
        const auto sitios = [this] {
            QList<QRect> r;
            for (const QMdiSubWindow* s : principal->area()->subWindowList())
                r << s->geometry();
            return r;
        };
        for (int i = 0; i < 10; ++i) {
            const QList<QRect> antes = sitios();
            procesa();
            if (sitios() == antes)
                return;
        }
        ADD_FAILURE() << "the windows never stood still";
    }
};

// The title bar of an open child window, in the area's coordinates.
QRect barra_titulo(const QMdiSubWindow* s)
{
    return QRect(s->pos(), QSize(s->width(), s->contentsMargins().top()));
}

TEST_F(ColocacionVentanas, EachWindowOpensClearOfTheTitleBarsOfThoseOpenBeforeIt)
{
    // A third and fourth "Artículos" at 1280 x 800 opened exactly on the second; a quote, a sales
    // invoice and a purchase delivery note, of one size and centred alike, opened exactly on one
    // another, each hiding the ones before. At 1024 x 768 the receipt windows went up to the
    // area's top once their controls showed: three "Recibos de Clientes" after "Artículos" all
    // at 24,0, on its title bar and on one another's, and with the six receipt and payment windows
    // open the 2nd to the 6th all at 199,0, with no scroll bar.
    const QString Articulos = QStringLiteral("mnuFicArticulos");
    const QString Presupuestos = QStringLiteral("mnuVenPresupuestos");
    const QString Facturas = QStringLiteral("mnuVenFacturas");
    const QString Albaranes = QStringLiteral("mnuComAlbaranes");
    const QString Recibos = QStringLiteral("mnuFicRecibos");
    const struct {
        const char* caso;
        QSize pantalla;
        QStringList entradas;  // in the order they are opened
        int dentro;            // how many of the first must open inside the area: all of them where there is room
    } casos[] = {
        {"four article windows at 1280 x 800", {1280, 800}, {Articulos, Articulos, Articulos, Articulos}, 4},
        {"three document windows at 1280 x 1024", {1280, 1024}, {Presupuestos, Facturas, Albaranes}, 3},
        {"three document windows at 1920 x 1080", {1920, 1080}, {Presupuestos, Facturas, Albaranes}, 3},
        {"document windows and an article window at 1920 x 1080", {1920, 1080},
         {Presupuestos, Articulos, Facturas, Albaranes, Presupuestos}, 5},
        {"an article window and three receipt windows at 1024 x 768", {1024, 768}, {Articulos, Recibos, Recibos, Recibos}, 4},
        {"the six receipt and payment windows at 1024 x 768", {1024, 768},
         {Recibos, QStringLiteral("mnuFicCobrosNotas"), QStringLiteral("mnuFicPagosProveedores"),
          QStringLiteral("mnuFicPagosRepresentantes"), QStringLiteral("mnuFicPagosDependientes"),
          QStringLiteral("mnuFicPagosNotas")},
         5},
        {"more document windows than the area has room for at 1280 x 1024", {1280, 1024},
         {Presupuestos, Facturas, Albaranes, Presupuestos, Facturas, Albaranes, Presupuestos, Facturas, Albaranes,
          Presupuestos, Facturas, Albaranes, Presupuestos, Facturas, Albaranes, Presupuestos, Facturas, Albaranes},
         4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        principal->resize(c.pantalla);
        procesa();
        std::vector<QMdiSubWindow*> abiertas;
        for (const QString& entrada : c.entradas) {
            const int n = int(abiertas.size());
            SCOPED_TRACE(std::to_string(n + 1) + ": " + entrada.toStdString());
            QMdiSubWindow* s = abre_desde_menu(entrada);
            ASSERT_NE(s, nullptr);
            ASSERT_FALSE(s->isMaximized()) << "it fits the area";
            // Shrunk to a place, never below what its layout needs.
            EXPECT_TRUE(s->size().expandedTo(s->minimumSizeHint()) == s->size())
                << s->width() << "x" << s->height() << ", its least " << s->minimumSizeHint().width() << "x"
                << s->minimumSizeHint().height();
            const QRect interior = principal->area()->viewport()->rect();
            if (n < c.dentro)
                EXPECT_TRUE(interior.contains(s->geometry()))
                    << "at " << s->x() << "," << s->y() << " " << s->width() << "x" << s->height() << " in "
                    << interior.width() << "x" << interior.height();
            for (int i = 0; i < n; ++i)
                EXPECT_FALSE(s->geometry().intersects(barra_titulo(abiertas[i])))
                    << "window " << n + 1 << " at " << s->x() << "," << s->y() << " covers the title bar of window "
                    << i + 1 << " at " << abiertas[i]->x() << "," << abiertas[i]->y();
            abiertas.push_back(s);
        }
        if (c.dentro < int(abiertas.size())) {
            // Where no place was left, the area scrolls to what lies beyond it.
            const QRect interior = principal->area()->viewport()->rect();
            EXPECT_FALSE(interior.contains(abiertas.back()->geometry()));
            EXPECT_TRUE(principal->area()->verticalScrollBar()->isVisible());
        }
        principal->area()->closeAllSubWindows();
        procesa();
        ASSERT_TRUE(principal->area()->subWindowList().isEmpty());
    }
}

TEST_F(ColocacionVentanas, EveryWindowTheMenusOpenSettlesClearOfTheTitleBarOpenBeforeIt)
{
    // "Recibos de Clientes" and the other receipt and payment windows were placed clear of the
    // title bars as they opened, then grew to their size hint once their controls showed and
    // moved to the area's top: a second one stood on the first one's title bar, and one opened
    // after "Artículos" on the article window's. Every window the menus open is opened after an
    // "Artículos" and after one of its own kind, and checked once the events have run.
    // The entries that open no child window, and why:
    const std::map<QString, const char*> sin_ventana{
        {ComandoSeleccionEmpresa, "a modal dialog, with no other window open"},
        {ComandoNuevaEmpresa, "a modal dialog"},
        {ComandoEliminaEmpresa, "a modal dialog, with no other window open"},
        {ComandoCopiasSeguridad, "a modal dialog, with no other window open"},
        {ComandoReparaBD, "works on the company file with no other window open"},
        {QStringLiteral("mnuFicSalir"), "ends the program"},
        {QStringLiteral("mnuVenCascada"), "arranges the open windows"},
        {QStringLiteral("mnuVenMosaicoHorizontal"), "arranges the open windows"},
        {QStringLiteral("mnuVenMosaicoVertical"), "arranges the open windows"},
        {QStringLiteral("mnuVenOrganizar"), "closes the open windows"},
        {QStringLiteral("mnuAyuContenido"), "the help window, a window of its own"},
        {QStringLiteral("mnuAyuBuscar"), "the help window, a window of its own"},
        {QStringLiteral("mnuAyuAcerca"), "a modal dialog"},
        {QStringLiteral("mnuUtiModMantenimiento"), "a modal dialog"},
        {QStringLiteral("mnuUtiDispositivos"), "a modal dialog"},
    };
    const auto es_menu = [](const EntradaMenu& e) {
        return std::any_of(entradas_menu().begin(), entradas_menu().end(),
                           [&](const EntradaMenu& h) { return h.padre == e.nombre; });
    };
    QStringList entradas;
    for (const EntradaMenu& e : entradas_menu())
        if (!e.padre.isEmpty() && e.texto != QLatin1String("-") && !es_menu(e) && !sin_ventana.count(e.nombre))
            entradas << e.nombre;
    ASSERT_TRUE(entradas.contains(QStringLiteral("mnuFicRecibos")));
    ASSERT_TRUE(entradas.contains(ComandoTickets));

    const QString Articulos = QStringLiteral("mnuFicArticulos");
    for (const QSize pantalla : {QSize(1024, 768), QSize(1280, 800)}) {
        SCOPED_TRACE(std::to_string(pantalla.width()) + " x " + std::to_string(pantalla.height()));
        principal->resize(pantalla);
        procesa();
        for (const QString& entrada : entradas) {
            for (const QString& primera : {Articulos, entrada}) {
                SCOPED_TRACE(entrada.toStdString() + " after " + primera.toStdString());
                QMdiSubWindow* una = abre_desde_menu(primera);
                QMdiSubWindow* otra = abre_desde_menu(entrada);
                ASSERT_NE(una, nullptr);
                ASSERT_NE(otra, nullptr);
                const QRect interior = principal->area()->viewport()->rect();
                const QRect sitio = otra->geometry();
                const auto donde = [](const QMdiSubWindow* s) {
                    return std::to_string(s->x()) + "," + std::to_string(s->y()) + " " + std::to_string(s->width()) +
                           "x" + std::to_string(s->height()) + (s->isMaximized() ? " maximised" : "");
                };
                // A maximised window takes the whole area by design, its title bar in the menu bar.
                if (!otra->isMaximized() && !una->isMaximized())
                    EXPECT_FALSE(sitio.intersects(barra_titulo(una)))
                        << "at " << donde(otra) << " it covers the title bar of the first at " << donde(una);
                // Within the area, or beyond it only where the area scrolls to it, its title bar in sight.
                EXPECT_GE(sitio.left(), 0) << donde(otra);
                EXPECT_GE(sitio.top(), 0) << donde(otra);
                if (sitio.right() > interior.right())
                    EXPECT_TRUE(principal->area()->horizontalScrollBar()->isVisible()) << donde(otra);
                if (sitio.bottom() > interior.bottom())
                    EXPECT_TRUE(principal->area()->verticalScrollBar()->isVisible()) << donde(otra);
                principal->area()->closeAllSubWindows();
                procesa();
                ASSERT_TRUE(principal->area()->subWindowList().isEmpty());
            }
        }
    }
}

}  // namespace
