/*
 * Runs the sales or purchases report over up to three ranges, then lists its rows with four sums.
 * The constructor builds the controls, prepara adapts them to tipo and modelo, and
 * lista_en_pantalla turns them into a request, fills the list and selects the subtotal rows.
 * seleccion_consulta_ links that run to printing: while it holds, impreso picks the subtotals out
 * of the whole list instead of asking for the view's selection. The first change of selection
 * afterwards clears it.
 */
#include "lists/seleccion_ventas.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "rules/informes/ventas_compras.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/vista_listado.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

namespace {

// Rows of the range grid whose boxes get special key or focus handling in filtra.
constexpr int Fila0 = 0, FilaFecha = 2;
// Longest text for the boxes of each row, in grid order: party, article or family, date.
constexpr int LargoRango[3] = {6, 13, 10};

}  // namespace

frmSeleccionVentas::frmSeleccionVentas(QWidget* padre) : VentanaListado(padre)
{
    setObjectName(QStringLiteral("frmSeleccionVentas"));
    // Closing destroys the window, so no pointer to it may be kept past that. The registry creates
    // it without a parent, and this is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    pon_intro_abre_fila(true);
    construye();
}

// Maps the control numbers to labels: 4 is the options heading, 5 the count, and from 50 on the
// captions, so 51 gives captions_[1], "Suma Importe:". Any other number makes at() throw: 6
// becomes -44, which as an unsigned index is far beyond the array.
QLabel* frmSeleccionVentas::etiCampo(int i) const
{
    if (i == 5)
        return contador();
    if (i == 4)
        return opciones_;
    return captions_.at(i - 50);
}

// Same numbering as the captions: 52 gives sumas_[2], the cost sum. Numbers outside 50 to 53
// throw.
QLabel* frmSeleccionVentas::etiNombre(int i) const
{
    return sumas_.at(i - 50);
}

// Runs in the constructor, before tipo and modelo are set, so the range labels stay empty and the
// length limits wait for prepara.
void frmSeleccionVentas::construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* rangos = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        seleccion_[i] = new QCheckBox(this);
        etiquetas_[i] = new QLabel(this);
        etiDesde_[i] = new QLabel(QStringLiteral("Desde:"), this);
        etiHasta_[i] = new QLabel(QStringLiteral("Hasta:"), this);
        desde_[i] = new QLineEdit(this);
        hasta_[i] = new QLineEdit(this);
        desde_[i]->setObjectName(QStringLiteral("txtDesde%1").arg(i));
        hasta_[i]->setObjectName(QStringLiteral("txtHasta%1").arg(i));
        rangos->addWidget(seleccion_[i], i, 0);
        rangos->addWidget(etiquetas_[i], i, 1);
        rangos->addWidget(etiDesde_[i], i, 2);
        rangos->addWidget(desde_[i], i, 3);
        rangos->addWidget(etiHasta_[i], i, 4);
        rangos->addWidget(hasta_[i], i, 5);
        // The casts give the braced list one element type, as it mixes labels and line edits. The
        // widgets are hidden by hand because toggled does not fire for the initial unticked state.
        for (QWidget* w : {static_cast<QWidget*>(etiDesde_[i]), static_cast<QWidget*>(desde_[i]),
                           static_cast<QWidget*>(etiHasta_[i]), static_cast<QWidget*>(hasta_[i])})
            w->setVisible(false);
        // i is captured by value, since the handler outlives the loop. Unticking hides the boxes
        // but leaves their text in place.
        connect(seleccion_[i], &QCheckBox::toggled, this, [this, i](bool marcado) {
            for (QWidget* w : {static_cast<QWidget*>(etiDesde_[i]), static_cast<QWidget*>(desde_[i]),
                               static_cast<QWidget*>(etiHasta_[i]), static_cast<QWidget*>(hasta_[i])})
                w->setVisible(marcado);
            if (marcado)
                desde_[i]->setFocus();
        });
    }
    arriba->addLayout(rangos);
    arriba->addSpacing(24);
    auto* opciones = new QVBoxLayout;
    opciones_ = new QLabel(QStringLiteral("Opciones:"), this);
    subtotales_ = new QCheckBox(QStringLiteral("Solo Subtotales de Artículos"), this);
    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    opciones->addWidget(opciones_);
    opciones->addWidget(subtotales_);
    opciones->addWidget(cabecera_);
    arriba->addLayout(opciones);
    auto* sumas = new QGridLayout;
    // This order is shared with valores in lista_en_pantalla and with the footers in impreso; a
    // change here has to be made in both.
    const char* titulos[] = {"Suma Cantidad:", "Suma Importe:", "Suma Imp. Coste:", "Suma Beneficio:"};
    for (int i = 0; i < 4; ++i) {
        captions_[i] = new QLabel(QString::fromUtf8(titulos[i]), this);
        sumas_[i] = new QLabel(this);
        sumas_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sumas_[i]->setMinimumWidth(120);
        sumas->addWidget(captions_[i], i, 0);
        sumas->addWidget(sumas_[i], i, 1);
    }
    // The stretch pushes the sums to the right edge.
    arriba->addStretch(1);
    arriba->addLayout(sumas);
    raiz->addLayout(arriba);

    auto* mandos = new QHBoxLayout;
    mandos->addWidget(toolListados());
    mandos->addLayout(caja_impresora());
    mandos->addLayout(caja_copias());
    mandos->addStretch(1);
    raiz->addLayout(mandos);

    auto* estado = new QHBoxLayout;
    estado->addWidget(contador());
    estado->addWidget(pbListados(), 1);
    raiz->addLayout(estado);

    raiz->addWidget(lvListados(), 1);

    vigila_controles();
}

// ---------------------------------------------------------------- set-up

void frmSeleccionVentas::prepara()
{
    VistaListado* lista = lvListados();
    lista->vacia();
    for (int i = 0; i < 3; ++i) {
        // Row i takes its limit from LargoRango, so 6 characters for a party code and 13 for an
        // article.
        desde_[i]->setMaxLength(LargoRango[i]);
        hasta_[i]->setMaxLength(LargoRango[i]);
    }
    // Decides between the customer and the supplier label; the columns are chosen from tipo
    // separately, further down.
    const bool venta = es_informe_ventas(tipo);
    etiquetas_[0]->setText(venta ? QStringLiteral("Cliente") : QStringLiteral("Prov."));
    etiquetas_[1]->setText(modelo.isEmpty() ? QStringLiteral("Artículo") : modelo);
    etiquetas_[2]->setText(QStringLiteral("Fecha"));
    // Also the heading of the printed list, which takes windowTitle().
    setWindowTitle(QStringLiteral("Selección de ") + tipo);
    // An empty listing that has just the columns, so the titles show before the first run.
    FilasListado vacia;
    vacia.columnas = columnas_ventas_compras(tipo);
    lista->pon(std::move(vacia));
    asegura_base_datos();
    carga_impresoras();
    cabecera_->setChecked(ajuste_si(ajuste::CabeceraEmpresa));
}

// ---------------------------------------------------------------- the run

void frmSeleccionVentas::lista_en_pantalla()
{
    VistaListado* lista = lvListados();
    RelojArena reloj;
    // Sums and rows are cleared before the query, so a failed run does not leave old figures
    // beside an empty list.
    for (QLabel* s : sumas_)
        s->clear();
    FilasListado vacia;
    // The columns are taken from the view itself, not rebuilt from tipo, to keep whatever their
    // titles show.
    vacia.columnas = lista->columnas();
    lista->pon(std::move(vacia));
    PeticionVentas p;
    p.tipo = tipo;
    p.modelo = modelo;
    // Pairs each grid row with its range in the request: row 0 party, row 1 article, row 2 date.
    // The order has to match the grid.
    RangoVentas* rangos[] = {&p.tercero, &p.articulo, &p.fecha};
    for (int i = 0; i < 3; ++i)
        *rangos[i] = {seleccion_[i]->isChecked(), desde_[i]->text(), hasta_[i]->text()};
    p.solo_subtotales = subtotales_->isChecked();
    // Declared outside the command because the sums and rows are read after it ends.
    ResultadoVentas r;
    empieza_progreso();
    const bool bien = ejecuta_comando([&] { r = ventas_compras(base_datos(), p, [this](int v) { avanza_progreso(v); }); });
    // Comes before the check so that the progress display ends after a failed run too.
    termina_progreso();
    if (!bien)
        return;
    // The columns stay as they stand (a title may keep its arrow); the rows come unsorted.
    r.filas.columnas = lista->columnas();
    lista->pon(std::move(r.filas));
    // The rows have been moved out of r by now, but the sums are separate members and still hold
    // their texts.
    const QString* valores[] = {&r.suma_cantidad, &r.suma_importe, &r.suma_coste, &r.suma_beneficio};
    for (int i = 0; i < 4; ++i)
        sumas_[i]->setText(*valores[i]);
    contador()->setText(r.contador);
    // Has to follow pon, as it looks for the subtotals among the rows now in the model.
    marca_subtotales();
    lista->setFocus();
}

void frmSeleccionVentas::marca_subtotales()
{
    // The subtotal rows are the selection until the operator picks others; the rows the view
    // has not fetched yet are taken as selected when the selection is printed.
    QItemSelectionModel* s = lvListados()->selectionModel();
    QItemSelection sel;
    ModeloListado* m = lvListados()->modelo();
    // A subtotal row is known by its first cell, which holds TextoSubtotalArticulo; the range
    // selected runs from the first column to the last.
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->celdas(f).value(0) == TextoSubtotalArticulo)
            sel.select(m->index(f, 0), m->index(f, m->columnCount() - 1));
    // Replaces any earlier selection. The flag is set afterwards because this call may itself emit
    // selectionChanged, and a handler left from the previous run would clear it.
    s->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    seleccion_consulta_ = true;
    // Connected after the selection is made, so the run's own change does not count as the
    // operator's. The connection ends after one signal; the next run makes a new one.
    connect(s, &QItemSelectionModel::selectionChanged, this, [this] { seleccion_consulta_ = false; },
            Qt::SingleShotConnection);
}

// ---------------------------------------------------------------- output

QList<ListaImpresa> frmSeleccionVentas::impreso(bool solo_seleccion) const
{
    // While the selection is still the run's, the whole list is requested, because rows not yet
    // fetched cannot be in the view's selection. With 500 rows and 12 subtotals, the loop below
    // keeps those 12.
    ListaImpresa l = lvListados()->lista_impresa(windowTitle(), solo_seleccion && !seleccion_consulta_);
    if (solo_seleccion) {
        if (seleccion_consulta_) {
            // Only the subtotal rows, one an article: few enough to be printed as texts.
            QList<QStringList> filas;
            // The rows may come from origen or lie in filas, so the first cell is read from
            // whichever is in use.
            for (int f = 0; f < l.cuenta(); ++f)
                if ((l.origen ? l.origen->celda(f, 0) : l.filas.at(f).value(0)) == TextoSubtotalArticulo)
                    filas.append(l.celdas(f));
            // Dropped after the loop, which still reads from it; from here on the list consists of
            // the collected texts.
            l.origen.reset();
            l.filas = filas;
        }
    } else {
        // Range heading, sums and company heading go with the full listing alone. The footers pair
        // the sums: quantity and amount in the first, cost and profit in the second.
        l.subtitulo1 = etiquetas_[Fila0]->text() + QStringLiteral(" Desde:") + desde_[Fila0]->text() +
                       QStringLiteral(" Hasta:") + hasta_[Fila0]->text();
        l.pie1 = captions_[0]->text() + QLatin1Char(' ') + sumas_[0]->text() + QStringLiteral("    ") +
                 captions_[1]->text() + QLatin1Char(' ') + sumas_[1]->text();
        l.pie2 = captions_[2]->text() + QLatin1Char(' ') + sumas_[2]->text() + QStringLiteral("    ") +
                 captions_[3]->text() + QLatin1Char(' ') + sumas_[3]->text();
        l.cabecera_empresa = cabecera_->isChecked();
    }
    l.fin_trabajo = true;
    return {l};
}

QString frmSeleccionVentas::nombre_fichero() const
{
    return QStringLiteral("Seleccion de ") + tipo;
}

void frmSeleccionVentas::abre_documento(int fila)
{
    // Guards against a row number the list does not have, such as -1.
    if (fila < 0 || fila >= lvListados()->filas())
        return;
    const QStringList celdas = lvListados()->celdas(fila);
    // The first cell names the document type. When no window belongs to it, nothing opens.
    const QString ventana = formulario_documento(celdas.value(0));
    if (ventana.isEmpty())
        return;
    abre_ficha(ventana, celdas.value(1), celdas.value(0));
}

// ---------------------------------------------------------------- keys

bool frmSeleccionVentas::filtra(QObject* objeto, QEvent* evento)
{
    // Returns what filtra_tecla answers for the two party boxes; other keys and events end in
    // false. The pointer comparison already proves the object is a line edit, so a static_cast is
    // enough.
    if (evento->type() == QEvent::KeyPress) {
        // The party codes take digits only.
        if (objeto == desde_[Fila0] || objeto == hasta_[Fila0])
            return filtra_tecla(static_cast<QLineEdit*>(objeto), static_cast<QKeyEvent*>(evento), FiltroTeclas::Digitos);
    } else if (evento->type() == QEvent::FocusIn) {
        // The selection is queued to run after the current event: a mouse press that brings the
        // focus also places the cursor, which would undo a selection made at once. With this as
        // context, the call is dropped if the window is destroyed first.
        for (int i = 0; i < 3; ++i)
            if (objeto == desde_[i] || objeto == hasta_[i])
                QMetaObject::invokeMethod(this, [c = static_cast<QLineEdit*>(objeto)] { c->selectAll(); }, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(evento);
        // Leaving through a window switch or a popup has another reason and does not check the
        // date, so the operator can come back to a half-typed one.
        const bool real = f->reason() == Qt::TabFocusReason || f->reason() == Qt::BacktabFocusReason ||
                          f->reason() == Qt::MouseFocusReason;
        if (real && (objeto == desde_[FilaFecha] || objeto == hasta_[FilaFecha]))
            valida_fecha(static_cast<QLineEdit*>(objeto));
    }
    return false;
}

// ============================================================================ registry

void registra_ventana_seleccion_ventas(frmTPV*)
{
    // Each call creates a new window without a parent; WA_DeleteOnClose, set in the constructor,
    // ends its life.
    registra_ventana(QStringLiteral("frmSeleccionVentas"), [] { return new frmSeleccionVentas(); });
}

}  // namespace tpv
