#include "documents/factura_venta.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "documents/controlador_cabecera.h"
#include "documents/dialogo_imprimir.h"
#include "documents/selector_rejilla.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/conversiones.h"
#include "rules/formatos_impresion.h"
#include "rules/recibos_documento.h"
#include "rules/tesoreria.h"
#include "rules/tickets.h"
#include "rules/tipos_documento.h"
#include "rules/totales.h"
#include "rules/totales_factura.h"
#include "rules/totales_ticket.h"
#include "rules/vista_factura.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QComboBox>
#include <algorithm>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tpv {

namespace {

// The header boxes, by their index.
enum Campo : int {
    Numero = 0,
    Fecha = 1,
    Cliente = 4,
    Representante = 6,
    Comision = 7,
    FormaDePago = 8,
    Caducidad = 9,
    DtoPP = 20,
    Gastos = 21,
    Portes = 22,
};

// The lists of rows.
enum Filas : int { ListaRecibos = 0, ListaTickets = 1 };

QString texto_fecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace

// ============================================================================ construction

frmFacVentas::frmFacVentas(QWidget* padre) : VentanaDocumento(descripcion_factura, TipoFacturasVenta, padre)
{
    // The window opens on the last document; a new one is started only when asked for.
    PrimeraVez = false;
}

frmFacVentas::~frmFacVentas() = default;

bool frmFacVentas::es_nota() const
{
    return tipo().nombre == TipoNotasVenta;
}

bool frmFacVentas::disponible() const
{
    // The notes exist only for serie B.
    return !tipo().serie_b || vp().ModoBActivo;
}

QToolButton* frmFacVentas::btnBuscar(int i) const
{
    if (QToolButton* b = botones_.value(i))
        return b;
    return findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i));
}

void frmFacVentas::construida()
{
    // The invoice's line entry: prices without tax, offers on the document's date.
    entrada_ = new EntradaFactura(rejilla_, this);
    connect(entrada_, &EntradaFactura::totales_pedidos, this, [this] { calcula_totales(); });
    connect(entrada_->cargador(), &CargadorLineas::alta_abierta, this, [this] { altaArticuloPendiente_ = true; });
    connect(rejilla_, &RejillaLineas::fin_lineas, this, [this] { bdCampo(DtoPP)->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::intro_fin_linea, this, [this] { btnNuevo_->setFocus(Qt::OtherFocusReason); });
    connect(rejilla_, &RejillaLineas::busqueda_pedida, this, [this](int f, int c) { busqueda_rejilla(f, c); });
    // The customer, agent, payment method and postal code boxes.
    ConfiguracionCabecera cabecera;
    cabecera.recalcula = [this] {
        pon_parte();
        calcula_totales();
    };
    cabecera.recalcula_plazos = [this] { calcula_vencimientos(); };
    controlador_ = std::make_unique<ControladorCabecera>(*this, std::move(cabecera));
}

void frmFacVentas::activada()
{
    // Back from the quick creation of an article: the editor again on its code.
    CargadorLineas* c = entrada_->cargador();
    if (c->alta_pendiente() || altaArticuloPendiente_) {
        c->limpia_alta_pendiente();
        altaArticuloPendiente_ = false;
        rejilla_->ir_a(rejilla_->fila(), columna_factura::Articulo);
        rejilla_->vista()->setFocus(Qt::OtherFocusReason);
        rejilla_->abre_editor(32);
    }
}

void frmFacVentas::busqueda_rejilla(int fila, int columna)
{
    if (columna == columna_factura::Articulo) {
        busca_articulos();
        return;
    }
    const std::optional<EleccionRejilla> e = elige_en_rejilla(
        *rejilla_, fila, columna, {.precios_tickets = false, .impuestos = ImpuestosCliente(), .cliente = a_largo(bdCampo(Cliente)->text())},
        this);
    if (e && e->talla_color)
        calcula_totales();
}

void frmFacVentas::completa_cabecera(QGridLayout* g)
{
    // The tickets of a cash-close invoice, beside the general data, with the button that opens
    // the chosen one.
    if (QTreeView* tickets = lista_filas(ListaTickets)) {
        QWidget* hoja = g->parentWidget();
        auto* rotulo_tickets = rotulo(QStringLiteral("Tickets:"), hoja);
        rotulo_tickets->setObjectName(QStringLiteral("etiTickets"));
        rotulo_tickets->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        auto* abrir = new QToolButton(hoja);
        abrir->setObjectName(QStringLiteral("btnBuscar1"));
        abrir->setText(QStringLiteral("..."));
        abrir->setFocusPolicy(Qt::NoFocus);
        botones_.insert(1, abrir);
        connect(abrir, &QToolButton::clicked, this, [this] { abre_ticket(); });
        tickets->setMaximumHeight(px(1500));
        g->addWidget(rotulo_tickets, 0, 7);
        g->addWidget(abrir, 0, 8, Qt::AlignRight);
        g->addWidget(tickets, 1, 7, 3, 2);
        g->setColumnStretch(6, 1);
    }
    // The commission amount in the other currency, and the mark of a document converted or
    // sent to the accounts.
    if (QTabWidget* t = tabFichero()) {
        auto* comerciales = static_cast<QGridLayout*>(t->widget(1)->layout());
        auto* otra = new QHBoxLayout;
        otra->addWidget(etiEuro(9));
        otra->addWidget(picEuro(9));
        otra->addWidget(picPts(9));
        comerciales->addLayout(otra, 1, 6);
        facturado_ = valor(t->widget(1), QStringLiteral("etiFacturado"), Qt::AlignCenter);
        facturado_->setMinimumWidth(px(2400));
        comerciales->addWidget(facturado_, 3, 5, 1, 2);
        comerciales->setColumnStretch(7, 1);
        static_cast<QGridLayout*>(t->widget(2)->layout())->setColumnStretch(6, 1);

        // The receipts: open the chosen one, print it.
        auto* recibos = static_cast<QGridLayout*>(t->widget(3)->layout());
        auto* botonesRecibos = new QHBoxLayout;
        for (int i : {9, 10}) {
            auto* b = new QToolButton(t->widget(3));
            b->setObjectName(QStringLiteral("btnBuscar%1").arg(i));
            b->setText(i == 9 ? QStringLiteral("Ver") : QStringLiteral("Imprimir"));
            b->setFocusPolicy(Qt::NoFocus);
            botones_.insert(i, b);
            botonesRecibos->addWidget(b);
        }
        botonesRecibos->addStretch(1);
        recibos->addLayout(botonesRecibos, 1, 0, 1, 2);
        connect(botones_.value(9), &QToolButton::clicked, this, [this] { abre_recibo(); });
        connect(botones_.value(10), &QToolButton::clicked, this, [this] { imprime_recibo(); });
    }
}

void frmFacVentas::completa_totales(QHBoxLayout* h, QGridLayout* totales)
{
    QWidget* marco = h->parentWidget();
    bases_ = new RejillaBases(marco);
    bases_->setObjectName(QStringLiteral("gridBases"));
    bases_->setMaximumHeight(px(1500));
    h->insertWidget(0, bases_, 1);
    bdCampo(Portes)->setProperty("Tag", QStringLiteral("ULTIMO"));
    QFont f = etiImportes(8)->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    etiImportes(8)->setFont(f);
    auto* otra = new QHBoxLayout;
    otra->addWidget(etiEuro(8));
    otra->addWidget(picEuro(8));
    otra->addWidget(picPts(8));
    totales->addLayout(otra, 3, 5);
}

void frmFacVentas::completa_bajo_rejilla(QVBoxLayout* capa)
{
    auto* botones = new QHBoxLayout;
    btnNuevo_ = new QPushButton(QStringLiteral("&Nuevo Artículo"), this);
    btnNuevo_->setObjectName(QStringLiteral("btnArtNuevo"));
    btnEliminar_ = new QPushButton(QStringLiteral("&Eliminar Artículo"), this);
    btnEliminar_->setObjectName(QStringLiteral("btnArtEliminar"));
    botones->addWidget(btnNuevo_);
    botones->addWidget(btnEliminar_);
    botones->addStretch(1);
    capa->addLayout(botones);
    connect(btnNuevo_, &QPushButton::clicked, this, [this] { nuevo_articulo(false); });
    connect(btnEliminar_, &QPushButton::clicked, this, [this] { elimina_articulo(); });
}

QList<QWidget*> frmFacVentas::controles_documento() const
{
    QList<QWidget*> r{bases_, btnNuevo_, btnEliminar_, static_cast<QWidget*>(lista(0)), static_cast<QWidget*>(lista(1))};
    for (QToolButton* b : botones_)
        r << b;
    for (const CasillaDocumento& c : descripcion().casillas)
        if (c.busqueda)
            r << findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(c.indice));
    r.removeAll(nullptr);
    return r;
}

// ============================================================================ the invoice's policy

void frmFacVentas::prepara_documento()
{
    monedaPrincipal_ = lee_ajuste(ajuste::TextoMonedaPrincipal);
    if (monedaPrincipal_.isEmpty())
        monedaPrincipal_ = QStringLiteral("Euros");
    monedaSecundaria_ = lee_ajuste(ajuste::TextoMonedaSecundaria);
    if (monedaSecundaria_.isEmpty())
        monedaSecundaria_ = QStringLiteral("Pesetas");
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    muestra_pictures(vp().MonedaPrincipal);
    rejilla_->pon_avanzar(false);
}

QString frmFacVentas::moneda_mostrada() const
{
    return etiNombre(1)->text();
}

bool frmFacVentas::en_pesetas() const
{
    return moneda_mostrada() == monedaSecundaria_;
}

void frmFacVentas::pon_moneda(int moneda)
{
    etiNombre(1)->setText(moneda == 1 ? monedaSecundaria_ : monedaPrincipal_);
    muestra_pictures(moneda);
    // Expenses and carriage are amounts of the document's currency.
    for (int i : {Gastos, Portes})
        if (!bdCampo(i)->text().isEmpty())
            bdCampo(i)->setText(formatea(QVariant(a_doble(bdCampo(i)->text())), moneda == 1 ? Pesetas : Euros));
    entrada_->cargador()->pon_moneda(moneda == 1 ? 1 : 2);
}

void frmFacVentas::limpia_propio()
{
    for (QLabel* l : std::as_const(euros_))
        l->clear();
    if (facturado_)
        facturado_->clear();
    bases_->limpia();
    recibos_.clear();
    albaranes_.clear();
}

void frmFacVentas::pon_parte()
{
    entrada_->cargador()->pon_parte({TarifaCliente(), GrupoDescuentoCliente(), ImpuestosCliente()});
}

int frmFacVentas::TarifaCliente() const
{
    return controlador_->tarifa();
}

int frmFacVentas::GrupoDescuentoCliente() const
{
    return int(controlador_->grupo_descuento());
}

QString frmFacVentas::ImpuestosCliente() const
{
    return controlador_->impuestos();
}

void frmFacVentas::muestra_documento(const Documento& d)
{
    const int moneda = moneda_documento(d.cabecera.moneda);
    pon_moneda(moneda);
    if (facturado_)
        facturado_->setText(d.cabecera.facturado ? campo(d.cabecera, QStringLiteral("Documento")).toString()
                                                 : QStringLiteral("NO FACTURADO"));
    VistaFactura vista;
    try {
        vista = vista_factura(base_datos(), d);
    } catch (const ErrorTPV& e) {
        // The delivery notes, tickets or receipts cannot be read now: the lines as stored.
        informa_error(e);
        for (const LineaDocumento& l : d.lineas)
            vista.filas.push_back({TipoFilaFactura::Linea, 0, l});
    }
    albaranes_ = vista.albaranes;
    pon_filas_factura(*rejilla_->modelo(), vista.filas, moneda);
    if (!d.lineas.empty())
        calcula_totales();
    std::vector<QStringList> tickets;
    for (const FilaTicketFactura& t : vista.tickets)
        tickets.push_back({t.numero, t.fecha, t.total});
    pon_filas(ListaTickets, tickets);
    // The stored receipts, whatever the payment method would give now.
    pon_recibos(vista.recibos);
}

void frmFacVentas::documento_mostrado(const Documento& d)
{
    entrada_->cargador()->pon_fecha(d.cabecera.fecha);
    controlador_->documento_mostrado(d.cabecera.tercero);
    pon_parte();
}

void frmFacVentas::pon_recibos(std::vector<FilaReciboFactura> recibos)
{
    recibos_ = std::move(recibos);
    std::vector<QStringList> filas;
    for (const FilaReciboFactura& r : recibos_)
        filas.push_back(r.textos());
    pon_filas(ListaRecibos, filas);
    suma_recibos();
}

void frmFacVentas::suma_recibos()
{
    const SumaRecibos s = tpv::suma_recibos(recibos_, a_doble(etiImportes(8)->text()), en_pesetas() ? 1 : 2);
    etiImportes(9)->setText(s.texto_suma);
    etiImportes(10)->setText(s.texto_pendiente);
}

void frmFacVentas::rellena_nuevo()
{
    pon_casilla(Fecha, QDate::currentDate());
    pon_moneda(vp().MonedaPrincipal);
    if (facturado_)
        facturado_->setText(QStringLiteral("NO FACTURADO"));
}

void frmFacVentas::nuevo_empezado()
{
    rejilla_->pon_avanzar(false);
    entrada_->cargador()->pon_fecha(QDate::currentDate());
    controlador_->nuevo_empezado();
    pon_parte();
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    bdCampo(Numero)->setFocus(Qt::OtherFocusReason);
}

Documento frmFacVentas::documento_de_pantalla() const
{
    Documento d;
    // A stored document keeps its currency; a new one takes the principal currency.
    d.cabecera.moneda = leido_ && !estado_.anadiendo() ? leido_->cabecera.moneda : vp().MonedaPrincipal;
    // The rows of the delivery notes fold back into their "ALBARAN<n>" lines.
    d.lineas = lineas_a_guardar(filas_factura(*rejilla_->modelo()), leido_ ? leido_->lineas : std::vector<LineaDocumento>{});
    return d;
}

bool frmFacVentas::comprueba_antes_de_guardar()
{
    // A date that is no date is never stored as an empty one.
    for (int i : {Fecha, Caducidad}) {
        QLineEdit* c = bdCampo(i);
        if (!c->text().trimmed().isEmpty() && !lee_fecha(c->text())) {
            informa(QStringLiteral("Fecha incorrecta."), windowTitle());
            c->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// ============================================================================ totals

void frmFacVentas::calcula_totales()
{
    const bool antes = llenando_;
    llenando_ = true;
    CabeceraTotales c;
    c.moneda = en_pesetas() ? 1 : 2;
    c.descuento_pp = a_doble(bdCampo(DtoPP)->text());
    c.gastos = a_doble(bdCampo(Gastos)->text());
    c.portes = a_doble(bdCampo(Portes)->text());
    c.comision = a_doble(bdCampo(Comision)->text());
    c.comision_total = lista(0)->currentText() == QStringLiteral("Total");
    const TotalesFactura t = calcula_totales_factura(tipo().nombre, filas_factura(*rejilla_->modelo()), c, albaranes_);
    muestra_importes_factura(*rejilla_->modelo(), t.importes);
    etiImportes(1)->setText(t.suma_bruto);
    etiImportes(2)->setText(t.dtos_lineales);
    if (t.porcentaje_de_albaranes)
        bdCampo(DtoPP)->setText(t.porcentaje_pronto_pago);
    etiImportes(3)->setText(t.importe_pronto_pago);
    etiImportes(4)->setText(t.suma_neto);
    bases_->muestra(t.bases);
    etiImportes(5)->setText(t.suma_bases);
    etiImportes(6)->setText(t.suma_iva);
    etiImportes(7)->setText(t.suma_re);
    pon_total(t.texto_total, t.total_otra_moneda);
    etiImportes(0)->setText(t.texto_comision);
    etiEuro(9)->setText(t.comision_otra_moneda);
    llenando_ = antes;
    calcula_vencimientos();
}

void frmFacVentas::calcula_vencimientos()
{
    // A new document shows the receipts its save will write; a stored one shows its own (an
    // edit that changes the total or the payment lays its pending ones out again when saved).
    if (!estado_.anadiendo()) {
        suma_recibos();
        return;
    }
    Documento d = documento_de_pantalla();
    d.tipo = tipo().nombre;
    d.cabecera.numero = a_largo(bdCampo(Numero)->text());
    d.cabecera.fecha = lee_fecha(bdCampo(Fecha)->text()).value_or(QDate::currentDate());
    d.cabecera.tercero = a_largo(bdCampo(Cliente)->text());
    pon_campo(d.cabecera, QStringLiteral("Forma de Pago"), a_largo(bdCampo(FormaDePago)->text()));
    std::vector<FilaReciboFactura> filas;
    try {
        for (const MovimientoTesoreria& m : plan_recibos(base_datos(), d, a_doble(etiImportes(8)->text())))
            filas.push_back(fila_recibo(m));
    } catch (const ErrorTPV&) {
        // The schedule cannot be read now: none is shown, the save still lays it out.
    }
    pon_recibos(std::move(filas));
}

// ============================================================================ boxes and keys

bool frmFacVentas::casilla_dejada(int indice)
{
    QLineEdit* c = bdCampo(indice);
    switch (indice) {
    case Fecha:
    case Caducidad:
        valida_fecha(c);
        if (indice == Fecha) {
            entrada_->cargador()->pon_fecha(lee_fecha(c->text()).value_or(QDate::currentDate()));
            calcula_vencimientos();
        }
        return true;
    case Comision:
    case DtoPP:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), Descuento));
        calcula_totales();
        return true;
    case Gastos:
    case Portes:
        if (!c->text().isEmpty())
            c->setText(formatea(QVariant(a_doble(c->text())), en_pesetas() ? Pesetas : Euros));
        calcula_totales();
        return true;
    default:
        return controlador_->casilla_dejada(indice);
    }
}

bool frmFacVentas::intro_en_casilla(int indice)
{
    // Enter in the last box offers to save what is pending; the focus stays there.
    if (indice != Portes)
        return true;
    if (estado_.hay_cambios() &&
        mensaje(mensaje_guardar(), Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si)
        guarda_registro();
    return false;
}

bool frmFacVentas::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_F6:
        abre_recibo();
        return false;
    case Qt::Key_F7:
        abre_ticket();
        return false;
    case Qt::Key_F8:
        imprime_recibo();
        return false;
    case Qt::Key_Escape:
        // Esc in the date of a stored document drops its changes, as in the number box.
        if (objeto == bdCampo(Fecha) && !estado_.anadiendo()) {
            cancela_registro();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ============================================================================ lines

bool frmFacVentas::carga_linea(int fila, const QString& codigo)
{
    pon_parte();
    return entrada_->carga_articulo(fila, codigo);
}

void frmFacVentas::quita_linea()
{
    entrada_->cargador()->elimina_linea(-1);
    calcula_totales();
}

// ============================================================================ deleting

bool frmFacVentas::confirma_eliminacion()
{
    const QString titulo = windowTitle();
    if (mensaje(QStringLiteral("Confirma la eliminación  ") + descripcion().textos.del + descripcion().singular +
                    QStringLiteral("\n nº ") + QString::number(mostrado_) + QStringLiteral(" de fecha ") + bdCampo(Fecha)->text(),
                Icono::Pregunta, Botones::SiNo, titulo) != Respuesta::Si)
        return false;
    // The second answer only says whether the receipts go too; the document goes either way.
    eliminarRecibos_ = mensaje(es_nota() ? QStringLiteral("¿Desea eliminar también los cobros de la nota?")
                                         : QStringLiteral("¿Desea eliminar también los recibos de la factura?"),
                               Icono::Pregunta, Botones::SiNo, titulo) == Respuesta::Si;
    return true;
}

std::optional<std::int32_t> frmFacVentas::elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero)
{
    return almacen.elimina(numero, eliminarRecibos_);
}

ResultadoGuardado frmFacVentas::guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                                 const std::optional<Documento>& leido)
{
    // A new document writes the schedule shown; an edited one lays its pending receipts out again.
    OpcionesGuardado opciones;
    opciones.recibos = RecibosGuardado::Plazos;
    return almacen.guarda(documento, nuevo, opciones, QDateTime::currentDateTime(), leido);
}

// ============================================================================ receipts and tickets

void frmFacVentas::abre_fila(int indice, const QString& clave)
{
    const QString ventana = indice == ListaRecibos ? QStringLiteral("frmRecibosPagos") : QStringLiteral("frmTicketVentas");
    // A window this program does not have yet opens nothing.
    if (!existe_ventana(ventana))
        return;
    abre_ficha(ventana, clave, indice == ListaRecibos ? tipo().tabla_tesoreria : QString::fromLatin1(TipoTickets));
}

void frmFacVentas::abre_recibo()
{
    const QString clave = fila_elegida(ListaRecibos);
    if (!clave.isEmpty())
        abre_fila(ListaRecibos, clave);
}

void frmFacVentas::abre_ticket()
{
    const QString clave = fila_elegida(ListaTickets);
    if (!clave.isEmpty())
        abre_fila(ListaTickets, clave);
}

void frmFacVentas::imprime_recibo()
{
    if (numero_filas(ListaRecibos) == 0)
        return;
    QStringList entradas;
    try {
        entradas = entradas_formatos(base_datos(), tipo().tabla_tesoreria);
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    if (entradas.isEmpty())
        return;
    const QString titulo = windowTitle();
    if (estado_.anadiendo()) {
        const TextosDocumento& t = descripcion().textos;
        const QString s = descripcion().singular;
        informa(QStringLiteral("No existe ") + t.ningun + s + QLatin1Char(' ') + t.activo + QStringLiteral(".\nDebe de guardar ") +
                    t.el + s + QStringLiteral(" que se está creando."),
                titulo);
        return;
    }
    if (pregunta_guardar())
        return;
    const QString recibo = fila_elegida(ListaRecibos);
    ejecuta_comando([&] {
        imprime_documentos(this, tipo().tabla_tesoreria, codigo_de_lista(entradas.first()), entradas.first(), recibo);
    });
}

// ============================================================================ registry

void registra_ventana_facturas()
{
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas(ventana_principal()); });
}

}  // namespace tpv
