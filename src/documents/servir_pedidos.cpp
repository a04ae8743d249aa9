/*
 * Shows a stored order next to an editable proposal of what it still has pending, and turns that
 * proposal into a new delivery note or invoice. Leaving the number box loads an order:
 * `muestra_documento` reads it into `pedido_` and hands the base window the proposed lines, and
 * `documento_mostrado` lists the order's own lines from the same `pedido_`. `sirve` sends the
 * lines on screen together with `pedido_` to `sirve_pedido`, and empties the window only after
 * that succeeds. The template adds this to either side's window, and the differences between the
 * sides come from `LadoServir`.
 */
#include "documents/servir_pedidos.h"

#include "base/error.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "documents/rejilla_lineas.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace tpv {

// The window keeps a reference to `lado`, not a copy, so the side passed in must outlive the
// window.
template <class Lado>
VentanaServir<Lado>::VentanaServir(const LadoServir& lado, DescripcionesDocumento descripciones, QWidget* padre)
    : Lado(descripciones, lado.tipo_pedido, padre), lado_(lado)
{
    // The window opens on the side's last order, or on the one its opener names.
    this->PrimeraVez = false;
}

// ============================================================================ construction

namespace {

// The row of boxes of the header's grid that holds `w`.
QHBoxLayout* caja_de(QLayout* l, QWidget* w)
{
    // `indexOf` sees only a row's direct items, so nested layouts are searched depth first. The
    // result is null when no horizontal row holds the widget, and the caller then inserts nothing.
    for (int i = 0; i < l->count(); ++i) {
        QLayout* hijo = l->itemAt(i)->layout();
        if (!hijo)
            continue;
        if (auto* h = qobject_cast<QHBoxLayout*>(hijo); h && h->indexOf(w) >= 0)
            return h;
        if (QHBoxLayout* h = caja_de(hijo, w))
            return h;
    }
    return nullptr;
}

}  // namespace

template <class Lado>
void VentanaServir<Lado>::construida()
{
    Lado::construida();
    this->toolFichero()->hide();
    // The order's header is for reading: the new document takes it from the stored order.
    const DescripcionDocumento& d = this->descripcion();
    // Only these boxes can still be typed into. A box added to the description becomes read-only,
    // and its search button is hidden, unless its index is listed here.
    const QList<int> tecleadas{d.casilla_numero, 20, 21, 22};
    for (const CasillaDocumento& c : d.casillas) {
        if (tecleadas.contains(c.indice))
            continue;
        this->caja_solo_lectura(c.indice);
        if (auto* b = this->template findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(c.indice)))
            b->hide();
    }
    for (const ListaDocumento& l : d.listas)
        if (QComboBox* c = this->lista(l.indice))
            c->setEnabled(false);
}

template <class Lado>
void VentanaServir<Lado>::completa_cabecera(QGridLayout* g)
{
    Lado::completa_cabecera(g);
    QWidget* hoja = g->parentWidget();
    // Read after the base has added its own rows, so the target list and the buttons take the
    // first free row and the order's lines the one below. Calling the base later would make the
    // rows collide.
    const int fila = g->rowCount();
    g->addWidget(VentanaDocumento::rotulo(lado_.rotulo_destino, hoja), fila, 0);
    destino_ = new QComboBox(hoja);
    destino_->setObjectName(lado_.nombre_destino);
    g->addWidget(destino_, fila, 1, 1, 2);

    // The order search, beside the number.
    buscar_ = new QToolButton(hoja);
    buscar_->setObjectName(QStringLiteral("btnBuscar0"));
    buscar_->setText(QStringLiteral("..."));
    buscar_->setToolTip(QStringLiteral("Busca un pedido"));
    // A click leaves the focus where it was. Taking it would count as leaving the number box,
    // which loads the order typed there before the search even opens.
    buscar_->setFocusPolicy(Qt::NoFocus);
    if (QHBoxLayout* junto = caja_de(g, this->bdCampo(this->descripcion().casilla_numero)))
        junto->insertWidget(junto->indexOf(this->bdCampo(this->descripcion().casilla_numero)) + 1, buscar_);
    QObject::connect(buscar_, &QToolButton::clicked, this, [this] { busca_pedido(); });

    auto* botones = new QHBoxLayout;
    servir_ = new QPushButton(lado_.boton, hoja);
    servir_->setObjectName(lado_.nombre_boton);
    salir_ = new QPushButton(QStringLiteral("Salir"), hoja);
    salir_->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(servir_);
    botones->addWidget(salir_);
    botones->addStretch(1);
    g->addLayout(botones, fila, 3, 1, 3);
    QObject::connect(servir_, &QPushButton::clicked, this, [this] { guarda_registro(); });
    QObject::connect(salir_, &QPushButton::clicked, this, [this] { this->salir(); });

    // The order as stored, read-only: it takes the focus only by a click.
    QTreeView* pedido = gridPedido();
    pedido->setParent(hoja);
    pedido->setFocusPolicy(Qt::ClickFocus);
    pedido->header()->setStretchLastSection(false);
    // Section 1 is the description, the second value of the rows `documento_mostrado` builds; the
    // two must be kept in step.
    pedido->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->addWidget(pedido, fila + 1, 0, 1, g->columnCount());
}

template <class Lado>
QList<QWidget*> VentanaServir<Lado>::controles_documento() const
{
    QList<QWidget*> r = Lado::controles_documento();
    r << destino_ << servir_ << buscar_;
    return r;
}

// ============================================================================ the policy

template <class Lado>
void VentanaServir<Lado>::prepara_documento()
{
    this->admite_tipos({lado_.tipo_pedido});
    Lado::prepara_documento();
    destino_->clear();
    // The visible text is only a label. The type's own name travels as the item's data, which is
    // what `sirve` reads, so the wording can change without affecting the document created.
    for (const QString& t : lado_.destinos)
        destino_->addItem(texto_servicio(t), t);
    destino_->setCurrentIndex(0);
}

// `pedido_` is replaced before the base shows anything, because `documento_mostrado` fills the
// order's list from it. For a line of 10 ordered and 4 served, the list shows 10, 4 and 6 while
// the line grid proposes 6. When the order cannot be read, the document is shown with the lines it
// came with.
template <class Lado>
void VentanaServir<Lado>::muestra_documento(const Documento& documento)
{
    // The order is read with what it had; the grid proposes what is pending.
    pedido_ = lee_pedido_servido(base_datos(), lado_.tipo_pedido, documento.cabecera.numero);
    if (!pedido_) {
        Lado::muestra_documento(documento);
        return;
    }
    Documento propuesta = pedido_->pedido;
    propuesta.lineas = propuesta_servicio(*pedido_);
    Lado::muestra_documento(propuesta);
}

template <class Lado>
void VentanaServir<Lado>::documento_mostrado(const Documento& documento)
{
    Lado::documento_mostrado(documento);
    std::vector<QStringList> filas;
    if (pedido_) {
        filas.reserve(pedido_->lineas.size());
        for (const LineaServida& s : pedido_->lineas)
            filas.push_back({s.linea.articulo, s.linea.descripcion, s.linea.talla, s.linea.color, formatea(s.pedida, Cantidades),
                             formatea(s.servida, Cantidades), formatea(s.pendiente, Cantidades)});
    }
    // Also called with no rows when there is no `pedido_`, so the lines of the order shown before
    // do not linger.
    this->pon_filas(0, filas);
}

template <class Lado>
void VentanaServir<Lado>::limpia_propio()
{
    Lado::limpia_propio();
    // The list is null until `completa_cabecera` has created it.
    if (destino_)
        destino_->setCurrentIndex(0);
    this->pon_filas(0, {});
    pedido_.reset();
}

// Leaves no order shown and the number box enabled for the next one. It serves both after a
// committed serving and when the number typed matches no order.
template <class Lado>
void VentanaServir<Lado>::vacia()
{
    this->limpia_todo();
    this->mostrado_ = 0;
    this->leido_.reset();
    this->estado_.consulta();
    this->bdCampo(this->descripcion().casilla_numero)->setEnabled(true);
}

template <class Lado>
bool VentanaServir<Lado>::casilla_dejada(int indice)
{
    if (indice != this->descripcion().casilla_numero)
        return Lado::casilla_dejada(indice);
    // The number box chooses the order, whatever is shown: another number loads that order, what
    // was typed into the proposal asked about first.
    QLineEdit* caja = this->bdCampo(indice);
    const std::int32_t n = a_largo(caja->text());
    // Leaving the box with its number unchanged must not reload, or the quantities typed into the
    // proposal would be replaced by a fresh one.
    if (n == this->numero_mostrado() && n != 0)
        return true;
    // An emptied box is no request: the order shown stays and no message appears. This has to come
    // before the next test, which would report it as an order that does not exist.
    if (caja->text().trimmed().isEmpty())
        return true;
    if (n == 0 || !this->almacen().existe(n)) {
        informa(QStringLiteral("Este pedido no existe."), this->windowTitle());
        vacia();
        return true;
    }
    // True from `pregunta_guardar` means the window stays on its order, so the box must agree with
    // it again: with 120 shown and 125 typed, it goes back to 120. `llenando_` is up only while
    // code, not the user, fills the box.
    if (this->Modificado() && this->pregunta_guardar()) {
        this->llenando_ = true;
        caja->setText(this->numero_mostrado() ? QString::number(this->numero_mostrado()) : QString());
        this->llenando_ = false;
        return true;
    }
    this->estado_.consulta();
    this->estado_.pon_hay_registros(true);
    // `muestra_registro` is given no number, so the one to show has to be set before the call.
    this->mostrado_ = n;
    this->muestra_registro();
    return true;
}

template <class Lado>
bool VentanaServir<Lado>::tecla_propia(QObject* objeto, QKeyEvent* e)
{
    // F4 in the number, whatever is held with it: the order search.
    if (e->key() == Qt::Key_F4 && objeto == this->bdCampo(this->descripcion().casilla_numero)) {
        busca_pedido();
        return true;
    }
    return Lado::tecla_propia(objeto, e);
}

// ============================================================================ commands

template <class Lado>
void VentanaServir<Lado>::busca_pedido()
{
    if (this->ocupada())
        return;
    const std::optional<QString> elegido = this->elige_documento(true);
    if (!elegido)
        return;
    QLineEdit* caja = this->bdCampo(this->descripcion().casilla_numero);
    // Only the text changes here. The order is loaded by `casilla_dejada`, with its checks and its
    // question about unserved changes, once the box is left.
    this->llenando_ = true;
    caja->setText(*elegido);
    this->llenando_ = false;
}

// Serving takes the place of saving, so the main button and the save on leaving both end here. The
// result is false even after a successful serving, since the order itself has not been saved.
template <class Lado>
bool VentanaServir<Lado>::guarda_registro()
{
    sirve();
    return false;
}

template <class Lado>
void VentanaServir<Lado>::sirve()
{
    const std::int32_t numero = this->numero_mostrado();
    if (numero == 0 || !destino_)
        return;
    const QString destino = destino_->currentData().toString();
    const Documento d = this->documento_de_pantalla();
    // Expenses or carriage absent from the header read as 0.
    const ImportesServicio importes{d.cabecera.descuento_pp, d.cabecera.otros.value(QStringLiteral("Gastos")).toDouble(),
                                    d.cabecera.otros.value(QStringLiteral("Portes")).toDouble()};
    std::int32_t hecho = 0;
    try {
        // `pedido_` goes along as the order the proposal was based on, so a serving made elsewhere
        // since it was read comes back as ErrorDocumentoCambiado.
        hecho = sirve_pedido(base_datos(), lado_.tipo_pedido, numero, destino, d.lineas, importes,
                             QDateTime::currentDateTime(), pedido_);
    } catch (const ErrorTPV& e) {
        // Served or received meanwhile by another till or window: told, and the order shown
        // again with what it has had since.
        if (e.numero() == ErrorDocumentoCambiado) {
            informa_error(e);
            // Rebuilds the proposal from a new reading, dropping what was typed. With 10 ordered,
            // 4 served when first read and 3 more served elsewhere, the line now proposes 3
            // instead of 6.
            this->muestra_registro();
            return;
        }
        // What serving refuses, and what the store refuses of the new document, is said as it
        // stands; nothing was written, the proposal stays.
        if (es_rechazo_servicio(e.numero()) || this->rechazo_de_guardado(e))
            informa(e.descripcion(), this->windowTitle());
        else
            informa_error(e);
        return;
    }
    // Committed: the window empties, then the new document is offered.
    vacia();
    // `destino` and `hecho` are local copies, so resetting the target list while emptying the
    // window does not change which document is offered.
    this->ofrece_documento(destino, hecho, mensaje_servicio(destino, hecho), mensaje_servicio(destino, hecho, false));
}

// The member definitions live in this source file, so other sources can link only against the
// instances named here. A third side would need its own line.
template class VentanaServir<VentanaVenta>;
template class VentanaServir<VentanaCompra>;

// ============================================================================ registry

void registra_ventanas_servir_pedidos()
{
    // The main window is asked for inside the lambda, when a window is created, so registering
    // does not depend on it existing.
    registra_ventana(lado_servir().ventana,
                     [] { return new frmServirPedidos(lado_servir(), descripcion_servir_pedidos, ventana_principal()); });
    registra_ventana(lado_recibir().ventana,
                     [] { return new frmRecibirPedidos(lado_recibir(), descripcion_recibir_pedidos, ventana_principal()); });
}

}  // namespace tpv
