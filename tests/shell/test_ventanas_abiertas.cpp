// The main window and the windows open in it: leaving the program with record windows that hold
// pending changes, "Cerrar todas", the Ventana menu (window list, cascade and tiles), the keys of
// the menu entries pressed in a child window, and the status bar once the last window has closed.
#include "base/variables.h"
#include "platform/panel_mensaje.h"
#include "platform/ventana_raiz.h"
#include "shell/ventana_ficha.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Tests compare this with the recorded question character by character, line break included, so a
// change to the wording in the shell has to be made here too.
const QString PreguntaSalir = QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?");

// A record window as the shell sees it: pending changes, and the question about them asked
// through the dialog service (Sí saves, No drops, Cancelar keeps them); closing it asks too,
// as record windows do.
class FichaGuion : public QWidget, public VentanaFicha {
public:
    // The name becomes both the object name, from which the question is built, and the title.
    // Names must differ within a test, or the recorded questions could not be told apart.
    FichaGuion(const QString& nombre, bool cambios) : cambios_(cambios)
    {
        setObjectName(nombre);
        setWindowTitle(nombre);
    }
    // Static, so a test can write the expected text without a window at hand: "Clientes" gives
    // "¿Guardar Clientes?".
    static QString pregunta(const QString& nombre) { return QStringLiteral("¿Guardar ") + nombre + QLatin1Char('?'); }

    // Fixed answers for the rest of the interface. The setters drop their argument, so a value set
    // here cannot be read back.
    QString AltaRapida() const override { return {}; }
    void setAltaRapida(const QString&) override {}
    QString CodigoBusqueda() const override { return {}; }
    void setCodigoBusqueda(const QString&) override {}
    int CreandoAlta() const override { return -1; }
    void setCreandoAlta(int) override {}

    bool hay_cambios() const override { return cambios_; }
    // True means "stop, the user cancelled"; false means the close may go on. Without changes it
    // returns before calling mensaje, so it uses up none of the scripted answers.
    bool pregunta_guardar() override
    {
        if (!cambios_)
            return false;
        switch (mensaje(pregunta(objectName()), Icono::Pregunta, Botones::SiNoCancelar)) {
        case Respuesta::Si:
            guardada = true;
            // Clearing the flag is what keeps a window from being asked twice: a closeEvent that
            // follows an answered question finds no changes and accepts in silence.
            cambios_ = false;
            return false;
        case Respuesta::No:
            cambios_ = false;
            return false;
        // Cancelar, like an answer that is neither Sí nor No, leaves the changes in place, so the
        // next attempt to close asks again.
        default:
            return true;
        }
    }

    // Set by Sí alone. Both Sí and No clear cambios_, so this is how a test tells saved changes
    // from dropped ones.
    bool guardada = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (pregunta_guardar())
            e->ignore();
        else
            e->accept();
    }

private:
    bool cambios_;
};

// Each test gets its own script, folder and main window. A test queues its answers on guion before
// the action that asks, then compares guion->textos() with the questions in the order they were
// asked.
class VentanasAbiertas : public ::testing::Test {
protected:
    void SetUp() override
    {
        principal = std::make_unique<frmTPV>();
        pon_ventana_raiz(principal.get());
        // Counts the saliendo signals: a completed exit is expected to give 1, a refused one 0.
        QObject::connect(principal.get(), &frmTPV::saliendo, [this] { ++salidas; });
    }
    // Runs before the members are destroyed, so the root window is unset while principal still
    // exists.
    void TearDown() override { pon_ventana_raiz(nullptr); }

    // The returned pointer is only borrowed. Closing can delete the window, so a test that looks
    // at it after a close should hold it in a QPointer.
    FichaGuion* ficha(const QString& nombre, bool cambios)
    {
        auto* f = new FichaGuion(nombre, cambios);
        principal->muestra_hija(f);
        return f;
    }
    QWidget* simple(const QString& nombre)
    {
        auto* w = new QWidget;
        w->setWindowTitle(nombre);
        principal->muestra_hija(w);
        return w;
    }
    // Sends the close event directly, so the main window's answer can be read from it. A
    // QCloseEvent starts out accepted; false therefore means that a handler ignored it.
    bool cierra_principal()
    {
        QCloseEvent e;
        QApplication::sendEvent(principal.get(), &e);
        return e.isAccepted();
    }
    // Lets the closed windows go.
    static void procesa()
    {
        QApplication::processEvents();
        // Outside a running event loop, processEvents does not deliver deferred deletes, so they
        // are sent by type. Without this line closed windows would linger and the QPointer checks
        // would fail. The last call handles what the deletions themselves posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The MDI area puts each child widget inside a frame, which is its parent. Gives null for a
    // widget without such a frame, and needs w to be alive, so take the frame before closing w.
    QMdiSubWindow* marco(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    QList<QAction*> lista_ventanas()
    {
        QMenu* m = principal->menu(QStringLiteral("mnuVentana"));
        // The window list is built when the menu is about to open. The test never opens it, so the
        // signal is emitted by hand; the listaVentanas property then separates the window entries
        // from the fixed ones.
        Q_EMIT m->aboutToShow();
        QList<QAction*> r;
        for (QAction* a : m->actions())
            if (a->property("listaVentanas").toBool() && !a->isSeparator())
                r << a;
        return r;
    }

    // Members are destroyed in reverse order, so principal goes before the script and the folder.
    // Keep it declared after them.
    CarpetaTemporal carpeta;
    GuionInstalado guion;
    std::unique_ptr<frmTPV> principal;
    int salidas = 0;
};

// ---------------------------------------------------------------- leaving the program

TEST_F(VentanasAbiertas, LeavingAsksTheExitQuestionFirstThenEveryRecordWindowWithChanges)
{
    FichaGuion* clientes = ficha(QStringLiteral("Clientes"), true);
    ficha(QStringLiteral("Articulos"), false);
    simple(QStringLiteral("Calculadora"));
    FichaGuion* proveedores = ficha(QStringLiteral("Proveedores"), true);

    // Answers are used in the order they are queued, so they must follow the order of the
    // questions: Proveedores, loaded last, is asked before Clientes.
    guion->responde(Respuesta::Si);  // leave
    guion->responde(Respuesta::Si);  // save the suppliers' record
    guion->responde(Respuesta::No);  // drop the customer's
    EXPECT_TRUE(cierra_principal());
    EXPECT_EQ(guion->textos(), (QStringList{PreguntaSalir, FichaGuion::pregunta(QStringLiteral("Proveedores")),
                                            FichaGuion::pregunta(QStringLiteral("Clientes"))}))
        << "last loaded first; a window without changes is not asked";
    EXPECT_TRUE(proveedores->guardada);
    EXPECT_FALSE(clientes->guardada);
    EXPECT_EQ(salidas, 1);
}

TEST_F(VentanasAbiertas, EachCancelKeepsTheProgramRunningAndEveryWindowOpen)
{
    struct Caso {
        const char* nombre;
        std::vector<Respuesta> respuestas;
        QStringList preguntas;  // what was asked
    };
    const QString primera = FichaGuion::pregunta(QStringLiteral("Primera"));
    const QString segunda = FichaGuion::pregunta(QStringLiteral("Segunda"));
    const Caso casos[] = {
        {"exit question answered No", {Respuesta::No}, {PreguntaSalir}},
        {"record question cancelled", {Respuesta::Si, Respuesta::Cancelar}, {PreguntaSalir, segunda}},
        {"second record question cancelled", {Respuesta::Si, Respuesta::Si, Respuesta::Cancelar}, {PreguntaSalir, segunda, primera}},
    };
    for (const Caso& c : casos) {
        // A refused exit leaves both windows open, so each case needs a new main window. The root
        // window and the signal connection belonged to the old one and are set again.
        principal = std::make_unique<frmTPV>();
        pon_ventana_raiz(principal.get());
        salidas = 0;
        QObject::connect(principal.get(), &frmTPV::saliendo, [this] { ++salidas; });
        guion->mostrados.clear();
        QPointer<FichaGuion> uno = ficha(QStringLiteral("Primera"), true);
        QPointer<FichaGuion> dos = ficha(QStringLiteral("Segunda"), true);
        for (Respuesta r : c.respuestas)
            guion->responde(r);
        EXPECT_FALSE(cierra_principal()) << c.nombre;
        EXPECT_EQ(guion->textos(), c.preguntas) << c.nombre;
        // Every queued answer must have been used; one left over would answer the first question
        // of the next case.
        EXPECT_FALSE(guion->pendiente()) << c.nombre;
        EXPECT_EQ(salidas, 0) << c.nombre;
        procesa();
        // Stops the test here if a window has gone, since the checks below dereference these
        // pointers.
        ASSERT_TRUE(uno && dos) << c.nombre << ": nothing closed";
        EXPECT_EQ(principal->area()->subWindowList().size(), 2) << c.nombre;
        // Only Primera is checked: in the third case Segunda was answered Sí before the cancel, so
        // its changes are already cleared.
        EXPECT_TRUE(uno->hay_cambios()) << c.nombre << ": the cancelled or unasked window keeps its changes";
        // The first case asks about no record, so it says nothing about the front window. In the
        // second the last question is Segunda's, in the third Primera's.
        if (c.preguntas.size() > 1) {
            // The window asked last is in front, where the operator's answer left off.
            EXPECT_EQ(principal->area()->activeSubWindow(), marco(c.preguntas.last() == primera ? uno : dos)) << c.nombre;
        }
    }
}

TEST_F(VentanasAbiertas, PendingChangesAreAskedAlsoWhenTheExitQuestionIsOff)
{
    // With the exit question off, the single queued answer goes to the record question.
    principal->preguntar_al_cerrar = false;
    ficha(QStringLiteral("Clientes"), true);
    guion->responde(Respuesta::Cancelar);
    EXPECT_FALSE(cierra_principal());
    EXPECT_EQ(guion->textos(), QStringList{FichaGuion::pregunta(QStringLiteral("Clientes"))});
    EXPECT_EQ(salidas, 0);
}

TEST_F(VentanasAbiertas, HiddenRecordWindowsAreAskedToo)
{
    auto* oculta = new FichaGuion(QStringLiteral("Oculta"), true);
    // Qt::Window makes it a top-level window owned by the main one, outside the MDI area.
    // Registering it is how the test makes it known to the shell.
    oculta->setParent(principal.get(), Qt::Window);
    principal->registra_ventana_oculta(oculta);
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Cancelar);
    EXPECT_FALSE(cierra_principal());
    EXPECT_EQ(guion->textos(), (QStringList{PreguntaSalir, FichaGuion::pregunta(QStringLiteral("Oculta"))}));
}

TEST_F(VentanasAbiertas, TheSalirEntryLeavesThroughTheSameQuestions)
{
    ficha(QStringLiteral("Clientes"), true);
    guion->responde(Respuesta::Si);
    guion->responde(Respuesta::Cancelar);
    // Shown first, because the isVisible check below would fail on a window that had never been
    // shown.
    principal->show();
    // Returns true although the exit is cancelled, so the result does not tell whether the program
    // is leaving.
    EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("mnuFicSalir")));
    EXPECT_EQ(guion->textos(), (QStringList{PreguntaSalir, FichaGuion::pregunta(QStringLiteral("Clientes"))}));
    EXPECT_TRUE(principal->isVisible()) << "still running";
    EXPECT_EQ(salidas, 0);
}

// A child window with a text field and a list, which sees its controls' keys before they do and
// may take Ctrl+S for itself, as the windows with a "Salir" of their own do.
class VentanaConSalir : public QWidget {
public:
    explicit VentanaConSalir(bool propia) : propia_(propia)
    {
        auto* capa = new QVBoxLayout(this);
        texto = new QLineEdit(this);
        lista = new QComboBox(this);
        lista->addItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta")});
        capa->addWidget(texto);
        capa->addWidget(lista);
        // Runs after the controls are created, and findChildren is recursive, so the inner widgets
        // of the combo box are filtered too.
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    QLineEdit* texto;
    QComboBox* lista;
    int salidas = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (propia_ && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Takes the key at KeyPress and leaves ShortcutOverride alone. An ordinary Qt shortcut
            // is matched before KeyPress is delivered, so a plain shortcut on the menu entry would
            // win and the test would fail.
            if (k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) {
                ++salidas;
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }

private:
    bool propia_;
};

// Ctrl+S is the "Salir" entry's key: in a window that takes it, the window's own exit runs and
// the program goes on; where nothing takes it, the entry asks whether to leave the program.
TEST_F(VentanasAbiertas, AMenuKeyGoesFirstToTheChildWindowWithTheFocus)
{
    principal->show();
    // focusWidget only reports a control of the active window, so the main window must be active
    // before the focus checks.
    QApplication::setActiveWindow(principal.get());
    struct Caso {
        const char* nombre;
        bool propia;
        bool en_lista;
    };
    for (const Caso c : {Caso{"taken, in a text field", true, false}, Caso{"taken, in a list", true, true},
                         Caso{"not taken", false, false}}) {
        SCOPED_TRACE(c.nombre);
        guion->mostrados.clear();
        auto* v = new VentanaConSalir(c.propia);
        principal->muestra_hija(v);
        QWidget* foco = c.en_lista ? static_cast<QWidget*>(v->lista) : v->texto;
        foco->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), foco);
        // Only the untaken key leads to a question, so only that case queues an answer.
        if (!c.propia)
            guion->responde(Respuesta::No);  // stay
        QTest::keyClick(foco, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(v->salidas, c.propia ? 1 : 0);
        EXPECT_EQ(guion->textos(), c.propia ? QStringList{} : QStringList{PreguntaSalir});
        // The key must not change the selection in the list either.
        EXPECT_EQ(v->lista->currentIndex(), 0);
        EXPECT_TRUE(principal->isVisible());
        // Each case closes its window, so the next starts with no child, and so does the check
        // after the loop.
        marco(v)->close();
        procesa();
    }
    // With no child window the key is the menu's at once.
    guion->mostrados.clear();
    principal->setFocus();
    guion->responde(Respuesta::No);
    QTest::keyClick(principal.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(guion->textos(), QStringList{PreguntaSalir});
    EXPECT_EQ(salidas, 0);
}

// ---------------------------------------------------------------- Cerrar todas

TEST_F(VentanasAbiertas, CloseAllKeepsOnlyTheWindowWhoseQuestionWasCancelled)
{
    QPointer<QWidget> a = ficha(QStringLiteral("A"), true);
    QPointer<QWidget> b = simple(QStringLiteral("B"));
    QPointer<QWidget> c = ficha(QStringLiteral("C"), true);
    guion->responde(Respuesta::No);        // C: drop
    guion->responde(Respuesta::Cancelar);  // A: keep
    principal->ejecuta_entrada(QStringLiteral("mnuVenOrganizar"));
    procesa();
    EXPECT_EQ(guion->textos(), (QStringList{FichaGuion::pregunta(QStringLiteral("C")), FichaGuion::pregunta(QStringLiteral("A"))}));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    // Only A is left of the three; the expected count is one more than the child windows still
    // open.
    EXPECT_EQ(principal->ventanas_cargadas(), 2);
}

// ---------------------------------------------------------------- the Ventana menu

TEST_F(VentanasAbiertas, WindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    principal->show();
    EXPECT_TRUE(lista_ventanas().isEmpty());
    QWidget* uno = simple(QStringLiteral("Clientes"));
    simple(QStringLiteral("Pérez & Hijos"));
    QWidget* tres = simple(QStringLiteral("Artículos"));
    // Activated explicitly, so that the check mark is expected on the third entry.
    principal->area()->setActiveSubWindow(marco(tres));

    auto lista = lista_ventanas();
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0]->text(), QStringLiteral("&1 Clientes"));
    EXPECT_EQ(lista[1]->text(), QStringLiteral("&2 Pérez && Hijos")) << "an & of a caption is no access key";
    EXPECT_EQ(lista[2]->text(), QStringLiteral("&3 Artículos"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lista[i]->isCheckable());
        EXPECT_EQ(lista[i]->isChecked(), i == 2) << i;
    }
    lista[0]->trigger();
    // currentSubWindow gives the chosen window even when the application itself is not active,
    // which activeSubWindow does not promise.
    EXPECT_EQ(principal->area()->currentSubWindow(), marco(uno));

    // Built again on every opening: the list follows the windows, the active one checked.
    marco(tres)->close();
    procesa();
    // The list is fetched again, as the actions from the earlier opening may no longer exist.
    lista = lista_ventanas();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_TRUE(lista[0]->isChecked());
    EXPECT_FALSE(lista[1]->isChecked());
}

TEST_F(VentanasAbiertas, WindowMenuOffersCascadeAndTilesBesideCloseAll)
{
    QStringList visibles;
    for (QAction* a : principal->menu(QStringLiteral("mnuVentana"))->actions())
        if (a->isVisible() && !a->isSeparator())
            visibles << a->text();
    EXPECT_EQ(visibles, (QStringList{QStringLiteral("&Cascada"), QStringLiteral("Mosaico &horizontal"),
                                     QStringLiteral("Mosaico &vertical"), QStringLiteral("&Cerrar todas")}));
    for (const char* n : {"mnuVenCascada", "mnuVenMosaicoHorizontal", "mnuVenMosaicoVertical"})
        EXPECT_TRUE(principal->accion(QString::fromLatin1(n))->isEnabled()) << n;

    principal->resize(900, 700);
    principal->show();
    QList<QMdiSubWindow*> marcos;
    for (const char* n : {"uno", "dos", "tres"})
        marcos << marco(simple(QString::fromLatin1(n)));
    // One window starts maximized, to check that tiling restores it first.
    marcos[1]->showMaximized();
    // Positions are worked out from the measured viewport, so the test does not depend on the
    // height of menus or bars.
    const QRect zona = principal->area()->viewport()->rect();

    principal->accion(QStringLiteral("mnuVenMosaicoHorizontal"))->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(marcos[i]->isMaximized()) << i;
        EXPECT_EQ(marcos[i]->geometry().left(), 0) << i;
        EXPECT_EQ(marcos[i]->geometry().width(), zona.width()) << i;
        EXPECT_EQ(marcos[i]->geometry().top(), i * (zona.height() / 3)) << "one above the other: " << i;
    }
    // The last tile takes the remainder of the division. With a height of 650, say, the tops are
    // 0, 216 and 432, and the third tile is 218 high so that it ends at 649.
    EXPECT_EQ(marcos[2]->geometry().bottom(), zona.bottom());

    principal->accion(QStringLiteral("mnuVenMosaicoVertical"))->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(marcos[i]->geometry().top(), 0) << i;
        EXPECT_EQ(marcos[i]->geometry().height(), zona.height()) << i;
        EXPECT_EQ(marcos[i]->geometry().left(), i * (zona.width() / 3)) << "side by side: " << i;
    }
    EXPECT_EQ(marcos[2]->geometry().right(), zona.right());

    principal->accion(QStringLiteral("mnuVenCascada"))->trigger();
    QList<QPoint> esquinas;
    for (QMdiSubWindow* m : marcos)
        esquinas << m->geometry().topLeft();
    // Sorted from top to bottom because the test does not fix which window comes first, only that
    // each corner lies further right and lower than the one before.
    std::sort(esquinas.begin(), esquinas.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    EXPECT_LT(esquinas[0].x(), esquinas[1].x());
    EXPECT_LT(esquinas[1].x(), esquinas[2].x());
    EXPECT_LT(esquinas[0].y(), esquinas[1].y());
    EXPECT_LT(esquinas[1].y(), esquinas[2].y());
}

// ---------------------------------------------------------------- a window closing itself

TEST_F(VentanasAbiertas, AWindowThatClosesItselfTakesItsFrameAndARefusedCloseKeepsBoth)
{
    QWidget* uno = simple(QStringLiteral("uno"));
    FichaGuion* dos = ficha(QStringLiteral("dos"), true);
    procesa();
    ASSERT_EQ(principal->area()->subWindowList().size(), 2);
    guion->responde(Respuesta::Cancelar);
    dos->close();  // its own "Salir", answered Cancelar: the window and its frame stay
    procesa();
    EXPECT_EQ(principal->area()->subWindowList().size(), 2);
    EXPECT_FALSE(marco(dos)->isHidden());

    // Taken before the close, since marco needs the window alive. The QPointer turns null when the
    // frame is deleted.
    QPointer<QMdiSubWindow> frame = marco(uno);
    uno->close();
    procesa();
    procesa();  // the window goes, then its frame
    EXPECT_TRUE(frame.isNull());
    // An assertion, because first() below must not be called on an empty list.
    ASSERT_EQ(principal->area()->subWindowList().size(), 1);
    EXPECT_EQ(principal->area()->subWindowList().first()->widget(), dos);
}

// ---------------------------------------------------------------- the status bar

TEST_F(VentanasAbiertas, StatusBarClearsWhenTheLastWindowCloses)
{
    QWidget* uno = simple(QStringLiteral("uno"));
    QWidget* dos = simple(QStringLiteral("dos"));
    escribe_panel(1, QStringLiteral("Código del cliente."));
    escribe_panel(2, carpeta.ruta());
    marco(dos)->close();
    procesa();
    EXPECT_EQ(texto_panel(1), QStringLiteral("Código del cliente.")) << "a window is still open";
    marco(uno)->close();
    procesa();
    EXPECT_EQ(texto_panel(1), QString());
    EXPECT_EQ(texto_panel(2), carpeta.ruta()) << "only the message panel";

    // "Cerrar todas" ends the same way.
    simple(QStringLiteral("tres"));
    escribe_panel(1, QStringLiteral("Nombre."));
    // Plain windows ask nothing, so no answers are queued.
    principal->cierra_todas();
    procesa();
    EXPECT_EQ(texto_panel(1), QString());
}

}  // namespace
