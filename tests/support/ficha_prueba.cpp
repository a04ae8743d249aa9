/*
 * Opens the main window over the company set up by the base fixture, and drives record windows
 * through real focus changes, key presses and clicks. The helpers act on whatever holds the focus,
 * so a control is focused before anything is typed. Nearly every step ends by running the pending
 * events, so that the next one finds the windows settled. Dialogs met on the way are answered by
 * the script in `guion`, which has to be prepared before the action that shows them.
 */
#include "support/ficha_prueba.h"

#include "support/ritmo_teclas.h"

#include "base/variables.h"
#include "masters/registro_maestros.h"
#include "shell/buscar.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace tpv::prueba {

void FichaPrueba::SetUp()
{
    EmpresaAbierta::SetUp();
    registra_ventanas_maestros();
    principal = std::make_unique<frmTPV>();
    principal->preguntar_al_cerrar = false;
    raiz_ = usa_ventana_raiz(principal.get());
    principal->show();
    principal->activateWindow();
    QApplication::setActiveWindow(principal.get());
    procesa();
}

// Takes things down in the reverse order of SetUp: child windows close and their deferred
// deletions run while the main window and the company still exist.
void FichaPrueba::TearDown()
{
    if (principal)
        principal->area()->closeAllSubWindows();
    procesa();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principal.reset();
    EmpresaAbierta::TearDown();
}

FicheroMaestro* FichaPrueba::abre(const QString& ventana, const Miembros& miembros)
{
    QWidget* w = crea_ventana(ventana);
    auto* f = qobject_cast<FicheroMaestro*>(w);
    EXPECT_NE(f, nullptr) << ventana.toStdString();
    // A window of another class has no owner yet, so it is deleted here; the caller gets nullptr
    // and must check it.
    if (!f) {
        delete w;
        return nullptr;
    }
    // The members go in before the window is shown, since they choose what it loads.
    escribe_miembros(f, miembros);
    principal->muestra_hija(f);
    procesa();
    return f;
}

void FichaPrueba::procesa()
{
    // processEvents does not reliably deliver deleteLater at this loop level, so deletions are
    // sent explicitly. Later rounds pick up what earlier ones posted, and the fixed count keeps a
    // window that always posts more from hanging the test.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList FichaPrueba::filas_lista(const VistaListado* lista, QChar separador)
{
    QStringList r;
    for (int i = 0; i < lista->filas(); ++i)
        r << lista->celdas(i).join(separador);
    return r;
}

// `v` must be the widget inside a QMdiSubWindow, as its parent is what gets activated.
void FichaPrueba::reactiva(QWidget* v)
{
    // Another window takes the activation, then this one gets it back.
    auto* otra = new QWidget;
    otra->setWindowTitle(QStringLiteral("Otra"));
    QMdiSubWindow* s = principal->muestra_hija(otra);
    procesa();
    principal->area()->setActiveSubWindow(s);
    procesa();
    principal->area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
    procesa();
    // Closed only once `v` is active again, so that the closing is not what brings `v` back.
    s->close();
    procesa();
}

QLineEdit* FichaPrueba::linea(FicheroMaestro* v, int indice)
{
    return qobject_cast<QLineEdit*>(v->bdCampo(indice));
}

void FichaPrueba::enfoca(QWidget* w)
{
    w->setFocus(Qt::MouseFocusReason);
    procesa();
}

// Unlike escribe, selects nothing itself: the text meets whatever selection the focus change left.
void FichaPrueba::confirma_en(QWidget* control, const QString& texto)
{
    control->setFocus(Qt::OtherFocusReason);
    procesa();
    teclea(texto);
    pulsa(Qt::Key_Return);
    procesa();
}

void FichaPrueba::confirma_a_mano(QWidget* control, const QString& texto)
{
    control->setFocus(Qt::OtherFocusReason);
    procesa();
    teclea_al_ritmo(texto, Ritmo::Persona);
    pulsa_al_ritmo(Qt::Key_Return, Ritmo::Persona);
    procesa();
}

void FichaPrueba::escribe(FicheroMaestro* v, int indice, const QString& texto)
{
    QWidget* w = v->bdCampo(indice);
    // A field that is itself a page skips the search; one outside the tabs matches no page and
    // leaves the current one. A field on a hidden page could not take the focus.
    if (v->tabFichero()->indexOf(w) < 0) {
        // Bring the page of the field forward as a click on its tab would.
        for (int p = 0; p < v->tabFichero()->count(); ++p)
            if (v->tabFichero()->widget(p)->isAncestorOf(w))
                v->tabFichero()->setCurrentIndex(p);
    }
    enfoca(w);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->selectAll();
    // Typing replaces the selection, but an empty text types nothing: over "12", "7" leaves "7",
    // while "" needs Backspace to clear it.
    if (texto.isEmpty())
        pulsa(Qt::Key_Backspace);
    teclea(texto);
}

void FichaPrueba::teclea(const QString& texto)
{
    teclea_al_ritmo(texto, Ritmo::Escaner);
    procesa();
}

void FichaPrueba::pulsa(int tecla, Qt::KeyboardModifiers mods)
{
    pulsa_al_ritmo(tecla, Ritmo::Escaner, mods);
    procesa();
}

void FichaPrueba::clic_en_barra(QToolBar* barra, const QString& clave)
{
    QAction* a = barra ? barra->findChild<QAction*>(clave) : nullptr;
    QWidget* boton = a ? barra->widgetForAction(a) : nullptr;
    // A missing toolbar, an unknown key and an action without a button all end here as null. The
    // ASSERT leaves only this helper; the calling test continues.
    ASSERT_NE(boton, nullptr) << clave.toStdString();
    // The pointer comes over the button before it is pressed.
    QTest::mouseMove(boton);
    QTest::mouseClick(boton, Qt::LeftButton);
    procesa();
}

QStringList FichaPrueba::sale_sin_guardar(QWidget* v, QToolBar* barra, bool por_marco)
{
    // Cleared first so that the result holds only what the exit shows, and the answer is set
    // before closing because the question comes up during the close.
    g().mostrados.clear();
    g().responde(Respuesta::No);
    if (por_marco)
        v->parentWidget()->close();
    else
        clic_en_barra(barra, BotonSalir);
    procesa();
    const QStringList r = g().textos();
    g().mostrados.clear();
    return r;
}

QStringList FichaPrueba::recorrido(FicheroMaestro* v, int tecla, Qt::KeyboardModifiers mods, int veces)
{
    QStringList r;
    for (int i = 0; i < veces; ++i) {
        pulsa(tecla, mods);
        // Read after the press, so three presses give three codes and the starting one is not
        // among them.
        r << v->texto(0);
    }
    return r;
}

void FichaPrueba::euros_y_pesetas()
{
    vp().MonedaDual = true;
    vp().MonedaPrincipal = 2;
    vp().DecimalesEuros = 2;
    vp().DecimalesPesetas = 0;
    vp().RelacionMonedas = 166.386f;
}

QStringList FichaPrueba::botones_activos(FicheroMaestro* v)
{
    QStringList r;
    for (QAction* a : v->toolFichero()->actions())
        if (!a->isSeparator() && a->isEnabled())
            r << a->objectName();
    return r;
}

void FichaPrueba::tab()
{
    pulsa(Qt::Key_Tab);
}

QStringList FichaPrueba::mostrados()
{
    QStringList r;
    for (const DialogoMostrado& d : guion->mostrados)
        r << d.texto;
    return r;
}

void FichaPrueba::busqueda(const QString& codigo, const QString& nombre, bool elige)
{
    // Only registers the handler; it runs when a modal dialog opens, after this method has
    // returned, hence the captures by value. Another kind of dialog fails the test and is
    // rejected, so it does not stay open.
    guion->en_modal([codigo, nombre, elige](QDialog& d) {
        auto* b = qobject_cast<frmBuscar*>(&d);
        EXPECT_NE(b, nullptr);
        if (!b || !elige)
            return int(QDialog::Rejected);
        b->Eleccion = true;
        b->Resultado1 = codigo;
        b->Resultado2 = nombre;
        return int(QDialog::Accepted);
    });
}

}  // namespace tpv::prueba
