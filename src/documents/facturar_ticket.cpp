/*
 * Carries one sold ticket through to its invoice and on to the printer. Two rows of controls, kept
 * in `filas_`, hold what is typed: index 1 is the ticket and index 5 the customer. A single event
 * filter on the window and its children turns keys and focus changes into searches, lookups and
 * status bar hints. The first show fixes the frame and loads the print lists; a failed load leaves
 * `cargado_` false, which the next activation answers by closing. `factura()` sends both numbers
 * to `factura_ticket` and calls `impresion_` only when a result came back.
 */
#include "documents/facturar_ticket.h"

#include "data/conexion.h"
#include "masters/piezas_ficha.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/operaciones/facturacion_ticket.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace tpv {

namespace {

// Tells the operator's own moves from focus changes made by code or by switching windows. The
// `setFocus(Qt::OtherFocusReason)` calls in this class therefore never set off a lookup.
bool movimiento_real(Qt::FocusReason r)
{
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

// The refusals of the invoicing, told as notices rather than as failures.
bool es_negativa(int numero)
{
    // `factura()` tests the first of these before calling here, to give it a text of its own; the
    // others are shown with the error's description.
    return numero == ErrorFacturaTicketSinTicket || numero == ErrorFacturaTicketFacturado ||
           numero == ErrorFacturaTicketSinCliente || numero == ErrorFacturaTicketAplazado;
}

}  // namespace

// Builds every control before the filter goes in, and leaves the two print lists empty until
// `carga()`. `impresion_` is made in the initialiser list with this window as parent, so its
// combos already exist when the layout and the tab order need them.
frmFacturarTicket::frmFacturarTicket(QWidget* padre) : QWidget(padre), impresion_(this)
{
    setObjectName(QStringLiteral("frmFacturarTicket"));
    setWindowTitle(TituloFacturarTicket);

    auto* rejilla = new QGridLayout;
    struct Definicion {
        int indice;
        const char* rotulo;
        int largo;
        bool digitos;
        const char* ayuda;
        const char* pista;
    };
    const Definicion definiciones[] = {
        {1, "Num. Ticket:", 9, false, "Busca un ticket", "  F4 Buscar Ticket de Venta "},
        {5, "Cliente:", 6, true, "Busca un cliente", "  F4 Buscar Cliente "},
    };
    int fila_rejilla = 0;
    for (const Definicion& d : definiciones) {
        // The same mapping as `fila()`: index 5 goes to the second slot, 1 to the first. Both must
        // change together.
        Fila& f = filas_[d.indice == 5 ? 1 : 0];
        const QString n = QString::number(d.indice);
        f.rotulo = new QLabel(QString::fromUtf8(d.rotulo), this);
        f.rotulo->setObjectName(QStringLiteral("etiCampo") + n);
        f.codigo = new QLineEdit(this);
        f.codigo->setObjectName(QStringLiteral("bdCampo") + n);
        limita_tecleo(f.codigo, d.largo, d.digitos);
        // Room for two digits more than the box accepts, plus 12 pixels: 11 zeros wide for the
        // ticket's 9 characters, 8 for the customer's 6.
        f.codigo->setFixedWidth(f.codigo->fontMetrics().horizontalAdvance(QString(d.largo + 2, QLatin1Char('0'))) + 12);
        pon_indice_campo(f.codigo, d.indice);
        f.buscar = new QToolButton(this);
        f.buscar->setObjectName(QStringLiteral("btnBuscar") + n);
        f.buscar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        f.buscar->setToolTip(QString::fromUtf8(d.ayuda));
        // A click on the search button leaves the focus in the box, so it does not count as
        // leaving it and no lookup runs before the search opens.
        f.buscar->setFocusPolicy(Qt::NoFocus);
        f.nombre = new QLabel(this);
        f.nombre->setObjectName(QStringLiteral("etiNombre") + n);
        f.nombre->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        f.nombre->setMinimumWidth(px(3600));
        f.nombre->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (d.indice == 1)
            f.nombre->setMinimumHeight(f.nombre->fontMetrics().lineSpacing() * 4 + 6);
        f.pista = new QTimer(this);
        f.pista->setObjectName(QStringLiteral("timerBuscar") + n);
        // The timer repeats while its box has the focus, so the hint is written again within 250
        // ms of being wiped by a mouse move.
        f.pista->setInterval(250);
        const QString pista = QString::fromUtf8(d.pista);
        connect(f.pista, &QTimer::timeout, this, [pista] { escribe_panel(1, pista); });
        // A copy for the lambda: `d` refers to a local array that is gone by the time the button
        // is clicked.
        const int i = d.indice;
        connect(f.buscar, &QToolButton::clicked, this, [this, i] { busca(i); });

        rejilla->addWidget(f.rotulo, fila_rejilla, 0, Qt::AlignTop);
        auto* caja = new QHBoxLayout;
        caja->setSpacing(2);
        caja->addWidget(f.codigo, 0, Qt::AlignTop);
        caja->addWidget(f.buscar, 0, Qt::AlignTop);
        caja->addWidget(f.nombre, 1);
        rejilla->addLayout(caja, fila_rejilla++, 1);
    }
    QComboBox* opciones = impresion_.opciones();
    QComboBox* formatos = impresion_.formatos();
    formatos->setMinimumWidth(px(3600));
    rejilla->addWidget(new QLabel(QStringLiteral("Imprimir tras facturar:"), this), fila_rejilla, 0);
    rejilla->addWidget(opciones, fila_rejilla++, 1, Qt::AlignLeft);
    rejilla->addWidget(new QLabel(QStringLiteral("Formato de Impresión:"), this), fila_rejilla, 0);
    rejilla->addWidget(formatos, fila_rejilla++, 1, Qt::AlignLeft);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("btnAceptar"));
    salir_ = new QPushButton(QStringLiteral("&Salir"), this);
    salir_->setObjectName(QStringLiteral("btnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {aceptar_, salir_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(px(1230));
        botones->addWidget(b);
    }
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addSpacing(6);
    todo->addLayout(botones);

    // Each call links one pair, so the calls follow the chain from the ticket's box to "&Salir".
    setTabOrder(bdCampo(1), bdCampo(5));
    setTabOrder(bdCampo(5), opciones);
    setTabOrder(opciones, formatos);
    setTabOrder(formatos, aceptar_);
    setTabOrder(aceptar_, salir_);
    connect(aceptar_, &QPushButton::clicked, this, [this] { factura(); });
    connect(salir_, &QPushButton::clicked, this, [this] { close(); });

    installEventFilter(this);
    setMouseTracking(true);
    // `findChildren` sees only what exists now: a control added after this loop would get neither
    // the keys nor the mouse handling.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
    vigia_ = std::make_unique<VigiaActivacion>(this, [this] { activada(); });
}

frmFacturarTicket::~frmFacturarTicket() = default;

void frmFacturarTicket::carga()
{
    cargado_ = true;
    try {
        asegura_base_datos();
        impresion_.carga(base_datos(), TipoFacturasVenta);
        for (const Fila& f : filas_) {
            f.codigo->clear();
            f.nombre->clear();
        }
    } catch (const std::exception& e) {
        // Lowered before the error is told, because closing that message can activate the window
        // again and `activada()` must then find the load failed.
        cargado_ = false;
        informa_error(e);
    }
}

void frmFacturarTicket::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Sizing and loading happen on the first show only; a later show keeps what is typed and just
    // reconnects the watcher below.
    if (!iniciado_) {
        iniciado_ = true;
        // Null when the window stands on its own; the other methods use that to choose between
        // acting on the frame and on the window itself.
        marco_ = qobject_cast<QMdiSubWindow*>(parentWidget());
        // A fixed frame: no minimise or maximise button, no resizing.
        QWidget* ventana = marco_ ? static_cast<QWidget*>(marco_) : this;
        if (marco_)
            marco_->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowCloseButtonHint);
        // The contents are fixed first, then the frame is fitted round them. Both come before
        // `carga()`, so the entries of the print lists do not count in the size.
        adjustSize();
        setFixedSize(sizeHint());
        if (marco_)
            marco_->adjustSize();
        ventana->setFixedSize(ventana->sizeHint());
        centra_formulario(ventana);
        carga();
        bdCampo(1)->setFocus(Qt::OtherFocusReason);
    }
    vigia_->conecta(marco_);
}

bool frmFacturarTicket::event(QEvent* e)
{
    // Without a frame for the watcher to follow, the window passes on its own activation.
    if (e->type() == QEvent::WindowActivate && !marco_ && isWindow())
        vigia_->activada();
    return QWidget::event(e);
}

void frmFacturarTicket::activada()
{
    if (!cargado_) {
        if (marco_)
            marco_->close();
        else
            close();
        return;
    }
    // Back from a quick creation: the focus returns to the box that started it.
    if (CreandoAlta == 1 || CreandoAlta == 5)
        bdCampo(CreandoAlta)->setFocus(Qt::OtherFocusReason);
    // Cleared whatever it held, so that a later activation leaves the focus where the operator put
    // it.
    CreandoAlta = 0;
}

// Zero doubles as "false" in the callers' `if`; a null object, as when nothing has the focus,
// gives zero too.
int frmFacturarTicket::indice_de(const QObject* objeto) const
{
    if (objeto == filas_[0].codigo)
        return 1;
    if (objeto == filas_[1].codigo)
        return 5;
    return 0;
}

void frmFacturarTicket::busca(int i)
{
    if (i == 1)
        abre_busqueda(bdCampo(1), etiNombre(1), tipo_documento(QString::fromLatin1(TipoTickets)).cabecera,
                      QStringLiteral("Numero"), QStringLiteral("Fecha"), false, QString(), false);
    else
        abre_busqueda(bdCampo(5), etiNombre(5), QStringLiteral("Clientes"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"), false);
}

void frmFacturarTicket::muestra_ticket()
{
    // A summary that cannot be read leaves the label as it is.
    try {
        etiNombre(1)->setText(texto_resumen_ticket(resumen_ticket(base_datos(), a_largo(bdCampo(1)->text()))));
    } catch (const std::exception&) {
    }
}

// Reached from the event filter alone. Its outcome is not kept: `factura()` sends what is in the
// boxes, and an unknown ticket or customer is refused there.
void frmFacturarTicket::deja_campo(int i)
{
    if (i == 1)
        muestra_ticket();
    else
        comprueba_codigo_alta(bdCampo(5), etiNombre(5), QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
}

void frmFacturarTicket::limpia()
{
    for (const Fila& f : filas_) {
        f.codigo->clear();
        f.nombre->clear();
    }
    bdCampo(1)->setFocus(Qt::OtherFocusReason);
}

void frmFacturarTicket::factura()
{
    // The ticket is checked first and, if it is missing, the customer is not looked at. This
    // return skips `limpia()`, so what was typed stays.
    if (campo_obligatorio(bdCampo(1), etiCampo(1), TituloFacturarTicket) ||
        campo_obligatorio(bdCampo(5), etiCampo(5), TituloFacturarTicket))
        return;
    const QString ticket = bdCampo(1)->text();
    // Stays empty after any refusal or failure; a value means there is an invoice to announce.
    std::optional<ResultadoFacturaTicket> r;
    try {
        // Destroyed on leaving the `try` block, before a `catch` runs, so it is over by the time a
        // message shows.
        RelojArena reloj;
        r = factura_ticket(base_datos(), a_largo(ticket), a_largo(bdCampo(5)->text()));
    } catch (const ErrorTPV& e) {
        if (e.numero() == ErrorFacturaTicketSinTicket)
            // The number as it was typed, letters included.
            informa(QStringLiteral("No se han encontrado el ticket num. ") + ticket, TituloFacturarTicket);
        else if (es_negativa(e.numero()))
            informa(e.descripcion(), TituloFacturarTicket);
        else
            informa_error(e);
    } catch (const std::exception& e) {
        informa_error(e);
    }
    // The invoice is stored: now it is told and printed.
    if (r)
        impresion_.anuncia(r->numero_factura, r->copias, TituloFacturarTicket);
    // Runs after success and refusal alike. The print choice and the format are not touched and
    // serve for the next ticket.
    limpia();
}

bool frmFacturarTicket::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Drops the other modifiers, such as the keypad's, so that the keypad Enter still compares
        // equal to `Qt::NoModifier`.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_S && mods == Qt::ControlModifier) {
            salir_->click();
            return true;
        }
        if (k->key() == Qt::Key_F4 && mods == Qt::NoModifier) {
            // With the focus outside both boxes this is 0, and F4 goes on to the control that has
            // it.
            if (const int i = indice_de(QApplication::focusWidget())) {
                busca(i);
                return true;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            tecla_intro(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            tecla_intro(27);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (const int i = indice_de(objeto)) {
            selecciona_texto(bdCampo(i));
            timerBuscar(i)->start();
        }
        break;
    case QEvent::FocusOut:
        if (const int i = indice_de(objeto)) {
            const auto* f = static_cast<QFocusEvent*>(evento);
            QWidget* nuevo = QApplication::focusWidget();
            // By now Qt already names the new focus widget. Tab from the customer to the print
            // choice looks the customer up; a click in another window does not.
            if (movimiento_real(f->reason()) && nuevo && isAncestorOf(nuevo))
                deja_campo(i);
            // Stopped before the message is wiped, or the next tick would write the hint back.
            // This is done whatever the reason for leaving.
            timerBuscar(i)->stop();
            limpia_mensaje();
        }
        break;
    // Arrives without a button pressed because the constructor turned mouse tracking on.
    case QEvent::MouseMove:
        limpia_mensaje();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void registra_facturar_ticket()
{
    // Created without a parent; `showEvent` finds out later whether it was placed in a frame.
    registra_ventana(QStringLiteral("frmFacturarTicket"), [] { return new frmFacturarTicket; });
}

}  // namespace tpv
