/*
 * Drives the ticket sales window, where the widgets hold the working data: the state, the
 * currency, the customer and the total are read back from the text of their labels. Grid edits go
 * through the article loader, which asks for new totals; calcula_totales() rewrites the total and
 * the amount given, and calcula_cambio() then derives the change from both. A ticket is open,
 * deferred or closed, and the state label has to be set before guarda_registro() because the
 * stored document is built from it. prepara_documento() reads the ticket customer's conditions,
 * which rellena_nuevo() copies into each new ticket.
 */
#include "pos/ticket_venta.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "documents/selector_rejilla.h"
#include "masters/moneda_secundaria.h"
#include "output/claves_dispositivos.h"
#include "output/dispositivos_tpv.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "pos/cliente_ticket.h"
#include "pos/inicio_ticket.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/numeros/moneda.h"
#include "shell/buscar.h"
#include "shell/codigos.h"
#include "shell/comandos.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tpv {

namespace {

// The header fields, by their index.
enum Campo : int { Numero = 0, Dependiente = 4, PorcentajeDto = 20, ImporteDto = 21, Entrega = 22 };

// Formats whatever date it is given, not only today's: 3 March 2024 gives "03-03-2024".
QString hoy_texto(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

QString hora_texto(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

// "code - name" of a master record, " ¡¡ NO EXISTE !! " in place of the name when it is gone.
QString codigo_y_nombre(const QString& tabla, std::int32_t codigo, const QString& campo)
{
    return descripcion_codigo(tabla, codigo, campo, true, true);
}

// What the pole display shows between sales.
const QString VisorGracias = QStringLiteral("Gracias");
// Both texts also set the minimum width of the display labels in completa_cabecera(), so a longer
// one here widens the header.
const QString VisorSiguiente = QStringLiteral("Siguiente cliente");

// Scales the font the widget has now, so calls multiply: 1.3 twice gives 1.69 times the first
// size. It needs a font sized in points, since pointSizeF() is -1 for one sized in pixels.
void agranda(QWidget* w, double factor, bool negrita = true)
{
    QFont f = w->font();
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(negrita);
    w->setFont(f);
}

}  // namespace

// ============================================================================ construction

frmTicketVentas::frmTicketVentas(QWidget* padre) : VentanaDocumento(descripcion_ticket(), padre)
{
    construye();

    // The grid's rules are this window's; the loader writes the article lines.
    conecta_reglas_ticket(rejilla_, this, &banderas_);
    PoliticaArticulo politica;
    // The setting is read once, in the constructor, so a change to it reaches only the ticket
    // windows opened afterwards.
    politica.acumula = !ajuste_si(ajuste::NoAcumularCantidades);
    cargador_ = std::make_unique<CargadorLineas>(rejilla_, ColumnasCargador{}, politica, &banderas_);
    connect(cargador_.get(), &CargadorLineas::textos_articulo, this,
            [this](const QString& d, const QString& p) { pon_lineas_visor(d, p); if (visorActivo_) { visor_escribe(d, 1); visor_escribe(p, 2); } });
    connect(cargador_.get(), &CargadorLineas::totales_pedidos, this, [this] { calcula_totales(); });
    // The signal only raises a flag; activada() later clears it and puts the user back in the
    // article cell.
    connect(cargador_.get(), &CargadorLineas::alta_abierta, this, [this] { altaArticuloPendiente_ = true; });
    connect(rejilla_, &RejillaLineas::linea_terminada, this, [this] { comprueba_impresion_inmediata(); });
    connect(rejilla_, &RejillaLineas::intro_fin_linea, this, [this] { btnNuevo_->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::busqueda_pedida, this, [this](int f, int c) { busqueda_rejilla(f, c); });
}

frmTicketVentas::~frmTicketVentas() = default;

void frmTicketVentas::completa_bajo_rejilla(QVBoxLayout* capa)
{
    auto* lineaBotones = new QHBoxLayout;
    // The pointer comes in by reference so that the member itself receives the new button; other
    // methods use these members later.
    auto boton_linea = [&](QPushButton*& b, const char* nombre, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setMinimumHeight(34);
        lineaBotones->addWidget(b);
    };
    // The function keys in these captions are plain text: no shortcut is set here, so changing a
    // caption does not change the key.
    boton_linea(btnNuevo_, "btnArtNuevo", QStringLiteral("F5 Nuevo Artículo"));
    boton_linea(btnEliminar_, "btnArtEliminar", QStringLiteral("F11 Suprimir Artículo"));
    boton_linea(btnRepetir_, "btnArtRepetir", QStringLiteral("F3 Repetir Ultimo Artículo"));
    boton_linea(btnAbonar_, "btnArtAbonar", QStringLiteral("F10 Abonar Ultimo Artículo"));
    boton_linea(btnAplazar_, "btnAplazarTicket", QStringLiteral("F7 Aplazar Ticket"));
    boton_linea(btnVerAplazados_, "btnVerAplazados", QStringLiteral("F6 Ver Tickets Aplazados"));
    capa->addLayout(lineaBotones);
    connect(btnNuevo_, &QPushButton::clicked, this, [this] { nuevo_articulo(false); });
    connect(btnEliminar_, &QPushButton::clicked, this, [this] { elimina_articulo(); });
    connect(btnRepetir_, &QPushButton::clicked, this, [this] { repite_articulo(); });
    connect(btnAbonar_, &QPushButton::clicked, this, [this] { abona_articulo(); });
    connect(btnAplazar_, &QPushButton::clicked, this, [this] { aplaza_ticket(); });
    connect(btnVerAplazados_, &QPushButton::clicked, this, [this] { ver_aplazados(); });
}

void frmTicketVentas::completa_cabecera(QGridLayout* g)
{
    // The two large labels mirror the customer's pole display.
    auto* visor = new QWidget(g->parentWidget());
    visor->setObjectName(QStringLiteral("marcoVisor"));
    // The rules are tied to the object name, so only this frame and the labels inside it take the
    // display's colours.
    visor->setStyleSheet(QStringLiteral("#marcoVisor { background: #102a12; border-radius: 4px; }"
                                        "#marcoVisor QLabel { color: #7cff6b; background: transparent; border: none; }"));
    auto* v = new QVBoxLayout(visor);
    v->setContentsMargins(10, 4, 10, 4);
    // Labels 0 and 2 are the upper and lower line of the display, the same pair that
    // pon_lineas_visor() writes.
    for (int i : {0, 2}) {
        QLabel* linea = etiNombre(i);
        agranda(linea, 1.8);
        linea->setFrameShape(QFrame::NoFrame);
        // Never narrower than what it shows between sales: the header's other boxes give way
        // first on a small screen.
        const QFontMetrics medidas(linea->font());
        // The metrics are taken after agranda(), so they fit the enlarged font. The frame and the
        // margin count on both sides, hence the factor 2.
        linea->setMinimumWidth(std::max(medidas.horizontalAdvance(VisorGracias), medidas.horizontalAdvance(VisorSiguiente)) +
                               2 * (linea->frameWidth() + linea->margin()));
        v->addWidget(linea);
    }
    g->addWidget(visor, 0, 10, 2, 1);
    // Of the spare width, column 10 with the display takes three parts for each one that column 7
    // takes.
    g->setColumnStretch(7, 1);
    g->setColumnStretch(10, 3);
}

void frmTicketVentas::completa_totales(QHBoxLayout* h, QGridLayout*)
{
    QWidget* marco = h->parentWidget();
    bases_ = new RejillaBases(marco);
    bases_->setObjectName(QStringLiteral("gridBases"));
    bases_->setMaximumHeight(110);
    h->addWidget(bases_, 1);

    const bool iva = ajuste_si(ajuste::MostrarIVA);
    auto* der = new QGridLayout;
    // Enlarges both pictures of an index and returns the label that goes beside them. It is called
    // once per index, because a second call would multiply the font size again.
    auto euro = [&](int i) {
        for (QLabel* p : {picEuro(i), picPts(i)}) {
            p->setMinimumWidth(px(480));
            agranda(p, 1.3);
        }
        return etiEuro(i);
    };
    auto pictures = [&](int i) {
        // This h hides the outer one: the two pictures go into a small layout of their own, not
        // straight into the totals bar.
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(picEuro(i));
        h->addWidget(picPts(i));
        return h;
    };
    auto* rotTotal = rotulo(QStringLiteral("TOTAL:"), marco);
    agranda(rotTotal, 2.0);
    // Label 8 is more than decoration: texto_total() and calcula_cambio() read the ticket's total
    // back from its text.
    agranda(etiImportes(8), 2.4);
    etiImportes(8)->setMinimumWidth(200);
    etiImportes(8)->setStyleSheet(QStringLiteral("color: #0b3d91;"));
    der->addWidget(rotTotal, 0, 0);
    der->addWidget(etiImportes(8), 0, 1);
    der->addWidget(euro(8), 0, 2);
    der->addLayout(pictures(8), 0, 3);
    agranda(etiCampo(Entrega), 1.4);
    der->addWidget(etiCampo(Entrega), 1, 0);
    QLineEdit* entrega = bdCampo(Entrega);
    entrega->setProperty("Tag", QStringLiteral("ULTIMO"));
    agranda(entrega, 1.6);
    der->addWidget(entrega, 1, 1);
    der->addWidget(euro(22), 1, 2);
    der->addLayout(pictures(22), 1, 3);
    auto* rotCambio = rotulo(QStringLiteral("Cambio:"), marco);
    rotCambio->setObjectName(QStringLiteral("etiCampo9"));
    agranda(rotCambio, 1.8);
    agranda(etiImportes(9), 2.2);
    etiImportes(9)->setStyleSheet(QStringLiteral("color: #8a1010;"));
    if (iva) {
        // With the tax labels shown the change has no other-currency amount beside it, and it
        // sits further left.
        auto* cambio = new QHBoxLayout;
        cambio->setContentsMargins(0, 0, px(1300), 0);
        cambio->addWidget(rotCambio);
        cambio->addWidget(etiImportes(9), 1);
        der->addLayout(cambio, 2, 0, 1, 2);
    } else {
        der->addWidget(rotCambio, 2, 0);
        der->addWidget(etiImportes(9), 2, 1);
    }
    der->addWidget(euro(9), 2, 2);
    der->addLayout(pictures(9), 2, 3);
    formaPago_ = lista(0);
    cuenta_ = new QCheckBox(QStringLiteral("Entrega a &Cuenta"), marco);
    cuenta_->setObjectName(QStringLiteral("chkCuenta"));
    // clicked is emitted for the user's clicks but not for setChecked(), so clearing the window or
    // showing a stored ticket does not count as an edit.
    connect(cuenta_, &QCheckBox::clicked, this, [this] {
        campo_cambiado(-1);
        calcula_cambio();
    });
    auto* pago = new QHBoxLayout;
    pago->addWidget(formaPago_);
    pago->addWidget(cuenta_);
    der->addLayout(pago, 3, 1, 1, 2);
    h->addLayout(der);
    // Tab goes from the discount through the tax bases to the amount given and the payment.
    setTabOrder(bdCampo(ImporteDto), bases_);
    setTabOrder(bases_, entrega);
    setTabOrder(entrega, formaPago_);
    setTabOrder(formaPago_, cuenta_);
}

// ============================================================================ the ticket's policy

void frmTicketVentas::prepara_documento()
{
    grupoDescuento_ = 0;
    impuestosCliente_ = QStringLiteral("I");
    tarifaCliente_ = 1;
    clienteElegido_ = 0;
    // This call sets impuestosCliente_ directly but leaves the tariff and the discount group in
    // tarifaTickets_ and grupoTickets_, so they are copied over right after it. Copying before the
    // call would take the values of an earlier read.
    lee_cliente_tickets();
    tarifaCliente_ = tarifaTickets_;
    grupoDescuento_ = grupoTickets_;
    visorActivo_ = ajuste_si(dispositivo::ActivarVisor);
    if (visorActivo_)
        visor_inicializa();
    // monedaPrincipal_ is the name of currency 2 and monedaSecundaria_ that of currency 1, even
    // when vp().MonedaPrincipal is 1. en_pesetas() and the currency label depend on this pairing.
    monedaPrincipal_ = nombre_moneda(2);
    monedaSecundaria_ = nombre_moneda(1);
    muestra_pictures(vp().MonedaPrincipal);
    // A finish or an article entry left pending by earlier work must not fire on the document now
    // being prepared.
    finalizarPendiente_ = altaArticuloPendiente_ = false;
    rejilla_->pon_avanzar(false);
}

void frmTicketVentas::lee_cliente_tickets()
{
    // When the ticket customer is not found, the ticket falls back to group 0, taxes "I" and
    // tariff 1. A customer found without a tariff gets tariff 1 too, but keeps its own group and
    // taxes.
    const std::optional<CondicionesCliente> c = condiciones_cliente(base_datos(), vp().ClienteTickets);
    grupoTickets_ = c ? c->grupo_descuento : 0;
    impuestosCliente_ = c ? c->impuestos : QStringLiteral("I");
    tarifaTickets_ = c && c->tarifa ? *c->tarifa : 1;
}

std::optional<std::int32_t> frmTicketVentas::formato_preferido() const
{
    const QString primero = lee_ajuste(dispositivo::FormatoImpresora1);
    // An empty setting means no preferred format; otherwise the code is taken out of the setting's
    // list text.
    return primero.isEmpty() ? std::nullopt : std::optional(codigo_de_lista(primero));
}

void frmTicketVentas::activada()
{
    // Either flag is enough, the loader's or the window's own. Both are cleared before the focus
    // moves, so a second activation finds nothing pending and does not reopen the editor.
    if (cargador_->alta_pendiente() || altaArticuloPendiente_) {
        cargador_->limpia_alta_pendiente();
        altaArticuloPendiente_ = false;
        rejilla_->ir_a(rejilla_->fila(), 0);
        rejilla_->vista()->setFocus(Qt::OtherFocusReason);
        rejilla_->abre_editor(32);
    }
}

QList<QWidget*> frmTicketVentas::controles_documento() const
{
    // The buttons to defer a ticket and to list the deferred ones are left out; their handlers
    // make their own checks on what is on screen.
    return {cuenta_, bases_, btnNuevo_, btnEliminar_, btnRepetir_, btnAbonar_};
}

void frmTicketVentas::limpia_propio()
{
    for (QLabel* l : std::as_const(euros_))
        l->clear();
    cuenta_->setChecked(false);
    bases_->limpia();
}

QString frmTicketVentas::EstadoTicket() const
{
    // The label is the state itself: callers compare its text with EstadoAbierto, EstadoAplazado
    // and EstadoCerrado, so any text written there changes what the window allows.
    return etiNombre(5)->text();
}

bool frmTicketVentas::en_pesetas() const
{
    // Depends on label 1, which therefore has to be written before any amount is worked out, as
    // muestra_documento() and rellena_nuevo() do.
    return etiNombre(1)->text() == monedaSecundaria_;
}

void frmTicketVentas::sin_documento()
{
    // Neither flag may outlive its ticket: aplaza_ticket() reads aplazadoMostrado_ to decide
    // whether there is anything to defer.
    aplazadoMostrado_ = facturadoMostrado_ = false;
}

void frmTicketVentas::muestra_documento(const Documento& d)
{
    const Ticket t = ticket_de(d);
    const CabeceraTicket& c = t.cabecera;
    // Starts from the ticket customer's tariff, and the customer of this ticket replaces it below
    // only when it has one of its own. Without this line the tariff of the ticket shown before
    // would remain.
    tarifaCliente_ = tarifaTickets_;
    etiNombre(1)->setText(c.moneda == 1 ? monedaSecundaria_ : monedaPrincipal_);
    etiNombre(5)->setText(c.aplazado ? EstadoAplazado : EstadoCerrado);
    etiNombre(6)->setText(hoy_texto(c.fecha));
    etiNombre(7)->setText(hora_texto(c.hora));
    etiNombre(8)->setText(codigo_y_nombre(QStringLiteral("Cajas"), c.caja, QStringLiteral("Nombre")));
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), c.cliente, QStringLiteral("Razon Social")));
    if (const std::optional<CondicionesCliente> cc = condiciones_cliente(base_datos(), c.cliente); cc && cc->tarifa)
        tarifaCliente_ = *cc->tarifa;
    cuenta_->setChecked(c.cuenta);
    muestra_pictures(c.moneda);

    // Any stored currency other than 1 is handled as 2, the same rule as for the currency label
    // above.
    const int moneda = c.moneda == 1 ? 1 : 2;
    pon_lineas_guardadas(*rejilla_->modelo(), t.lineas, moneda);
    llenando_ = false;
    calcula_totales();
    llenando_ = true;
    // The totals wrote the total as the amount given: the stored one again.
    pon_casilla(Entrega, c.entrega);
    llenando_ = false;
    // The change has to be worked out again after the stored amount is back. With a total of 18.50
    // and 20.00 given, calcula_totales() compared 18.50 with 18.50; only this call compares 18.50
    // with 20.00.
    calcula_cambio();
}

void frmTicketVentas::documento_mostrado(const Documento& d)
{
    const Ticket t = ticket_de(d);
    const CabeceraTicket& c = t.cabecera;
    aplazadoMostrado_ = c.aplazado;
    facturadoMostrado_ = c.facturado;
    // Lines added to a deferred ticket are loaded with that ticket's currency and date, and with
    // the tariff that muestra_documento() found for its customer.
    cargador_->pon_moneda(c.moneda == 1 ? 1 : 2);
    cargador_->pon_fecha(c.fecha);
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    // A deferred ticket is open for completing: it is finished (or deferred again) like a new
    // one, and stays deferred until then.
    habilita_edicion(c.aplazado && !PrimeraVez);
    // Puts the cursor on the last row, so that completing the ticket goes on from its end; rows
    // count from 0, so with three rows that is row 2.
    if (c.aplazado && !PrimeraVez)
        rejilla_->ir_a(rejilla_->modelo()->rowCount() - 1, 0);
}

void frmTicketVentas::calcula_totales()
{
    // The previous value is kept and put back at the end, because a caller may already have the
    // flag raised and still need it afterwards.
    const bool antes = llenando_;
    llenando_ = true;
    const TotalesTicket t = recalcula_ticket(*rejilla_->modelo(), *bases_, bdCampo(PorcentajeDto)->text(), en_pesetas());
    etiImportes(1)->setText(t.suma_bruto);
    etiImportes(2)->setText(t.dtos_lineales);
    bdCampo(ImporteDto)->setText(t.importe_pronto_pago);
    etiImportes(4)->setText(t.suma_neto);
    etiImportes(5)->setText(t.suma_bases);
    etiImportes(6)->setText(t.suma_iva);
    pon_total(t.texto_total, t.total_otra_moneda);
    // Every recalculation resets the amount given to the total, so an amount typed earlier is lost
    // when the lines or the discount change. A caller that needs the old amount writes it again
    // afterwards, as muestra_documento() does.
    bdCampo(Entrega)->setText(t.texto_total);
    llenando_ = antes;
    // Last, because it reads the total and the amount given that were written just above.
    calcula_cambio();
}

void frmTicketVentas::calcula_cambio()
{
    const CambioTicket c =
        calcula_cambio_ticket(etiImportes(8)->text(), bdCampo(Entrega)->text(), cuenta_->isChecked(), en_pesetas());
    etiImportes(9)->setText(c.cambio);
    etiEuro(9)->setText(c.otra_moneda);
}

// ============================================================================ changes

void frmTicketVentas::casilla_cambiada(int indice)
{
    // Keeps the other-currency figure in step with the amount given; pide_entrega_otra_moneda()
    // takes its proposal from that label.
    if (indice == Entrega)
        etiEuro(22)->setText(en_otra_moneda(a_doble(bdCampo(Entrega)->text()), en_pesetas()));
}

// ============================================================================ saving

Documento frmTicketVentas::documento_de_pantalla() const
{
    Ticket t;
    CabeceraTicket& c = t.cabecera;
    // A stored ticket keeps the currency it was made in, whatever the main currency is now; a new
    // one, or one with nothing read, takes the main currency.
    c.moneda = leido_ && !estado_.anadiendo() ? leido_->cabecera.moneda : vp().MonedaPrincipal;
    c.cliente = cliente();
    c.caja = CajaActual;
    c.cuenta = cuenta_->isChecked();
    // The label decides whether the document is deferred. That is why guarda_cerrando() and
    // aplaza_ticket() write the state first and put the old one back when the save fails.
    c.aplazado = EstadoTicket() == EstadoAplazado;
    t.lineas = lineas_guardadas(*rejilla_->modelo());
    return documento_de(t);
}

void frmTicketVentas::documento_guardado(const Documento&, bool)
{
    // Remembered as a setting so that rellena_nuevo() can propose the same clerk for the next
    // ticket.
    escribe_ajuste(ajuste::UltimoDependiente, bdCampo(Dependiente)->text());
    clienteElegido_ = 0;
}

bool frmTicketVentas::guarda_cerrando(bool conservar_aplazado)
{
    // Kept so that a failed save can restore it. With conservar_aplazado set, a ticket already
    // deferred is stored as deferred; in the other cases it is marked closed before saving.
    const QString antes = EstadoTicket();
    if (!conservar_aplazado || antes != EstadoAplazado)
        pon_estado(EstadoCerrado);
    if (guarda_registro())
        return true;
    // Not stored (refused, or the company busy): the ticket stays what it was, open for more
    // lines.
    pon_estado(antes);
    return false;
}

void frmTicketVentas::rellena_nuevo()
{
    aplazadoMostrado_ = facturadoMostrado_ = false;
    // The ticket customer's tariff and discount group hold for every new ticket.
    tarifaCliente_ = tarifaTickets_;
    grupoDescuento_ = grupoTickets_;
    cabeceraImpresa_ = false;
    etiNombre(1)->setText(vp().MonedaPrincipal == 1 ? monedaSecundaria_ : monedaPrincipal_);
    muestra_pictures(vp().MonedaPrincipal);
    pon_casilla(Dependiente, lee_ajuste(ajuste::UltimoDependiente));
    etiNombre(5)->setText(EstadoAbierto);
    // The clock is read once for both labels, so around midnight the date and the time still
    // belong to the same moment.
    const QDateTime ahora = QDateTime::currentDateTime();
    etiNombre(6)->setText(hoy_texto(ahora.date()));
    etiNombre(7)->setText(hora_texto(ahora.time()));
    etiNombre(8)->setText(codigo_y_nombre(QStringLiteral("Cajas"), CajaActual, QStringLiteral("Nombre")));
    // The code at the start of this text is what cliente() reads back later, so the label must
    // keep the "code - name" form.
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), vp().ClienteTickets, QStringLiteral("Razon Social")));
}

void frmTicketVentas::nuevo_empezado()
{
    // The labels are written first and the pole display then copies their text, so the two cannot
    // differ.
    pon_lineas_visor(VisorGracias, VisorSiguiente);
    if (visorActivo_) {
        visor_escribe(etiNombre(0)->text(), 1);
        visor_escribe(etiNombre(2)->text(), 2);
    }
    rejilla_->pon_avanzar(false);
    cargador_->pon_moneda(vp().MonedaPrincipal == 1 ? 1 : 2);
    cargador_->pon_fecha(QDate::currentDate());
    // Passed on after rellena_nuevo() has restored the ticket customer's tariff and group;
    // otherwise the first line could be loaded with the conditions of the previous sale's
    // customer.
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    calcula_totales();
    // Quick tickets go straight to the lines and skip the clerk box, which already holds the last
    // clerk used.
    if (vp().TicketsRapidos)
        foco_rejilla();
    else
        bdCampo(Dependiente)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::imprime()
{
    // The order counts: the user is asked about saving only when there is a format to print with
    // and printing has not been refused. A true answer from pregunta_guardar() stops the command.
    if (entradas_impresion().isEmpty() || rechaza_impresion() || pregunta_guardar())
        return;
    imprime_copias_ticket(*this, false);
}

void frmTicketVentas::al_salir()
{
    // Blanks both lines, so that the last sale does not stay in front of the customer once the
    // window is left.
    if (visorActivo_) {
        visor_escribe(QStringLiteral(" "), 1);
        visor_escribe(QStringLiteral(" "), 2);
    }
}

// ============================================================================ lines

bool frmTicketVentas::es_articulo(const QString& codigo)
{
    return cargador_->es_articulo(codigo);
}

bool frmTicketVentas::carga_articulo(int fila, const QString& codigo)
{
    // The conditions are handed over before each load, so the line is loaded with the tariff,
    // group and taxes in force at that moment.
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    return cargador_->carga_articulo(fila, codigo);
}

void frmTicketVentas::busca_stock(int fila, const QString& cantidad)
{
    cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
    cargador_->busca_stock(fila, cantidad);
}

bool frmTicketVentas::comprueba_talla_color(int fila, int columna, const QString& texto)
{
    return cargador_->comprueba_talla_color(fila, columna, texto);
}

bool frmTicketVentas::linea_en_rango(int fila)
{
    return cargador_->comprueba_rango(fila);
}

bool frmTicketVentas::articulo_acumulado() const
{
    return cargador_->acumulado();
}

bool frmTicketVentas::cerrado() const
{
    return EstadoTicket() == EstadoCerrado;
}

void frmTicketVentas::quita_linea()
{
    cargador_->elimina_linea(-1);
}

void frmTicketVentas::comprueba_impresion_inmediata()
{
    // The tpv:: prefix is needed: without it the name would find this member, which takes no
    // argument, and not the free function that receives the window.
    tpv::comprueba_impresion_inmediata(*this);
}

void frmTicketVentas::busqueda_rejilla(int fila, int columna)
{
    if (columna == columna_ticket::Articulo) {
        busca_articulos();
        return;
    }
    const std::optional<EleccionRejilla> e =
        elige_en_rejilla(*rejilla_, fila, columna, {.precios_tickets = true, .impuestos = impuestosCliente_, .cliente = cliente()}, this);
    // A cancelled choice, or one without a price, leaves the display and the totals as they were.
    if (!e || e->precio.isEmpty())
        return;
    // The price chosen, or the one of the size and colour, on the pole display.
    const QString pvp = QStringLiteral("PVP: ") + formatea(QVariant(a_doble(e->precio)), vp().MonedaPrincipal);
    etiNombre(2)->setText(pvp);
    if (visorActivo_)
        visor_escribe(pvp, 2);
    if (e->talla_color)
        calcula_totales();
}

// ============================================================================ ticket commands

void frmTicketVentas::aplaza_ticket()
{
    // Works in three stages: refuse a stored ticket that can no longer be deferred, ask for
    // confirmation, then store with the deferred state. The refusal comes first so that nobody
    // confirms something that cannot be done.
    const QString titulo = windowTitle();
    if (!estado_.anadiendo() && mostrado_ != 0) {
        // A finished sale stays finished, changed or not: it is said so and everything stays
        // on screen as it was.
        QString motivo;
        try {
            motivo = motivo_no_aplazable(base_datos(), mostrado_);
        } catch (const ErrorTPV& e) {
            informa_error(e);
            return;
        }
        // An empty reason means the ticket may be deferred. A database error has already returned
        // above, so it is not mistaken for permission.
        if (!motivo.isEmpty()) {
            informa(motivo, titulo);
            foco_rejilla();
            return;
        }
    }
    if (mensaje(QStringLiteral("¿Aplazar el ticket?"), Icono::Pregunta, Botones::SiNo, titulo) != Respuesta::Si) {
        foco_rejilla();
        return;
    }
    if (!estado_.hay_cambios() && !aplazadoMostrado_) {
        // No stored ticket to defer and none being entered: a new one starts.
        nuevo_registro();
        return;
    }
    const QString antes = EstadoTicket();
    pon_estado(EstadoAplazado);
    if (!guarda_registro()) {
        pon_estado(antes);
        return;
    }
    // Shown before nuevo_registro(), since the message needs the number of the ticket just stored
    // and the new one takes its place on screen.
    informa(QStringLiteral("Ticket número ") + QString::number(mostrado_) + QStringLiteral(" aplazado"), titulo);
    QCoreApplication::processEvents();
    nuevo_registro();
}

void frmTicketVentas::ver_aplazados()
{
    // What is on screen is asked about before another ticket replaces it.
    if (pregunta_guardar())
        return;
    const std::optional<std::int32_t> n = elige_ticket_aplazado(this);
    // The ticket may be gone by the time it is chosen, so it is looked up again; if it is missing,
    // the current one stays on screen.
    if (!n || !existe_ticket(base_datos(), *n))
        return;
    estado_.consulta();
    estado_.pon_hay_registros(true);
    // Has to be false before muestra_registro(): documento_mostrado() opens a deferred ticket for
    // editing only when PrimeraVez is off.
    PrimeraVez = false;
    mostrado_ = *n;
    muestra_registro();
    QCoreApplication::processEvents();
    foco_rejilla();
}

void frmTicketVentas::cambia_cliente()
{
    const QString titulo = windowTitle();
    if (EstadoTicket() == EstadoCerrado) {
        informa(QStringLiteral("Imposible cambiar el cliente a un ticket cerrado."), titulo);
        return;
    }
    const QString codigo = elige_cliente_ticket();
    if (!codigo.isEmpty()) {
        const std::int32_t n = a_largo(codigo);
        pon_cliente(codigo);
        if (const std::optional<CondicionesCliente> c = condiciones_cliente(base_datos(), n)) {
            if (c->tarifa)
                tarifaCliente_ = *c->tarifa;
            grupoDescuento_ = c->grupo_descuento;
            // The discount box is filled before calcula_totales(), which reads the percentage from
            // its text.
            pon_casilla(PorcentajeDto, c->descuento_pp);
        }
        cargador_->pon_parte({tarifaCliente_, grupoDescuento_, impuestosCliente_});
        calcula_totales();
        QCoreApplication::processEvents();
    }
    foco_rejilla();
}

void frmTicketVentas::abona_ticket()
{
    if (EstadoTicket() == EstadoCerrado) {
        informa(QStringLiteral("Imposible hacer abono a un ticket cerrado."), windowTitle());
        foco_rejilla();
        return;
    }
    // The editor is closed before the quantities are turned round, or its text could later
    // overwrite one already changed.
    if (rejilla_->editor_abierto())
        rejilla_->cierra_editor(true);
    ModeloLineas* m = rejilla_->modelo();
    for (int f = 0; f < m->rowCount(); ++f) {
        if (m->vacia(f))
            continue;
        // Each filled line changes sign on its own: 2 becomes -2, and -3 becomes 3. A ticket with
        // 2 and -1 therefore turns into -2 and 1, and running the command again brings back the
        // first quantities.
        const double q = a_doble(m->texto(f, columna_ticket::Cantidad));
        const QString abs = formatea(QVariant(std::fabs(q)), Cantidades);
        m->pon_texto(f, columna_ticket::Cantidad,
                     q >= 0 ? formatea(QVariant(a_doble(QLatin1Char('-') + abs)), Cantidades) : abs);
    }
    // The quantities were written straight into the model, so the ticket is marked as changed here
    // and its totals are redone.
    marca_modificado();
    calcula_totales();
    foco_rejilla();
}

// ============================================================================ the finish's view of the window

QString frmTicketVentas::texto_total() const
{
    return etiImportes(8)->text();
}

QString frmTicketVentas::texto_entregado() const
{
    return bdCampo(Entrega)->text();
}

QString frmTicketVentas::texto_cambio() const
{
    return etiImportes(9)->text();
}

bool frmTicketVentas::entrega_a_cuenta() const
{
    return cuenta_->isChecked();
}

std::int32_t frmTicketVentas::cliente() const
{
    // The code is taken from the front of the label's text: "7 - Contado" gives 7.
    return codigo_de_lista(etiNombre(9)->text());
}

void frmTicketVentas::pon_cliente(const QString& codigo)
{
    // Changes the customer's label and marks the ticket as changed, but touches neither tariff,
    // group nor totals; cambia_cliente() does that after calling it.
    const std::int32_t n = a_largo(codigo);
    clienteElegido_ = n;
    etiNombre(9)->setText(codigo_y_nombre(QStringLiteral("Clientes"), n, QStringLiteral("Razon Social")));
    marca_modificado();
}

std::int32_t frmTicketVentas::dependiente() const
{
    return a_largo(bdCampo(Dependiente)->text());
}

void frmTicketVentas::pon_estado(const QString& estado)
{
    // Only the label changes; nothing reaches the database until guarda_registro() runs.
    etiNombre(5)->setText(estado);
}

void frmTicketVentas::foco_entregado()
{
    bdCampo(Entrega)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::foco_descuento()
{
    bdCampo(PorcentajeDto)->setFocus(Qt::OtherFocusReason);
}

void frmTicketVentas::foco_rejilla()
{
    rejilla_->vista()->setFocus(Qt::OtherFocusReason);
}

QString frmTicketVentas::numero_ticket() const
{
    return bdCampo(Numero)->text();
}

void frmTicketVentas::pon_lineas_visor(const QString& linea1, const QString& linea2)
{
    etiNombre(0)->setText(linea1);
    etiNombre(2)->setText(linea2);
}

std::optional<std::int32_t> frmTicketVentas::formato_impresion() const
{
    // The first entry is the format used; with no entries there is no value, and the caller has to
    // cope with that.
    const QStringList entradas = entradas_impresion();
    if (entradas.isEmpty())
        return std::nullopt;
    return codigo_de_lista(entradas.first());
}

LineaEnPantalla frmTicketVentas::linea_actual() const
{
    const ModeloLineas* m = rejilla_->modelo();
    // Without a current row the index can be negative; it is raised to 0, so the first line is
    // read instead.
    const int f = std::max(0, rejilla_->fila());
    return {m->texto(f, columna_ticket::Articulo), m->texto(f, columna_ticket::Descripcion),
            m->texto(f, columna_ticket::Cantidad), m->texto(f, columna_ticket::Precio),
            m->texto(f, columna_ticket::Dto),      m->texto(f, columna_ticket::Importe)};
}

// ============================================================================ boxes and keys

QString frmTicketVentas::texto_pista_entrega() const
{
    // Names the currency the ticket is not in, since that is the one F9 takes the amount in.
    return QStringLiteral("  F9 Entrega en ") + (en_pesetas() ? monedaPrincipal_ : monedaSecundaria_);
}

bool frmTicketVentas::casilla_dejada(int indice)
{
    // Returns true for the three boxes handled here and false for the others, which are left to
    // the caller. An empty box stays empty and is not formatted as a zero.
    QLineEdit* c = bdCampo(indice);
    switch (indice) {
    case PorcentajeDto:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), Descuento));
        calcula_totales();
        muestra_en_visor(*this, QStringLiteral("TOTAL"), texto_total());
        return true;
    // A discount typed as an amount is kept as a percentage: 4 on a gross of 80 gives 4 * 100 / 80
    // = 5. calcula_totales() then rewrites the amount from that percentage, so one without an
    // exact percentage may come back slightly different.
    case ImporteDto: {
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), en_pesetas() ? 1 : 2));
        // With a gross of 0 the percentage stays as it was, which avoids dividing by zero.
        const double bruto = a_doble(etiImportes(1)->text());
        if (bruto != 0)
            bdCampo(PorcentajeDto)->setText(formatea(QVariant(a_doble(c->text()) * 100.0 / bruto), Descuento));
        calcula_totales();
        muestra_en_visor(*this, QStringLiteral("TOTAL"), texto_total());
        return true;
    }
    case Entrega:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), vp().MonedaPrincipal));
        calcula_cambio();
        if (finalizarPendiente_) {
            // Lowered before the finish starts: if the finish moves the focus and this box is left
            // again, the ticket is not finished twice. It runs here because the amount is now
            // formatted and the change is up to date.
            finalizarPendiente_ = false;
            finaliza_ticket(*this);
        }
        return true;
    default:
        return false;
    }
}

void frmTicketVentas::pide_entrega_otra_moneda()
{
    const QString otra = en_pesetas() ? monedaPrincipal_ : monedaSecundaria_;
    // The proposal is rounded to whole units, so 2495.79 is offered as 2496.
    const double propuesto = std::round(a_doble(etiEuro(22)->text()));
    // Asks again until the text is a number or the user cancels or leaves it empty; each retry
    // offers the first proposal, not the rejected text.
    for (;;) {
        const std::optional<QString> r =
            dialogos().entrada(QStringLiteral("Entrega en ") + otra + QStringLiteral(": "), windowTitle(),
                               QString::number(propuesto, 'f', 0), false);
        if (!r || r->isEmpty())
            return;
        if (!es_numerico(*r)) {
            informa(QStringLiteral("Solo se permiten importes numéricos."), windowTitle());
            continue;
        }
        const int propia = en_pesetas() ? Pesetas : Euros;
        // The typed amount is in the currency opposite to the ticket's, so the source is the
        // reverse of propia. On a ticket in euros, 1000 pesetas become about 6.01 euros.
        const double importe = convierte(a_doble(*r), propia == Pesetas ? Euros : Pesetas, propia);
        // Only the box is filled; casilla_dejada() formats it again and works out the change when
        // the box is left.
        bdCampo(Entrega)->setText(formatea(QVariant(importe), TotalDocumento));
        return;
    }
}

bool frmTicketVentas::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    // F9 on the amount given takes it in the other currency.
    if (e->key() == Qt::Key_F9 && objeto == bdCampo(Entrega)) {
        pide_entrega_otra_moneda();
        return true;
    }
    return false;
}

bool frmTicketVentas::intro_en_casilla(int indice)
{
    // Enter on the amount given finishes a ticket being entered or completed; on a stored
    // closed one it does nothing.
    if (indice != Entrega)
        return true;
    if (EstadoTicket() == EstadoAplazado || estado_.hay_cambios()) {
        // Only raises the flag. Returning true lets Enter move on, and casilla_dejada() runs the
        // finish as the box is left; finishing here would use an amount not yet formatted and an
        // old change.
        finalizarPendiente_ = true;
        return true;
    }
    return false;
}

// ============================================================================ deferred list

std::optional<std::int32_t> elige_ticket_aplazado(QWidget* padre)
{
    // The search window in its deferred-ticket mode: listed at once through their index.
    const PeticionBusqueda aplazados = peticion_tickets_aplazados();
    // The dialog lives on the stack, so its fields are filled before it runs and its result is
    // read before this function returns.
    frmBuscar b(padre);
    b.tabla = aplazados.tabla;
    b.Campo1 = aplazados.campo1;
    b.Campo2 = aplazados.campo2;
    b.Actualiza = true;
    b.modelo = ModeloTicketsAplazados;
    dialogos().ejecuta(b);
    // Leaving the list without a choice gives no value, which ver_aplazados() takes as nothing to
    // do.
    if (!b.Eleccion || b.Resultado1.isEmpty())
        return std::nullopt;
    return a_largo(b.Resultado1);
}

// ============================================================================ registry

void registra_ventana_tickets(frmTPV* p)
{
    registra_ventana(QStringLiteral("frmTicketVentas"), [] { return new frmTicketVentas(ventana_principal()); });
    // Without a main window only the factory is registered, and the menu command is left
    // unconnected.
    if (p)
        p->comandos().conecta(ComandoTickets, [](frmTPV& principal) {
            // The till is asked for at each use of the command and handed over by name with the
            // title. CajaActual ends up in the header label and in every ticket saved from that
            // window.
            const std::int32_t caja = elige_caja();
            principal.abre_ventana(QStringLiteral("frmTicketVentas"),
                                   {{QStringLiteral("NombreDocumento"), TituloTickets},
                                    {QStringLiteral("CajaActual"), caja}});
        });
}

}  // namespace tpv
