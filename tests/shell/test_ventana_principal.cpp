// The main window: menus visible without a company, the company gate, serie B entries,
// the question before leaving, the toolbar's pictures and hints.
#include "base/ajustes.h"
#include "platform/ventana_raiz.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "shell/formularios.h"
#include "shell/inicio.h"
#include "shell/menu_principal.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <utility>

using namespace tpv;
using namespace tpv::prueba;

namespace {

class VentanaPrincipal : public ::testing::Test {
protected:
    void SetUp() override { principal = std::make_unique<frmTPV>(); }
    void carga(QSize pantalla = {1024, 768}) { carga_ventana_principal(principal.get(), pantalla); }
    bool visible(const QString& nombre) { return principal->accion(nombre)->isVisible(); }
    QStringList visibles_en(const QString& menu)
    {
        QStringList r;
        for (QAction* a : principal->menu(menu)->actions())
            if (a->isVisible() && !a->isSeparator())
                r << a->text();
        return r;
    }

    CarpetaTemporal carpeta;
    GuionInstalado guion;
    std::unique_ptr<frmTPV> principal;
};

TEST_F(VentanaPrincipal, WithoutCompanyOnlyFourEntriesOfEmpresaShow)
{
    carga();
    QStringList arriba;
    for (QAction* a : principal->menuBar()->actions())
        if (a->isVisible())
            arriba << a->text();
    EXPECT_EQ(arriba, QStringList{QStringLiteral("&Empresa")});
    EXPECT_EQ(visibles_en(QStringLiteral("mnuEmpresa")),
              (QStringList{QStringLiteral("&Selección de Empresa"), QStringLiteral("Crear &Nueva Empresa"),
                           QStringLiteral("Eli&minar Empresa"), QStringLiteral("&Salir")}));
    EXPECT_FALSE(principal->barra()->isVisibleTo(principal.get()));

    muestra_menus();
    EXPECT_TRUE(visible(QStringLiteral("mnuFichero")));
    EXPECT_TRUE(visible(QStringLiteral("mnuFicCopiasSeguridad")));
    EXPECT_TRUE(principal->barra()->isVisibleTo(principal.get()));
}

TEST_F(VentanaPrincipal, StartUpDefaultsAndSerieBSetting)
{
    struct Caso {
        const char* valor;
        bool activo;
    } casos[] = {{nullptr, true}, {"", true}, {"Si", true}, {"No", false}, {"si", false}, {"SI", false}};
    for (const auto& c : casos) {
        if (c.valor)
            escribe_ajuste(ajuste::ModoB, QString::fromUtf8(c.valor));
        else
            borra_ajuste(ajuste::ModoB);
        vp().ModoBActivo = !c.activo;
        carga();
        EXPECT_EQ(vp().ModoBActivo, c.activo) << (c.valor ? c.valor : "(missing)");
        muestra_menus();
        for (const QString& n : entradas_serie_b())
            EXPECT_EQ(visible(n), c.activo) << n.toStdString();
    }
    EXPECT_EQ(ventana_raiz(), principal.get());
    EXPECT_EQ(vp().CarpetaDatos, carpeta.ruta());
    EXPECT_FLOAT_EQ(vp().RelacionMonedas, 166.386f);
    EXPECT_EQ(vp().DecimalesEuros, 2);
    EXPECT_EQ(vp().DecimalesPesetas, 0);
    EXPECT_TRUE(vp().PedirEmpresa);
    EXPECT_FALSE(vp().FuentesImpresora.isEmpty());
}

TEST_F(VentanaPrincipal, SerieBHiddenStaysHiddenWhenMenusShow)
{
    escribe_ajuste(ajuste::ModoB, QStringLiteral("No"));
    carga();
    muestra_menus();
    EXPECT_FALSE(visible(QStringLiteral("mnuVenNotas")));
    EXPECT_TRUE(visible(QStringLiteral("mnuVenFacturas")));
    vp().ModoBActivo = true;
    menus_serie_b();
    EXPECT_TRUE(visible(QStringLiteral("mnuVenNotas")));
}

TEST_F(VentanaPrincipal, CompanyGateAsksOnceThenIdles)
{
    carga();
    int pedida = 0;
    principal->comandos().conecta(ComandoSeleccionEmpresa, [&](frmTPV&) {
        ++pedida;
        vp().PedirEmpresa = false;  // the dialog's load does this
    });
    principal->al_activar();
    EXPECT_EQ(pedida, 1);
    EXPECT_EQ(texto_panel(2), carpeta.ruta());
    principal->al_activar();
    EXPECT_EQ(pedida, 1) << "closed without a company: not asked again";
    EXPECT_FALSE(visible(QStringLiteral("mnuFichero")));

    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    principal->al_activar();
    EXPECT_TRUE(visible(QStringLiteral("mnuFichero")));
    EXPECT_EQ(pedida, 1);
}

TEST_F(VentanaPrincipal, AutomaticTicketsOnlyOncePerRunAndOnlyForSi)
{
    carga();
    int tickets = 0;
    principal->comandos().conecta(ComandoTickets, [&](frmTPV&) { ++tickets; });
    principal->actualiza_disponibles();
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    for (const char* v : {"si", "No", ""}) {
        escribe_ajuste(ajuste::AbrirTicketsInicio, QString::fromUtf8(v));
        principal->al_activar();
    }
    EXPECT_EQ(tickets, 0);
    escribe_ajuste(ajuste::AbrirTicketsInicio, QStringLiteral("Si"));
    principal->al_activar();
    principal->al_activar();
    EXPECT_EQ(tickets, 1);
    EXPECT_TRUE(vp().TicketsAbiertos);
}

TEST_F(VentanaPrincipal, AutomaticTicketsSkippedWhenATicketWindowIsOpen)
{
    carga();
    int tickets = 0;
    principal->comandos().conecta(ComandoTickets, [&](frmTPV&) { ++tickets; });
    principal->actualiza_disponibles();
    auto* ticket = new QWidget;
    ticket->setObjectName(QStringLiteral("frmTicketVentas"));
    principal->muestra_hija(ticket);
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    escribe_ajuste(ajuste::AbrirTicketsInicio, QStringLiteral("Si"));
    principal->al_activar();
    EXPECT_EQ(tickets, 0);
}

TEST_F(VentanaPrincipal, ClosingAsksAndYesForgetsRememberedPasswords)
{
    carga();
    escribe_ajuste(SeccionOpciones, QStringLiteral("UltimaPwd1"), QStringLiteral("x"));
    escribe_ajuste(SeccionOpciones, QStringLiteral("UltimaPwd3"), QString());

    guion->responde(Respuesta::No);
    QCloseEvent no;
    QApplication::sendEvent(principal.get(), &no);
    EXPECT_FALSE(no.isAccepted());
    ASSERT_NE(guion->ultimo(), nullptr);
    EXPECT_EQ(guion->ultimo()->texto, QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?"));
    EXPECT_EQ(guion->ultimo()->botones, Botones::SiNo);
    EXPECT_EQ(guion->ultimo()->titulo, TituloAplicacion);
    EXPECT_EQ(lee_ajuste(SeccionOpciones, QStringLiteral("UltimaPwd1")), QStringLiteral("x"));

    bool olvidadas = false;
    QObject::connect(principal.get(), &frmTPV::saliendo, [&] { olvidadas = true; });
    guion->responde(Respuesta::Si);
    QCloseEvent si;
    QApplication::sendEvent(principal.get(), &si);
    EXPECT_TRUE(si.isAccepted());
    EXPECT_TRUE(olvidadas);
    QSettings ini(fichero_ajustes(), QSettings::IniFormat);
    EXPECT_FALSE(ini.contains(QStringLiteral("Opciones/UltimaPwd1")));
    EXPECT_TRUE(ini.contains(QStringLiteral("Opciones/UltimaPwd3"))) << "empty keys are left alone";
}

TEST_F(VentanaPrincipal, BackgroundPictureOnlyOnScreensLargerThan800x600)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(carpeta.fichero(QStringLiteral("fondo1024.jpg")), "JPG"));
    for (QSize s : {QSize(800, 600), QSize(1024, 600), QSize(800, 768)}) {
        principal = std::make_unique<frmTPV>();
        carga(s);
        EXPECT_FALSE(principal->fondo_propio()) << s.width() << "x" << s.height();
    }
    principal = std::make_unique<frmTPV>();
    carga({1024, 768});
    EXPECT_TRUE(principal->fondo_propio());
}

TEST_F(VentanaPrincipal, EntriesWithoutTheirWindowAreDisabled)
{
    carga();
    QAction* clientes = principal->accion(QStringLiteral("mnuFicClientes"));
    EXPECT_FALSE(clientes->isEnabled());
    EXPECT_TRUE(principal->accion(QStringLiteral("mnuFicSalir"))->isEnabled());

    registra_ventana(QStringLiteral("frmClientes"), [] { return new QWidget; });
    principal->actualiza_disponibles();
    EXPECT_TRUE(clientes->isEnabled());
    principal->ejecuta_entrada(QStringLiteral("mnuFicClientes"));
    principal->ejecuta_entrada(QStringLiteral("mnuFicClientes"));
    EXPECT_EQ(principal->area()->subWindowList().size(), 2) << "every use opens another window";
    quita_ventana(QStringLiteral("frmClientes"));
    principal->actualiza_disponibles();
    EXPECT_FALSE(clientes->isEnabled());
}

TEST_F(VentanaPrincipal, SelectionAndBackupRefuseWhileOtherWindowsAreLoaded)
{
    carga();
    int pedida = 0, copias = 0;
    principal->comandos().conecta(ComandoSeleccionEmpresa, [&](frmTPV&) { ++pedida; });
    principal->comandos().conecta(ComandoCopiasSeguridad, [&](frmTPV&) { ++copias; });
    principal->actualiza_disponibles();
    principal->muestra_hija(new QWidget);
    principal->setWindowTitle(QStringLiteral("Tavorino TPV. Empresa: 01 - Prueba"));
    principal->ejecuta_entrada(QStringLiteral("mnuEmpSeleccion"));
    principal->ejecuta_entrada(QStringLiteral("mnuFicCopiasSeguridad"));
    EXPECT_EQ(pedida, 0);
    EXPECT_EQ(copias, 0);
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Debe salir primero de todas las ventanas abiertas."));
    EXPECT_EQ(guion->mostrados[0].titulo, TituloAplicacion);
    EXPECT_EQ(guion->mostrados[1].texto,
              QStringLiteral("Debe cerrar primero todas las ventanas para hacer copias de seguridad."));
    EXPECT_EQ(guion->mostrados[1].titulo, principal->windowTitle());

    principal->ejecuta_entrada(QStringLiteral("mnuVenOrganizar"));
    QApplication::processEvents();
    EXPECT_EQ(principal->ventanas_cargadas(), 1);
    principal->ejecuta_entrada(QStringLiteral("mnuEmpSeleccion"));
    EXPECT_EQ(pedida, 1);
}

TEST_F(VentanaPrincipal, ToolbarHasTwentyEightButtonsAndWritesHints)
{
    carga();
    muestra_menus();
    principal->show();
    QToolBar* barra = principal->barra();
    EXPECT_EQ(barra->actions().size(), 28);
    QAction* salir = barra->actions().at(26);
    EXPECT_EQ(salir->objectName(), QStringLiteral("salir"));
    QWidget* w = barra->widgetForAction(salir);
    ASSERT_NE(w, nullptr);
    QMouseEvent mover(QEvent::MouseMove, QPointF(w->width() / 2.0, w->height() / 2.0), w->mapToGlobal(QPointF(w->width() / 2.0, 1)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &mover);
    EXPECT_EQ(texto_panel(1), QStringLiteral("Termina la ejecución del programa."));
    QMouseEvent fondo(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(principal->area()->viewport(), &fondo);
    EXPECT_EQ(texto_panel(1), QString());
}

TEST(BarraPrincipal, EveryCommandHasAPictureOfItsOwn)
{
    std::set<QString> iconos, letras;
    int botones = 0;
    for (const BotonHerramienta& b : botones_herramientas()) {
        if (b.clave.isEmpty())
            continue;
        ++botones;
        EXPECT_FALSE(b.icono.isEmpty()) << b.clave.toStdString();
        EXPECT_FALSE(b.letras.isEmpty()) << b.clave.toStdString();
        iconos.insert(b.icono);
        letras.insert(b.letras);
    }
    EXPECT_EQ(int(iconos.size()), botones) << "no theme picture repeats";
    EXPECT_EQ(int(letras.size()), botones) << "no drawn tile repeats";
}

// The pixels of an icon's picture in one mode.
QImage dibujo(const QIcon& icono, QIcon::Mode modo)
{
    return icono.pixmap(QSize(28, 28), modo).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(VentanaPrincipal, ToolbarShowsTheThemePicturesWithAVisibleDisabledState)
{
    if (!elige_tema_iconos())
        GTEST_SKIP() << "the breeze icon theme is not installed";
    principal = std::make_unique<frmTPV>();
    carga();
    const auto& botones = botones_herramientas();
    const auto acciones = principal->barra()->actions();
    ASSERT_EQ(acciones.size(), qsizetype(botones.size()));
    for (qsizetype i = 0; i < acciones.size(); ++i) {
        if (botones[i].clave.isEmpty())
            continue;
        const QIcon icono = acciones[i]->icon();
        EXPECT_EQ(icono.name(), botones[i].icono) << botones[i].clave.toStdString();
        const QImage normal = dibujo(icono, QIcon::Normal);
        ASSERT_FALSE(normal.isNull()) << botones[i].clave.toStdString();
        EXPECT_NE(normal, dibujo(icono, QIcon::Disabled)) << botones[i].clave.toStdString();
    }
    // Without a company the entries that open windows are disabled, and their buttons show it.
    QAction* clientes = acciones[4];
    ASSERT_EQ(clientes->objectName(), QStringLiteral("clientes"));
    EXPECT_FALSE(clientes->isEnabled());
}

TEST(BarraPrincipal, APictureTheThemeLacksIsADrawnTileGreyedWhenDisabled)
{
    const QIcon icono = icono_tema(QStringLiteral("tpv-no-existe"), QStringLiteral("Zz"));
    const QImage normal = dibujo(icono, QIcon::Normal);
    ASSERT_FALSE(normal.isNull());
    EXPECT_TRUE(icono.name().isEmpty()) << "not a theme picture";
    const QColor centro = normal.pixelColor(3, 14);
    EXPECT_EQ(centro.alpha(), 255) << "the tile is filled";
    EXPECT_NE(centro.red(), centro.blue()) << "in colour";
    const QColor apagado = dibujo(icono, QIcon::Disabled).pixelColor(3, 14);
    EXPECT_LE(std::abs(apagado.red() - apagado.blue()), 2) << "grey when disabled";
}

TEST(Inicio, SplashShowsVersionAndClosesOnCharacterKeyOnly)
{
    frmInicio inicio;
    EXPECT_TRUE(inicio.version().startsWith(QStringLiteral("Versión ")));
    inicio.show();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&inicio, &f5);
    EXPECT_TRUE(inicio.isVisible());
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&inicio, &a);
    EXPECT_FALSE(inicio.isVisible());
    EXPECT_EQ(inicio.result(), QDialog::Accepted);
}

}  // namespace

// A window that, as the program's windows do, sets its frame's place and size the first time it
// is shown.
class VentanaColocada : public QWidget {
public:
    VentanaColocada(QRect marco) : marco_(marco) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && !colocada_)
            sub->setGeometry(marco_);
        colocada_ = true;
    }

private:
    QRect marco_;
    bool colocada_ = false;
};

TEST_F(VentanaPrincipal, ChildWindowsOpenWholeInTheWorkAreaAndASmallOneStaysSmall)
{
    // Whatever size and place a window takes while it is built, it opens in the area with its
    // title bar in sight: a window larger than the area opens maximised, and one opened over it
    // keeps its own size rather than being maximised in turn.
    principal->resize(1024, 720);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();

    QMdiSubWindow* grande =
        principal->muestra_hija(new VentanaColocada({0, -40, interior.width() - 100, interior.height() + 40}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(grande->isMaximized());
    EXPECT_TRUE(interior.contains(grande->geometry()));

    QMdiSubWindow* pequena = principal->muestra_hija(new VentanaColocada({-80, -60, 300, 200}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(pequena->isMaximized());
    EXPECT_EQ(pequena->geometry(), QRect(0, 0, 300, 200));
    EXPECT_TRUE(grande->isMaximized());

    QMdiSubWindow* abajo = principal->muestra_hija(
        new VentanaColocada({interior.width() - 200, interior.height() - 100, 300, 200}));
    QCoreApplication::processEvents();
    EXPECT_EQ(abajo->geometry(), QRect(interior.width() - 300, interior.height() - 200, 300, 200));
}

TEST_F(VentanaPrincipal, AWindowThatCannotShrinkToTheAreaCanBeScrolledWhole)
{
    // Maximised, a window whose contents need more room than the area still has a part out of
    // sight: the area scrolls to it.
    principal->resize(1024, 720);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();

    auto* ancha = new QWidget;
    ancha->setMinimumSize(interior.width() + 60, 200);
    QMdiSubWindow* marco = principal->muestra_hija(ancha);
    QCoreApplication::processEvents();
    EXPECT_TRUE(marco->isMaximized());
    const QScrollBar* barra = principal->area()->horizontalScrollBar();
    EXPECT_TRUE(barra->isVisible());
    EXPECT_GE(barra->maximum() - barra->minimum(), 60);
    EXPECT_FALSE(principal->area()->verticalScrollBar()->isVisible());
}

// A window that takes a fixed size once its frame is up and then has itself centred, as the
// label and bulk modification windows do; its size hint may ask for more than that size.
class VentanaFija : public QWidget {
public:
    explicit VentanaFija(QSize tamano, QSize pista = {}) : tamano_(tamano), pista_(pista.isValid() ? pista : tamano) {}
    QSize sizeHint() const override { return pista_; }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        if (std::exchange(cargada_, true))
            return;
        QTimer::singleShot(0, this, [this] {
            setFixedSize(tamano_);
            if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                marco->setWindowFlags(marco->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                marco->show();
                marco->adjustSize();
                centra_formulario(marco);
            }
        });
    }

private:
    QSize tamano_;
    QSize pista_;
    bool cargada_ = false;
};

TEST_F(VentanaPrincipal, AWindowLargerThanTheAreaOpensMaximisedWhateverItsSize)
{
    // At 1024 x 768 a window of a fixed size some pixels wider or taller than the area opened at
    // its left edge, its close button reachable only with the scroll bar. Larger than the area,
    // every window opens maximised, its close button in the menu bar, a fixed one kept at its
    // size at the area's top left; one that fits opens as it is, in a frame of its own size
    // even when its size hint asks for more than the area.
    principal->resize(1024, 768);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();
    const struct {
        const char* caso;
        QSize exceso;
        bool maximizada;
        QSize exceso_pista;
    } casos[] = {
        {"wider", {28, -200}, true, {28, -200}},
        {"wider by much", {100, -100}, true, {100, -100}},
        {"taller", {-300, 20}, true, {-300, 20}},
        {"fits", {-300, -200}, false, {-300, -200}},
        {"fits, its hint wider", {-100, -200}, false, {40, -200}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto* v = new VentanaFija(interior.size() + c.exceso, interior.size() + c.exceso_pista);
        QMdiSubWindow* marco = principal->muestra_hija(v);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(marco->isMaximized(), c.maximizada);
        EXPECT_EQ(v->size(), interior.size() + c.exceso);
        if (c.maximizada)
            EXPECT_EQ(v->mapTo(principal->area()->viewport(), QPoint(0, 0)), QPoint(0, 0));
        else
            EXPECT_TRUE(interior.contains(marco->geometry()));
        EXPECT_EQ(marco->size(), marco->isMaximized() ? marco->size() : v->size().grownBy(marco->contentsMargins()));
        marco->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(VentanaPrincipal, ASecondWindowOfAKindOpensOffsetFromTheFirst)
{
    // A second window of a kind, centred as the first, opened just over it and hid it: it steps
    // down and right by a title bar's height, a third one further; a window somewhere else stays
    // where it opens.
    principal->resize(1280, 960);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();
    const QRect centro(interior.center() - QPoint(200, 150), QSize(400, 300));

    QList<QMdiSubWindow*> marcos;
    for (int i = 0; i < 3; ++i) {
        marcos << principal->muestra_hija(new VentanaColocada(centro));
        QCoreApplication::processEvents();
    }
    const int paso = marcos[0]->contentsMargins().top();
    ASSERT_GT(paso, 0);
    EXPECT_EQ(marcos[0]->geometry(), centro);
    EXPECT_EQ(marcos[1]->geometry(), centro.translated(paso, paso));
    EXPECT_EQ(marcos[2]->geometry(), centro.translated(2 * paso, 2 * paso));

    QMdiSubWindow* aparte = principal->muestra_hija(new VentanaColocada({20, 20, 300, 200}));
    QCoreApplication::processEvents();
    EXPECT_EQ(aparte->geometry(), QRect(20, 20, 300, 200));
}

TEST_F(VentanaPrincipal, AWindowThatGrowsOnceShownKeepsClearOfTitleBarsUnlessTheOperatorMovedIt)
{
    // A window that grew to its size hint once its controls showed was moved up to where it fit,
    // without looking at title bars, onto the title bar of the window open before it. Grown where
    // it was placed, it is placed again by the rule it opened by; one the operator has moved
    // since keeps the place they gave it, only grown.
    principal->resize(1280, 960);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();
    QMdiSubWindow* primera = principal->muestra_hija(new VentanaColocada({100, 0, 600, 300}));
    QMdiSubWindow* segunda = principal->muestra_hija(new VentanaColocada({150, 100, 400, 200}));
    QCoreApplication::processEvents();
    const int paso = primera->contentsMargins().top();
    ASSERT_GT(paso, 0);
    const QRect barra(primera->pos(), QSize(primera->width(), paso));
    ASSERT_EQ(segunda->geometry(), QRect(150, 100, 400, 200));

    const auto donde = [&] {
        const QRect r = segunda->geometry();
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };

    // As tall as the area, moved into it it stood at 150,0 on the first one's title bar.
    ajusta_en_area(segunda, QSize(400, interior.height()));
    EXPECT_FALSE(segunda->geometry().intersects(barra)) << donde();
    EXPECT_TRUE(interior.contains(segunda->geometry())) << donde();
    EXPECT_EQ(segunda->geometry(), QRect(100 + paso, paso, 400, interior.height() - paso)) << donde();

    // The operator puts it over the first one's title bar, and it grows again.
    const QRect puesta(160, 0, 400, 300);
    segunda->setGeometry(puesta);
    ajusta_en_area(segunda, QSize(500, 300));
    EXPECT_EQ(segunda->geometry(), QRect(puesta.topLeft(), QSize(500, 300))) << donde();
}

TEST_F(VentanaPrincipal, ASecondWindowOfAKindWithNoRoomForTheStepLeavesBothTitleBarsInSight)
{
    // At 1280 x 800 a second "Artículos" window, as tall as the area, had no room to step down
    // and opened just over the first. Where the step does not fit, a window that can shrink
    // takes it shrunk by what does not fit; one of a fixed size cascades from the area's top
    // left to where it covers no title bar of its kind, or, where nothing fits, takes the step
    // whole for the area to scroll to. The first one's title bar stays in sight.
    principal->resize(1280, 800);
    principal->show();
    QCoreApplication::processEvents();
    const QRect interior = principal->area()->viewport()->rect();
    QMdiSubWindow* sonda = principal->muestra_hija(new QWidget);
    const QMargins m = sonda->contentsMargins();
    const int paso = m.top();
    ASSERT_GT(paso, 0);
    sonda->close();
    QCoreApplication::processEvents();

    const QSize bordes(m.left() + m.right(), m.top() + m.bottom());
    const QPoint escalon(paso, paso);
    const int alto = interior.height();
    const int centro = (interior.width() - 900) / 2;
    const struct {
        const char* caso;
        QRect marco;  // where both open
        bool fija;
        std::function<QRect(const QRect& primera)> segunda;
    } casos[] = {
        {"as tall as the area", {centro, 0, 900, alto}, false,
         [&](const QRect& p) { return QRect(p.topLeft() + escalon, p.size() - QSize(0, paso)); }},
        {"at the lower right corner", {interior.width() - 300, alto - 200, 300, 200}, false,
         [&](const QRect& p) { return QRect(p.topLeft() + escalon, p.size() - QSize(paso, paso)); }},
        {"of a fixed size at the corner", {interior.width() - 300, alto - 200, 300, 200}, true,
         [&](const QRect& p) { return QRect(QPoint(0, 0), p.size()); }},
        {"of a fixed size, wide, as tall as the area but half a step", {centro, paso / 4, 900, alto - paso / 2}, true,
         [&](const QRect& p) { return p.translated(escalon); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto abre = [&] {
            auto* v = new VentanaColocada(c.marco);
            if (c.fija)
                v->setFixedSize(c.marco.size() - bordes);
            QMdiSubWindow* s = principal->muestra_hija(v);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            return s;
        };
        QMdiSubWindow* primera = abre();
        QMdiSubWindow* segunda = abre();
        EXPECT_EQ(primera->geometry(), c.marco);
        const QRect barra(primera->pos(), QSize(primera->width(), paso));
        EXPECT_EQ(segunda->geometry(), c.segunda(primera->geometry()));
        EXPECT_FALSE(segunda->geometry().intersects(barra));
        for (QMdiSubWindow* s : {segunda, primera})
            s->close();
        QCoreApplication::processEvents();
    }
}
