/*
 * Runs a small modal prompt that asks one question and takes a masked answer. The texts set by the
 * caller reach the controls only in `carga`, called by the caller or else by the first
 * `showEvent`. The two buttons store the answer and the choice before they close the dialog, so
 * both can be read as soon as it has closed.
 */
#include "shell/pregunta_contrasena.h"

#include "shell/formularios.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tpv {

frmPreguntaContrasena::frmPreguntaContrasena(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPreguntaContraseña"));
    setWindowTitle(QStringLiteral("Pregunta Contraseña"));
    setModal(true);

    etiPregunta_ = new QLabel(this);
    etiPregunta_->setObjectName(QStringLiteral("etiPregunta"));
    etiPregunta_->setWordWrap(true);
    etiPregunta_->setMinimumWidth(300);
    // Without tracking, a widget gets mouse moves only while a button is held, and `eventFilter`
    // needs the plain ones to clear the message.
    etiPregunta_->setMouseTracking(true);

    texRespuesta_ = new QLineEdit(this);
    texRespuesta_->setObjectName(QStringLiteral("texRespuesta"));
    texRespuesta_->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk.
    texRespuesta_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    texRespuesta_->setMouseTracking(true);

    btnAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setDefault(true);
    btnCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    // An auto-default button becomes the default one while it has the focus; with this off, Enter
    // keeps meaning `&Aceptar`.
    btnCancelar_->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(etiPregunta_);
    caja->addWidget(texRespuesta_);
    caja->addLayout(botones);
    // The window follows the size its contents ask for, so a longer question makes it grow and the
    // user cannot resize it.
    caja->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAceptar_, &QPushButton::clicked, this, &frmPreguntaContrasena::acepta);
    connect(btnCancelar_, &QPushButton::clicked, this, &frmPreguntaContrasena::cancela);
    texRespuesta_->installEventFilter(this);
    etiPregunta_->installEventFilter(this);
}

void frmPreguntaContrasena::limpia_todo()
{
    etiPregunta_->clear();
    texRespuesta_->clear();
}

void frmPreguntaContrasena::carga()
{
    limpia_todo();
    etiPregunta_->setText(pregunta_);
    setWindowTitle(titulo_);
    texRespuesta_->setText(defecto_);
    texRespuesta_->setFocus();
    cargado_ = true;
    // Override cursors form a stack: after two nested hourglasses a single restore would still
    // leave one over the prompt, hence the loop.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void frmPreguntaContrasena::showEvent(QShowEvent* e)
{
    if (!cargado_)
        carga();
    QDialog::showEvent(e);
    centra_formulario(this);
}

bool frmPreguntaContrasena::eventFilter(QObject* objeto, QEvent* evento)
{
    // Handles moves over the answer box and the question label, the two widgets that carry this
    // filter.
    if (evento->type() == QEvent::MouseMove)
        limpia_mensaje();
    else if (objeto == texRespuesta_ && evento->type() == QEvent::FocusIn)
        // After the line edit has placed its own cursor for the click or key that gave it the focus.
        QMetaObject::invokeMethod(this, [this] { selecciona_texto(texRespuesta_); }, Qt::QueuedConnection);
    return QDialog::eventFilter(objeto, evento);
}

void frmPreguntaContrasena::acepta()
{
    resultado_ = texRespuesta_->text();
    eleccion_ = true;
    accept();
}

void frmPreguntaContrasena::cancela()
{
    resultado_.clear();
    eleccion_ = false;
    reject();
}

}  // namespace tpv
