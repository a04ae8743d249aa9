/*
 * Adds an opening balance row to the code dialog and ties it to the till in the code box. The base
 * class calls carga on the first show, which fills the code, name and balance from the stored
 * setting. After that, cajaSaldo_ and saldoTecleado_ decide whether leaving the code box replaces
 * the balance. Accepting checks the code before anything is written, and elige_caja then reads the
 * till back from the setting, not from the dialog.
 */
#include "pos/inicio_ticket.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/maestros/mostrador.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/ventana_principal.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tpv {

namespace {

const QString Cajas = QStringLiteral("Cajas");
// Serves as both the typing limit of the balance box and the number of digits its width is
// measured for.
constexpr int LargoSaldo = 14;

QString en_moneda(double importe)
{
    return formatea(QVariant(importe), int(vp().MonedaPrincipal));
}

}  // namespace

frmInicioTicket::frmInicioTicket(QWidget* padre)
    : DialogoCodigo(QStringLiteral("frmInicioTicket"), TituloInicioTicket,
                    {Cajas, QStringLiteral("Nombre"), QStringLiteral("Caja:"), 2, QStringLiteral("  F4 Buscar Caja "),
                     QStringLiteral("Busca una caja")},
                    padre)
{
    rotuloSaldo_ = new QLabel(QStringLiteral("Saldo Inicial:"), this);
    rotuloSaldo_->setObjectName(QStringLiteral("etiCampo49"));
    saldo_ = new QLineEdit(this);
    saldo_->setObjectName(QStringLiteral("bdCampo4"));
    saldo_->setAlignment(Qt::AlignRight);
    saldo_->setMaxLength(LargoSaldo);
    saldo_->setFixedWidth(saldo_->fontMetrics().horizontalAdvance(QString(LargoSaldo, QLatin1Char('0'))) + 12);
    euro_ = new QLabel(this);
    euro_->setObjectName(QStringLiteral("etiEuro4"));
    euro_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    euro_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    euro_->setMinimumWidth(saldo_->width());
    picEuro_ = new QLabel(QStringLiteral("€"), this);
    picEuro_->setObjectName(QStringLiteral("picEuro4"));
    picPts_ = new QLabel(QStringLiteral("Pts"), this);
    picPts_->setObjectName(QStringLiteral("picPts4"));
    rejilla()->addWidget(rotuloSaldo_, 1, 0);
    rejilla()->addWidget(saldo_, 1, 1);
    rejilla()->addWidget(euro_, 1, 2);
    rejilla()->addWidget(picEuro_, 1, 3);
    // Both currency pictures share one cell; carga shows at most one of them.
    rejilla()->addWidget(picPts_, 1, 3);
    rejilla()->setColumnStretch(4, 1);
    // These controls did not exist when the base constructor installed its filter, so they are
    // registered here.
    for (QWidget* w : {static_cast<QWidget*>(rotuloSaldo_), static_cast<QWidget*>(saldo_), static_cast<QWidget*>(euro_),
                       static_cast<QWidget*>(picEuro_), static_cast<QWidget*>(picPts_)})
        vigila(w);
    // The balance was created after the buttons and would come last in the Tab order; this places
    // it between the code and "&Aceptar".
    setTabOrder(bdCampo1(), saldo_);
    setTabOrder(saldo_, btnAceptar());
    setTabOrder(btnAceptar(), btnCancelar());

    // textChanged also fires for setText, so a balance filled in by code is converted too.
    // textEdited fires only for the operator's edits, so filling the box does not mark it as
    // typed.
    connect(saldo_, &QLineEdit::textChanged, this, [this] { convierte_saldo(); });
    connect(saldo_, &QLineEdit::textEdited, this, [this] { saldoTecleado_ = true; });
}

frmInicioTicket::~frmInicioTicket() = default;

QString frmInicioTicket::saldo_caja(std::int32_t caja)
{
    return en_moneda(saldo_inicial_caja(base_datos(), caja));
}

void frmInicioTicket::carga()
{
    // With a single currency the converted amount and both pictures stay hidden. With two, a
    // principal currency of 1 shows the euro picture and any other shows "Pts".
    const bool dual = vp().MonedaDual;
    euro_->setVisible(dual);
    // The picture of the currency the amount is converted into.
    picEuro_->setVisible(dual && vp().MonedaPrincipal == 1);
    picPts_->setVisible(dual && vp().MonedaPrincipal != 1);
    muestra_caja();
}

void frmInicioTicket::muestra_caja()
{
    const QString codigo = lee_ajuste(ajuste::UltimaCaja);
    bdCampo1()->setText(codigo);
    const std::int32_t caja = a_largo(codigo);
    // Passed as typed: a till never chosen names nothing.
    etiNombre1()->setText(descripcion_codigo(Cajas, codigo, QStringLiteral("Nombre"), false, true));
    // Remembers whose balance is shown, so leaving the code box with the same till does not load
    // it again.
    cajaSaldo_ = caja;
    saldo_->setText(saldo_caja(caja));
    // Filling the dialog discards an earlier typed mark: the balance now shown is the stored one.
    saldoTecleado_ = false;
}

void frmInicioTicket::convierte_saldo()
{
    const double v = a_numero(saldo_->text());
    const int otra = vp().MonedaPrincipal == Pesetas ? Euros : Pesetas;
    // With a currency ratio of 0 there is nothing to convert by, so the box is emptied instead of
    // showing a figure.
    if (relacion_monedas() == 0.0)
        euro_->clear();
    else
        euro_->setText(formatea(QVariant(convierte(v, vp().MonedaPrincipal, otra)), otra));
}

void frmInicioTicket::codigo_dejado()
{
    // Another till that exists shows its own balance, unless the operator typed one.
    const QString texto = bdCampo1()->text();
    if (saldoTecleado_ || texto.isEmpty())
        return;
    const std::int32_t caja = a_largo(texto);
    // Tills are compared as numbers, not as text: with till 2 shown, typing 02 keeps the balance
    // as it is.
    if (caja == cajaSaldo_)
        return;
    try {
        // An unknown code leaves both the balance and cajaSaldo_ on the previous till; the refusal
        // comes later, on accept.
        if (!existe_codigo(Cajas, caja))
            return;
        cajaSaldo_ = caja;
        saldo_->setText(saldo_caja(caja));
    } catch (const std::exception&) {
    }
}

void frmInicioTicket::abre_caja()
{
    ejecuta_comando([this] {
        // The setting keeps the text of the code box, while the record is found by its number and
        // the balance is stored as a number, not in its display form.
        escribe_ajuste(ajuste::UltimaCaja, bdCampo1()->text());
        actualiza_campo(Cajas, a_largo(bdCampo1()->text()), QStringLiteral("Saldo Inicial"),
                        QVariant(a_numero(saldo_->text())));
    });
}

void frmInicioTicket::acepta()
{
    // A refused code returns before anything is stored and leaves the dialog open for another try.
    if (!codigo_aceptable(QStringLiteral("Caja no válida.")))
        return;
    abre_caja();
    accept();
}

bool frmInicioTicket::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == saldo_) {
        if (evento->type() == QEvent::KeyPress) {
            // A key the decimal filter consumes never reaches the box, so textEdited cannot be
            // counted on to report it. Comparing the text before and after marks the balance as
            // typed only when the key changed it.
            const QString antes = saldo_->text();
            if (filtra_tecla_decimal(static_cast<QKeyEvent*>(evento), saldo_, true)) {
                if (saldo_->text() != antes)
                    saldoTecleado_ = true;
                return true;
            }
        }
        // The amount left in its display form.
        if (evento->type() == QEvent::FocusOut && !saldo_->text().isEmpty())
            saldo_->setText(en_moneda(a_numero(saldo_->text())));
    }
    // Unconsumed events of the balance box still need the base filter, which handles Enter and Esc
    // and selects the text on focus.
    return DialogoCodigo::eventFilter(objeto, evento);
}

std::int32_t elige_caja()
{
    // How the dialog ended is not checked: if the setting holds 3 and the operator cancels, the
    // result is still 3.
    frmInicioTicket d(ventana_principal());
    dialogos().ejecuta(d);
    return a_largo(lee_ajuste(ajuste::UltimaCaja));
}

}  // namespace tpv
