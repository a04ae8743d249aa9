/*
 * Shows the close of one till in a window, prints it and turns its pending tickets into invoices.
 * The load on first show fixes the date and prepares any notice; muestra_cierre then reads the
 * close into cierre_, which the list model, the labels, the printouts and the mark all share. The
 * model keeps a bare pointer into cierre_, so it must be emptied before cierre_ is replaced. A
 * sorting proxy stands between model and list: rows seen on screen are proxy rows and need mapping
 * before the model is asked. Buttons and keys end in the same methods, and printouts are found by
 * button number in a table that callers can change.
 */
#include "pos/cierre_caja.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "output/impresos_cierre.h"
#include "pos/inicio_ticket.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/textos_salida.h"
#include "shell/codigos.h"
#include "shell/comandos.h"
#include "shell/formularios.h"
#include "shell/mandos_listado.h"
#include "output/lista_impresa.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tpv {

namespace {

// The close as the printouts take it: the one on screen, read first when the list was never
// shown.
const CierreCaja* cierre_para_imprimir(frmCierreCaja& v)
{
    // When the reading fails, muestra_cierre has already told the error and left cierre_ empty, so
    // the answer is nullptr and the printout is skipped. The pointer leads into cierre_ and holds
    // until the next reading.
    if (!v.cierre())
        v.muestra_cierre();
    return v.cierre() ? &*v.cierre() : nullptr;
}

// A printout of the close shown.
ImpresionCierre del_cierre(void (*imprime)(QSqlDatabase, const CierreCaja&))
{
    // Captures a plain function pointer, which is why the lambdas passed in have no captures of
    // their own.
    return [imprime](frmCierreCaja& v) {
        if (const CierreCaja* c = cierre_para_imprimir(v))
            imprime(base_datos(), *c);
    };
}

// The receipt-printer printouts of buttons 3 to 10 (output/impresos_cierre.h).
std::map<int, ImpresionCierre> impresiones_de_serie()
{
    // The two sales summaries ignore the window they are given, so they print without forcing a
    // first reading of the close.
    return {
        {ImprimirCierre, del_cierre([](QSqlDatabase db, const CierreCaja& c) { imprime_cierre(db, c, false); })},
        {ResumenCierre, del_cierre([](QSqlDatabase db, const CierreCaja& c) { imprime_cierre(db, c, true); })},
        {ImprimirDiarioCaja, del_cierre([](QSqlDatabase db, const CierreCaja& c) { imprime_diario_caja(db, c, false, false); })},
        {ResumenDiarioCaja, del_cierre([](QSqlDatabase db, const CierreCaja& c) { imprime_diario_caja(db, c, true, false); })},
        {ResumenCompleto, del_cierre([](QSqlDatabase db, const CierreCaja& c) { imprime_diario_caja(db, c, true, true); })},
        {VolcadoTickets, del_cierre([](QSqlDatabase db, const CierreCaja& c) { vuelca_tickets(db, c); })},
        // The sales summaries cover every till's pending tickets, not the close's.
        {ImprimirDiarioVentas, [](frmCierreCaja&) { imprime_diario_ventas(base_datos()); }},
        {VentasFamilias, [](frmCierreCaja&) { imprime_ventas_familias(base_datos()); }},
    };
}

std::map<int, ImpresionCierre>& impresiones()
{
    // Filled on first use and shared by every window of this kind. Buttons look their printout up
    // at each click, so a change made here also reaches a window already open.
    static std::map<int, ImpresionCierre> m = impresiones_de_serie();
    return m;
}

// The role the list sorts by: numbers, dates and amounts by value, texts by text.
constexpr int RolOrden = Qt::UserRole + 1;

// The design captions of the labels, by index.
const char* const CaptionCampo[16] = {"Caja:",
                                      "Fecha:",
                                      "Suma Tickets Efectivo:",
                                      "Suma Tickets Tarjeta:",
                                      "Suma Recibos Clientes:",
                                      "Suma Ingresos:",
                                      "Suma Pagos Proveed.:",
                                      "Suma Pagos Repre.:",
                                      "Suma Pagos Depend.:",
                                      "Suma Gastos:",
                                      "Saldo Inicial Caja:",
                                      "Total Disponible:",
                                      "Cobros N. Venta:",
                                      "Pagos N. Compra:",
                                      "Coste Efectivo:",
                                      "Coste Tarjeta:"};

// Indexed by the button number that pulsa_boton receives, so the order here must follow the button
// constants.
const char* const CaptionBoton[BotonesCierre] = {"&Mostrar Cierre de Caja (F5)",
                                                 "Facturar Cierre y Salir",
                                                 "&Salir",
                                                 "Imprimir Cierre de Caja",
                                                 "Imprimir Diario de Caja",
                                                 "Imprimir Diario de Ventas",
                                                 "Resumen Cierre Caja",
                                                 "Resumen Diario Caja",
                                                 "Volcado Total Tickets",
                                                 "Diario Ventas por Familia",
                                                 "Resumen Completo"};

// The label of each kind of movement's sum, by `ClaseMovimiento`.
constexpr int EtiquetaClase[ClasesMovimiento] = {4, 5, 12, 6, 7, 8, 9, 13};

}  // namespace

// ============================================================================ the list

// The rows of the close as the list shows them: the pending tickets, the deferred ones, then the
// movements, each cell's text written once from the close read.
class ModeloCierre : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Keeps the pointer, not a copy: the close must outlive its stay in the model, and nullptr
    // must be given before the close is replaced or destroyed. The rows are rebuilt between the
    // reset calls so that the proxy and the view drop their old indexes.
    void pon(const CierreCaja* cierre, bool dual)
    {
        beginResetModel();
        cierre_ = cierre;
        dual_ = dual;
        filas_.clear();
        if (cierre_) {
            for (std::size_t i = 0; i < cierre_->tickets.size(); ++i)
                filas_.push_back({Clase::Ticket, i});
            for (std::size_t i = 0; i < cierre_->aplazados.size(); ++i)
                filas_.push_back({Clase::Aplazado, i});
            for (std::size_t i = 0; i < cierre_->movimientos.size(); ++i)
                filas_.push_back({Clase::Movimiento, i});
        }
        endResetModel();
    }
    // The ticket of a row; nullptr for any other row.
    const TicketCierre* ticket(int fila) const
    {
        // Expects a row of this model, not one of the sorted list; marca_destacado maps it first.
        if (fila < 0 || fila >= int(filas_.size()) || filas_[fila].clase != Clase::Ticket)
            return nullptr;
        return &cierre_->tickets[filas_[fila].indice];
    }
    // Announces the whole row as changed. The proxy does not sort by itself, so the row keeps its
    // place even if its sort value changed.
    void cambiada(int fila) { Q_EMIT dataChanged(index(fila, 0), index(fila, columnCount() - 1)); }

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex& p = {}) const override
    {
        // Once a close is loaded its own serie_b decides; before that the program's mode does. A
        // close without serie B therefore shows 6 columns even while ModoBActivo is on, and
        // columns 6 and 7, whose headings are blank, appear only with 8.
        return p.isValid() ? 0 : (cierre_ && cierre_->serie_b) || (!cierre_ && vp().ModoBActivo) ? 8 : 6;
    }
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override
    {
        static const char* const Titulos[8] = {"Documento", "Forma de Pago", "Numero",     "Fecha",
                                               "Importe",   "Descripción",   "          ", "           "};
        if (o != Qt::Horizontal || seccion < 0 || seccion >= 8)
            return {};
        if (rol == Qt::DisplayRole)
            return QString::fromUtf8(Titulos[seccion]);
        if (rol == Qt::TextAlignmentRole)
            return int(derecha(seccion) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        return {};
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid() || !cierre_)
            return {};
        if (rol == Qt::TextAlignmentRole)
            return int(derecha(i.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // Two roles share the code below: the display role gives formatted text, RolOrden the raw
        // value. Sorting by text would put ticket 10 before ticket 9.
        if (rol != Qt::DisplayRole && rol != RolOrden)
            return {};
        const Fila& f = filas_[i.row()];
        const bool orden = rol == RolOrden;
        // Movements have no payment form and no mark, so those columns fall to the default and
        // stay empty.
        if (f.clase == Clase::Movimiento) {
            const MovimientoCierre& m = cierre_->movimientos[f.indice];
            switch (i.column()) {
            case ColDocumento: return texto_movimiento(m.clase);
            case ColNumero: return orden ? QVariant(m.numero) : QVariant(QString::number(m.numero));
            case ColFecha: return orden ? QVariant(m.fecha) : QVariant(formatea(QVariant(m.fecha)));
            case ColImporte: return orden ? QVariant(m.principal) : QVariant(texto_importe_cierre(m.principal, dual_));
            case ColDescripcion: return m.descripcion;
            default: return QString();
            }
        }
        const TicketCierre& t =
            f.clase == Clase::Ticket ? cierre_->tickets[f.indice] : cierre_->aplazados[f.indice];
        switch (i.column()) {
        case ColDocumento: return QString::fromLatin1(TextoTicketCierre);
        case ColFormaPago: return t.forma_pago;
        case ColNumero: return orden ? QVariant(t.numero) : QVariant(QString::number(t.numero));
        case ColFecha: return orden ? QVariant(t.fecha) : QVariant(formatea(QVariant(t.fecha)));
        case ColImporte:
            // A deferred ticket is not yet a sale: it counts nothing.
            if (f.clase == Clase::Aplazado)
                return orden ? QVariant(0.0) : QVariant(QString());
            return orden ? QVariant(t.importe) : QVariant(texto_importe_cierre(t.importe, dual_));
        case ColDescripcion: return descripcion_ticket_cierre(t);
        case ColDestacado: return t.destacado ? QStringLiteral("Destacado") : QString();
        case ColImporteDestacado:
            // An unmarked ticket shows a blank cell but sorts as 0.0, as a deferred ticket does in
            // the amount column.
            if (!t.destacado)
                return orden ? QVariant(0.0) : QVariant(QString());
            return orden ? QVariant(t.importe_destacado) : QVariant(texto_importe_cierre(t.importe_destacado, dual_));
        default: return QString();
        }
    }

private:
    static bool derecha(int columna)
    {
        return columna == ColNumero || columna == ColImporte || columna == ColImporteDestacado;
    }
    enum class Clase { Ticket, Aplazado, Movimiento };
    // A row is a kind plus a position in that kind's vector of the close. With 3 tickets and 2
    // deferred ones, row 4 is the deferred ticket at index 1.
    struct Fila {
        Clase clase;
        std::size_t indice;
    };
    // Not owned; it points into the window's cierre_.
    const CierreCaja* cierre_ = nullptr;
    bool dual_ = false;
    std::vector<Fila> filas_;
};

// ============================================================================ the window

void conecta_impresiones_cierre()
{
    // Puts the standard table back whole, dropping whatever conecta_impresion_cierre had changed.
    impresiones() = impresiones_de_serie();
}

// An empty function removes the entry, and the button then answers that the printout is not
// available. The buttons for showing, invoicing and leaving are handled before the table is looked
// at, so an entry under their numbers is not reached.
void conecta_impresion_cierre(int boton, ImpresionCierre impresion)
{
    if (impresion)
        impresiones()[boton] = std::move(impresion);
    else
        impresiones().erase(boton);
}

frmCierreCaja::frmCierreCaja(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCierreCaja"));
    setWindowTitle(TituloCierreCaja);
    construye();
}

frmCierreCaja::~frmCierreCaja() = default;

// Builds the controls without touching the database; texts that depend on the till, the date or
// the program's modes are filled in later by prepara_cierre.
void frmCierreCaja::construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // Labels go in pairs with the same index: campos_ holds the caption and nombres_ the value.
    for (int i = 0; i < 16; ++i) {
        campos_[i] = new QLabel(QString::fromUtf8(CaptionCampo[i]), this);
        campos_[i]->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        nombres_[i] = new QLabel(this);
        nombres_[i]->setObjectName(QStringLiteral("etiNombre%1").arg(i));
        nombres_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        nombres_[i]->setMinimumWidth(110);
    }
    for (int i : {0, 1, 11}) {
        QFont f = campos_[i]->font();
        f.setBold(true);
        campos_[i]->setFont(f);
        nombres_[i]->setFont(f);
    }
    nombres_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nombres_[1]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The counts and sums at the left, the serie B sums, the balance and the total beside them.
    auto* cifras = new QGridLayout;
    cifras->setHorizontalSpacing(10);
    cifras->setVerticalSpacing(2);
    cifras->addWidget(campos_[0], 0, 0);
    cifras->addWidget(nombres_[0], 0, 1);
    cifras->addWidget(campos_[1], 0, 2);
    cifras->addWidget(nombres_[1], 0, 3);
    // Field i goes to row i - 1: field 2 stands on row 1, under the till and date, and field 9 on
    // row 8.
    for (int i = 2; i <= 9; ++i) {
        cifras->addWidget(campos_[i], i - 1, 0);
        cifras->addWidget(nombres_[i], i - 1, 1);
    }
    int fila = 1;
    // The serie B sums take rows 1 and 2 of the right half and the opening balance row 3, which
    // leaves rows 4 and 5 for the total.
    for (int i : {12, 13, 10}) {
        cifras->addWidget(campos_[i], fila, 2);
        cifras->addWidget(nombres_[i], fila, 3);
        ++fila;
    }
    cifras->addWidget(campos_[11], 4, 2, 1, 2);
    cifras->addWidget(nombres_[11], 5, 2, 1, 2);
    opciones_ = new QLabel(QStringLiteral("Opciones:"), this);
    opciones_->setObjectName(QStringLiteral("etiCampo70"));
    cifras->addWidget(opciones_, 6, 2, 1, 2);
    dualCheck_ = new QCheckBox(QStringLiteral("Importes en Pts. y Euros"), this);
    dualCheck_->setObjectName(QStringLiteral("chkDual"));
    cifras->addWidget(dualCheck_, 7, 2, 1, 2);
    // Fields 12 and 13 are shown again by prepara_cierre when serie B is active. Fields 14 and 15
    // were given no cell in the grid, so they must stay hidden or they would float over the other
    // controls.
    for (int i : {12, 13, 14, 15}) {
        campos_[i]->hide();
        nombres_[i]->hide();
    }
    arriba->addLayout(cifras);
    arriba->addStretch(1);

    for (int i = 0; i < BotonesCierre; ++i) {
        botones_[i] = new QPushButton(QString::fromUtf8(CaptionBoton[i]), this);
        botones_[i]->setObjectName(QStringLiteral("btnCierre%1").arg(i));
        // The number is captured by value, so each button keeps its own after the loop has moved
        // on.
        connect(botones_[i], &QPushButton::clicked, this, [this, i] { pulsa_boton(i); });
    }
    auto* mandos = new QGridLayout;
    mandos->setVerticalSpacing(3);
    mandos->addWidget(botones_[MostrarCierre], 0, 0, 1, 2);
    mandos->addWidget(botones_[FacturarCierre], 1, 0, 1, 2);
    mandos->addWidget(botones_[SalirCierre], 2, 0, 1, 2);
    mandos->setRowMinimumHeight(3, 8);
    // The pairs share a row: k = 0 puts the printout of the close and its summary side by side on
    // grid row 4.
    const int izquierda[] = {ImprimirCierre, ImprimirDiarioCaja, ImprimirDiarioVentas, VentasFamilias};
    const int derecha[] = {ResumenCierre, ResumenDiarioCaja, ResumenCompleto, VolcadoTickets};
    for (int k = 0; k < 4; ++k) {
        mandos->addWidget(botones_[izquierda[k]], 4 + k, 0);
        mandos->addWidget(botones_[derecha[k]], 4 + k, 1);
    }
    arriba->addLayout(mandos);

    progreso_ = new QProgressBar(this);
    progreso_->setObjectName(QStringLiteral("pbListados"));
    progreso_->setRange(0, 100);
    progreso_->hide();
    raiz->addWidget(progreso_);

    modelo_ = new ModeloCierre(this);
    orden_ = new QSortFilterProxyModel(this);
    orden_->setSourceModel(modelo_);
    orden_->setSortRole(RolOrden);
    orden_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Without this the proxy would sort again on data changes, and a row could jump away while the
    // operator is marking it.
    orden_->setDynamicSortFilter(false);
    lista_ = new QTreeView(this);
    lista_->setObjectName(QStringLiteral("lvListados"));
    lista_->setModel(orden_);
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off; header clicks go to ordena_lista instead.
    lista_->setSortingEnabled(false);
    lista_->setFont(QFont(QStringLiteral("Courier New"), 9));
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setStretchLastSection(false);
    connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lista(lista_, c); });
    raiz->addWidget(lista_, 1);

    // Must come last, since only the controls that exist at this moment get the filter.
    instala_filtro(this);
}

// The search goes down through all levels, so the inner parts of the list, its viewport and
// header, are covered too. A control made later would need its own filter.
void frmCierreCaja::instala_filtro(QWidget* w)
{
    // The window sees every key before its controls.
    for (QWidget* hijo : w->findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// ---------------------------------------------------------------- load and activation

void frmCierreCaja::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again whenever the window is shown anew. The flag is set before loading, so
    // a show event arriving during the load cannot start a second one.
    if (cargaHecha_)
        return;
    cargaHecha_ = true;
    cargado_ = carga_ventana_listado(this, QSize(760, 480), [this] { prepara_cierre(); });
    // Put off until control is back in the event loop, because closing the window or opening a
    // message inside its own show event would act on a window still being shown.
    QTimer::singleShot(0, this, &frmCierreCaja::primera_activacion);
}

// The work of the load, passed to carga_ventana_listado. Messages are not shown here: the notice
// about an earlier close is kept in avisoCierre_ for primera_activacion.
void frmCierreCaja::prepara_cierre()
{
    // The reset also makes the view ask again for the number of columns, which without a close
    // depends on ModoBActivo.
    modelo_->pon(nullptr, false);
    asegura_base_datos();
    nombres_[0]->setText(descripcion_codigo(QStringLiteral("Cajas"), CajaActual, QStringLiteral("Nombre"), true, true));
    // Taken once here. Reading and invoicing both use this stored date, so a window left open past
    // midnight goes on with the day it displays.
    fecha_ = QDate::currentDate();
    nombres_[1]->setText(formatea(QVariant(fecha_)));

    dualCheck_->setVisible(vp().MonedaDual);
    dualCheck_->setText(texto_importes_duales());
    for (int i : {12, 13}) {
        campos_[i]->setVisible(vp().ModoBActivo);
        nombres_[i]->setVisible(vp().ModoBActivo);
    }
    avisoCierre_.clear();
    if (const std::optional<std::int32_t> f = tpv::cierre_anterior(base_datos(), fecha_))
        avisoCierre_ = aviso_cierre_anterior(fecha_, *f);
    ajusta_columnas();
}

void frmCierreCaja::primera_activacion()
{
    // A failed load leaves nothing to work with, so the window closes and the notice is not told.
    if (!cargado_) {
        close();
        return;
    }
    if (!avisoCierre_.isEmpty()) {
        const QString aviso = avisoCierre_;
        // Cleared before the message opens, so the notice cannot be told twice.
        avisoCierre_.clear();
        informa(aviso, windowTitle());
    }
}

// ---------------------------------------------------------------- the close list

int frmCierreCaja::filas() const
{
    // Counts, cells and the printed list go through the proxy, so they follow the order on screen.
    return orden_->rowCount();
}

int frmCierreCaja::columnas() const
{
    return orden_->columnCount();
}

QString frmCierreCaja::celda(int fila, int columna) const
{
    return orden_->index(fila, columna).data(Qt::DisplayRole).toString();
}

// Reads the close again from the database and refreshes list, labels and column widths. On failure
// it tells the error and leaves no close, which cierre_para_imprimir and factura_cierre both test
// for.
void frmCierreCaja::muestra_cierre()
{
    bool leido = false;
    {
        // The inner block ends before the notice about missing tickets, so this object is gone by
        // the time that message opens.
        RelojArena reloj;
        progreso_->setValue(0);
        progreso_->show();
        try {
            // The marks go with the old rows.
            modelo_->pon(nullptr, false);
            cierre_ = lee_cierre(base_datos(), CajaActual, fecha_);
            leido = true;
        } catch (const std::exception& ex) {
            progreso_->hide();
            cierre_.reset();
            modelo_->pon(nullptr, false);
            // The error is told while reloj is still alive, so every override cursor is taken off
            // first; otherwise the message would open under a wait cursor.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(ex);
            return;
        }
        // isHidden tests whether the box itself was hidden; isVisible would also be false when
        // just the window is not on screen. A tick changed later counts from the next reading.
        dual_ = !dualCheck_->isHidden() && dualCheck_->isChecked();
        // Unsorted again: the rows stand in the order they were read.
        lista_->header()->setSortIndicatorShown(false);
        lista_->header()->setProperty("tpvOrdenColumna", QVariant());
        // Column -1 gives the proxy back the order of the model.
        orden_->sort(-1);
        modelo_->pon(&*cierre_, dual_);
        escribe_etiquetas();
        ajusta_columnas();
        progreso_->setValue(100);
        progreso_->hide();
    }
    // The notice looks at pending tickets alone; deferred tickets and movements may still fill the
    // list.
    if (leido && cierre_->tickets.empty())
        informa(QStringLiteral("No existe ningún ticket pendiente de facturar.\n "), windowTitle());
    lista_->setFocus(Qt::OtherFocusReason);
}

void frmCierreCaja::escribe_etiquetas()
{
    // Needs a close: the callers must have filled cierre_ first.
    const CierreCaja& c = *cierre_;
    const int principal = vp().MonedaPrincipal;
    for (GrupoPago g : {GrupoPago::Efectivo, GrupoPago::Tarjeta}) {
        // Cash goes to labels 2 and 14, card to 3 and 15. The caption is rewritten with the count
        // of tickets in front.
        const int k = g == GrupoPago::Efectivo ? 2 : 3;
        nombres_[k]->setText(texto_importe_cierre(c.suma(g).importe, dual_));
        campos_[k]->setText(QString::number(c.suma(g).cuenta) + texto_cuenta_tickets(g));
        nombres_[k == 2 ? 14 : 15]->setText(formatea(QVariant(c.coste(g)), principal));
    }
    for (int i = 0; i < ClasesMovimiento; ++i) {
        const auto clase = static_cast<ClaseMovimiento>(i);
        // The serie B labels are left as they are when the close has no serie B.
        if (es_serie_b(clase) && !c.serie_b)
            continue;
        // The table maps kind to label: kind 0 writes label 4, while kind 2 jumps to label 12, one
        // of the serie B pair.
        const int k = EtiquetaClase[i];
        nombres_[k]->setText(texto_importe_cierre(c.sumas[i].importe, dual_));
        campos_[k]->setText(QString::number(c.sumas[i].cuenta) + texto_cuenta_movimiento(clase));
    }
    // The opening balance is written in the main currency alone, whereas the total below follows
    // dual_.
    nombres_[10]->setText(formatea(QVariant(c.saldo_inicial), principal));
    nombres_[11]->setText(texto_importe_cierre(c.total_disponible, dual_));
}

void frmCierreCaja::ajusta_columnas()
{
    // Each column as wide as its widest text and half a centimetre more; never narrower than
    // it was, so a mark written later widens only its own column.
    const int margen = int(0.5 / 2.54 * logicalDpiX());
    QHeaderView* h = lista_->header();
    for (int c = 0; c < orden_->columnCount(); ++c) {
        const int antes = h->sectionSize(c);
        lista_->resizeColumnToContents(c);
        const int ancho = std::max(h->sectionSize(c), h->sectionSizeHint(c)) + margen;
        // The old width counts only while there are rows; an empty list lets columns shrink. At 96
        // dpi the margin is int(18.9) = 18 pixels, so content of 100 gives 118: a column that was
        // 130 stays at 130 with rows and drops to 118 without.
        h->resizeSection(c, std::max(ancho, modelo_->rowCount() ? antes : 0));
    }
}

// ---------------------------------------------------------------- the "Destacado" mark

void frmCierreCaja::marca_destacado()
{
    if (!cierre_ || filas() == 0)
        return;
    const QModelIndex actual = lista_->currentIndex();
    // The current row may be unselected, for instance after a Ctrl+click on it, and then nothing
    // is marked.
    if (!actual.isValid() || !lista_->selectionModel()->isRowSelected(actual.row(), QModelIndex()))
        return;
    // The list gives a sorted row; the model needs its own.
    const int fila = orden_->mapToSource(actual).row();
    const TicketCierre* t = modelo_->ticket(fila);
    // Only a pending ticket carries the mark: the other rows are no sale.
    if (!t)
        return;
    // Copied out because t points into the close that the command is about to receive.
    const std::int32_t numero = t->numero;
    ejecuta_comando([&] { alterna_destacado(base_datos(), *cierre_, numero); });
    modelo_->cambiada(fila);
    ajusta_columnas();
}

// ---------------------------------------------------------------- the closing

void frmCierreCaja::factura_cierre()
{
    // The messages and the question below can let other events in, so a second press of the button
    // must not start another closing. Each return after the flag is set clears it again.
    if (facturando_)
        return;
    // Until the list has been shown there is nothing the operator has seen to invoice: the
    // window closes and nothing is written or said.
    if (!cierre_) {
        close();
        return;
    }
    facturando_ = true;
    if (cierre_->tickets.empty()) {
        informa(QStringLiteral("No existe ningún ticket pendiente de facturar."), windowTitle());
        facturando_ = false;
        close();
        return;
    }
    const QString pregunta = QStringLiteral("¿Desea generar las facturas del cierre de la caja ") + nombres_[0]->text() +
                             QStringLiteral(" con fecha ") + nombres_[1]->text() + QStringLiteral("?");
    // Answering no is the one way out of a started closing that leaves the window open.
    if (!pregunta_si(pregunta, windowTitle())) {
        facturando_ = false;
        return;
    }
    // Stays empty when the closing fails, and then no result messages are told.
    std::optional<ResultadoCierre> r;
    {
        RelojArena reloj;
        try {
            // The qualifier is needed because this method hides the free function of the same
            // name. It gets the till and the date, not the list on screen.
            r = tpv::factura_cierre(base_datos(), CajaActual, fecha_);
        } catch (const ErrorTPV& e) {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            // Finding no tickets at this point is told as a plain notice; other failures go to the
            // error box.
            if (e.numero() == ErrorCierreSinTickets)
                informa(e.descripcion(), windowTitle());
            else
                informa_error(e);
        } catch (const std::exception& e) {
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            informa_error(e);
        }
    }
    // After the commit.
    if (r)
        for (const QString& m : mensajes_cierre(*r))
            informa(m, windowTitle());
    facturando_ = false;
    // Reached after a failure too: the window closes once the error has been told.
    close();
}

// ---------------------------------------------------------------- printing the list

void frmCierreCaja::imprime_listado()
{
    imprime(false);
}

void frmCierreCaja::imprime_seleccion()
{
    imprime(true);
}

// Builds the printed list from the cells on screen, in their sorted order. With solo_seleccion and
// no row selected, the list goes out with its headings and no rows.
void frmCierreCaja::imprime(bool solo_seleccion)
{
    ListaImpresa l;
    l.titulo = windowTitle();
    // The list's face a point smaller, so that a row with its description fits the page.
    l.fuente = lista_->font();
    l.fuente.setPointSizeF(8);
    for (int c = 0; c < columnas(); ++c) {
        ColumnaListado col;
        col.titulo = orden_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Repeats the rule of ModeloCierre::derecha; a new right-aligned column must be added in
        // both places.
        col.derecha = c == ColNumero || c == ColImporte || c == ColImporteDestacado;
        l.columnas << col;
    }
    for (int f = 0; f < filas(); ++f) {
        // Selection and f both count proxy rows, so no mapping is needed.
        if (solo_seleccion && !lista_->selectionModel()->isRowSelected(f, QModelIndex()))
            continue;
        QStringList celdas;
        for (int c = 0; c < columnas(); ++c)
            celdas << celda(f, c);
        l.filas << celdas;
    }
    // Each column as wide as its widest text printed.
    const QFontMetricsF m(l.fuente);
    for (int c = 0; c < columnas(); ++c) {
        double ancho = m.horizontalAdvance(l.columnas[c].titulo);
        for (const QStringList& fila : l.filas)
            ancho = std::max(ancho, m.horizontalAdvance(fila[c]));
        // From pixels to inches to centimetres: a text 192 pixels wide at 96 dpi gives 192 / 96 *
        // 2.54 = 5.08.
        l.columnas[c].ancho = ancho_columna(ancho / m.fontDpi() * 2.54);
    }
    imprime_lista(l);
}

// ---------------------------------------------------------------- commands and keys

void frmCierreCaja::pulsa_boton(int indice)
{
    // These three commands are fixed; any other number is looked up in the table of printouts.
    switch (indice) {
    case MostrarCierre:
        muestra_cierre();
        return;
    case FacturarCierre:
        factura_cierre();
        return;
    case SalirCierre:
        close();
        return;
    default:
        break;
    }
    const auto it = impresiones().find(indice);
    if (it == impresiones().end()) {
        informa(QStringLiteral("La impresión \"") + QString(botones_[indice]->text()).remove(QLatin1Char('&')) +
                    QStringLiteral("\" no está disponible."),
                windowTitle());
        return;
    }
    ejecuta_comando([&] { it->second(*this); });
    QCoreApplication::processEvents();
}

// Answers true when the key was used up. F12 counts as used even if no row could be marked, but
// without serie B it is passed on untouched.
bool frmCierreCaja::tecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) {
        if (!vp().ModoBActivo)
            return false;
        marca_destacado();
        return true;
    }
    return atiende_tecla_listado(e, {this, [this] { muestra_cierre(); }, [this] { imprime_listado(); },
                                     [this] { imprime_seleccion(); }});
}

void frmCierreCaja::keyPressEvent(QKeyEvent* e)
{
    // Gets the keys sent to the window itself and those its controls ignored, which the event
    // filter on the controls does not cover or has let through.
    if (!tecla(e))
        QWidget::keyPressEvent(e);
}

bool frmCierreCaja::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true keeps the key from the control, so a shortcut works wherever the focus is.
    if (evento->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(evento)))
        return true;
    // The pointer over the window's surface empties the main window's message.
    if (evento->type() == QEvent::Enter)
        limpia_mensaje();
    return QWidget::eventFilter(objeto, evento);
}

// ============================================================================ registry

void registra_ventana_cierre(frmTPV* p)
{
    // The window is made when the registered function is called, not here, with the main window as
    // its parent.
    registra_ventana(QStringLiteral("frmCierreCaja"), [] { return new frmCierreCaja(ventana_principal()); });
    // Without a main window the class is still registered, but no command opens it.
    if (p)
        p->comandos().conecta(ComandoCierreCaja, [](frmTPV& principal) {
            // The till is chosen before the window opens and handed over as CajaActual, which the
            // load, the reading and the invoicing all use.
            const std::int32_t caja = elige_caja();
            principal.abre_ventana(QStringLiteral("frmCierreCaja"), {{QStringLiteral("CajaActual"), caja}});
        });
}

}  // namespace tpv
