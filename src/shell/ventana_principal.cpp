/*
 * Builds the main window's menus, toolbar and status bar from shared tables and sends menu choices
 * and toolbar clicks down one route: a button key gives an entry name, the name gives a command in
 * the registry, and the command runs once its requirements hold. Commands that open windows end in
 * abre_ventana, which creates the widget, writes its members and either runs it modally or puts it
 * in the area as a child. Activation is deferred to al_activar, which shows or hides menus
 * according to the company state. Closing asks its questions first, and termina_programa then
 * deletes the window before the connections close.
 */
#include "shell/ventana_principal.h"

#include "platform/ventana_raiz.h"
#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "shell/ayuda.h"
#include "rules/numeros/conversiones.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"
#include "shell/menu_principal.h"
#include "shell/ventana_ficha.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

namespace tpv {

// The inner area: pale background with the program's picture, or "fondo1024.jpg" on large screens.
class AreaFondo : public QMdiArea {
public:
    explicit AreaFondo(QWidget* padre) : QMdiArea(padre), imagen_(QStringLiteral(":/fondo.png"))
    {
        // The plain colour fills whatever the picture leaves uncovered, and is all that shows when
        // the image is null.
        setBackground(QColor(249, 250, 218));
        // Without tracking, the viewport would report moves only while a button is held, and
        // frmTPV::eventFilter could not clear the hint on plain hovering.
        viewport()->setMouseTracking(true);
    }
    // With ajustar the picture is stretched to the whole viewport, whatever its proportions;
    // without it the picture keeps its own size in the centre. A null image is accepted and leaves
    // only the background colour.
    void pon_imagen(const QImage& img, bool ajustar)
    {
        imagen_ = img;
        ajustar_ = ajustar;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base class paints the background brush, so it has to go first or it would cover the
        // picture.
        QMdiArea::paintEvent(e);
        if (imagen_.isNull())
            return;
        // A scroll area is painted on its viewport; a painter opened on the area itself would not
        // work inside this event.
        QPainter p(viewport());
        if (ajustar_) {
            p.drawImage(viewport()->rect(), imagen_);
        } else {
            // A viewport 1000 wide with a picture 600 wide starts it at x = 200. With a picture
            // 1200 wide the offset is -100, so both sides are cropped equally.
            QPoint pos((viewport()->width() - imagen_.width()) / 2, (viewport()->height() - imagen_.height()) / 2);
            p.drawImage(pos, imagen_);
        }
    }

private:
    QImage imagen_;
    bool ajustar_ = false;
};


frmTPV::frmTPV(QWidget* padre) : QMainWindow(padre)
{
    setObjectName(QStringLiteral("frmTPV"));
    setWindowTitle(TituloAplicacion);
    setWindowIcon(QIcon(QStringLiteral(":/tpv.png")));
    area_ = new AreaFondo(this);
    area_->setObjectName(QStringLiteral("AreaTrabajo"));
    // A window that closes gives the front back to the one that was active before it.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A window maximised because it is larger than the area stays so when another opens over
    // it, and the other keeps its own size.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window that needs more room than the area, even maximised, is scrolled to.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse moves over the empty area are delivered to the viewport, not to the QMdiArea, so the
    // filter has to sit there.
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    construye_menus();
    construye_barra();
    construye_estado();
    declara_comandos_menu(comandos_);
    // F1 anywhere in the program: the help page of the active window.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, [] { muestra_ayuda(contexto_activo()); });
    // Walks the menu actions, the toolbar actions and the commands, so it has to follow the calls
    // that build all three. Commands plugged in later need another call.
    actualiza_disponibles();
    resize(1024, 720);
}

frmTPV::~frmTPV()
{
    // The labels are children of this window and die after this body, so their registrations are
    // withdrawn while they still exist. Panels are numbered from 1 in the registry.
    for (int i = 1; i <= NumeroPaneles; ++i)
        registra_panel(i, nullptr);
    // Only its own registration is cleared: if another window has become the root meanwhile, it
    // stays.
    if (ventana_raiz() == this)
        pon_ventana_raiz(nullptr);
}

QMdiArea* frmTPV::area() const
{
    return area_;
}

void frmTPV::pon_fondo(const QImage& imagen)
{
    area_->pon_imagen(imagen, true);
    fondo_propio_ = true;
}

// Makes one pass over the table, looking each parent up among the menus built so far. A parent
// must therefore stand before its children in the table; an entry whose parent is not found is
// skipped. Only leaf entries are connected to a command.
void frmTPV::construye_menus()
{
    for (const EntradaMenu& e : entradas_menu()) {
        if (e.padre.isEmpty()) {
            QMenu* m = menuBar()->addMenu(e.texto);
            m->setObjectName(e.nombre);
            m->menuAction()->setObjectName(e.nombre);
            menus_.insert(e.nombre, m);
            acciones_.insert(e.nombre, m->menuAction());
            continue;
        }
        QMenu* padre = menus_.value(e.padre);
        if (!padre)
            continue;
        QAction* a = nullptr;
        // Children come later in the table than their parent, so the whole table is searched to
        // know now whether this entry must be a sub-menu.
        const bool tiene_hijos = std::any_of(entradas_menu().begin(), entradas_menu().end(),
                                             [&](const EntradaMenu& h) { return h.padre == e.nombre; });
        if (e.texto == QLatin1String("-")) {
            a = padre->addSeparator();
        } else if (tiene_hijos) {
            QMenu* sub = padre->addMenu(e.texto);
            sub->setObjectName(e.nombre);
            menus_.insert(e.nombre, sub);
            a = sub->menuAction();
        } else {
            a = padre->addAction(e.texto);
            const QString nombre = e.nombre;
            connect(a, &QAction::triggered, this, [this, nombre] { ejecuta_entrada(nombre); });
        }
        a->setObjectName(e.nombre);
        if (!e.atajo.isEmpty())
            a->setShortcut(QKeySequence(e.atajo));
        if (e.oculta)
            a->setVisible(false);
        // Separators are kept by name too, so that accion() can find them and they can be hidden
        // like other entries.
        acciones_.insert(e.nombre, a);
    }
    if (QMenu* ventana = menus_.value(QStringLiteral("mnuVentana"))) {
        // Below its own entries the window menu lists the open child windows, the current one
        // checked; choosing one brings it to the front.
        connect(ventana, &QMenu::aboutToShow, this, [this, ventana] {
            // The list is returned by value, so removing actions inside the loop does not disturb
            // it. The property marks what the previous opening added; the menu's own entries lack
            // it and read as false.
            for (QAction* a : ventana->actions())
                if (a->property("listaVentanas").toBool())
                    ventana->removeAction(a), a->deleteLater();
            const auto hijas = area_->subWindowList();
            if (!hijas.isEmpty()) {
                QAction* sep = ventana->addSeparator();
                sep->setProperty("listaVentanas", true);
            }
            int n = 1;
            for (QMdiSubWindow* s : hijas) {
                QString titulo = s->windowTitle();
                // In menu text a single "&" marks an access key, so a title such as "A & B" is
                // written "A && B" to be shown as it is.
                titulo.replace(QLatin1Char('&'), QStringLiteral("&&"));
                // Access keys for the first nine, as MDI programs number them.
                const QString texto = n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(titulo) : QStringLiteral("%1 %2").arg(n).arg(titulo);
                ++n;
                QAction* a = ventana->addAction(texto);
                a->setProperty("listaVentanas", true);
                a->setCheckable(true);
                a->setChecked(s == area_->currentSubWindow());
                // The window may be gone by the time its entry is chosen; the guarded pointer is
                // then null and the choice does nothing.
                QPointer<QMdiSubWindow> destino = s;
                connect(a, &QAction::triggered, this, [this, destino] {
                    if (destino)
                        area_->setActiveSubWindow(destino);
                });
            }
        });
    }
}

void frmTPV::construye_barra()
{
    toolAlquiler_ = addToolBar(QStringLiteral("toolAlquiler"));
    toolAlquiler_->setObjectName(QStringLiteral("toolAlquiler"));
    toolAlquiler_->setMovable(false);
    toolAlquiler_->setIconSize(QSize(28, 28));
    toolAlquiler_->setMouseTracking(true);
    toolAlquiler_->installEventFilter(this);
    for (const BotonHerramienta& b : botones_herramientas()) {
        // An empty key in the button table stands for a separator; it has no action and no
        // command.
        if (b.clave.isEmpty()) {
            toolAlquiler_->addSeparator();
            continue;
        }
        QAction* a = toolAlquiler_->addAction(icono_tema(b.icono, b.letras), QString());
        a->setObjectName(b.clave);
        a->setToolTip(b.consejo);
        const QString clave = b.clave;
        connect(a, &QAction::triggered, this, [this, clave] { ejecuta_boton(clave); });
    }
    // Each tool button is a widget of its own and receives the mouse moves over it, so the
    // toolbar's filter alone would miss them. This has to follow the addAction calls, which create
    // the buttons.
    for (QWidget* w : toolAlquiler_->findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// Panels are stored from index 0 but registered and named from 1: paneles_[0] is panel 1. That
// first one takes all spare width for messages, and the others keep to the right as permanent
// widgets.
void frmTPV::construye_estado()
{
    statusBar()->setObjectName(QStringLiteral("PanelMensaje"));
    statusBar()->setSizeGripEnabled(true);
    for (int i = 0; i < NumeroPaneles; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("PanelMensaje%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        if (i == 0)
            statusBar()->addWidget(l, 1);
        else
            statusBar()->addPermanentWidget(l);
        paneles_[i] = l;
        registra_panel(i + 1, l);
    }
    paneles_[2]->setText(QStringLiteral("MAYÚS"));
    paneles_[3]->setText(QStringLiteral("NÚM"));
    paneles_[4]->setText(QStringLiteral("INS"));
    // Called once by hand so that date and time are there before the timer's first tick, a second
    // later.
    actualiza_reloj();
    auto* reloj = new QTimer(this);
    connect(reloj, &QTimer::timeout, this, &frmTPV::actualiza_reloj);
    reloj->start(1000);
}

// Only minutes are shown, but ticking every second keeps the display from lagging noticeably
// behind the change of minute or day.
void frmTPV::actualiza_reloj()
{
    paneles_[5]->setText(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    paneles_[6]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// The toolbar is not in acciones_, so its toggle action stands for it. Hiding that action would
// not hide the toolbar, which is why pon_visibles treats the name apart.
QAction* frmTPV::accion(const QString& nombre) const
{
    if (nombre == QLatin1String("toolAlquiler"))
        return toolAlquiler_->toggleViewAction();
    return acciones_.value(nombre);
}

QMenu* frmTPV::menu(const QString& nombre) const
{
    return menus_.value(nombre);
}

void frmTPV::actualiza_disponibles()
{
    for (const EntradaMenu& e : entradas_menu()) {
        QAction* a = acciones_.value(e.nombre);
        // Entries that open a menu are left alone: disabling one would put everything beneath it
        // out of reach.
        if (!a || a->isSeparator() || menus_.contains(e.nombre))
            continue;
        a->setEnabled(comandos_.disponible(e.nombre));
    }
    for (const BotonHerramienta& b : botones_herramientas()) {
        if (b.clave.isEmpty())
            continue;
        // A button has no availability of its own; it follows the menu entry it runs, so both are
        // enabled or disabled together.
        for (QAction* a : toolAlquiler_->actions())
            if (a->objectName() == b.clave)
                a->setEnabled(comandos_.disponible(b.entrada));
    }
}

bool frmTPV::ejecuta_boton(const QString& clave)
{
    // Separators in the table have an empty key, so without this test an empty key would match the
    // first of them.
    if (clave.isEmpty())
        return false;
    for (const BotonHerramienta& b : botones_herramientas())
        if (b.clave == clave)
            return ejecuta_entrada(b.entrada);
    return false;
}

bool frmTPV::ejecuta_entrada(const QString& nombre)
{
    // Has to come before the dereference below, because busca returns a pointer that is null for a
    // name it does not find.
    if (!comandos_.disponible(nombre))
        return false;
    // A copy: the action may replace the registry's commands while it runs.
    const Comando c = *comandos_.busca(nombre);
    if (!cumple_requisitos(c.requisitos, *this))
        return false;
    // Runs after the requirements and before the action, so a refused command leaves no trace:
    // with no company open, the tickets command never sets TicketsAbiertos.
    if (c.al_empezar)
        c.al_empezar(*this);
    c.accion(*this);
    return true;
}

// Members and help id are written before the window is shown, so its first display can already
// rely on them. Override cursors stack, so each path that sets the wait cursor must restore it
// exactly once, and before a modal dialog starts waiting for the operator.
QWidget* frmTPV::abre_ventana(const QString& ventana, const Miembros& miembros, bool modal, int ayuda, bool reloj)
{
    if (reloj)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* w = crea_ventana(ventana);
    if (!w) {
        if (reloj)
            QGuiApplication::restoreOverrideCursor();
        return nullptr;
    }
    escribe_miembros(w, miembros);
    if (ayuda)
        w->setProperty("HelpContextID", ayuda);
    if (reloj)
        QGuiApplication::restoreOverrideCursor();
    if (auto* d = qobject_cast<QDialog*>(w); d && modal) {
        dialogos().ejecuta(*d);
        // Deletion waits for the event loop, so the caller can still read results from the
        // returned dialog, but must not keep the pointer beyond that.
        d->deleteLater();
        return d;
    }
    muestra_hija(w);
    return w;
}

// Both the widget and its frame delete themselves on closing, so whichever goes first must bring
// the other down. The returned frame belongs to the area and must not be deleted or kept unguarded
// by the caller.
QMdiSubWindow* frmTPV::muestra_hija(QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* s = area_->addSubWindow(w);
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->setWindowIcon(w->windowIcon().isNull() ? windowIcon() : w->windowIcon());
    // The hints a window wrote into the status bar go with the last window.
    connect(s, &QObject::destroyed, this, [this] {
        // The signal comes while the frame is still being destroyed; waiting for the next turn of
        // the event loop lets the area's list settle before it is tested for empty.
        QTimer::singleShot(0, this, [this] {
            if (area_->subWindowList().isEmpty())
                limpia_mensaje();
        });
    });
    // A window that closes itself (its own "&Aceptar" or "&Salir") takes its frame with it: no
    // empty frame stays behind in the area.
    connect(w, &QObject::destroyed, s, [s] {
        // The call is queued with the frame as its context, so it is dropped when the frame itself
        // has been destroyed first.
        if (!s->isHidden())
            s->close();
    }, Qt::QueuedConnection);
    w->show();
    s->show();
    // Whatever size and place the window took while it was built, it opens whole in the area.
    entera_en_area(s);
    return s;
}

// The main window counts as one, so a result above 1 means something else is loaded. Two children
// and one live hidden window give 4; hidden windows already deleted are not counted.
int frmTPV::ventanas_cargadas() const
{
    int n = 1 + int(area_->subWindowList().size());
    for (const auto& w : ocultas_)
        if (w)
            ++n;
    return n;
}

// Entries are kept in loading order, which the closing loops walk backwards. The pointer is
// guarded, so a window deleted elsewhere becomes null here.
void frmTPV::registra_ventana_oculta(QWidget* w)
{
    ocultas_.push_back(w);
}

void frmTPV::cascada()
{
    area_->cascadeSubWindows();
}

// Horizontal gives rows over the full width, Vertical gives columns over the full height.
void frmTPV::mosaico(Qt::Orientation orientacion)
{
    QList<QMdiSubWindow*> lista;
    for (QMdiSubWindow* s : area_->subWindowList())
        if (s->isVisible() && !s->isMinimized())
            lista << s;
    // Also keeps the division below from dividing by zero.
    if (lista.isEmpty())
        return;
    const QRect zona = area_->viewport()->rect();
    const int n = int(lista.size());
    const bool filas = orientacion == Qt::Horizontal;
    // Three rows in a height of 700 give a step of 233; the first two take 233 each and the last
    // 700 - 466 = 234, so no gap is left at the edge.
    const int paso = (filas ? zona.height() : zona.width()) / n;
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = lista[i];
        // A maximised window has to return to its normal state before it can take the size of a
        // tile.
        if (s->isMaximized())
            s->showNormal();
        // The last one takes what the division leaves.
        const int largo = i == n - 1 ? (filas ? zona.height() : zona.width()) - paso * i : paso;
        s->setGeometry(filas ? QRect(0, paso * i, zona.width(), largo) : QRect(paso * i, 0, largo, zona.height()));
    }
}

bool frmTPV::cancela_por_cambios()
{
    // The questions run their own event loop, in which windows may close. The list is therefore a
    // copy of guarded pointers, and each is tested again when its turn comes.
    QList<QPointer<QMdiSubWindow>> hijas;
    for (QMdiSubWindow* s : area_->subWindowList())
        hijas << s;
    for (auto i = hijas.size() - 1; i >= 0; --i) {
        QMdiSubWindow* s = hijas[i];
        if (!s)
            continue;
        // The area lists frames; the record window is the widget inside the frame.
        VentanaFicha* ficha = como_ficha(s->widget());
        if (!ficha || !ficha->hay_cambios())
            continue;
        area_->setActiveSubWindow(s);
        if (ficha->pregunta_guardar())
            return true;
    }
    for (auto i = ocultas_.size() - 1; i >= 0; --i) {
        // A hidden window already deleted gives a null pointer, for which como_ficha returns null,
        // so no separate test is needed.
        VentanaFicha* ficha = como_ficha(ocultas_[i]);
        if (ficha && ficha->hay_cambios() && ficha->pregunta_guardar())
            return true;
    }
    return false;
}

void frmTPV::cierra_todas()
{
    if (ventanas_cargadas() <= 1)
        return;
    const auto hijas = area_->subWindowList();
    for (auto i = hijas.size() - 1; i >= 0; --i)
        hijas[i]->close();
    for (auto i = ocultas_.size() - 1; i >= 0; --i)
        if (ocultas_[i])
            ocultas_[i]->close(), ocultas_[i]->deleteLater();
    // Drops the entries whose windows are already gone. Those just passed to deleteLater become
    // null once the event loop deletes them, and ventanas_cargadas skips them from then on.
    ocultas_.removeIf([](const QPointer<QWidget>& w) { return !w; });
}

bool frmTPV::event(QEvent* e)
{
    // The flag merges activations that arrive before the timer fires into one run of al_activar.
    // It is cleared before the call, so an activation caused by a dialog opened there is queued
    // again.
    if (e->type() == QEvent::WindowActivate && !activacion_pendiente_) {
        // Run after the activation event itself: the gate may open a modal dialog.
        activacion_pendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            activacion_pendiente_ = false;
            al_activar();
        });
    }
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The same key can also arrive as ShortcutOverride; toggling on both would cancel itself
        // out, so only the press counts.
        if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Insert) {
            insertar_ = !insertar_;
            paneles_[4]->setText(insertar_ ? QStringLiteral("INS") : QStringLiteral("SOB"));
        }
        // A menu entry's key pressed in a child window reaches here unclaimed: it is claimed for
        // the child, which sees it first as a key press; when the press comes back here nothing
        // in the child took it, and the entry runs.
        if (QAction* a = entrada_de_tecla_hija(*k)) {
            k->accept();
            if (e->type() == QEvent::KeyPress)
                a->trigger();
            return true;
        }
    }
    return QMainWindow::event(e);
}

QAction* frmTPV::entrada_de_tecla_hija(const QKeyEvent& k) const
{
    QWidget* foco = QApplication::focusWidget();
    // Outside the area the menu's ordinary shortcuts are left to work by themselves; only a focus
    // within a child window needs the key claimed for it.
    if (!foco || !area_->isAncestorOf(foco) || k.key() == Qt::Key_unknown)
        return nullptr;
    // The keypad modifier is removed so that a key on the numeric keypad matches a shortcut
    // written without it.
    const QKeySequence tecla(QKeyCombination(k.modifiers() & ~Qt::KeypadModifier, Qt::Key(k.key())));
    // The hash has no fixed order, so two enabled and visible entries sharing a key would be
    // chosen between arbitrarily. Shortcuts in the table have to be distinct.
    for (QAction* a : acciones_)
        if (a->isEnabled() && a->isVisible() && !a->shortcut().isEmpty() &&
            a->shortcut().matches(tecla) == QKeySequence::ExactMatch)
            return a;
    return nullptr;
}

bool frmTPV::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        if (o == area_->viewport()) {
            limpia_mensaje();
        } else if (o == toolAlquiler_ || (o->isWidgetType() && static_cast<QWidget*>(o)->parentWidget() == toolAlquiler_)) {
            auto* w = static_cast<QWidget*>(o);
            // A button reports positions relative to itself: x = 5 in a button that starts at 40
            // becomes 45 on the toolbar.
            const QPoint p = w->mapTo(toolAlquiler_, static_cast<QMouseEvent*>(e)->position().toPoint());
            const int n = boton_bajo_cursor(toolAlquiler_, p.x());
            const auto& botones = botones_herramientas();
            // The number counts from 1, so 3 reads botones[2]. A number outside the table, such as
            // 0, writes an empty hint and so clears the previous one.
            escribe_panel(1, n >= 1 && n <= int(botones.size()) ? botones[n - 1].pista : QString());
        }
    }
    // Moves are only observed: the event goes on to its widget, so buttons keep their normal hover
    // behaviour.
    return QMainWindow::eventFilter(o, e);
}

void frmTPV::primera_activacion()
{
    if (activaciones_ == 0)
        al_activar();
}

// Has three outcomes. With a company open, the tickets may be opened and the menus are shown; with
// none open and PedirEmpresa off, the menus stay as they are; otherwise the menus are hidden and
// the company selection runs. It is repeated on later activations, so whatever is added here must
// bear being run again.
void frmTPV::al_activar()
{
    ++activaciones_;
    // Takes off one wait cursor left from before the activation; with none set, Qt ignores the
    // call.
    QGuiApplication::restoreOverrideCursor();
    limpia_mensaje();
    escribe_panel(2, vp().CarpetaDatos);
    if (!vp().FicheroEmpresa.isEmpty()) {
        // TicketsAbiertos is set by the tickets command itself, so closing the tickets window does
        // not make it reopen at the next activation.
        if (ajuste_si(ajuste::AbrirTicketsInicio) && !vp().TicketsAbiertos) {
            bool hay_ticket = false;
            for (QMdiSubWindow* s : area_->subWindowList())
                if (s->widget() && s->widget()->objectName() == QLatin1String("frmTicketVentas"))
                    hay_ticket = true;
            if (!hay_ticket)
                ejecuta_entrada(ComandoTickets);
        }
        muestra_menus();
        return;
    }
    if (!vp().PedirEmpresa)
        return;
    oculta_menus();
    // The gate shows the company selection whatever else is loaded: only the menu entry refuses
    // while other windows are open.
    if (const Comando* c = comandos_.busca(ComandoSeleccionEmpresa); c && c->accion) {
        // The action is copied before the call because running it may replace the command in the
        // registry. Calling it directly skips cumple_requisitos.
        const AccionComando seleccion = c->accion;
        seleccion(*this);
    }
}

void frmTPV::closeEvent(QCloseEvent* e)
{
    // The exit question comes first: its "No" leaves every window exactly as it was. Only then
    // is each record window with pending changes asked (save, drop or cancel); a Cancel there
    // keeps the program running with the windows open. The windows are not closed one by one:
    // what they held is saved or dropped by then, and they end with the program.
    if (preguntar_al_cerrar &&
        mensaje(QStringLiteral("¿Está seguro de que quiere") + QLatin1Char('\n') + QStringLiteral("abandonar la aplicación?"),
                Icono::Pregunta, Botones::SiNo) != Respuesta::Si) {
        e->ignore();
        return;
    }
    if (cancela_por_cambios()) {
        e->ignore();
        return;
    }
    // Removes the five settings UltimaPwd0 to UltimaPwd4, touching only those that hold something.
    // It comes after both questions, so a cancelled close leaves them in place.
    for (int k = 0; k <= 4; ++k) {
        const QString clave = QStringLiteral("UltimaPwd%1").arg(k);
        if (!lee_ajuste(SeccionOpciones, clave).isEmpty())
            borra_ajuste(SeccionOpciones, clave);
    }
    // Emitted only when nothing can refuse the close any more, so receivers may drop their state
    // for good.
    Q_EMIT saliendo();
    e->accept();
    QCoreApplication::quit();
}

// Takes ownership: the window must have been created with new, and the pointer is dead afterwards.
void termina_programa(frmTPV* principal)
{
    // The windows first: what they still read goes with them, and nothing is left to read from
    // a connection once it is closed.
    delete principal;
    cierra_conexiones();
}

// Folders Qt already knows keep their place ahead of the system ones added here. The first that
// holds breeze/index.theme decides; when none does, the widened search paths remain set and the
// result is false.
bool elige_tema_iconos()
{
    QStringList rutas = QIcon::themeSearchPaths();
    const QStringList sistema =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    for (const QString& r : sistema)
        if (!rutas.contains(r))
            rutas << r;
    QIcon::setThemeSearchPaths(rutas);
    for (const QString& r : std::as_const(rutas))
        if (QFileInfo::exists(QDir(r).filePath(QStringLiteral("breeze/index.theme")))) {
            QIcon::setThemeName(QStringLiteral("breeze"));
            return true;
        }
    return false;
}

QIcon icono_tema(const QString& nombre, const QString& letras)
{
    // A theme picture that cannot be drawn (no SVG support installed) counts as missing.
    const QIcon tema = QIcon::fromTheme(nombre);
    if (!tema.isNull() && !tema.pixmap(QSize(22, 22)).isNull())
        return tema;
    static const QColor colores[] = {QColor(42, 111, 151), QColor(1, 79, 134), QColor(97, 165, 194),
                                     QColor(70, 143, 175), QColor(44, 125, 160), QColor(1, 58, 99)};
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // The same letters give the same colour. The remainder runs from 0 to 5, so the 6 must follow
    // the size of colores.
    p.setBrush(colores[qHash(letras) % 6]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, letras);
    // The painter must let go of the pixmap before it is copied into the icon.
    p.end();
    return QIcon(px);
}

// Gives null when no root window is registered or when the root is of another type, so callers
// have to test it.
frmTPV* ventana_principal()
{
    return qobject_cast<frmTPV*>(ventana_raiz());
}

namespace {
// Does nothing without a main window, and skips names that have no action. The toolbar itself is
// shown or hidden, not its toggle action.
void pon_visibles(const QStringList& nombres, bool visible)
{
    frmTPV* v = ventana_principal();
    if (!v)
        return;
    for (const QString& n : nombres) {
        if (n == QLatin1String("toolAlquiler"))
            v->barra()->setVisible(visible);
        else if (QAction* a = v->accion(n))
            a->setVisible(visible);
    }
}
}  // namespace

void oculta_menus()
{
    pon_visibles(entradas_sin_empresa(), false);
}

void muestra_menus()
{
    pon_visibles(entradas_sin_empresa(), true);
}

// Works in both directions, so it has to be called again whenever ModoBActivo changes.
void menus_serie_b()
{
    pon_visibles(entradas_serie_b(), vp().ModoBActivo);
}

// ---- the commands of the main menu ---------------------------------------------------------

namespace {

const QString AvisoSalirVentanas = QStringLiteral("Debe salir primero de todas las ventanas abiertas.");

// A command of the shell itself: an action and no requirements.
Comando propio(AccionComando accion)
{
    return Comando{{}, std::move(accion), {}};
}

// A command whose action another subsystem plugs in.
Comando de_subsistema(Requisitos requisitos)
{
    // The empty action is filled in later through comandos(); actualiza_disponibles must then run
    // again for the entry to become enabled.
    return Comando{std::move(requisitos), {}, {}};
}

}  // namespace

void declara_comandos_menu(RegistroComandos& registro)
{
    // The entries that open a window: the window with the members the table gives it.
    for (const EntradaMenu& e : entradas_menu()) {
        if (e.ventana.isEmpty())
            continue;
        Requisitos r;
        r.ventana = e.ventana;
        r.serie_b = e.serie_b;
        r.nivel_acceso = e.guarda;
        // The table entry is captured by value, so the command carries its own copy of the window
        // name, members and flags.
        registro.registra(e.nombre, Comando{r, [e](frmTPV& p) { p.abre_ventana(e.ventana, e.miembros, e.modal, e.ayuda, e.reloj); }, {}});
    }

    // Only asks the window to close; closeEvent still puts its questions and may refuse.
    registro.registra(QStringLiteral("mnuFicSalir"), propio([](frmTPV& p) { p.close(); }));
    registro.registra(QStringLiteral("mnuVenOrganizar"), propio([](frmTPV& p) { p.cierra_todas(); }));
    registro.registra(QStringLiteral("mnuVenCascada"), propio([](frmTPV& p) { p.cascada(); }));
    registro.registra(QStringLiteral("mnuVenMosaicoHorizontal"), propio([](frmTPV& p) { p.mosaico(Qt::Horizontal); }));
    registro.registra(QStringLiteral("mnuVenMosaicoVertical"), propio([](frmTPV& p) { p.mosaico(Qt::Vertical); }));
    registro.registra(QStringLiteral("mnuAyuContenido"), propio([](frmTPV&) { muestra_ayuda(0); }));
    registro.registra(QStringLiteral("mnuAyuBuscar"), propio([](frmTPV&) { busca_ayuda(); }));
    {
        Comando acerca = propio([](frmTPV& p) { p.abre_ventana(QStringLiteral("frmAcerca"), {}, true, 0, false); });
        // propio sets no requirements, so the window is named here to have the command refused
        // when it does not exist.
        acerca.requisitos.ventana = QStringLiteral("frmAcerca");
        registro.registra(QStringLiteral("mnuAyuAcerca"), std::move(acerca));
    }

    // Selection, deletion, backup and repair work on the company file: nothing else may be open.
    registro.registra(ComandoSeleccionEmpresa, de_subsistema({.aviso_otras_ventanas = AvisoSalirVentanas}));
    // Unlike its neighbours this one has no requirements: it runs with other windows open and with
    // no company.
    registro.registra(ComandoNuevaEmpresa, de_subsistema({}));
    registro.registra(ComandoEliminaEmpresa, de_subsistema({.aviso_otras_ventanas = AvisoSalirVentanas}));
    registro.registra(ComandoCopiasSeguridad,
                      de_subsistema({.aviso_otras_ventanas = QStringLiteral(
                                         "Debe cerrar primero todas las ventanas para hacer copias de seguridad."),
                                     .aviso_con_titulo = true}));
    registro.registra(ComandoReparaBD,
                      de_subsistema({.empresa_abierta = true, .aviso_otras_ventanas = AvisoSalirVentanas}));
    {
        // Once the tickets have been opened in this run, the main window no longer opens them
        // by itself on activation.
        Comando tickets = de_subsistema({.empresa_abierta = true});
        tickets.al_empezar = [](frmTPV&) { vp().TicketsAbiertos = true; };
        registro.registra(ComandoTickets, std::move(tickets));
    }
    registro.registra(ComandoCierreCaja, de_subsistema({.empresa_abierta = true}));
}

// The order matters: silent refusals come first, then the warning about open windows, and the
// password last, so nobody is asked for a password for a command that would be refused anyway.
bool cumple_requisitos(const Requisitos& r, frmTPV& principal)
{
    if (!r.ventana.isEmpty() && !existe_ventana(r.ventana))
        return false;
    if (r.serie_b && !vp().ModoBActivo)
        return false;
    if (r.empresa_abierta && vp().FicheroEmpresa.isEmpty())
        return false;
    // The main window counts as one, so more than 1 means another is loaded. An empty warning text
    // means the command does not mind other windows.
    if (!r.aviso_otras_ventanas.isEmpty() && principal.ventanas_cargadas() > 1) {
        informa(r.aviso_otras_ventanas, r.aviso_con_titulo ? principal.windowTitle() : QString());
        return false;
    }
    // A negative level means no password is needed; 0 is a real level and does ask.
    if (r.nivel_acceso >= 0 && !comprueba_acceso(r.nivel_acceso, principal.windowTitle(), PreguntaAccesoOpcion, true))
        return false;
    return true;
}

}  // namespace tpv
