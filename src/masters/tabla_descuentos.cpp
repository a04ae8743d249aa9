/*
 * Shows one stored row of discounts as a ten by ten grid of boxes and writes it back on request.
 * The first show loads the row into fila_ and lee_registro() copies it to the boxes, with leyendo_
 * keeping that from counting as an edit. After a real change cambiado() enables the button, and
 * actualizar() sends all the boxes together with the fila_ read earlier, so that another user's
 * change is noticed. Boxes are numbered by article group first and stored cells by party group
 * first, so reading and writing both swap the two digits.
 */
#include "masters/tabla_descuentos.h"

#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "shell/formularios.h"
#include "shell/medidas.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tpv {

namespace {

constexpr int LargoCaja = 6;

// Counts only focus moved by Tab or the mouse, so switching to another window or opening a menu
// does not reformat a half-typed box. The event must be a focus event, as the cast is unchecked.
bool es_foco_real(const QEvent* e)
{
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

}  // namespace

frmTablaDescuentos::frmTablaDescuentos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmTablaDescuentos"));
    setWindowTitle(TituloTablaDescuentos);

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(2);
    rejilla->setVerticalSpacing(px(30));
    // Column 0: the letters of "ARTICULOS"; 1: the article groups; then a box and its "%" per
    // party group.
    auto* cabecera = new QLabel(QStringLiteral("CLIENTES / PROVEEDORES"), this);
    cabecera->setAlignment(Qt::AlignCenter);
    // Spans ten pairs of columns, 2 to 21, each a box and its "%".
    rejilla->addWidget(cabecera, 0, 2, 1, 20);
    for (int p = 0; p <= 9; ++p) {
        auto* n = new QLabel(QString::number(p), this);
        n->setObjectName(QStringLiteral("etiNumero%1").arg(p));
        n->setAlignment(Qt::AlignCenter);
        rejilla->addWidget(n, 1, 2 + 2 * p);
    }
    const QString letras = QStringLiteral("ARTICULOS");
    auto* vertical = new QLabel(letras.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n')), this);
    vertical->setAlignment(Qt::AlignCenter);
    rejilla->addWidget(vertical, 2, 0, 10, 1);
    // Created in the order of k, so that the focus runs row by row.
    for (int a = 0; a <= 9; ++a) {
        auto* n = new QLabel(QString::number(a), this);
        n->setObjectName(QStringLiteral("etiNumero%1").arg(10 + a));
        rejilla->addWidget(n, 2 + a, 1);
        for (int p = 0; p <= 9; ++p) {
            // For a = 3 and p = 7, k is 37: the box goes in grid row 5, column 16, with its "%" in
            // column 17, and its value is stored in cell 73.
            const int k = 10 * a + p;
            auto* caja = new QLineEdit(this);
            caja->setObjectName(QStringLiteral("bdCampo%1").arg(k));
            caja->setAlignment(Qt::AlignRight);
            caja->setMaxLength(LargoCaja);
            // The sample text sets a lower limit, so a wide font does not cut the figures.
            caja->setFixedWidth(std::max(px(570), caja->fontMetrics().horizontalAdvance(QStringLiteral("-000,00")) + 12));
            caja->setToolTip(QStringLiteral("Grupo %1 de clientes y proveedores, grupo %2 de artículos").arg(p).arg(a));
            campo_[std::size_t(k)] = caja;
            rejilla->addWidget(caja, 2 + a, 2 + 2 * p);
            auto* pc = new QLabel(QStringLiteral("%"), this);
            pc->setObjectName(QStringLiteral("etiPorcentaje%1").arg(k));
            rejilla->addWidget(pc, 2 + a, 3 + 2 * p);
            connect(caja, &QLineEdit::textChanged, this, &frmTablaDescuentos::cambiado);
            caja->installEventFilter(this);
        }
    }

    btnAceptar_ = new QPushButton(QStringLiteral("&Actualizar"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar_->setToolTip(QStringLiteral("Actualiza los datos de empresa"));
    btnCerrar_ = new QPushButton(QStringLiteral("&Salir"), this);
    btnCerrar_->setObjectName(QStringLiteral("btnCerrar"));
    btnCerrar_->setToolTip(QStringLiteral("Cierra el fichero"));
    for (QPushButton* b : {btnAceptar_, btnCerrar_})
        b->setMinimumWidth(px(1230));
    connect(btnAceptar_, &QPushButton::clicked, this, [this] { actualizar(); });
    connect(btnCerrar_, &QPushButton::clicked, this, &frmTablaDescuentos::salir);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addSpacing(px(600));
    botones->addWidget(btnCerrar_);
    botones->addStretch();

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addSpacing(px(150));
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // The window sees every key first; moving the mouse over it clears the status bar's hint.
    setMouseTracking(true);
    // Runs after all the children exist, as later ones would be missed. The boxes already have
    // this filter, but Qt does not call a filter twice for being installed again.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        if (w != cabecera)
            w->installEventFilter(this);
    }
    cabecera->installEventFilter(this);
    btnAceptar_->setEnabled(false);
}

// One attempt only: intentada_ is set before the read, so a failed load is not repeated by a later
// call.
void frmTablaDescuentos::carga()
{
    if (intentada_)
        return;
    intentada_ = true;
    // A missing row is not a failure here: cargado_ becomes true, fila_ stays empty and the boxes
    // are blank. Only actualizar() then reports that there is no record.
    cargado_ = ejecuta_comando([&] {
        asegura_base_datos();
        fila_ = lee_fila_descuentos(base_datos());
    });
    if (!cargado_)
        return;
    lee_registro();
    btnAceptar_->setEnabled(false);
}

// Also drops unsaved input and clears modificado_, but leaves the button to the caller.
void frmTablaDescuentos::lee_registro()
{
    // setText() emits textChanged for each box it alters, which would otherwise mark the window as
    // changed.
    leyendo_ = true;
    for (int k = 0; k < CeldasDescuento; ++k) {
        const int p = k % 10;
        const int a = k / 10;
        const QVariant v = fila_ ? fila_->celdas[std::size_t(10 * p + a)] : QVariant();
        // A null cell shows as an empty box, distinct from a stored 0.
        campo_[std::size_t(k)]->setText(v.isNull() ? QString() : formatea(QVariant(v.toDouble()), Descuento));
    }
    leyendo_ = false;
    modificado_ = false;
}

void frmTablaDescuentos::cambiado()
{
    if (leyendo_ || modificado_)
        return;
    modificado_ = true;
    btnAceptar_->setEnabled(true);
}

// If the formatted text equals what is there, setText() emits no signal and the window is not
// marked as changed.
void frmTablaDescuentos::formatea_caja(QLineEdit* caja)
{
    if (!caja->text().isEmpty())
        caja->setText(formatea(QVariant(a_numero(caja->text())), Descuento));
}

bool frmTablaDescuentos::actualizar()
{
    if (!modificado_)
        return false;
    bool guardado = false;
    ejecuta_comando([&] {
        // Throwing inside ejecuta_comando leaves guardado false, so the input and the enabled
        // button are kept.
        if (!fila_)
            throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
        std::array<double, CeldasDescuento> celdas{};
        for (int k = 0; k < CeldasDescuento; ++k)
            celdas[std::size_t(10 * (k % 10) + k / 10)] = a_numero(campo_[std::size_t(k)]->text());
        switch (guarda_fila_descuentos(base_datos(), *fila_, celdas)) {
        case GuardadoDescuentos::Guardado:
            guardado = true;
            break;
        case GuardadoDescuentos::SinFila:
            throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
        case GuardadoDescuentos::Modificado: {
            const QString aviso =
                QStringLiteral("La tabla de descuentos ha sido modificada por otro usuario desde que se mostró.") +
                QLatin1Char('\n') +
                QStringLiteral("¿Desea ver los datos guardados? Si responde No, sus cambios siguen en "
                               "pantalla sin guardar.");
            // On Yes the boxes are refilled from a new reading and the input is lost. On No,
            // fila_, the boxes and modificado_ stay as they were. Either way the method returns
            // false.
            if (mensaje(aviso, Icono::Exclamacion, Botones::SiNo, TituloTablaDescuentos) == Respuesta::Si) {
                fila_ = lee_fila_descuentos(base_datos());
                lee_registro();
                btnAceptar_->setEnabled(false);
            }
            break;
        }
        }
    });
    if (guardado) {
        modificado_ = false;
        btnAceptar_->setEnabled(false);
    }
    return guardado;
}

void frmTablaDescuentos::salir()
{
    // No and Cancelar both keep the window open; without changes there is no question.
    if (modificado_ &&
        mensaje(PreguntaSalirDescuentos, Icono::Pregunta, Botones::SiNoCancelar, windowTitle()) != Respuesta::Si)
        return;
    cierra_ventana();
}

// Inside an MDI area the parent is the subwindow with the frame, so that is what has to close.
void frmTablaDescuentos::cierra_ventana()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool frmTablaDescuentos::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        const int c = codigo_tecla(e);
        // Returning true ends the key here, so neither the box nor a focused button handles it as
        // well.
        if (c == 13 || c == 27) {
            tecla_intro(c);
            return true;
        }
        if (caja && filtra_tecla_decimal(e, caja, true))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Delayed until the event is over, because the mouse press that gave the focus would place
        // the cursor and undo the selection.
        if (caja)
            QTimer::singleShot(0, caja, [caja] { selecciona_texto(caja); });
        break;
    case QEvent::FocusOut:
        if (caja && es_foco_real(evento))
            formatea_caja(caja);
        break;
    case QEvent::MouseMove:
        limpia_mensaje();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmTablaDescuentos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // If carga() was called before the first show, the window is neither centred nor closed from
    // here.
    if (intentada_)
        return;
    centra_formulario(this);
    carga();
    // A window whose load failed closes itself as soon as it is up.
    if (!cargado_)
        QTimer::singleShot(0, this, [this] { cierra_ventana(); });
}

}  // namespace tpv
