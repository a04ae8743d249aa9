#include "documents/ventana_venta.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/cargador_lineas.h"
#include "documents/controlador_cabecera.h"
#include "documents/rejilla_bases.h"
#include "documents/rejilla_lineas.h"
#include "documents/selector_rejilla.h"
#include "masters/moneda_secundaria.h"
#include "platform/dialogos.h"
#include "rules/conversiones.h"
#include "rules/vista_factura.h"
#include "shell/codigos.h"
#include "shell/medidas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tpv {

namespace {

// The header boxes, by their index.
enum Campo : int {
    Numero = 0,
    Fecha = 1,
    Cliente = 4,
    Comision = 7,
    Caducidad = 9,
    DtoPP = 20,
    Gastos = 21,
    Portes = 22,
};

}  // namespace

VentanaVenta::VentanaVenta(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre)
    : VentanaDocumento(descripciones, nombre, padre)
{
}

VentanaVenta::~VentanaVenta() = default;

QToolButton* VentanaVenta::btnBuscar(int i) const
{
    if (QToolButton* b = botones_.value(i))
        return b;
    return findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i));
}

// ============================================================================ construction

void VentanaVenta::construida()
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
    cabecera.recalcula_plazos = [this] { totales_calculados(); };
    controlador_ = std::make_unique<ControladorCabecera>(*this, std::move(cabecera));
}

void VentanaVenta::activada()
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

void VentanaVenta::busqueda_rejilla(int fila, int columna)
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

void VentanaVenta::completa_cabecera(QGridLayout* generales)
{
    // The boxes keep to the left; the spare width goes beyond the last of them.
    generales->setColumnStretch(6, 1);
    if (QTabWidget* t = tabFichero()) {
        static_cast<QGridLayout*>(t->widget(1)->layout())->setColumnStretch(7, 1);
        static_cast<QGridLayout*>(t->widget(2)->layout())->setColumnStretch(6, 1);
    }
}

void VentanaVenta::completa_totales(QHBoxLayout* h, QGridLayout* totales)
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
    // The commission amount in the other currency, beside it on the commercial tab (the
    // other-currency labels are made with the totals panel).
    if (QTabWidget* t = tabFichero()) {
        auto* comision = new QHBoxLayout;
        for (QWidget* w : std::initializer_list<QWidget*>{etiEuro(9), picEuro(9), picPts(9)})
            comision->addWidget(w);
        static_cast<QGridLayout*>(t->widget(1)->layout())->addLayout(comision, 1, 6);
    }
}

void VentanaVenta::completa_bajo_rejilla(QVBoxLayout* capa)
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

QList<QWidget*> VentanaVenta::controles_documento() const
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

// ============================================================================ the sales policy

void VentanaVenta::prepara_documento()
{
    monedaPrincipal_ = nombre_moneda(2);
    monedaSecundaria_ = nombre_moneda(1);
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    muestra_pictures(vp().MonedaPrincipal);
    rejilla_->pon_avanzar(false);
}

QString VentanaVenta::moneda_mostrada() const
{
    return etiNombre(1)->text();
}

bool VentanaVenta::en_pesetas() const
{
    return moneda_mostrada() == monedaSecundaria_;
}

void VentanaVenta::pon_moneda(int moneda)
{
    etiNombre(1)->setText(moneda == 1 ? monedaSecundaria_ : monedaPrincipal_);
    muestra_pictures(moneda);
    // Expenses and carriage are amounts of the document's currency.
    for (int i : {Gastos, Portes})
        if (!bdCampo(i)->text().isEmpty())
            bdCampo(i)->setText(formatea(QVariant(a_doble(bdCampo(i)->text())), moneda == 1 ? Pesetas : Euros));
    entrada_->cargador()->pon_moneda(moneda == 1 ? 1 : 2);
}

void VentanaVenta::limpia_propio()
{
    for (QLabel* l : std::as_const(euros_))
        l->clear();
    bases_->limpia();
}

void VentanaVenta::pon_parte()
{
    entrada_->cargador()->pon_parte({TarifaCliente(), GrupoDescuentoCliente(), ImpuestosCliente()});
}

int VentanaVenta::TarifaCliente() const
{
    return controlador_->tarifa();
}

int VentanaVenta::GrupoDescuentoCliente() const
{
    return int(controlador_->grupo_descuento());
}

QString VentanaVenta::ImpuestosCliente() const
{
    return controlador_->impuestos();
}

void VentanaVenta::muestra_filas(const std::vector<FilaFactura>& filas, int moneda, bool con_lineas)
{
    pon_filas_factura(*rejilla_->modelo(), filas, moneda);
    if (con_lineas)
        calcula_totales();
}

void VentanaVenta::muestra_documento(const Documento& d)
{
    const int moneda = moneda_documento(d.cabecera.moneda);
    pon_moneda(moneda);
    std::vector<FilaFactura> filas;
    for (const LineaDocumento& l : d.lineas)
        filas.push_back({TipoFilaFactura::Linea, 0, l});
    muestra_filas(filas, moneda, !d.lineas.empty());
}

void VentanaVenta::documento_mostrado(const Documento& d)
{
    entrada_->cargador()->pon_fecha(d.cabecera.fecha);
    controlador_->documento_mostrado(d.cabecera.tercero);
    pon_parte();
}

void VentanaVenta::rellena_nuevo()
{
    pon_casilla(Fecha, QDate::currentDate());
    pon_moneda(vp().MonedaPrincipal);
}

void VentanaVenta::nuevo_empezado()
{
    rejilla_->pon_avanzar(false);
    entrada_->cargador()->pon_fecha(QDate::currentDate());
    controlador_->nuevo_empezado();
    pon_parte();
    if (tabFichero())
        tabFichero()->setCurrentIndex(0);
    bdCampo(Numero)->setFocus(Qt::OtherFocusReason);
}

Documento VentanaVenta::documento_de_pantalla() const
{
    Documento d;
    // A stored document keeps its currency; a new one takes the principal currency.
    d.cabecera.moneda = leido_ && !estado_.anadiendo() ? leido_->cabecera.moneda : vp().MonedaPrincipal;
    // The rows of the delivery notes fold back into their "ALBARAN<n>" lines.
    d.lineas = lineas_a_guardar(filas_factura(*rejilla_->modelo()), leido_ ? leido_->lineas : std::vector<LineaDocumento>{});
    return d;
}

bool VentanaVenta::comprueba_antes_de_guardar()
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

void VentanaVenta::calcula_totales()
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
    const TotalesFactura t = calcula_totales_factura(tipo().nombre, filas_factura(*rejilla_->modelo()), c, albaranes_incluidos());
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
    totales_calculados();
}

// ============================================================================ boxes and keys

bool VentanaVenta::casilla_dejada(int indice)
{
    QLineEdit* c = bdCampo(indice);
    switch (indice) {
    case Fecha:
    case Caducidad:
        valida_fecha(c);
        if (indice == Fecha) {
            entrada_->cargador()->pon_fecha(lee_fecha(c->text()).value_or(QDate::currentDate()));
            totales_calculados();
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

bool VentanaVenta::intro_en_casilla(int indice)
{
    // Enter in the last box offers to save what is pending; the focus stays there.
    if (indice != Portes)
        return true;
    if (estado_.hay_cambios() &&
        mensaje(mensaje_guardar(), Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si)
        guarda_registro();
    return false;
}

bool VentanaVenta::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Esc in the date of a stored document drops its changes, as in the number box.
    if (e->key() == Qt::Key_Escape && objeto == bdCampo(Fecha) && !estado_.anadiendo()) {
        cancela_registro();
        return true;
    }
    return false;
}

// ============================================================================ lines

bool VentanaVenta::carga_linea(int fila, const QString& codigo)
{
    pon_parte();
    return entrada_->carga_articulo(fila, codigo);
}

void VentanaVenta::quita_linea()
{
    entrada_->cargador()->elimina_linea(-1);
    calcula_totales();
}

// ============================================================================ deleting

bool VentanaVenta::confirma_eliminacion()
{
    return mensaje(QStringLiteral("Confirma la eliminación  ") + descripcion().textos.del + descripcion().singular +
                       QStringLiteral("\n nº ") + QString::number(mostrado_) + QStringLiteral(" de fecha ") +
                       bdCampo(Fecha)->text(),
                   Icono::Pregunta, Botones::SiNo, windowTitle()) == Respuesta::Si;
}

}  // namespace tpv
