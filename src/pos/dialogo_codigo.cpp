/*
 * Builds a modal dialog around one code box and drives it through an event filter, leaving the
 * set-up and the accept step to the subclass. Keys, focus changes and mouse moves of the watched
 * controls reach the filter first, which turns them into a search, a cancel, a move or a look-up.
 * The first show runs the subclass's carga; while cargado_ is false, both showing and activating
 * the dialog close it. Each look-up of the code ends in codigo_dejado, where a subclass can
 * refresh what depends on the code.
 */
#include "pos/dialogo_codigo.h"

#include "data/conexion.h"
#include "masters/piezas_ficha.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "rules/numeros/conversiones.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace tpv {

// carga is not called from here: a virtual call in a base constructor cannot reach the subclass,
// so the set-up waits for the first show.
DialogoCodigo::DialogoCodigo(const QString& nombre, const QString& titulo, CampoCodigo campo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      campo_(std::move(campo))
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);

    rotulo_ = new QLabel(campo_.rotulo, this);
    rotulo_->setObjectName(QStringLiteral("etiCampo4"));
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("bdCampo1"));
    limita_tecleo(codigo_, campo_.largo, true);
    // Room for two digits more than the box accepts, plus 12 pixels: a length of 2 gives the width
    // of "0000" and 12.
    codigo_->setFixedWidth(codigo_->fontMetrics().horizontalAdvance(QString(campo_.largo + 2, QLatin1Char('0'))) + 12);
    buscar_ = new QToolButton(this);
    buscar_->setObjectName(QStringLiteral("btnBuscar1"));
    buscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    buscar_->setToolTip(campo_.ayudaBoton);
    // A click on the button leaves the focus in the code box, so the search starts without the
    // look-up that leaving the box would run.
    buscar_->setFocusPolicy(Qt::NoFocus);
    nombre_ = new QLabel(this);
    nombre_->setObjectName(QStringLiteral("etiNombre1"));
    nombre_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    nombre_->setMinimumWidth(px(3600));

    rejilla_ = new QGridLayout;
    rejilla_->addWidget(rotulo_, 0, 0);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    fila->addWidget(codigo_);
    fila->addWidget(buscar_);
    fila->addWidget(nombre_, 1);
    // The box, button and name share one cell spanning columns 1 to 4, so rows added below can use
    // those columns separately.
    rejilla_->addLayout(fila, 0, 1, 1, 4);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("btnAceptar"));
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {aceptar_, cancelar_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(px(1230));
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addSpacing(px(255));
    botones->addWidget(cancelar_);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla_);
    todo->addSpacing(6);
    todo->addLayout(botones);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("timerBuscar1"));
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, [this] { escribe_panel(1, campo_.pista); });
    connect(buscar_, &QToolButton::clicked, this, &DialogoCodigo::busca);
    connect(aceptar_, &QPushButton::clicked, this, [this] { acepta(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });

    // Only controls that exist at this point are found. A subclass creates its own later and has
    // to pass each one to vigila.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        vigila(w);
}

DialogoCodigo::~DialogoCodigo() = default;

void DialogoCodigo::vigila(QWidget* control)
{
    control->installEventFilter(this);
    // Without tracking, Qt sends mouse moves only while a button is held, and passing over the
    // control would not clear the panel.
    if (control == codigo_ || qobject_cast<QLabel*>(control) || qobject_cast<QLineEdit*>(control))
        control->setMouseTracking(true);
}

QString DialogoCodigo::nombre_codigo(const QString& codigo) const
{
    // An empty box is answered before the conversion to a number, so it is never looked up as a
    // code.
    if (codigo.isEmpty())
        return {};
    return descripcion_codigo(campo_.tabla, QVariant(a_largo(codigo)), campo_.campoNombre, false, true);
}

bool DialogoCodigo::codigo_valido() const
{
    const QString texto = codigo_->text();
    return !texto.isEmpty() && existe_codigo(campo_.tabla, QVariant(a_largo(texto)));
}

bool DialogoCodigo::codigo_aceptable(const QString& mensaje)
{
    bool valido = false;
    // The look-up runs inside ejecuta_comando; when that reports failure, the result is false and
    // `mensaje` is not shown, because the code was not found to be wrong.
    if (!ejecuta_comando([&] { valido = codigo_valido(); }))
        return false;
    if (!valido) {
        comprueba_codigo();
        informa(mensaje, windowTitle());
        codigo_->setFocus(Qt::OtherFocusReason);
    }
    return valido;
}

void DialogoCodigo::comprueba_codigo()
{
    // Errors of the look-up leave the box as it is.
    try {
        nombre_->setText(nombre_codigo(codigo_->text()));
    } catch (const std::exception&) {
    }
    codigo_dejado();
}

void DialogoCodigo::deja_codigo()
{
    comprueba_codigo_alta(codigo_, nombre_, campo_.tabla, campo_.campoNombre);
    codigo_dejado();
}

void DialogoCodigo::busca()
{
    abre_busqueda(codigo_, nombre_, campo_.tabla, QStringLiteral("Codigo"), campo_.campoNombre, true, QString(), false);
}

void DialogoCodigo::cancela()
{
    reject();
}

void DialogoCodigo::showEvent(QShowEvent* e)
{
    // Centring and loading happen on the first show only; a later show keeps what the boxes hold.
    if (!iniciado_) {
        iniciado_ = true;
        cargado_ = ejecuta_comando([this] {
            centra_formulario(this);
            asegura_base_datos();
            carga();
        });
        // Sized after carga, which may have hidden controls or changed their texts.
        adjustSize();
    }
    QDialog::showEvent(e);
    if (!cargado_)
        QTimer::singleShot(0, this, [this] { reject(); });
}

void DialogoCodigo::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!cargado_) {
            reject();
            return;
        }
        // Back from a quick creation: the focus returns to the code box that started it.
        if (CreandoAlta == 1)
            codigo_->setFocus(Qt::OtherFocusReason);
        // Cleared on each activation of a loaded dialog, so one mark brings the focus back only
        // once.
        CreandoAlta = 0;
        activada();
    }
}

namespace {

// Tells a move made with Tab or the mouse from other focus changes. Losing the focus because
// another window became active gives false, so a message box opening does not start a look-up.
bool movimiento_real(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

}  // namespace

bool DialogoCodigo::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The keypad flag is masked out: Enter on the keypad counts as unmodified, while
        // Shift+Enter does not and goes on to the control.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_F4 && objeto == codigo_) {
            busca();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            tecla_intro(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            if (esc_cancela())
                cancela();
            else
                tecla_intro(27);
            return true;
        }
        if (objeto == codigo_) {
            // A key for which codigo_tecla gives 0 passes through; any other is swallowed when
            // tecla_entero turns it into 0.
            const int c = codigo_tecla(k);
            if (c != 0 && tecla_entero(c) == 0)
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (objeto == codigo_) {
            selecciona_texto(codigo_);
            timer_->start();
        } else if (auto* l = qobject_cast<QLineEdit*>(objeto)) {
            selecciona_texto(l);
        }
        break;
    case QEvent::FocusOut:
        if (objeto == codigo_) {
            // Stopped before the panel is cleared below; a later tick would write the hint again.
            timer_->stop();
            const auto* f = static_cast<QFocusEvent*>(evento);
            // Qt has already set the new focus widget here. It is null when no widget of the
            // application has the focus, and the look-up also needs it to be inside this dialog.
            QWidget* nuevo = QApplication::focusWidget();
            if (movimiento_real(f->reason()) && nuevo && isAncestorOf(nuevo))
                deja_codigo();
            limpia_mensaje();
        }
        break;
    case QEvent::MouseMove:
        if (objeto == codigo_ || qobject_cast<QLabel*>(objeto) || qobject_cast<QLineEdit*>(objeto))
            limpia_mensaje();
        break;
    default:
        break;
    }
    // What was not consumed above goes on to the control through the base class.
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace tpv
