/*
 * Carries the common life of the desk windows: a toolbar, one load on the first show, and a save
 * on closing. A derived constructor calls `construye_barra`, creates its widgets and ends with
 * `filtra_hijos`, which sends the keys and mouse moves of every child through `eventFilter`. The
 * first `showEvent` runs `carga`, which creates the file object and has the derived class fill
 * itself through `muestra_datos`. `closeEvent` then asks `cambiado` and `guarda` whether the
 * window may go.
 */
#include "utilities/ventana_mesa.h"

#include "masters/piezas_ficha.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "shell/ayuda.h"
#include "shell/formularios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

namespace tpv {

void marco_fijo(QWidget* ventana, bool con_minimizar)
{
    // Waits for the event loop, so the show in progress ends before the frame is altered. With the
    // window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, ventana, [ventana, con_minimizar] {
        auto* marco = qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
        // A window outside an MDI area has no such frame and is left as it is.
        if (!marco)
            return;
        Qt::WindowFlags quitar = Qt::WindowMaximizeButtonHint;
        if (!con_minimizar)
            quitar |= Qt::WindowMinimizeButtonHint;
        marco->setWindowFlags(marco->windowFlags() & ~quitar);
        marco->show();
        // Sized before it is centred, since the centre depends on the final size.
        marco->adjustSize();
        centra_formulario(marco);
        // Showing the frame again takes the focus from the window: its keys come back to it.
        QWidget* foco = QApplication::focusWidget();
        // The focus stays put if it is on the window or inside it; with no focus widget at all the
        // window takes it too.
        if (foco != ventana && !ventana->isAncestorOf(foco))
            ventana->setFocus(Qt::OtherFocusReason);
    });
}

VentanaMesa::VentanaMesa(bool con_minimizar, QWidget* padre) : QWidget(padre), con_minimizar_(con_minimizar)
{
}

VentanaMesa::~VentanaMesa() = default;

void VentanaMesa::construye_barra(const QStringList& claves, std::function<QString(int)> pistas)
{
    pistas_ = std::move(pistas);
    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setIconSize(QSize(22, 22));
    toolFichero_->setMovable(false);
    toolFichero_->setFloatable(false);
    static const QHash<QString, QString> consejos{
        {QStringLiteral("buscar"), QStringLiteral("Buscar (Ctrl+B)")},
        {QStringLiteral("ayuda"), QStringLiteral("Ayuda (F1)")},
        {QStringLiteral("salir"), QStringLiteral("Salir (Ctrl+S)")},
    };
    for (const QString& clave : claves) {
        // An empty key stands for a separator.
        if (clave.isEmpty()) {
            toolFichero_->addSeparator();
            continue;
        }
        QAction* a = toolFichero_->addAction(icono_boton(clave), consejos.value(clave));
        a->setObjectName(clave);
        a->setToolTip(consejos.value(clave));
        connect(a, &QAction::triggered, this, [this, clave] { boton(clave); });
        if (QWidget* w = toolFichero_->widgetForAction(a)) {
            // Without a focus policy a click on a button leaves the focus where it was, for
            // instance in a cell being edited.
            w->setFocusPolicy(Qt::NoFocus);
            w->setObjectName(clave);
        }
    }
    toolFichero_->setMouseTracking(true);
}

// To be called once all the children exist: those created later get neither the filter nor the
// tracking, which delivers mouse moves without a pressed button.
void VentanaMesa::filtra_hijos()
{
    installEventFilter(this);
    setMouseTracking(true);
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
}

bool VentanaMesa::carga()
{
    if (intentada_)
        return cargado_;
    // Set before the load, so that a call arriving while it runs does not start a second one. A
    // failed load is not tried again.
    intentada_ = true;
    cargado_ = ejecuta_comando([this] {
        fichero_ = std::make_unique<FicheroMesa>();
        muestra_datos();
    });
    if (!cargado_)
        fichero_.reset();
    return cargado_;
}

void VentanaMesa::salir()
{
    // Inside an MDI area the frame is closed, not just its content. The frame asks the window in
    // turn, so `closeEvent` can still refuse.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void VentanaMesa::ayuda()
{
    // Without the property the number passed is 0.
    muestra_ayuda(property("HelpContextID").toInt());
}

// Other keys do nothing here; a derived class handles its own and passes on the rest.
void VentanaMesa::boton(const QString& clave)
{
    if (clave == QLatin1String("ayuda"))
        ayuda();
    else if (clave == QLatin1String("salir"))
        salir();
}

bool VentanaMesa::tecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_S && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        salir();
        return true;
    }
    return false;
}

bool VentanaMesa::hay_cambios() const
{
    return cargado_ && fichero_ && cambiado();
}

bool VentanaMesa::pregunta_guardar()
{
    if (!hay_cambios())
        return false;
    // True only when another window saved first. A write that failed answers false, just as having
    // nothing to save does.
    return guarda() == FinGuardado::Modificado;
}

FinGuardado VentanaMesa::guarda_con(const std::function<GuardadoMesa()>& escribe, const QString& aviso,
                                    const std::function<void()>& relee)
{
    // The starting value is never taken for a result: it is read only after `escribe` has run
    // without failure.
    GuardadoMesa r = GuardadoMesa::Guardado;
    if (!ejecuta_comando([&] { r = escribe(); }))
        return FinGuardado::Fallo;
    if (r == GuardadoMesa::Guardado)
        return FinGuardado::Guardado;
    const QString texto = aviso + QLatin1Char('\n') +
                          QStringLiteral("¿Desea ver los datos guardados? Si responde No, sus cambios siguen en "
                                         "pantalla sin guardar.");
    if (mensaje(texto, Icono::Exclamacion, Botones::SiNo, windowTitle()) == Respuesta::Si)
        ejecuta_comando(relee);
    // The answer is the same after Yes and after No, so even when the stored data has been read
    // again, the caller stops its tab change or its closing.
    return FinGuardado::Modificado;
}

bool VentanaMesa::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        // A key that `tecla` takes ends here and does not reach the widget it was meant for.
        if (tecla(static_cast<QKeyEvent*>(evento)))
            return true;
        break;
    case QEvent::MouseMove:
    case QEvent::Enter: {
        auto* w = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
        // Over a toolbar button the hint has just been shown, so the clearing below is skipped.
        if (toolFichero_ && pistas_ && pista_bajo_raton(evento, w, toolFichero_, pistas_))
            break;
        // A move over a child that the child let through has had its turn there already.
        if (evento->type() == QEvent::MouseMove && es_fondo(w) &&
            !w->childAt(static_cast<QMouseEvent*>(evento)->position().toPoint()))
            limpia_mensaje();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaMesa::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows, such as after minimising, neither load again nor move the window.
    if (intentada_)
        return;
    centra_formulario(this);
    // A window whose load failed closes itself as soon as it is up, saving nothing.
    if (!carga())
        QTimer::singleShot(0, this, [this] { salir(); });
    else
        marco_fijo(this, con_minimizar_);
}

void VentanaMesa::closeEvent(QCloseEvent* e)
{
    // Without a completed load there is nothing to compare, so `cambiado` is not asked: a derived
    // class would measure its widgets against data it never read.
    if (!cargado_ || !fichero_) {
        e->accept();
        return;
    }
    // A save that fails on the file is reported and the window closes all the same; one that
    // finds the data saved by another window first keeps the window open with the input.
    if (cambiado() && guarda() == FinGuardado::Modificado) {
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace tpv
