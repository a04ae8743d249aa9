/*
 * Lets the operator list articles, edit their description, stock and price in a grid, and save the
 * edits together. The window turns its filter controls into a request, and the model reads the
 * articles a page at a time, keeping in each row the stored values beside the texts shown. An edit
 * passes from the cell's editor to the model's `escribe`, whose dataChanged raises the window's
 * `modificado_`; saving sends the old and new values of the marked rows. The commands that list,
 * empty, save, cancel or exit first commit the open editor, because only then does `modificado_`
 * count the text still being typed.
 */
#include "masters/mantenimiento_articulos.h"

#include "shell/medidas.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/dialogos.h"
#include "platform/errores.h"
#include "platform/panel_mensaje.h"
#include "rules/numeros/conversiones.h"
#include "shell/ayuda.h"
#include "shell/codigos.h"
#include "shell/editor_celda.h"
#include "shell/formularios.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tpv {

namespace {

const QString TablaArticulos = QStringLiteral("Articulos");

}  // namespace

// ---------------------------------------------------------------- the model

ModeloMantenimiento::ModeloMantenimiento(QObject* padre) : QAbstractTableModel(padre) {}

// Drops the rows, the listing and the promise of further pages inside one reset, so the view goes
// back to the single blank row that `rowCount` reports for an empty model.
void ModeloMantenimiento::vacia()
{
    beginResetModel();
    filas_.clear();
    listado_ = {};
    quedan_ = false;
    endResetModel();
}

void ModeloMantenimiento::lista(const PeticionBusqueda& peticion)
{
    vacia();
    listado_ = listado_mantenimiento(base_datos(), peticion, TamanoPagina);
    // Must be set before the read, since `lee_pagina` returns at once without it. If that first
    // read throws, the flag stays up, and the caller has to call `vacia` to lower it.
    quedan_ = true;
    lee_pagina();
}

// Appends the next page. The reference of the last row loaded tells the query where to go on, so
// rows must stay in the order they were read.
void ModeloMantenimiento::lee_pagina()
{
    if (!quedan_)
        return;
    std::vector<Fila> nuevas;
    for (ArticuloMantenimiento& a :
         pagina_mantenimiento(base_datos(), listado_, filas_.empty() ? QString() : filas_.back().referencia)) {
        Fila f;
        f.referencia = std::move(a.referencia);
        f.descripcion = std::move(a.descripcion);
        f.stock = std::move(a.stock);
        f.pvp = std::move(a.pvp);
        f.iva = std::move(a.iva);
        nuevas.push_back(std::move(f));
    }
    // A full page means there may be more. When the articles end exactly on a page boundary, one
    // further read comes back empty and lowers the flag.
    quedan_ = static_cast<int>(nuevas.size()) == TamanoPagina;
    if (nuevas.empty())
        return;
    if (filas_.empty()) {  // the empty row gives way to the first article
        // An insertion would not do here: the view already counts one row, the blank one, and that
        // row is replaced rather than pushed down.
        beginResetModel();
        filas_ = std::move(nuevas);
        endResetModel();
        return;
    }
    const int primera = static_cast<int>(filas_.size());
    // Both ends are inclusive: with 200 rows loaded and 3 new ones, the rows announced are 200 to
    // 202. `filas_` may grow only between the begin and end calls.
    beginInsertRows({}, primera, primera + static_cast<int>(nuevas.size()) - 1);
    for (Fila& f : nuevas)
        filas_.push_back(std::move(f));
    endInsertRows();
}

// Formats a row's texts the first time they are asked for and keeps them in the row, so rows not
// yet shown cost no formatting. After that the kept texts are the row's current content, edits
// included.
const std::array<QString, ModeloMantenimiento::NumColumnas>& ModeloMantenimiento::textos(const Fila& f) const
{
    if (!f.escrita) {
        f.textos[Referencia] = f.referencia;
        f.textos[Descripcion] = f.descripcion.toString();
        f.textos[Stock] = formatea(QVariant(f.stock.toDouble()), TipoFormato::Cantidades);
        // A null price shows as zero. This text has to be written before `calcula_con_iva`, which
        // reads the price from it and not from `pvp`.
        f.textos[Precio] = formatea_simple(f.pvp.isNull() ? QVariant(0.0) : f.pvp);
        f.escrita = true;
        calcula_con_iva(f);
    }
    return f.textos;
}

// Works from the price as shown: 10 with a rate of 21 gives 10 + 10 * 21 / 100 = 12.1, then put in
// the main currency's format. A null rate counts as 0 and leaves the price as it is.
void ModeloMantenimiento::calcula_con_iva(const Fila& f) const
{
    const double p = a_doble(f.textos[Precio]);
    const double tasa = f.iva.toDouble();
    f.textos[PrecioIVA] = formatea(QVariant(p + p * tasa / 100.0), vp().MonedaPrincipal);
}

// The inverse of `calcula_con_iva`: 12.1 with a rate of 21 is divided by 0.21 + 1, giving 10.
void ModeloMantenimiento::calcula_sin_iva(Fila& f) const
{
    const double g = a_doble(f.textos[PrecioIVA]);
    // The stored price is single precision: it shows the digits such a field shows, with its cents.
    f.textos[Precio] = formatea_simple(QVariant(g / (f.iva.toDouble() / 100.0 + 1.0)));
}

// Positions out of range give an empty text. That covers the blank row of an empty model, which
// the view asks for although `filas_` holds nothing.
QString ModeloMantenimiento::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= static_cast<int>(filas_.size()) || columna < 0 || columna >= NumColumnas)
        return {};
    return textos(filas_[fila])[columna];
}

// Puts an edited text in its column's form, refreshes the price that depends on it and marks the
// row. Returns true only when some text of the row really changed; the reference column is
// refused.
bool ModeloMantenimiento::escribe(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= static_cast<int>(filas_.size()) || columna <= Referencia || columna >= NumColumnas)
        return false;
    Fila& f = filas_[fila];
    // Called for its effect: the texts must exist before one is replaced, or a later first
    // formatting would overwrite the edit with the stored values.
    textos(f);
    QString nuevo;
    switch (columna) {
    case Descripcion: nuevo = texto.left(40); break;
    case Stock: nuevo = formatea(QVariant(a_doble(texto)), TipoFormato::Cantidades); break;
    default: nuevo = formatea(QVariant(a_numero(texto)), vp().MonedaPrincipal); break;
    }
    // Leaving a price cell computes the other price again, even over the same amount.
    const auto antes = f.textos;
    // Changing either price rewrites the other one, so the two cells always belong to the same
    // rate. Both are stored through the price without tax; the one with tax is only derived.
    f.textos[columna] = nuevo;
    if (columna == Precio)
        calcula_con_iva(f);
    else if (columna == PrecioIVA)
        calcula_sin_iva(f);
    // Passing through a cell without altering any text leaves the row unmarked and sends no
    // signal, so it does not count as an edit.
    if (f.textos == antes)
        return false;
    // The mark stays even if the operator later types the old text back; only a save or a new list
    // removes it.
    f.cambiada = true;
    // The range runs over all the editable columns because one edit can change two cells. The
    // window listens to this signal to enable saving.
    Q_EMIT dataChanged(index(fila, Descripcion), index(fila, PrecioIVA));
    return true;
}

bool ModeloMantenimiento::cambiada(int fila) const
{
    return fila >= 0 && fila < static_cast<int>(filas_.size()) && filas_[fila].cambiada;
}

bool ModeloMantenimiento::hay_cambios() const
{
    for (const Fila& f : filas_)
        if (f.cambiada)
            return true;
    return false;
}

// Works out what a marked row would store, one value for each of the three stored columns that can
// be edited.
ModeloMantenimiento::Valores ModeloMantenimiento::nuevos(const Fila& f) const
{
    // A cell whose text is still the one its stored value shows keeps that value, whatever
    // decimals beyond the shown ones it holds; a typed one is stored as the cell shows it.
    Fila leida;
    // The scratch row goes through the same formatting as the real one, so the comparison is
    // between texts of the same form. Its rate is left out, which makes its price with tax
    // meaningless; that column is not compared.
    leida.referencia = f.referencia;
    leida.descripcion = f.descripcion;
    leida.stock = f.stock;
    leida.pvp = f.pvp;
    const auto& antes = textos(leida);
    Valores n;
    n.descripcion = f.textos[Descripcion] == antes[Descripcion] ? f.descripcion : QVariant(f.textos[Descripcion]);
    n.stock = f.textos[Stock] == antes[Stock] ? f.stock
                                              : a_valor_sql(QVariant(a_doble(f.textos[Stock])), TipoCampo::Doble);
    n.pvp = f.textos[Precio] == antes[Precio] ? f.pvp
                                              : a_valor_sql(QVariant(a_numero(f.textos[Precio])), TipoCampo::Simple);
    return n;
}

// Sends the marked rows in one call, each with the values it was read with next to the new ones,
// so that a change made meanwhile by someone else can be noticed. An exception leaves the rows and
// their marks untouched.
ModeloMantenimiento::Resultado ModeloMantenimiento::guarda()
{
    std::vector<CambioMantenimiento> cambios;
    for (const Fila& f : filas_) {
        if (!f.cambiada)
            continue;
        const Valores n = nuevos(f);
        cambios.push_back({{f.referencia, f.descripcion, f.stock, f.pvp, f.iva}, n.descripcion, n.stock, n.pvp});
    }
    const Resultado r = guarda_mantenimiento(base_datos(), cambios);
    if (!r.alterados.isEmpty())
        return r;  // nothing written: the rows keep their marks
    // Runs over every marked row, including those reported in `desaparecidos`, so articles that no
    // longer exist are not sent again by the next save.
    for (Fila& f : filas_) {
        if (!f.cambiada)
            continue;
        // What is stored now is what the next save compares with.
        const Valores n = nuevos(f);
        // `nuevos` compares against these three fields, so it has to finish before the first of
        // them is replaced.
        f.descripcion = n.descripcion;
        f.stock = n.stock;
        f.pvp = n.pvp;
        f.cambiada = false;
    }
    return r;
}

// An empty model still reports one row, which gives the grid a blank line and a valid cell to
// stand on: 0 articles give 1 row, 30 give 30. Code that needs the number of articles must use
// `filas_`.
int ModeloMantenimiento::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : std::max(1, static_cast<int>(filas_.size()));
}

int ModeloMantenimiento::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : NumColumnas;
}

QVariant ModeloMantenimiento::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    if (rol == Qt::DisplayRole || rol == Qt::EditRole)
        return texto(indice.row(), indice.column());
    // The comparison relies on the column order: stock and the two prices come last and are
    // aligned to the right.
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (indice.column() >= Stock ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

// The way in for the cell editor. False also means that the text was accepted but changed nothing.
bool ModeloMantenimiento::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    return rol == Qt::EditRole && escribe(indice.row(), indice.column(), valor.toString());
}

Qt::ItemFlags ModeloMantenimiento::flags(const QModelIndex& indice) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The row test keeps the blank row of an empty model from being edited, as there is no article
    // behind it.
    if (indice.column() > Referencia && indice.row() < static_cast<int>(filas_.size()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloMantenimiento::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal)
        return {};
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (rol != Qt::DisplayRole)
        return {};
    // The order must match the column enumeration; `value` gives an empty text for a section
    // beyond the list.
    static const QStringList cabeceras{QStringLiteral("Referencia"), QStringLiteral("Descripción"),
                                       QStringLiteral("Stock"), QStringLiteral("Precio 1"),
                                       QStringLiteral("PVP 1 con IVA")};
    return cabeceras.value(seccion);
}

// The view asks this when it nears the last row, and calls `fetchMore` if the answer is true.
bool ModeloMantenimiento::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && quedan_;
}

void ModeloMantenimiento::fetchMore(const QModelIndex& padre)
{
    if (padre.isValid())
        return;
    try {
        lee_pagina();
    } catch (const ErrorTPV& e) {
        // Without this the view would ask for the same page again at the next scroll and repeat
        // the error. The rows already loaded stay, and listing again starts afresh.
        quedan_ = false;
        informa_error(e);
    }
}

// ---------------------------------------------------------------- the grid

void RejillaMantenimiento::confirma_edicion()
{
    if (state() != EditingState)
        return;
    // For a cell in edition, indexWidget returns its open editor. Committing comes before closing,
    // which would otherwise discard the text.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

namespace {

// The edit box over a cell: its length by column, the amounts filter in the number columns,
// Enter storing the text and moving one column right (the last column stays), Up and Down
// storing it and moving one line. The model writes the text in the column's own form.
EditorCelda* editor_mantenimiento(RejillaMantenimiento* rejilla)
{
    EditorCelda::Config c;
    c.regla = [](const QModelIndex& i) {
        ReglaCelda r;
        // The 40 agrees with the cut that `escribe` applies to descriptions; change both together.
        r.longitud = i.column() == ModeloMantenimiento::Descripcion ? 40 : 14;
        r.decimal = i.column() >= ModeloMantenimiento::Stock;
        return r;
    };
    c.tras_salida = [rejilla](const QModelIndex& i, SalidaCelda s) {
        int fila = i.row();
        int columna = i.column();
        if (s == SalidaCelda::Intro && columna < ModeloMantenimiento::PrecioIVA)
            ++columna;
        else if (s == SalidaCelda::Arriba)
            --fila;
        else if (s == SalidaCelda::Abajo)
            ++fila;
        // Moving up from the first row or down from the last one leaves the current cell where it
        // is. Only loaded rows count here.
        if (fila >= 0 && fila < rejilla->model()->rowCount())
            rejilla->setCurrentIndex(i.sibling(fila, columna));
    };
    return new EditorCelda(std::move(c), rejilla);
}

}  // namespace

// ---------------------------------------------------------------- the window

frmArticulosMantenimiento::frmArticulosMantenimiento(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmArticulosMantenimiento"));
    setWindowTitle(QStringLiteral("Mantenimiento de Stock y Precios de Artículos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // At least 720 pixels wide: the filter row needs that much at the default font.
    resize(std::max(px(8385), 720), px(7050));

    auto* raiz = new QVBoxLayout(this);
    // Radio buttons exclude each other by parent. The three modes share the window as parent,
    // while the three search forms below belong to their frame, so each group keeps its own
    // choice.
    optTodos_ = new QRadioButton(QStringLiteral("&Todos los Artículos"), this);
    optTodos_->setObjectName(QStringLiteral("optTodos"));
    optTodos_->setChecked(true);
    raiz->addWidget(optTodos_);

    optSeleccion_ = new QRadioButton(QStringLiteral("&Selección de Artículos"), this);
    optSeleccion_->setObjectName(QStringLiteral("optSeleccion"));
    raiz->addWidget(optSeleccion_);
    frameSeleccion_ = new QGroupBox(this);
    frameSeleccion_->setObjectName(QStringLiteral("frameSeleccion"));
    auto* ls = new QHBoxLayout(frameSeleccion_);
    comCampoSeleccion_ = new QComboBox(frameSeleccion_);
    comCampoSeleccion_->setObjectName(QStringLiteral("comCampoSeleccion"));
    desde_ = new QLineEdit(frameSeleccion_);
    desde_->setObjectName(QStringLiteral("texSeleccion0"));
    hasta_ = new QLineEdit(frameSeleccion_);
    hasta_->setObjectName(QStringLiteral("texSeleccion1"));
    ls->addWidget(comCampoSeleccion_);
    ls->addWidget(new QLabel(QStringLiteral("Desde:"), frameSeleccion_));
    ls->addWidget(desde_);
    ls->addWidget(new QLabel(QStringLiteral("Hasta:"), frameSeleccion_));
    ls->addWidget(hasta_);
    raiz->addWidget(frameSeleccion_);

    optBusqueda_ = new QRadioButton(QStringLiteral("&Busqueda de Artículos"), this);
    optBusqueda_->setObjectName(QStringLiteral("optBusqueda"));
    raiz->addWidget(optBusqueda_);
    auto* filaBusqueda = new QHBoxLayout;
    frameBusqueda_ = new QGroupBox(this);
    frameBusqueda_->setObjectName(QStringLiteral("frameBusqueda"));
    auto* lb = new QHBoxLayout(frameBusqueda_);
    comCampoBusqueda_ = new QComboBox(frameBusqueda_);
    comCampoBusqueda_->setObjectName(QStringLiteral("comCampoBusqueda"));
    optBusEmpieza_ = new QRadioButton(QStringLiteral("&Empieza por"), frameBusqueda_);
    optBusEmpieza_->setObjectName(QStringLiteral("optBusEmpieza"));
    optBusContiene_ = new QRadioButton(QStringLiteral("&Contiene"), frameBusqueda_);
    optBusContiene_->setObjectName(QStringLiteral("optBusContiene"));
    optBusContiene_->setChecked(true);
    optBusTermina_ = new QRadioButton(QStringLiteral("&Termina por"), frameBusqueda_);
    optBusTermina_->setObjectName(QStringLiteral("optBusTermina"));
    texBusqueda_ = new QLineEdit(frameBusqueda_);
    texBusqueda_->setObjectName(QStringLiteral("texBusqueda"));
    texBusqueda_->setMinimumWidth(120);
    for (QWidget* w : std::initializer_list<QWidget*>{comCampoBusqueda_, optBusEmpieza_, optBusContiene_,
                                                      optBusTermina_, texBusqueda_})
        lb->addWidget(w);
    filaBusqueda->addWidget(frameBusqueda_, 1);
    toolLista_ = new QToolBar(this);
    toolLista_->setObjectName(QStringLiteral("toolLista"));
    toolLista_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolLista_->setOrientation(Qt::Vertical);
    filaBusqueda->addWidget(toolLista_);
    raiz->addLayout(filaBusqueda);
    for (QLineEdit* e : {desde_, hasta_, texBusqueda_})
        e->setMaxLength(13);

    // The field names in the table's definition order, from the catalogue only.
    const QStringList campos = tabla_catalogo(TablaArticulos).nombres_campos();
    comCampoSeleccion_->addItems(campos);
    comCampoBusqueda_->addItems(campos);
    // Searches start on the table's second field when there is one; the selection list stays on
    // the first.
    comCampoBusqueda_->setCurrentIndex(campos.size() > 1 ? 1 : 0);

    modelo_ = new ModeloMantenimiento(this);
    rejilla_ = new RejillaMantenimiento(this);
    rejilla_->setObjectName(QStringLiteral("gridArticulos"));
    rejilla_->setModel(modelo_);
    rejilla_->setItemDelegate(editor_mantenimiento(rejilla_));
    rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    rejilla_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::EditKeyPressed);
    rejilla_->verticalHeader()->hide();
    // One width per column, in the model's order. The loop runs to NumColumnas, so a new column
    // needs its width here too.
    const int anchos[] = {1500, 3000, 1000, 1200, 1500};
    for (int c = 0; c < ModeloMantenimiento::NumColumnas; ++c)
        rejilla_->setColumnWidth(c, px(anchos[c]));
    raiz->addWidget(rejilla_, 1);
    // Filling or emptying the model works by resets and insertions, which do not emit dataChanged,
    // so only edits mark the window as modified.
    connect(modelo_, &QAbstractItemModel::dataChanged, this, [this] { marca_modificado(); });

    toolFichero_ = new QToolBar(this);
    toolFichero_->setObjectName(QStringLiteral("toolFichero"));
    toolFichero_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    raiz->addWidget(toolFichero_);

    // One entry per button: its bar, its object name, its icon and texts, and the method it runs.
    // A null method stands for the help button.
    struct Boton {
        QToolBar* barra;
        const char* clave;
        const char* icono;
        QString rotulo, consejo, pista;
        void (frmArticulosMantenimiento::*orden)();
    };
    const QString noun = QStringLiteral("articulo ");
    const std::vector<Boton> botones{
        {toolLista_, "actualizar", "view-refresh", QStringLiteral("F5 Actualizar"),
         QStringLiteral("Actualiza Lista de Artíuclos (F5)"), {}, &frmArticulosMantenimiento::actualiza_lista},
        {toolLista_, "limpiar", "edit-clear", QStringLiteral("F10 Limpiar"), QStringLiteral("Limpia Lista de Artículos"),
         {}, &frmArticulosMantenimiento::limpia_lista},
        {toolFichero_, "guardar", "document-save", QStringLiteral("Guardar"), QStringLiteral("Guardar (Ctrl+G)"),
         QStringLiteral("Guarda los datos del ") + noun + QStringLiteral("actual en disco."),
         &frmArticulosMantenimiento::guarda_registro},
        {toolFichero_, "cancelar", "edit-undo", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+C)"),
         QStringLiteral("Cancela el proceso de añadir o modificar un ") + noun,
         &frmArticulosMantenimiento::cancela_registro},
        {toolFichero_, "ayuda", "help-contents", QString(), QStringLiteral("Ayuda (F1)"), QStringLiteral("Ayuda."),
         nullptr},
        {toolFichero_, "salir", "application-exit", QStringLiteral("Salir"), QStringLiteral("Salir (Ctrl+S)"),
         QStringLiteral("Cierra esta ventana."), &frmArticulosMantenimiento::salir},
    };
    toolFichero_->addSeparator();
    for (const Boton& b : botones) {
        QAction* a = b.barra->addAction(QIcon::fromTheme(QString::fromLatin1(b.icono)), b.rotulo);
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setToolTip(b.consejo);
        // The method pointer is copied into the lambda because the table of buttons is gone once
        // the constructor ends. The help context is read at the click, so it may be set after
        // construction.
        if (b.orden)
            connect(a, &QAction::triggered, this, [this, o = b.orden] { (this->*o)(); });
        else
            connect(a, &QAction::triggered, this, [this] { muestra_ayuda(property("HelpContextID").toInt()); });
        if (!b.pista.isEmpty())
            connect(a, &QAction::hovered, this, [p = b.pista] { escribe_panel(1, p); });
        // Comparing through string_view compares the characters; two `const char*` would compare
        // addresses.
        if (b.clave == std::string_view("cancelar") || b.clave == std::string_view("salir"))
            toolFichero_->addSeparator();
    }

    connect(optTodos_, &QRadioButton::toggled, this, [this] { elige_modo(); });
    // `toggled` also fires for the button being left, so the focus moves only when `si` is true.
    // The frame has to be enabled first, since a disabled control does not accept the focus.
    connect(optSeleccion_, &QRadioButton::toggled, this, [this](bool si) {
        elige_modo();
        if (si)
            comCampoSeleccion_->setFocus();
    });
    connect(optBusqueda_, &QRadioButton::toggled, this, [this](bool si) {
        elige_modo();
        if (si)
            comCampoBusqueda_->setFocus();
    });
    // The default mode was checked before the signals were connected, so the frames get their
    // first state here.
    elige_modo();

    // From here on every event of the application passes through `eventFilter`, which uses the
    // controls; they must all exist by now.
    qApp->installEventFilter(this);
    limpia_todo();
    inhabilita_guardar();
}

// Leaves the application's filter list while the members that `eventFilter` reads are still alive.
frmArticulosMantenimiento::~frmArticulosMantenimiento()
{
    qApp->removeEventFilter(this);
}

// Finds a tool bar action by the object name given in the constructor's table. An unknown name
// gives null, and the callers use the result directly, so a key renamed there must be renamed in
// them.
QAction* frmArticulosMantenimiento::boton(const QString& clave) const
{
    return findChild<QAction*>(clave);
}

void frmArticulosMantenimiento::elige_modo()
{
    frameSeleccion_->setEnabled(optSeleccion_->isChecked());
    frameBusqueda_->setEnabled(optBusqueda_->isChecked());
}

void frmArticulosMantenimiento::limpia_pestana_general()
{
    modelo_->vacia();
    // Cell 0, 0 is valid even now, thanks to the blank row of the empty model.
    rejilla_->setCurrentIndex(modelo_->index(0, 0));
    limpia_mensaje();
}

// Copies the controls of both frames whatever the mode, and `modo` tells which of them apply. With
// no other button checked, the mode falls to the whole table and the form to a text contained
// anywhere.
PeticionBusqueda frmArticulosMantenimiento::peticion() const
{
    PeticionBusqueda p;
    p.tabla = TablaArticulos;
    p.modo = optSeleccion_->isChecked()  ? ModoListado::Seleccion
             : optBusqueda_->isChecked() ? ModoListado::Busqueda
                                         : ModoListado::Todos;
    p.campo_seleccion = comCampoSeleccion_->currentText();
    p.desde = desde_->text();
    p.hasta = hasta_->text();
    p.campo_busqueda = comCampoBusqueda_->currentText();
    p.forma = optBusEmpieza_->isChecked()   ? FormaBusqueda::EmpiezaPor
              : optBusTermina_->isChecked() ? FormaBusqueda::TerminaPor
                                            : FormaBusqueda::Contiene;
    p.texto = texBusqueda_->text();
    return p;
}

void frmArticulosMantenimiento::actualiza_lista()
{
    // Must come before the test of `modificado_`: committing the open cell may be what raises it.
    rejilla_->confirma_edicion();
    // Reading the list again over edits not saved yet asks first.
    if (modificado_ && pregunta_guardar())
        return;
    try {
        modelo_->lista(peticion());
    } catch (const ErrorTPV& e) {
        // A failed first read leaves the model expecting more pages; emptying it stops the grid
        // from asking for them.
        modelo_->vacia();
        informa_error(e);
    }
    rejilla_->setCurrentIndex(modelo_->index(0, 0));
    rejilla_->setFocus();
}

void frmArticulosMantenimiento::limpia_lista()
{
    rejilla_->confirma_edicion();
    if (modificado_ && pregunta_guardar())
        return;
    limpia_todo();
}

// Runs at every edit, but only the first one after a save or a cancel has anything to do.
void frmArticulosMantenimiento::marca_modificado()
{
    if (modificado_)
        return;
    modificado_ = true;
    boton(QStringLiteral("guardar"))->setEnabled(true);
    boton(QStringLiteral("cancelar"))->setEnabled(true);
}

void frmArticulosMantenimiento::inhabilita_guardar()
{
    modificado_ = false;
    boton(QStringLiteral("guardar"))->setEnabled(false);
    boton(QStringLiteral("cancelar"))->setEnabled(false);
}

void frmArticulosMantenimiento::guarda_registro()
{
    rejilla_->confirma_edicion();
    if (!modificado_)
        return;
    ModeloMantenimiento::Resultado r;
    try {
        r = modelo_->guarda();
    } catch (const ErrorTPV& e) {
        informa_error(e);
        return;
    }
    // Nothing was written, so the window stays modified and the operator keeps the edits on
    // screen, with the articles concerned named in the message.
    if (!r.alterados.isEmpty()) {
        mensaje(QStringLiteral("No se ha guardado ningún cambio: otro usuario ha modificado estos artículos desde "
                               "que se mostraron: %1.")
                    .arg(r.alterados.join(QStringLiteral(", "))),
                Icono::Exclamacion, Botones::Aceptar, windowTitle());
        return;
    }
    inhabilita_guardar();
    if (!r.desaparecidos.isEmpty())
        mensaje(QStringLiteral("Estos artículos ya no existen y no se han guardado: %1.")
                    .arg(r.desaparecidos.join(QStringLiteral(", "))),
                Icono::Exclamacion, Botones::Aceptar, windowTitle());
}

// Cancelling is listing again with the filter as it stands now. The open cell is committed first
// and the flag lowered next; in another order `actualiza_lista` would find the window modified and
// ask whether to save.
void frmArticulosMantenimiento::cancela_registro()
{
    rejilla_->confirma_edicion();
    inhabilita_guardar();
    actualiza_lista();
}

// True tells the caller to stop: the operator chose to cancel, or a save was asked for and failed.
// False means it may go on, with nothing pending or the edits given up.
bool frmArticulosMantenimiento::pregunta_guardar()
{
    if (!modificado_)
        return false;
    switch (mensaje(PreguntaMantenimiento, Icono::Pregunta, Botones::SiNoCancelar, windowTitle())) {
    case Respuesta::Cancelar: return true;
    case Respuesta::Si:
        guarda_registro();
        return modificado_;  // a save that did not go through keeps the window as it is
    // Only the window's flag is lowered; the model's rows keep their texts and marks until the
    // list is emptied or read again.
    default: inhabilita_guardar(); return false;
    }
}

void frmArticulosMantenimiento::salir()
{
    rejilla_->confirma_edicion();
    if (!pregunta_guardar())
        reject();
}

void frmArticulosMantenimiento::keyPressEvent(QKeyEvent* e)
{
    // Esc is no key of this window: it does not close it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmArticulosMantenimiento::tecla_ventana(QKeyEvent* k)
{
    // Other modifier bits, such as the keypad's, are masked out so that they do not spoil the
    // comparisons below.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        switch (k->key()) {
        case Qt::Key_F5: actualiza_lista(); return true;
        case Qt::Key_F10: limpia_lista(); return true;
        case Qt::Key_F1: muestra_ayuda(property("HelpContextID").toInt()); return true;
        default: break;
        }
    }
    if (mods == Qt::ControlModifier) {
        // These run before the focused control gets the key, so Ctrl+C cancels even inside a text
        // field, where it would otherwise copy.
        switch (k->key()) {
        case Qt::Key_G: guarda_registro(); return true;
        case Qt::Key_C: cancela_registro(); return true;
        case Qt::Key_S: salir(); return true;
        default: break;
        }
    }
    return false;
}

void frmArticulosMantenimiento::en_foco(QObject* objeto)
{
    // A search form taken by the keyboard is chosen, and the text to search for comes next.
    for (QRadioButton* forma : {optBusEmpieza_, optBusContiene_, optBusTermina_})
        if (objeto == forma) {
            forma->setChecked(true);
            // Waits for the event loop, so that Qt finishes the focus change in progress before
            // the focus moves again. The control is the timer's context, which drops the call if
            // the control is destroyed first.
            QTimer::singleShot(0, texBusqueda_, [t = texBusqueda_] { t->setFocus(); });
            return;
        }
    // A mode already checked emits no `toggled` when the focus returns to it, so the jump to its
    // list is made here.
    if (objeto == optBusqueda_ && optBusqueda_->isChecked())
        QTimer::singleShot(0, comCampoBusqueda_, [c = comCampoBusqueda_] { c->setFocus(); });
    // Selecting is delayed as well, because the mouse press that brought the focus would otherwise
    // undo the selection.
    for (QLineEdit* e : {desde_, hasta_, texBusqueda_})
        if (objeto == e)
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
}

bool frmArticulosMantenimiento::eventFilter(QObject* objeto, QEvent* e)
{
    // Focus changes are only observed; returning false lets the control receive them as usual.
    if (e->type() == QEvent::FocusIn) {
        en_foco(objeto);
        return false;
    }
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, e);
    // A key that a control ignores is offered again to its parents, and this filter sees each
    // delivery. Accepting only the focused widget handles the key once; the window itself counts
    // when nothing has the focus.
    auto* w = qobject_cast<QWidget*>(objeto);
    QWidget* foco = QApplication::focusWidget();
    // Once per key, for this window's own controls, before the control sees it.
    if (!w || (w != foco && !(w == this && !foco)) || (w != this && !isAncestorOf(w)))
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of trying it
    // as a shortcut. The command runs on that second event, so these keys must agree with those of
    // `tecla_ventana`.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool nuestra = (mods == Qt::NoModifier && (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F10)) ||
                             (mods == Qt::ControlModifier &&
                              (k->key() == Qt::Key_G || k->key() == Qt::Key_C || k->key() == Qt::Key_S));
        if (nuestra)
            k->accept();
        return nuestra;
    }
    if (tecla_ventana(k))
        return true;
    const bool intro = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier;
    const bool esc = k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier;
    // Enter in the last field of either filter starts the listing. `hasta_` is therefore absent
    // from the next test, as are Esc in it and in the search text.
    if (intro && (w == texBusqueda_ || w == hasta_)) {
        actualiza_lista();
        return true;
    }
    if ((intro || esc) && (w == desde_ || w == comCampoSeleccion_ || w == comCampoBusqueda_)) {
        tecla_intro(intro ? 13 : 27);
        return true;
    }
    return false;
}

}  // namespace tpv
