/*
 * Edits the access passwords, one tick box and one pair of masked boxes per level. `carga` fills
 * the pairs with a placeholder and `intacta_` records which of them still stand for the stored
 * value. Both ways of closing lead to `done`, which calls `guarda` once; `aceptar` itself only
 * checks the pairs and saves nothing.
 */
#include "shell/ventana_contrasenas.h"

#include "platform/ventana_raiz.h"
#include "platform/dialogos.h"
#include "base/variables.h"
#include "shell/contrasenas.h"
#include "shell/formularios.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tpv {

namespace {

// What a ticked level's boxes show until the operator types: eight characters nobody can type,
// masked like any other. It is never the stored value.
const QString Marcador(8, QChar(0xE000));

// Indexed by level, not by row: `OrdenFilas` shows level 4 above level 3.
const char* const Rotulos[NivelesAcceso] = {
    "Establecer contraseña para acceso a Estadísticas, Acumulados y Documentos.",
    "Establecer contraseña para acceso a Listados de Tesorería.",
    "Establecer contraseña para acceso a Informes, Modificaciones y Eliminar Tickets.",
    "Establecer contraseña para acceso a esta ventana.",
    "Establecer contraseña para modificar Artículos, Clientes y Proveedores.",
};

// Rows top to bottom.
constexpr int OrdenFilas[NivelesAcceso] = {0, 1, 2, 4, 3};

bool es_tecla_intro(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

}  // namespace

frmContrasenas::frmContrasenas(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmContraseñas"));
    setWindowTitle(TituloContrasenas);
    setModal(true);

    auto* rejilla = new QGridLayout;
    int fila = 0;
    // Created in the order of the rows, so that the focus moves top to bottom.
    for (int nivel : OrdenFilas) {
        auto* chk = new QCheckBox(QString::fromUtf8(Rotulos[nivel]), this);
        chk->setObjectName(QStringLiteral("chkContraseña%1").arg(nivel));
        chk_[nivel] = chk;
        rejilla->addWidget(chk, fila++, 0, 1, 4);
        for (int k = 0; k < 2; ++k) {
            // Level n owns boxes 2n and 2n + 1, so level 3 has box 6 for the password and box 7
            // for its confirmation.
            const int i = 2 * nivel + k;
            auto* eti = new QLabel(k == 0 ? QStringLiteral("Contraseña:") : QStringLiteral("Confirmar Contraseña:"), this);
            eti->setObjectName(QStringLiteral("etiCampo%1").arg(i));
            auto* caja = new QLineEdit(this);
            caja->setObjectName(QStringLiteral("bdCampo%1").arg(i));
            caja->setEchoMode(QLineEdit::Password);
            caja->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
            caja->setMaxLength(LargoMaximoClave);
            eti->setBuddy(caja);
            etiqueta_[i] = eti;
            campo_[i] = caja;
            rejilla->addWidget(eti, fila, 2 * k);
            rejilla->addWidget(caja, fila, 2 * k + 1);
            caja->installEventFilter(this);
        }
        ++fila;
        chk->installEventFilter(this);
        connect(chk, &QCheckBox::toggled, this, [this, nivel](bool marcado) { marca(nivel, marcado); });
        // Watching the first box is enough: a change in the confirmation alone makes the pair
        // differ, and `guarda` skips a ticked level whose pair differs.
        connect(campo_[2 * nivel], &QLineEdit::textChanged, this, [this, nivel] {
            if (!cargando_)
                intacta_[nivel] = false;
        });
    }

    btnAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setToolTip(QStringLiteral("Aceptar los valores marcados y abandona esta ventana"));
    btnAceptar_->setAutoDefault(false);
    btnAceptar_->installEventFilter(this);
    connect(btnAceptar_, &QPushButton::clicked, this, &frmContrasenas::aceptar);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    auto* caja = new QVBoxLayout(this);
    caja->addLayout(rejilla);
    caja->addLayout(botones);
    caja->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come last, since it writes to every control created above.
    carga();
}

void frmContrasenas::carga()
{
    // While this is set, the placeholder texts written below do not count as typing.
    cargando_ = true;
    for (int n = 0; n < NivelesAcceso; ++n) {
        guardado_[n] = lee_contrasena(n);
        const bool tiene = !guardado_[n].isEmpty();
        chk_[n]->setChecked(tiene);
        // Called directly because `toggled` fires only on a change: a box that was unticked and
        // stays so would otherwise leave its pair enabled.
        marca(n, tiene);
        if (tiene) {
            campo_[2 * n]->setText(Marcador);
            campo_[2 * n + 1]->setText(Marcador);
        }
        intacta_[n] = tiene;
    }
    cargando_ = false;
}

void frmContrasenas::marca(int nivel, bool marcado)
{
    for (int k = 0; k < 2; ++k) {
        campo_[2 * nivel + k]->setEnabled(marcado);
        etiqueta_[2 * nivel + k]->setEnabled(marcado);
    }
    // Unticking discards the placeholder too, so ticking the level again starts from blank boxes
    // and no longer stands for the stored password.
    if (!marcado)
        vacia_par(nivel);
}

void frmContrasenas::vacia_par(int nivel)
{
    campo_[2 * nivel]->clear();
    campo_[2 * nivel + 1]->clear();
    // Set by hand because clearing a box that is already empty emits no `textChanged`.
    intacta_[nivel] = false;
}

bool frmContrasenas::par_coincide(int nivel) const
{
    // Two blank boxes match, and so do two untouched placeholders.
    return campo_[2 * nivel]->text() == campo_[2 * nivel + 1]->text();
}

void frmContrasenas::comprueba_confirmacion(int nivel)
{
    // This check arrives through a timer and may run after the window has saved; by then there is
    // nothing left to correct.
    if (guardada_ || par_coincide(nivel))
        return;
    informa(MensajeNoCoinciden, TituloContrasenas);
    // Emptying both boxes makes the pair match again, so the same message does not come back on
    // the next move of the focus.
    vacia_par(nivel);
    campo_[2 * nivel]->setFocus(Qt::OtherFocusReason);
}

void frmContrasenas::aceptar()
{
    // Stops at the first level that differs, in order of level rather than of row. Unticked levels
    // pass, as their boxes were emptied.
    for (int n = 0; n < NivelesAcceso; ++n) {
        if (!par_coincide(n)) {
            informa(MensajeNoCoinciden, TituloContrasenas);
            vacia_par(n);
            campo_[2 * n]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    accept();
}

void frmContrasenas::guarda()
{
    for (int n = 0; n < NivelesAcceso; ++n) {
        // A pair that differs was typed wrong once at least: the level keeps the password it had,
        // so that a slip of the finger cannot lock it. "&Aceptar" lets no such pair through; the
        // close box can.
        if (chk_[n]->isChecked() && !par_coincide(n))
            continue;
        // An unticked level stores an empty text, which `carga` reads as no password. An untouched
        // one keeps its verifier, or has its stored value turned into one if it was not one yet.
        // In any other case the verifier comes from what was typed, so the placeholder itself is
        // never used.
        QString nuevo;
        if (!chk_[n]->isChecked())
            nuevo.clear();
        else if (intacta_[n])
            nuevo = es_verificador(guardado_[n]) ? guardado_[n] : crea_verificador(guardado_[n]);
        else
            nuevo = crea_verificador(campo_[2 * n]->text());
        // Writes only the levels whose value really changes.
        if (nuevo != lee_contrasena(n))
            escribe_contrasena(n, nuevo);
    }
}

void frmContrasenas::done(int resultado)
{
    // Closing is never refused and saves once, by "&Aceptar" or by the close box.
    if (!guardada_) {
        // Set before saving, so a second call to `done` or a pending confirmation check finds the
        // work already taken.
        guardada_ = true;
        guarda();
    }
    QDialog::done(resultado);
}

bool frmContrasenas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (es_tecla_intro(k) || k == Qt::Key_Escape) {
            // True moves the focus forward and false back. Returning true then keeps the key from
            // the control, so Enter on `&Aceptar` moves on instead of pressing it.
            focusNextPrevChild(k != Qt::Key_Escape);
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // Only a real move of the focus checks the pair, not the window losing activation.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason || razon == Qt::MouseFocusReason) {
            for (int n = 0; n < NivelesAcceso; ++n) {
                if (objeto == campo_[2 * n + 1]) {
                    // Put off to the next turn of the event loop, because opening a message and
                    // moving the focus in the middle of a focus change would disturb it.
                    QTimer::singleShot(0, this, [this, n] { comprueba_confirmacion(n); });
                    break;
                }
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmContrasenas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centra_formulario(this);
}

// Covers the keys that reach the dialog itself instead of a control with the filter; the base
// class would take Esc as a rejection and close.
void frmContrasenas::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc move the focus; Esc never closes this window.
    if (es_tecla_intro(e->key()) || e->key() == Qt::Key_Escape) {
        focusNextPrevChild(e->key() != Qt::Key_Escape);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void muestra_contrasenas(const QString& titulo)
{
    // Access is asked before the window is built, so a refusal means that no stored password is
    // read into it.
    if (!comprueba_acceso(NivelVentanaContrasenas, titulo, PreguntaAccesoVentana, false))
        return;
    frmContrasenas dlg(ventana_raiz());
    dialogos().ejecuta(dlg);
}

}  // namespace tpv
