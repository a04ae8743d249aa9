/*
 * Shows, prints and names for export a listing of sales or purchase lines by size and colour. The
 * constructor builds the controls while tipo is still empty; prepara later fits titles, document
 * boxes and columns to tipo and modelo. A run gathers the controls into a PeticionTallas, hands it
 * to the rules and puts the rows it gets back in the list view. filas_subtotal_ ties the run to
 * the view: it holds the subtotal row numbers, so it has to be filled before rows arrive and
 * emptied when they go. Printing and opening a document read the list as it then stands.
 */
#include "lists/seleccion_talla.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "output/lista_impresa.h"
#include "platform/errores.h"
#include "platform/reloj_arena.h"
#include "rules/numeros/conversiones.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "shell/vista_listado.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tpv {

namespace {

// Both tables follow the row order that RangoTercero, RangoArticulo and RangoFecha index in
// filas_, and peticion copies the rows by that same index, so a row moved here has to move there
// too. The first two titles are replaced in prepara.
const char* const TitulosFila[] = {"Cliente", "Artículo", "Fecha", "Talla", "Color"};
// Longest text each row accepts, the same for its lower and upper box.
constexpr int LargosFila[] = {6, 13, 10, 35, 35};

// The window title also heads the printed list, since impreso passes windowTitle() on.
const QString TituloVentas = QStringLiteral("Detalle de Ventas por Talla y Color");
const QString TituloCompras = QStringLiteral("Detalle de Compras por Talla y Color");

// True when the operator moved the focus by keyboard or mouse. A change of active window or a
// popup carries another reason and gives false, so it does not set off the date check. The cast is
// unchecked: e has to be a focus event.
bool es_foco_real(const QEvent* e)
{
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

// The parent owns the label; the object name lets it be found by name among the window's children.
QLabel* etiqueta(const QString& texto, const QString& nombre, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

}  // namespace

frmSeleccionTalla::frmSeleccionTalla(QWidget* padre) : VentanaListado(padre)
{
    setObjectName(QStringLiteral("frmSeleccionTalla"));
    // A starting title: tipo has no value yet, and prepara chooses the real one.
    setWindowTitle(TituloVentas);
    pon_tamano_minimo(QSize(760, 480));
    construye();
}

// Runs once, from the constructor. Nothing here may depend on tipo or modelo, which the opener
// writes afterwards.
void frmSeleccionTalla::construye()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // The five selection rows.
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        FilaSeleccion& f = filas_[size_t(i)];
        f.marca = new QCheckBox(this);
        f.marca->setObjectName(QStringLiteral("chkSeleccion%1").arg(i));
        f.titulo = etiqueta(QString::fromUtf8(TitulosFila[i]), QStringLiteral("txtSeleccion%1").arg(i), this);
        f.etiDesde = etiqueta(QStringLiteral("Desde:"), QStringLiteral("etiDesde%1").arg(i), this);
        f.etiHasta = etiqueta(QStringLiteral("Hasta:"), QStringLiteral("etiHasta%1").arg(i), this);
        f.desde = new QLineEdit(this);
        f.desde->setObjectName(QStringLiteral("txtDesde%1").arg(i));
        f.hasta = new QLineEdit(this);
        f.hasta->setObjectName(QStringLiteral("txtHasta%1").arg(i));
        for (QLineEdit* caja : {f.desde, f.hasta}) {
            caja->setMaxLength(LargosFila[i]);
            // Rows 3 and 4, size and colour, take up to 35 characters and get wider boxes.
            caja->setMinimumWidth(i >= 3 ? 180 : 100);
            // Hidden by hand because toggled fires on a change, not for the initial unticked
            // state.
            caja->hide();
        }
        f.etiDesde->hide();
        f.etiHasta->hide();
        rejilla->addWidget(f.marca, i, 0);
        rejilla->addWidget(f.titulo, i, 1);
        rejilla->addWidget(f.etiDesde, i, 2);
        rejilla->addWidget(f.desde, i, 3);
        rejilla->addWidget(f.etiHasta, i, 4);
        rejilla->addWidget(f.hasta, i, 5);
        // The row number is captured by value, as the loop variable is gone when the signal comes.
        connect(f.marca, &QCheckBox::toggled, this, [this, i] { marca_fila(i); });
    }
    // Column 6 holds nothing; it takes the spare width so that the boxes stay together.
    rejilla->setColumnStretch(6, 1);
    arriba->addLayout(rejilla, 1);

    // The document kinds.
    auto* docs = new QVBoxLayout;
    docs->addWidget(etiqueta(QStringLiteral("Documentos a Incluir:"), QStringLiteral("etiCampo0"), this));
    // The boxes stay without text here, because the document kinds depend on tipo.
    for (int i = 0; i < 6; ++i) {
        documentos_[size_t(i)] = new QCheckBox(this);
        documentos_[size_t(i)]->setObjectName(QStringLiteral("chkDocumentos%1").arg(i));
        docs->addWidget(documentos_[size_t(i)]);
    }
    docs->addStretch(1);
    arriba->addLayout(docs);

    // Options, copies and the quantity sum at the right edge.
    auto* opciones = new QGridLayout;
    opciones->addWidget(etiqueta(QStringLiteral("Opciones:"), QStringLiteral("etiCampo4"), this), 0, 0, 1, 3);
    subtotales_ = new QCheckBox(QStringLiteral("Solo Subtotales de Artículos"), this);
    subtotales_->setObjectName(QStringLiteral("chkSubtotales"));
    opciones->addWidget(subtotales_, 1, 0, 1, 3);
    cabecera_ = new QCheckBox(QStringLiteral("Cabecera Emp."), this);
    cabecera_->setObjectName(QStringLiteral("chkCabecera"));
    opciones->addWidget(cabecera_, 2, 0, 1, 3);
    opciones->addLayout(caja_copias(), 3, 0, 1, 3, Qt::AlignLeft);
    opciones->addWidget(etiqueta(QStringLiteral("Suma Cantidad:"), QStringLiteral("etiCampo50"), this), 4, 0);
    suma_ = etiqueta(QString(), QStringLiteral("etiNombre50"), this);
    suma_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suma_->setMinimumWidth(90);
    opciones->addWidget(suma_, 4, 1, 1, 2);
    // The empty row 5 takes the spare height and keeps the options at the top.
    opciones->setRowStretch(5, 1);
    arriba->addLayout(opciones);

    // The toolbar, the printer list and its properties.
    auto* tira = new QHBoxLayout;
    tira->addWidget(toolListados());
    tira->addLayout(caja_impresora());
    tira->addStretch(1);
    raiz->addLayout(tira);

    auto* estado = new QHBoxLayout;
    estado->addWidget(pbListados(), 1);
    estado->addWidget(contador());
    raiz->addLayout(estado);

    VistaListado* lista = lvListados();
    // Rows come a page at a time; the subtotal rows among them come selected.
    connect(lista->modelo(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int desde, int hasta) { selecciona_subtotales(desde, hasta); });
    raiz->addWidget(lista, 1);

    vigila_controles();
}

// ---------------------------------------------------------------- set-up, load and activation

void frmSeleccionTalla::prepara()
{
    VistaListado* lista = lvListados();
    lista->vacia();
    // The old row numbers would point at rows that no longer exist.
    filas_subtotal_.clear();
    // The match is exact: any text other than "Compras" gets the sales title and the customer
    // label.
    const bool compras = tipo == QLatin1String("Compras");
    setWindowTitle(compras ? TituloCompras : TituloVentas);
    filas_[RangoTercero].titulo->setText(compras ? QStringLiteral("Prov.") : QStringLiteral("Cliente"));
    filas_[RangoArticulo].titulo->setText(modelo.isEmpty() ? QStringLiteral("Artículo") : modelo);
    // There may be fewer kinds than boxes: with four, boxes 0 to 3 show them, while 4 and 5 are
    // blanked, unticked and hidden. The unticking matters because peticion reads hidden boxes as
    // well.
    const std::vector<CasillaTallas>& casillas = casillas_tallas(tipo);
    for (size_t i = 0; i < documentos_.size(); ++i) {
        const bool hay = i < casillas.size();
        documentos_[i]->setText(hay ? casillas[i].titulo : QString());
        documentos_[i]->setChecked(hay && casillas[i].marcada);
        documentos_[i]->setVisible(hay);
    }
    // Columns without rows, so the titles are there before the first run.
    lista->pon(FilasListado{columnas_tallas(tipo), {}, {}});
    asegura_base_datos();
    carga_impresoras();
    cabecera_->setChecked(lee_ajuste(ajuste::CabeceraEmpresa) == QLatin1String("Si"));
}

void frmSeleccionTalla::marca_fila(int i)
{
    // Unticking hides the boxes but keeps their text, so ticking the row again brings the old
    // range back.
    const FilaSeleccion& f = filas_[size_t(i)];
    const bool visible = f.marca->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{f.etiDesde, f.desde, f.etiHasta, f.hasta})
        w->setVisible(visible);
    if (visible)
        f.desde->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the listing

PeticionTallas frmSeleccionTalla::peticion() const
{
    // Texts go as typed, even from unticked rows; the flag in front of them tells whether the
    // range was ticked.
    PeticionTallas p;
    p.tipo = tipo;
    p.modelo = modelo;
    for (size_t i = 0; i < filas_.size(); ++i)
        p.rangos[i] = {filas_[i].marca->isChecked(), filas_[i].desde->text(), filas_[i].hasta->text()};
    for (size_t i = 0; i < documentos_.size(); ++i)
        p.documentos[i] = documentos_[i]->isChecked();
    p.solo_subtotales = subtotales_->isChecked();
    return p;
}

void frmSeleccionTalla::lista_en_pantalla()
{
    VistaListado* lista = lvListados();
    RelojArena reloj;
    // The rows go, and the order a click chose with them; the arrows stay in the titles.
    QList<ColumnaListado> columnas = lista->columnas();
    // Emptied before the list changes, so that a row insertion cannot select by the previous run's
    // numbers.
    filas_subtotal_.clear();
    lista->pon(FilasListado{columnas, {}, {}});
    suma_->clear();
    empieza_progreso();
    // Whatever needs the result sits inside the command. If the query throws, the rest is skipped
    // and the list and the sum stay blank.
    ejecuta_comando([&] {
        ResultadoTallas r = lista_tallas_colores(base_datos(), peticion(), [this](int v) { avanza_progreso(v); });
        // Carries the sort arrows over by position, up to the shorter of the two column lists.
        for (int c = 0; c < std::min(columnas.size(), r.filas.columnas.size()); ++c)
            r.filas.columnas[c].icono = columnas[c].icono;
        // Has to precede pon: rows inserted from then on reach selecciona_subtotales, which reads
        // these numbers.
        filas_subtotal_ = std::move(r.subtotales);
        lista->pon(std::move(r.filas));
        // Covers the rows the model already holds; later pages come through rowsInserted. With no
        // rows the upper end is -1 and nothing is selected.
        selecciona_subtotales(0, lista->modelo()->rowCount() - 1);
        suma_->setText(r.suma);
        contador()->setText(r.contador);
        lista->setFocus();
    });
    termina_progreso();
}

// Selects the subtotal rows from desde to hasta, both included. The binary search needs
// filas_subtotal_ in ascending order: with 3, 7 and 12 and a page of rows 5 to 9, it starts at 7,
// selects it and stops at 12.
void frmSeleccionTalla::selecciona_subtotales(int desde, int hasta)
{
    VistaListado* lista = lvListados();
    // Once the list is sorted, the stored numbers no longer match the rows' positions.
    if (lista->ordenada() || filas_subtotal_.empty() || !lista->selectionModel())
        return;
    QAbstractItemModel* m = lista->modelo();
    const int ultima = m->columnCount() - 1;
    QItemSelection seleccion;
    for (auto it = std::lower_bound(filas_subtotal_.begin(), filas_subtotal_.end(), desde);
         it != filas_subtotal_.end() && *it <= hasta; ++it)
        seleccion.select(m->index(*it, 0), m->index(*it, ultima));
    // Select adds to what is there, so earlier pages and the operator's own picks stay selected.
    if (!seleccion.isEmpty())
        lista->selectionModel()->select(seleccion, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------- output

QList<ListaImpresa> frmSeleccionTalla::impreso(bool solo_seleccion) const
{
    ListaImpresa l = lvListados()->lista_impresa(windowTitle(), solo_seleccion);
    // The party range, the sum and the company heading describe the whole listing, so a printed
    // selection goes without them. The range line reads like "Cliente Desde:100 Hasta:200".
    if (!solo_seleccion) {
        const FilaSeleccion& f = filas_[RangoTercero];
        l.subtitulo1 = f.titulo->text() + QStringLiteral(" Desde:") + f.desde->text() + QStringLiteral(" Hasta:") + f.hasta->text();
        l.pie1 = QStringLiteral("Suma Cantidad: ") + suma_->text();
        l.cabecera_empresa = cabecera_->isChecked();
    }
    l.fin_trabajo = true;
    l.cabecera = true;
    return {l};
}

QString frmSeleccionTalla::nombre_fichero() const
{
    return QStringLiteral("Seleccion de ") + tipo;
}

void frmSeleccionTalla::abre_documento()
{
    // Goes by the current row, not the selection, since a run leaves many subtotal rows selected
    // at once.
    const QModelIndex actual = lvListados()->currentIndex();
    if (actual.isValid())
        abre_documento(actual.row());
}

void frmSeleccionTalla::abre_documento(int fila)
{
    if (fila < 0 || fila >= lvListados()->filas())
        return;
    // A subtotal row names no document type: no window is found and nothing opens.
    const QStringList c = lvListados()->celdas(fila);
    // value() gives an empty string past the end, so a short row causes no out-of-range read.
    abre_ficha(formulario_documento(c.value(0)), c.value(1), c.value(0));
}

// ---------------------------------------------------------------- keys

bool frmSeleccionTalla::filtra(QObject* objeto, QEvent* evento)
{
    // Null when the object is not a line edit; de_fila is then false and the cases below pass it
    // by.
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    const auto de_fila = [&](int i) { return caja && (caja == filas_[size_t(i)].desde || caja == filas_[size_t(i)].hasta); };
    switch (evento->type()) {
    case QEvent::KeyPress:
        // The party code takes digits only.
        if (de_fila(RangoTercero) && filtra_tecla(caja, static_cast<QKeyEvent*>(evento), FiltroTeclas::Digitos))
            return true;
        break;
    case QEvent::FocusIn:
        // Entering a box selects its text so that typing replaces it; the copies box is left out.
        if (caja && caja != caja_copias_texto())
            selecciona_texto(caja);
        break;
    case QEvent::FocusOut:
        // The date is checked when the operator leaves the box, and the event still goes on
        // because the result stays false.
        if (de_fila(RangoFecha) && es_foco_real(evento)) {
            RelojArena reloj;
            valida_fecha(caja);
        }
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- registry

void registra_ventana_seleccion_talla()
{
    // The main window is looked up when the window is created, not at registration, and as parent
    // it owns the new window.
    registra_ventana(QStringLiteral("frmSeleccionTalla"), [] { return new frmSeleccionTalla(ventana_principal()); });
}

}  // namespace tpv
