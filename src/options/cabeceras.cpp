/*
 * Shows one check box per heading setting and stores the ticks when the dialog ends. The table of
 * keys and captions and the array of boxes share one index, which ties a box to its setting both
 * when reading and when writing. Every way of closing leads to `guarda`, which a flag limits to a
 * single write.
 */
#include "options/cabeceras.h"

#include "base/ajustes.h"
#include "platform/dialogos.h"
#include "platform/ventana_raiz.h"
#include "shell/formularios.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

constexpr int TeclaEnter = 13;
constexpr int TeclaEsc = 27;

struct DatoCabecera {
    ClaveAjuste clave;
    const char* texto;
};

// The position here is the box number seen by callers of `chkCampo`, so reordering the entries
// changes what each number means.
constexpr std::array<DatoCabecera, 5> Datos{{
    {ajuste::RazonSocialCabeceraEmpresa, "Razón Social."},
    {ajuste::DomicilioCabeceraEmpresa, "Domicilio."},
    {ajuste::PoblacionCabeceraEmpresa, "Código Postal, Población y Provincia."},
    {ajuste::TelefonoCabeceraEmpresa, "Teléfono y Fax."},
    {ajuste::NIFCabeceraEmpresa, "NIF/CIF."},
}};

}  // namespace

frmCabeceras::frmCabeceras(QWidget* padre)
    : QDialog(padre ? padre : static_cast<QWidget*>(ventana_raiz()))
{
    setObjectName(QStringLiteral("frmCabeceras"));
    setWindowTitle(QStringLiteral("Datos de Cabecera de Listados"));
    auto* disposicion = new QVBoxLayout(this);
    for (std::size_t i = 0; i < Datos.size(); ++i) {
        casillas_[i] = new QCheckBox(QString::fromUtf8(Datos[i].texto), this);
        casillas_[i]->setObjectName(QStringLiteral("chkCampo%1").arg(i));
        casillas_[i]->setChecked(!lee_ajuste(Datos[i].clave).isEmpty());
        disposicion->addWidget(casillas_[i]);
    }
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    disposicion->addWidget(btnAceptar, 0, Qt::AlignRight);
    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool frmCabeceras::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int codigo = codigo_tecla(static_cast<QKeyEvent*>(evento));
        if (codigo == TeclaEnter || codigo == TeclaEsc) {
            tecla_intro(codigo);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Covers keys that reach the dialog itself, which has no filter installed; the base class would
// otherwise close the window on Esc.
void frmCabeceras::keyPressEvent(QKeyEvent* e)
{
    // Esc moves back; it never closes the window.
    const int codigo = codigo_tecla(e);
    if (codigo == TeclaEnter || codigo == TeclaEsc) {
        tecla_intro(codigo);
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCabeceras::guarda()
{
    // The first call settles the values. `done` and `muestra_cabeceras` may both get here, and the
    // second call writes nothing.
    if (guardada_)
        return;
    guardada_ = true;
    for (std::size_t i = 0; i < Datos.size(); ++i)
        escribe_ajuste(Datos[i].clave, casillas_[i]->isChecked() ? QStringLiteral("Si") : QString());
}

// Accepting and rejecting both pass through here, so the ticks are stored even when the dialog is
// dismissed.
void frmCabeceras::done(int resultado)
{
    guarda();
    QDialog::done(resultado);
}

void muestra_cabeceras()
{
    frmCabeceras dialogo;
    dialogos().ejecuta(dialogo);
    // However the dialog ended.
    dialogo.guarda();
}

}  // namespace tpv
