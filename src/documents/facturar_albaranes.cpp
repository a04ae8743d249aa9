/*
 * Turns a party's pending delivery notes into invoices, for one customer, one supplier or a run
 * through the pending customers. Leaving the party box loads the notes, mueve passes them between
 * the available and the chosen list, and recalcula turns the chosen ones into heading rows,
 * included totals and charges before the totals are worked out. Saving hands the chosen numbers to
 * factura_albaranes, which may give several invoices; their numbers wait in hechas_ until
 * documento_guardado announces them. Each list lives twice, as a vector and as a model, and row i
 * of one must stay element i of the other.
 */
#include "documents/facturar_albaranes.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "documents/descripcion_compra.h"
#include "documents/lineas_factura.h"
#include "documents/rejilla_lineas.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "rules/maestros/condiciones_tercero.h"
#include "rules/numeros/conversiones.h"
#include "rules/maestros/mostrador.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/operaciones/vista_factura.h"
#include "shell/medidas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

namespace tpv {

namespace {

// The header boxes the policy reads or fills, by their index.
enum Casilla : int {
    Numero = 0,
    Tercero = 4,
    Observaciones = 5,
    FechaCaducidad = 9,
    RealizadoPor = 10,
    Notas = 18,
    Transportista = 19,
    DtoPP = 20,
    Gastos = 21,
    Portes = 22,
};

// The columns of the two lists of notes.
enum Columna : int { ColNumero, ColFecha, ColOculta, ColSuAlbaran, ColImporte, Columnas };

// The side's note type decides the type the window starts with: purchase notes give a purchase
// invoice, any other a sales invoice. prepara_documento later sets which types the window accepts.
QString tipo_inicial(const LadoFacturacion& lado)
{
    return lado.tipo_albaran == TipoAlbaranesCompra ? QString(TipoFacturasCompra) : QString(TipoFacturasVenta);
}

// The cells must follow the order of Columna, since the list places them by position. The empty
// third cell fills ColOculta; without it the supplier's number and the amount would slip one
// column to the left.
QList<QStandardItem*> fila_albaran(const AlbaranPendiente& a)
{
    auto celda = [](const QString& texto, bool derecha) {
        auto* i = new QStandardItem(texto);
        i->setTextAlignment((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return i;
    };
    return {celda(QString::number(a.numero), true), celda(a.fecha, false), celda({}, true),
            celda(a.su_albaran, true), celda(formatea(QVariant(a.importe), vp().MonedaPrincipal), true)};
}

// Appends from `desde` on, so a bulk move adds just the new rows: with 2 notes already listed and
// 3 arriving, `desde` is 2 and elements 2 to 4 become rows 2 to 4.
void llena(QStandardItemModel* m, const std::vector<AlbaranPendiente>& albaranes, size_t desde = 0)
{
    for (size_t i = desde; i < albaranes.size(); ++i)
        m->appendRow(fila_albaran(albaranes[i]));
}

// Builds one of the two lists and hands its model back through `modelo`; the view is the model's
// parent and deletes it with itself. The caller must add the view to a layout.
QTreeView* lista_albaranes(QWidget* padre, const QString& nombre, QStandardItemModel*& modelo, const LadoFacturacion& lado)
{
    auto* v = new QTreeView(padre);
    v->setObjectName(nombre);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setAllColumnsShowFocus(true);
    modelo = new QStandardItemModel(0, Columnas, v);
    // The side has a title for the supplier's own note number just when it buys, so an empty title
    // means sales: that column is hidden and the others get wider.
    const bool compra = !lado.su_albaran.isEmpty();
    const QStringList titulos{QStringLiteral("Num."), QStringLiteral("Fecha"), QString(), lado.su_albaran, QStringLiteral("Importe")};
    const int anchos[] = {compra ? 600 : 800, compra ? 950 : 1100, 2, 700, compra ? 1050 : 1250};
    for (int c = 0; c < Columnas; ++c)
        modelo->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    v->setModel(modelo);
    v->header()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < Columnas; ++c)
        v->header()->resizeSection(c, px(anchos[c]) + 12);
    // A date shows whole, whatever the font.
    v->header()->resizeSection(ColFecha, std::max(v->header()->sectionSize(ColFecha),
                                                  v->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12));
    // Hidden, not left out, so that the column indexes stay those of Columna.
    v->setColumnHidden(ColOculta, true);
    v->setColumnHidden(ColSuAlbaran, !compra);
    // Adds up the visible columns before scaling: 800 + 1100 + 1250 = 3150 for sales, 600 + 950 +
    // 1050 + 700 = 3300 for purchases. The 60 pixels on top are not scaled.
    v->setMinimumWidth(px(anchos[0] + anchos[1] + anchos[4] + (compra ? anchos[3] : 0)) + 60);
    return v;
}

}  // namespace

// The base is a template that depends on Lado, so its members are reached through `this->`
// throughout; a bare name would not be looked up there.
template <class Lado>
VentanaFacturacion<Lado>::VentanaFacturacion(const LadoFacturacion& lado, DescripcionesDocumento descripciones, QWidget* padre)
    : VentanaFactura<Lado>(descripciones, tipo_inicial(lado), padre), lado_(lado)
{
    // The window opens with no invoice: "añadir" starts one.
    this->PrimeraVez = false;
}

template <class Lado>
VentanaFacturacion<Lado>::~VentanaFacturacion() = default;

// ============================================================================ construction

template <class Lado>
void VentanaFacturacion<Lado>::construida()
{
    // The base goes first because the boxes made read-only belong to it. recalcula can still write
    // to them from code.
    VentanaFactura<Lado>::construida();
    // The invoice's prompt-payment, expenses and carriage are its notes': shown, never typed.
    for (int i : {DtoPP, Gastos, Portes})
        this->caja_solo_lectura(i);
}

template <class Lado>
void VentanaFacturacion<Lado>::completa_cabecera(QGridLayout* g)
{
    // Calls the layer's header directly, as the invoice's tabs are placed just below with
    // suma_recibos on both sides.
    Lado::completa_cabecera(g);
    // The payments previewed are none paid yet: what they leave is the total less their sum.
    if constexpr (std::is_same_v<Lado, VentanaCompra>)
        this->pon_pestanas_factura(lugar_compra::Comerciales, 2, 3, lugar_compra::Tercera, suma_recibos);
    else
        this->pon_pestanas_factura(1, 3, 5, 3, suma_recibos);
    // A new invoice is taken into nothing: the mark would only say so.
    if (QLabel* f = this->etiFacturado())
        f->hide();
}

template <class Lado>
void VentanaFacturacion<Lado>::completa_bajo_rejilla(QVBoxLayout* capa)
{
    Lado::completa_bajo_rejilla(capa);
    // The notes stand where the lines would: the invoice's lines are its notes, one each.
    RejillaLineas* rejilla = this->gridArticulos();
    // The grid is hidden, not removed: recalcula still writes the chosen notes into its model as
    // heading rows. Its stretch goes to 0 so that the panel put below it gets the height.
    rejilla->hide();
    capa->setStretchFactor(rejilla, 0);
    this->btnArtNuevo()->hide();
    this->btnArtEliminar()->hide();

    // Until this point panel_ is null, and limpia_propio uses that to know whether the lists,
    // models and buttons exist yet.
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("panelAlbaranes"));
    auto* todo = new QVBoxLayout(panel_);
    todo->setContentsMargins(0, 0, 0, 0);
    auto* listas = new QHBoxLayout;
    todo->addLayout(listas, 1);

    auto* izquierda = new QVBoxLayout;
    auto* rotulo_disponibles = new QLabel(lado_.rotulo_disponibles, panel_);
    vistaDisponibles_ = lista_albaranes(panel_, QStringLiteral("gridAlbaranesDisponibles"), disponiblesModelo_, lado_);
    auto* suma = new QHBoxLayout;
    auto* rotulo_suma = VentanaDocumento::rotulo(QStringLiteral("Suma:"), panel_);
    sumaDisponibles_ = VentanaDocumento::valor(panel_, QStringLiteral("etiSumaDisponibles"), Qt::AlignRight | Qt::AlignVCenter);
    sumaDisponibles_->setMinimumWidth(px(1250));
    suma->addStretch(1);
    suma->addWidget(rotulo_suma);
    suma->addWidget(sumaDisponibles_);
    izquierda->addWidget(rotulo_disponibles);
    izquierda->addWidget(vistaDisponibles_, 1);
    izquierda->addLayout(suma);

    botones_ = new QVBoxLayout;
    auto boton = [&](const char* texto, const char* nombre) {
        auto* b = new QPushButton(QString::fromUtf8(texto), panel_);
        b->setObjectName(QString::fromUtf8(nombre));
        // The buttons start disabled because both lists are empty; recalcula enables them from
        // what each list holds.
        b->setEnabled(false);
        // In a dialog a push button may be pressed by Enter typed in another box; this keeps Enter
        // from moving notes.
        b->setAutoDefault(false);
        botones_->addWidget(b);
        return b;
    };
    botones_->addStretch(1);
    agregar_ = boton("Agregar  >", "btnAgregar");
    agregarTodos_ = boton("Agregar todos  >>", "btnAgregarTodos");
    quitar_ = boton("<  Quitar", "btnQuitar");
    quitarTodos_ = boton("<<  Quitar todos", "btnQuitarTodos");
    botones_->addStretch(1);
    QObject::connect(agregar_, &QPushButton::clicked, this, [this] { agrega(); });
    QObject::connect(agregarTodos_, &QPushButton::clicked, this, [this] { agrega_todos(); });
    QObject::connect(quitar_, &QPushButton::clicked, this, [this] { quita(); });
    QObject::connect(quitarTodos_, &QPushButton::clicked, this, [this] { quita_todos(); });

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(lado_.rotulo_seleccionados, panel_));
    vistaElegidos_ = lista_albaranes(panel_, QStringLiteral("gridAlbaranesSeleccionados"), elegidosModelo_, lado_);
    derecha->addWidget(vistaElegidos_, 1);

    listas->addLayout(izquierda, 1);
    listas->addLayout(botones_);
    listas->addLayout(derecha, 1);
    if (lado_.general) {
        // Every pending note of the customer goes in: nothing to choose from. The chosen notes
        // take the room.
        listas->setStretchFactor(izquierda, 0);
        // The widgets are hidden but still built, so recalcula and limpia_propio can use the
        // buttons and the sum without asking whether this is the general run.
        for (QWidget* w : std::initializer_list<QWidget*>{rotulo_disponibles, vistaDisponibles_, rotulo_suma, sumaDisponibles_,
                                                          agregar_, agregarTodos_, quitar_, quitarTodos_})
            w->hide();
    }

    if (lado_.imprime || lado_.por_articulo) {
        auto* opciones = new QHBoxLayout;
        if (lado_.imprime) {
            // Created just for sides that print. A null impresion_ is what later tells
            // prepara_documento and documento_guardado that there are no formats to load and
            // nothing to print.
            impresion_ = std::make_unique<ImpresionFacturacion>(panel_);
            impresion_->formatos()->setMinimumWidth(px(3600));
            opciones->addWidget(new QLabel(QStringLiteral("Imprimir tras facturar:"), panel_));
            opciones->addWidget(impresion_->opciones());
            opciones->addSpacing(12);
            opciones->addWidget(new QLabel(QStringLiteral("Formato de Impresión:"), panel_));
            opciones->addWidget(impresion_->formatos());
        }
        if (lado_.por_articulo) {
            // Stays null on sides without the option, so guarda_documento tests the pointer before
            // reading the mark.
            articulo_ = new QCheckBox(QStringLiteral("&Hacer una Factura por cada Artículo"), panel_);
            articulo_->setObjectName(QStringLiteral("chkArticulo"));
            opciones->addSpacing(24);
            opciones->addWidget(articulo_);
        }
        opciones->addStretch(1);
        todo->addLayout(opciones);
    }
    // Placed right after the hidden grid, so it takes the grid's position and whatever followed
    // the grid stays below the panel.
    capa->insertWidget(capa->indexOf(rejilla) + 1, panel_, 1);
}

// ============================================================================ the policy

template <class Lado>
void VentanaFacturacion<Lado>::prepara_documento()
{
    // Purchases and the general run accept invoices alone; the single customer window also accepts
    // sales notes. The types are set before the layer prepares the document.
    if constexpr (std::is_same_v<Lado, VentanaCompra>)
        this->admite_tipos({TipoFacturasCompra});
    else if (lado_.general)
        this->admite_tipos({TipoFacturasVenta});
    else
        this->admite_tipos({TipoFacturasVenta, TipoNotasVenta});
    Lado::prepara_documento();
    // Comes after the layer's preparation and loads the formats for the type named in
    // NombreDocumento.
    if (impresion_)
        impresion_->carga(asegura_base_datos(), this->NombreDocumento);
}

template <class Lado>
void VentanaFacturacion<Lado>::limpia_propio()
{
    VentanaFactura<Lado>::limpia_propio();
    disponibles_.clear();
    elegidos_.clear();
    incluidos_.clear();
    // Forgetting the party makes the next one load afresh. If the code were kept, typing the same
    // party in a new invoice would look like no change to casilla_dejada and leave the lists
    // empty.
    tercero_.reset();
    terceroExistia_ = false;
    // The vectors can be emptied at any time, but the models and buttons exist only once
    // completa_bajo_rejilla has run.
    if (!panel_)
        return;
    disponiblesModelo_->removeRows(0, disponiblesModelo_->rowCount());
    elegidosModelo_->removeRows(0, elegidosModelo_->rowCount());
    sumaDisponibles_->clear();
    for (QPushButton* b : {agregar_, agregarTodos_, quitar_, quitarTodos_})
        b->setEnabled(false);
}

template <class Lado>
void VentanaFacturacion<Lado>::limpia_textos()
{
    // The flag is saved and put back, not simply set to false, so that a call made during a wider
    // fill does not end that fill's protection.
    const bool antes = this->llenando_;
    this->llenando_ = true;
    // These are the free texts that belong to one party's invoice. The party box is left out, so
    // no_factura can still tell which customer is being passed over.
    const QList<int> textos = std::is_same_v<Lado, VentanaCompra> ? QList<int>{Observaciones, Transportista}
                                                                  : QList<int>{Observaciones, FechaCaducidad, RealizadoPor, Notas, Transportista};
    for (int i : textos)
        if (QLineEdit* c = this->bdCampo(i))
            c->clear();
    this->llenando_ = antes;
}

template <class Lado>
bool VentanaFacturacion<Lado>::casilla_dejada(int indice)
{
    if (indice == Numero) {
        // A number taken is said; the window never shows what is stored under it.
        QLineEdit* caja = this->bdCampo(Numero);
        const std::int32_t n = a_largo(caja->text());
        if (this->Anadiendo() && n != 0) {
            bool existe = false;
            // If the query fails, `existe` stays false and the number is let through here;
            // guarda_documento still handles a number found taken when saving.
            ejecuta_comando([&] { existe = this->almacen().existe(n); });
            if (existe) {
                informa(lado_.ya_existe + caja->text() + QStringLiteral(" ya existe."), this->windowTitle());
                // Focus is moving while this runs, so it is sent back once control returns to the
                // event loop. With the box as context, the call is dropped if the box is destroyed
                // first.
                QTimer::singleShot(0, caja, [caja] { caja->setFocus(Qt::OtherFocusReason); });
            }
        }
        return true;
    }
    if (indice != Tercero)
        return VentanaFactura<Lado>::casilla_dejada(indice);
    // The base handles the box first because the conditions read below come from the controller
    // and must be those of the code just typed.
    VentanaFactura<Lado>::casilla_dejada(indice);
    // Another party (or the same one, created meanwhile): its pending notes. The same party
    // keeps what was chosen.
    const std::int32_t codigo = a_largo(this->bdCampo(Tercero)->text());
    const CondicionesTercero& c = this->controlador().condiciones();
    // Comparing the codes keeps conditions left from another party from counting for this one.
    // Code 0 never exists.
    const bool existe = codigo != 0 && c.existe && c.codigo == codigo;
    // Both the code and whether it existed must match to keep the lists. If 25 was unknown when
    // typed and is created later, leaving the box again loads its notes.
    if (tercero_ && *tercero_ == codigo && terceroExistia_ == existe)
        return true;
    tercero_ = codigo;
    terceroExistia_ = existe;
    // An unknown party is passed as 0, which empties both lists without a query.
    carga_albaranes(existe ? codigo : 0);
    return true;
}

// Does in code what typing a party and leaving its box would do: the text is set under llenando_
// and casilla_dejada is then called by hand, which loads the notes. The general run brings in each
// customer this way.
template <class Lado>
void VentanaFacturacion<Lado>::pon_tercero(std::int32_t codigo)
{
    QLineEdit* caja = this->bdCampo(Tercero);
    const bool antes = this->llenando_;
    this->llenando_ = true;
    caja->setText(QString::number(codigo));
    this->llenando_ = antes;
    casilla_dejada(Tercero);
}

template <class Lado>
void VentanaFacturacion<Lado>::carga_albaranes(std::int32_t tercero)
{
    // Reset first, so a failed query leaves an empty listing and not the notes of the previous
    // party.
    listados_ = {};
    if (tercero != 0)
        ejecuta_comando([&] { listados_ = lista_albaranes_pendientes(base_datos(), lado_.tipo_albaran, tercero); });
    // The notes move to the working lists and listados_ keeps the rest of what was read.
    // guarda_documento puts the chosen notes back into a copy of it.
    std::vector<AlbaranPendiente> leidos = std::move(listados_.albaranes);
    listados_.albaranes.clear();
    disponibles_.clear();
    elegidos_.clear();
    disponiblesModelo_->removeRows(0, disponiblesModelo_->rowCount());
    elegidosModelo_->removeRows(0, elegidosModelo_->rowCount());
    // In the general run the notes go straight to the chosen list, since there the customer is
    // invoiced whole.
    std::vector<AlbaranPendiente>& destino = lado_.general ? elegidos_ : disponibles_;
    destino = std::move(leidos);
    llena(lado_.general ? elegidosModelo_ : disponiblesModelo_, destino);
    if (!disponibles_.empty())
        vistaDisponibles_->setCurrentIndex(disponiblesModelo_->index(int(disponibles_.size()) - 1, 0));
    // Runs for an empty result too, so the buttons, the sum and the totals do not keep the
    // previous party's values.
    recalcula();
}

// ============================================================================ moving notes

template <class Lado>
void VentanaFacturacion<Lado>::mueve(bool a_elegidos, bool todas)
{
    // Nothing moves while the window is busy, nor in the general run, whose choice is fixed.
    if (this->ocupada() || lado_.general)
        return;
    std::vector<AlbaranPendiente>& desde = a_elegidos ? disponibles_ : elegidos_;
    std::vector<AlbaranPendiente>& hasta = a_elegidos ? elegidos_ : disponibles_;
    QStandardItemModel* origen = a_elegidos ? disponiblesModelo_ : elegidosModelo_;
    QStandardItemModel* destino = a_elegidos ? elegidosModelo_ : disponiblesModelo_;
    QTreeView* vista = a_elegidos ? vistaDisponibles_ : vistaElegidos_;
    if (todas) {
        // Taken before the insert, as it marks where the arriving notes begin; llena then shows
        // those alone.
        const size_t antes = hasta.size();
        hasta.insert(hasta.end(), std::make_move_iterator(desde.begin()), std::make_move_iterator(desde.end()));
        desde.clear();
        origen->removeRows(0, origen->rowCount());
        llena(destino, hasta, antes);
    } else if (!desde.empty()) {
        const QModelIndex actual = vista->currentIndex();
        // Takes the current row, or the last one when there is no valid current row, so the button
        // works without a selection.
        const int f = actual.isValid() && actual.row() < int(desde.size()) ? actual.row() : int(desde.size()) - 1;
        // The note is moved out before its place is erased, and the same row leaves the model
        // next, which keeps vector and model in step.
        hasta.push_back(std::move(desde[size_t(f)]));
        desde.erase(desde.begin() + f);
        origen->removeRow(f);
        destino->appendRow(fila_albaran(hasta.back()));
        // Selects the note that took the freed place, or the new last one: removing row 2 of 3
        // leaves 2 notes, and min(2, 1) selects row 1. Repeated clicks therefore go on moving
        // notes.
        if (!desde.empty())
            vista->setCurrentIndex(origen->index(std::min(f, int(desde.size()) - 1), 0));
    }
    QTreeView* otra = a_elegidos ? vistaElegidos_ : vistaDisponibles_;
    // Shows the note that has just arrived, as arrivals go at the end and not in number order.
    if (!hasta.empty())
        otra->setCurrentIndex(destino->index(int(hasta.size()) - 1, 0));
    recalcula();
}

template <class Lado>
void VentanaFacturacion<Lado>::agrega()
{
    mueve(true, false);
}

template <class Lado>
void VentanaFacturacion<Lado>::agrega_todos()
{
    mueve(true, true);
}

template <class Lado>
void VentanaFacturacion<Lado>::quita()
{
    mueve(false, false);
}

template <class Lado>
void VentanaFacturacion<Lado>::quita_todos()
{
    mueve(false, true);
}

// Rebuilds everything that depends on the two lists. Call it after any change to them: it starts
// from zero each time and keeps no running sums.
template <class Lado>
void VentanaFacturacion<Lado>::recalcula()
{
    agregar_->setEnabled(!disponibles_.empty());
    agregarTodos_->setEnabled(!disponibles_.empty());
    quitar_->setEnabled(!elegidos_.empty());
    quitarTodos_->setEnabled(!elegidos_.empty());
    const int moneda = moneda_documento(vp().MonedaPrincipal);
    double suma = 0;
    for (const AlbaranPendiente& a : disponibles_)
        suma += a.importe;
    sumaDisponibles_->setText(formatea(QVariant(suma), moneda));

    // The chosen notes as the invoice's heading rows, their figures as the notes it takes in.
    std::vector<FilaFactura> filas;
    filas.reserve(elegidos_.size());
    incluidos_.clear();
    double gastos = 0, portes = 0;
    for (const AlbaranPendiente& a : elegidos_) {
        FilaFactura f;
        f.tipo = TipoFilaFactura::CabeceraAlbaran;
        f.albaran = a.numero;
        // Gives the row a readable code: note 125 becomes ALBARAN125.
        f.linea.articulo = QStringLiteral("ALBARAN") + QString::number(a.numero);
        filas.push_back(std::move(f));
        // Works on a copy, so that the note keeps its own totals when it is moved back and chosen
        // again.
        AlbaranTotales t = a.totales;
        t.numero = a.numero;
        incluidos_.append(std::move(t));
        gastos += a.gastos;
        portes += a.portes;
    }
    const bool antes = this->llenando_;
    this->llenando_ = true;
    // Rows and boxes are filled under llenando_, so that these writes are not taken for typing.
    pon_filas_factura(*this->gridArticulos()->modelo(), filas, moneda);
    this->bdCampo(DtoPP)->clear();
    // With no note chosen the box is left empty instead of showing a zero amount.
    this->bdCampo(Gastos)->setText(elegidos_.empty() ? QString() : formatea(QVariant(gastos), moneda));
    this->bdCampo(Portes)->setText(elegidos_.empty() ? QString() : formatea(QVariant(portes), moneda));
    this->llenando_ = antes;
    // Must come last: the rows, incluidos_ and the charges have to describe the same set of notes
    // before the totals are worked out.
    this->calcula_totales();
}

// ============================================================================ saving

template <class Lado>
bool VentanaFacturacion<Lado>::rechazo_de_guardado(const ErrorTPV& e) const
{
    // Adds the refusals of invoicing notes to those the invoice window already knows.
    return es_rechazo_facturacion(e.numero()) || VentanaFactura<Lado>::rechazo_de_guardado(e);
}

// Replaces the ordinary save: it takes the header from `documento` and the notes from elegidos_,
// and factura_albaranes makes the invoices. The flag and the previous document are not used.
template <class Lado>
ResultadoGuardado VentanaFacturacion<Lado>::guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool,
                                                            const std::optional<Documento>&)
{
    Facturacion f;
    f.tipo_factura = this->tipo().nombre;
    f.cabecera = documento.cabecera;
    // The notes bring their own discounts, expenses and carriage.
    f.cabecera.descuento_pp = 0;
    // The numbers go in the order of the chosen list, which is the order in which they were added.
    for (const AlbaranPendiente& a : elegidos_)
        f.albaranes.push_back(a.numero);
    // As listed: taken as they are while nothing in the file has changed since (and read again
    // for another party or type).
    f.listados = listados_;
    f.listados->albaranes = elegidos_;
    f.modo = articulo_ && articulo_->isChecked() ? ModoFacturacion::PorArticulo : ModoFacturacion::PorAlbaranes;
    f.marca = lado_.marca(this->NombreDocumento);
    ResultadoFacturacion r;
    try {
        r = factura_albaranes(base_datos(), f);
    } catch (const ErrorTPV& e) {
        // A number taken meanwhile: the next free one is proposed for the next try.
        if (e.numero() == ErrorFacturacionNumero) {
            const bool antes = this->llenando_;
            this->llenando_ = true;
            this->bdCampo(Numero)->setText(QString::number(almacen.siguiente_numero()));
            this->llenando_ = antes;
        }
        // Goes on after the new number is proposed, so that the caller still sees the save as
        // failed and hechas_ is left untouched.
        throw;
    }
    // Kept for documento_guardado, which receives a single document while one save may have made
    // several invoices.
    hechas_ = r.documentos;
    clienteHechas_ = f.cabecera.tercero;
    ResultadoGuardado g;
    // The window gets the first invoice as its own, or 0 when none was made.
    g.numero = hechas_.empty() ? 0 : hechas_.front();
    return g;
}

template <class Lado>
void VentanaFacturacion<Lado>::documento_guardado(const Documento& documento, bool nuevo)
{
    VentanaFactura<Lado>::documento_guardado(documento, nuevo);
    // Committed: each invoice is said and printed now; a registered purchase invoice is only said.
    if (!impresion_) {
        for (std::int32_t n : hechas_)
            informa(QStringLiteral("Factura de Compra nº %1 creada correctamente.").arg(n), this->windowTitle());
        return;
    }
    // One copy is the fallback if the customer's setting cannot be read; the invoices are already
    // stored and are still announced.
    int copias = 1;
    ejecuta_comando([&] { copias = copias_cliente(base_datos(), clienteHechas_); });
    for (std::int32_t n : hechas_)
        impresion_->anuncia(n, copias, this->windowTitle());
}

// The members are defined in this source file, so both sides have to be instantiated here for
// other sources to link against them. A new side would need its own line.
template class VentanaFacturacion<VentanaVenta>;
template class VentanaFacturacion<VentanaCompra>;

// ============================================================================ the general run

frmFacturarTodo::frmFacturarTodo(QWidget* padre)
    : VentanaFacturacion<VentanaVenta>(lado_facturar_todo(), descripcion_facturar_todo, padre)
{
}

// Adds the four buttons that drive the run and leaves it waiting, with just the start button
// enabled.
void frmFacturarTodo::construida()
{
    VentanaFacturacion<VentanaVenta>::construida();
    QVBoxLayout* capa = capa_botones();
    auto boton = [&](const char* texto, const char* nombre) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        // Inserts before the layout's last item, so the buttons keep the order they are created
        // in: with 5 items the first goes to index 4 and the next to index 5.
        capa->insertWidget(capa->count() - 1, b);
        return b;
    };
    iniciar_ = boton("Iniciar Proceso", "btnIniciar");
    facturar_ = boton("Facturar este cliente y continuar", "btnFacturar");
    noFacturar_ = boton("No Facturar este cliente y continuar", "btnNoFacturar");
    cancelar_ = boton("Cancelar Proceso", "btnCancelar");
    connect(iniciar_, &QPushButton::clicked, this, [this] { inicia(); });
    connect(facturar_, &QPushButton::clicked, this, [this] { factura(); });
    connect(noFacturar_, &QPushButton::clicked, this, [this] { no_factura(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { cancela(); });
    en_espera(true);
}

// Keeps the start button and the three step buttons opposite: either a run can be started, or the
// present customer can be invoiced, skipped or the run cancelled.
void frmFacturarTodo::en_espera(bool espera)
{
    iniciar_->setEnabled(espera);
    for (QPushButton* b : {facturar_, noFacturar_, cancelar_})
        b->setEnabled(!espera);
}

// Looks for the next customer to offer, starting from `desde`, and puts it in the window. Returns
// false when none is left or the search fails, and the caller then closes the run.
bool frmFacturarTodo::sigue(std::int32_t desde)
{
    // While this is set, the four button actions return at once, so a click that arrives during
    // the search or its notice cannot start a second step. Each way out must clear it.
    enPaso_ = true;
    std::optional<std::int32_t> cliente;
    const bool hecho = ejecuta_comando([&] {
        for (;;) {
            cliente = siguiente_tercero_pendiente(base_datos(), TipoAlbaranesVenta, desde);
            // A customer already reported as missing skips both the check and the notice; the
            // search just moves beyond it.
            if (!cliente || !ausentes_.contains(*cliente)) {
                if (!cliente || lee_condiciones_tercero(base_datos(), QStringLiteral("Clientes"), *cliente).existe)
                    break;
                // Its notes cannot be invoiced to nobody: said once in this run, passed over.
                ausentes_.insert(*cliente);
                informa(QStringLiteral("El cliente %1 de albaranes pendientes no existe en Clientes. Se pasa al siguiente.")
                            .arg(*cliente),
                        windowTitle());
            }
            // Moves the search on. If customer 3 is missing and 7 exists, the first pass reports 3
            // and the second asks again from 3, reaching 7.
            desde = *cliente;
        }
    });
    if (!hecho || !cliente) {
        enPaso_ = false;
        return false;
    }
    // After a skipped customer the invoice being prepared is used again, which is why no_factura
    // clears its texts; after a save a new one is started if needed. It has to be open before the
    // customer is put in.
    if (!Anadiendo())
        nuevo_registro();
    pon_tercero(*cliente);
    en_espera(false);
    enPaso_ = false;
    return true;
}

void frmFacturarTodo::inicia()
{
    if (enPaso_ || ocupada())
        return;
    // Each run starts with no customer reported, so one still missing is announced again.
    ausentes_.clear();
    en_espera(true);
    if (!sigue(0))
        informa(QStringLiteral("No hay ningún albarán pendiente de facturar."), windowTitle());
}

void frmFacturarTodo::factura()
{
    if (enPaso_ || ocupada())
        return;
    // A refused invoicing stops the run here: the reason was said, the invoice stays. With none
    // being prepared (saved or dropped by its keys meanwhile) the run goes on.
    if (Anadiendo() && !guarda_registro())
        return;
    if (!sigue(0)) {
        en_espera(true);
        informa(QStringLiteral("Proceso terminado."), windowTitle());
    }
}

void frmFacturarTodo::no_factura()
{
    if (enPaso_ || ocupada())
        return;
    const std::int32_t actual = a_largo(bdCampo(Tercero)->text());
    // Nothing typed for this customer goes on to the next.
    limpia_textos();
    if (!sigue(actual)) {
        // With nobody left, the invoice prepared for the skipped customer is dropped, so that it
        // cannot be saved after the run ends.
        cancela_registro();
        en_espera(true);
        informa(QStringLiteral("Proceso terminado."), windowTitle());
    }
}

void frmFacturarTodo::cancela()
{
    if (enPaso_ || ocupada())
        return;
    cancela_registro();
    en_espera(true);
}

// ============================================================================ registry

void registra_ventanas_facturar_albaranes()
{
    // Just the recipe is registered here: the window and its description are made when it is
    // opened, under the name the side gives.
    registra_ventana(lado_facturar_cliente().ventana, [] {
        return new frmFacturarCliente(lado_facturar_cliente(), descripcion_facturar_cliente, ventana_principal());
    });
    registra_ventana(lado_facturar_todo().ventana, [] { return new frmFacturarTodo(ventana_principal()); });
    registra_ventana(lado_facturar_proveedor().ventana, [] {
        return new frmFacturarProveedor(lado_facturar_proveedor(), descripcion_facturar_proveedor, ventana_principal());
    });
}

}  // namespace tpv
