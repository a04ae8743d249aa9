/*
 * Lists the rows of a related table that point at the record of a host window, and opens or prints
 * them. A Relacionados value from one of the three factory functions describes the table, its link
 * field and its columns, and the page and its model each hold a copy. Toolbar clicks, keys and
 * double clicks end in the page's methods, which drive the model. The model reads Paso rows at a
 * time, each step going on from the last row it holds. The view asks for further steps through
 * canFetchMore and fetchMore, while printing the whole list first reads all that is left.
 */
#include "masters/relacionados.h"

#include "masters/piezas_ficha.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/maestros/filas_relacionadas.h"
#include "shell/codigos.h"
#include "shell/formularios.h"
#include "output/lista_impresa.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace tpv {

namespace {

// Codigo has to stay first: ModeloRelacionados::clave() takes cell 0 as the key with which a row's
// window is opened.
QList<ColumnaRelacionada> columnas_terceros()
{
    return {{QStringLiteral("Codigo"), 1000, QStringLiteral("Codigo"), ClaseColumna::Numero},
            {QStringLiteral("Razon Social"), 2000, QStringLiteral("Razon Social")},
            {QStringLiteral("Domicilio"), 2000, QStringLiteral("Domicilio")},
            {QStringLiteral("Telefono 1"), 1200, QStringLiteral("Telefono 1")},
            {QStringLiteral("Cod. Postal"), 1000, QStringLiteral("Codigo Postal"), ClaseColumna::CodigoPostal},
            {QStringLiteral("Poblacion"), 1500, QStringLiteral("Poblacion")}};
}

Relacionados terceros(const QString& tabla, const QString& campo, const QString& titulo, int nombre,
                      const QString& ventana, const QString& ver, const QString& objeto)
{
    Relacionados r;
    r.tabla = tabla;
    r.campo = campo;
    r.orden = QStringLiteral("Codigo");
    r.ventana = ventana;
    r.ver = ver;
    r.titulo = titulo;
    r.lista = QStringLiteral("lv") + objeto;
    r.barra = QStringLiteral("tool") + objeto;
    r.campo_nombre = nombre;
    r.columnas = columnas_terceros();
    return r;
}

// A null postal code is formatted as the number 0; a null in another column goes to formatea
// unchanged.
QString texto_celda(const ColumnaRelacionada& c, const QVariant& v)
{
    if (c.clase == ClaseColumna::CodigoPostal)
        return formatea(v.isNull() ? QVariant(0) : v, int(TipoFormato::CodigoPostal));
    return formatea(v);
}

}  // namespace

Relacionados relacionados_clientes(const QString& campo, const QString& titulo, int nombre)
{
    return terceros(QStringLiteral("Clientes"), campo, titulo, nombre, QStringLiteral("frmClientes"),
                    QStringLiteral("Ver Cliente (F6)"), QStringLiteral("Clientes"));
}

Relacionados relacionados_proveedores(const QString& campo, const QString& titulo, int nombre)
{
    return terceros(QStringLiteral("Proveedores"), campo, titulo, nombre, QStringLiteral("frmProveedores"),
                    QStringLiteral("Ver Proveedor (F6)"), QStringLiteral("Proveedores"));
}

// Articles are keyed by Referencia, not Codigo, so that field is both the default order and the
// first column.
Relacionados relacionados_articulos(const QString& campo, const QString& titulo, int nombre)
{
    Relacionados r;
    r.tabla = QStringLiteral("Articulos");
    r.campo = campo;
    r.orden = QStringLiteral("Referencia");
    r.ventana = QStringLiteral("frmArticulos");
    r.ver = QStringLiteral("Ver Artículo (F6)");
    r.titulo = titulo;
    r.lista = QStringLiteral("lvArticulos");
    r.barra = QStringLiteral("toolArticulos");
    r.campo_nombre = nombre;
    r.columnas = {{QStringLiteral("Referencia"), 1500, QStringLiteral("Referencia")},
                  {QStringLiteral("Descripción"), 2300, QStringLiteral("Descripcion")}};
    return r;
}

// ============================================================================ the model

ModeloRelacionados::ModeloRelacionados(Relacionados r, QObject* padre) : QAbstractTableModel(padre), r_(std::move(r)) {}

// The table is flat, so a valid parent has no rows; otherwise the tree view would find children
// under each row.
int ModeloRelacionados::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(filas_.size());
}

int ModeloRelacionados::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(r_.columnas.size());
}

QVariant ModeloRelacionados::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= filas_.size())
        return {};
    if (rol == Qt::DisplayRole)
        return filas_.at(i.row()).celdas.value(i.column());
    if (rol == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ModeloRelacionados::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < r_.columnas.size())
        return r_.columnas.at(s).titulo;
    return QAbstractTableModel::headerData(s, o, rol);
}

// value() yields an empty row or cell when out of range, so a bad row number gives an empty key
// instead of a failed assertion.
QString ModeloRelacionados::clave(int fila) const
{
    return filas_.value(fila).celdas.value(0);
}

// Both flags matter: after vacia() no code is listed, and without lleno_ the view could start a
// read for a code that is no longer shown.
bool ModeloRelacionados::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && lleno_ && !completo_;
}

void ModeloRelacionados::fetchMore(const QModelIndex& padre)
{
    if (!canFetchMore(padre))
        return;
    // An exception must not escape into the view's own code. Marking the list complete also stops
    // the view from asking again and repeating the error.
    try {
        lee_paso();
    } catch (const std::exception& e) {
        // The view asks while it paints: the report comes once it is done.
        completo_ = true;
        // The error is built here and copied into the lambda, because e no longer exists when the
        // timer fires. With this as context, the report is dropped if the model is destroyed
        // first.
        const ErrorTPV error = ErrorTPV(nerror::BaseDatos, QString::fromUtf8(e.what()));
        QTimer::singleShot(0, this, [error] { informa_error(error); });
    }
}

// The chosen column and direction are kept, so the next fill comes in the order the operator last
// asked for.
void ModeloRelacionados::vacia()
{
    beginResetModel();
    filas_.clear();
    lleno_ = false;
    completo_ = true;
    endResetModel();
}

// The flags are set after vacia(), which clears them, and the empty filas_ makes lee_paso() start
// from the first row.
void ModeloRelacionados::rellena(qint64 codigo)
{
    vacia();
    codigo_ = codigo;
    lleno_ = true;
    completo_ = false;
    lee_paso();
}

// Calls lee_paso() directly, not fetchMore(), so that a database failure reaches the caller as an
// exception. The loop ends when a short step sets completo_.
void ModeloRelacionados::lee_todo()
{
    while (canFetchMore({}))
        lee_paso();
}

// The rows held may be only the first part of the list, so sorting them in memory would give a
// wrong order; the query is run again instead. With no code listed the choice is only stored, for
// the next fill.
void ModeloRelacionados::sort(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= r_.columnas.size())
        return;
    columna_ = columna;
    ascendente_ = orden == Qt::AscendingOrder;
    porTexto_ = true;
    if (lleno_)
        ejecuta_comando([&] { rellena(codigo_); });
}

// Appends the next block of rows. With 250 rows the steps bring 100, 100 and 50, and the short
// third one ends the reading. With exactly 200, a third step has to come back empty before the end
// is known.
void ModeloRelacionados::lee_paso()
{
    PeticionRelacionadas p;
    p.tabla = r_.tabla;
    p.enlace = r_.campo;
    p.clave = r_.orden;
    p.codigo = codigo_;
    for (const ColumnaRelacionada& c : r_.columnas)
        p.campos << c.campo;
    p.por_columna = porTexto_;
    if (porTexto_)
        p.columna = {r_.columnas.at(columna_).campo, r_.columnas.at(columna_).clase};
    p.ascendente = ascendente_;
    p.filas = Paso;
    FilaRelacionada ultima;
    // The next step continues after this position. The key goes along with the sort value because
    // several rows may share that value, and it alone could not tell where among them the last
    // step stopped. A null pointer stands for the first step.
    if (!filas_.isEmpty())
        ultima = {{}, filas_.last().orden, filas_.last().clave};

    const std::vector<FilaRelacionada> leidas = paso_relacionadas(base_datos(), p, filas_.isEmpty() ? nullptr : &ultima);
    QVector<Fila> nuevas;
    nuevas.reserve(static_cast<qsizetype>(leidas.size()));
    for (const FilaRelacionada& leida : leidas) {
        Fila f;
        f.celdas.reserve(r_.columnas.size());
        // Values are matched to columns by position, which relies on p.campos having been filled
        // in the order of r_.columnas.
        for (int c = 0; c < int(r_.columnas.size()); ++c)
            f.celdas << texto_celda(r_.columnas.at(c), leida.valores.at(c));
        // The raw sort value and key are kept beside the cell texts, since formatting may alter a
        // value and the next step needs the one the query gave.
        f.orden = leida.orden;
        f.clave = leida.clave;
        nuevas.append(std::move(f));
    }
    if (nuevas.size() < Paso)
        completo_ = true;
    if (nuevas.isEmpty())
        return;
    // The range is inclusive: 100 rows held and 50 new ones give 100 to 149. An empty block has
    // already returned, as it would make the last index smaller than the first, which Qt does not
    // allow.
    beginInsertRows({}, int(filas_.size()), int(filas_.size() + nuevas.size()) - 1);
    filas_ += nuevas;
    endInsertRows();
}

// ============================================================================ the page

PestanaRelacionados::PestanaRelacionados(FicheroMaestro& ventana, Relacionados r)
    : QWidget(&ventana), v_(ventana), r_(std::move(r)), modelo_(new ModeloRelacionados(r_, this))
{
    // The model was built from r_, not from r, whose contents had already been moved; this needs
    // r_ declared before modelo_ in the class.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    barra_ = new QToolBar(this);
    barra_->setObjectName(r_.barra);
    barra_->setIconSize(QSize(22, 22));
    barra_->setMovable(false);
    const QList<std::pair<QString, QString>> botones{{QString(), QString()},
                                                     {QStringLiteral("actualizar"), QStringLiteral("Actualizar (F5)")},
                                                     {QStringLiteral("ver"), r_.ver},
                                                     {QString(), QString()},
                                                     {QStringLiteral("imprimir"), QStringLiteral("Imprimir (F8)")},
                                                     {QStringLiteral("imprimir seleccion"),
                                                      QStringLiteral("Imprimir Selección (F9)")},
                                                     {QString(), QString()}};
    for (const auto& [clave, ayuda] : botones) {
        if (clave.isEmpty()) {
            barra_->addSeparator();
            continue;
        }
        // "ver" borrows the "buscar" icon but keeps its own object name, by which boton() finds
        // it.
        QAction* a = barra_->addAction(icono_boton(clave == QLatin1String("ver") ? QStringLiteral("buscar") : clave),
                                       ayuda);
        a->setObjectName(clave);
        a->setToolTip(ayuda);
        // The lambda outlives botones, to which clave refers, so it needs its own copy of the key.
        const QString k = clave;
        connect(a, &QAction::triggered, this, [this, k] {
            if (k == QLatin1String("actualizar"))
                muestra_relacionados();
            else if (k == QLatin1String("ver"))
                abre_relacionado();
            else if (k == QLatin1String("imprimir"))
                imprime_relacionados(false);
            else if (k == QLatin1String("imprimir seleccion"))
                imprime_relacionados(true);
        });
    }
    // Without a focus policy the buttons stay out of the Tab order and the keyboard stays with the
    // list.
    for (QAction* a : barra_->actions())
        if (QWidget* w = barra_->widgetForAction(a))
            w->setFocusPolicy(Qt::NoFocus);
    v->addWidget(barra_);

    lista_ = new QTreeView(this);
    lista_->setObjectName(r_.lista);
    lista_->setRootIsDecorated(false);
    // Lets the view skip measuring each row, which counts once many steps have been read.
    lista_->setUniformRowHeights(true);
    lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setModel(modelo_);
    // Clicks are connected by hand because setSortingEnabled(true) sorts at once, which would take
    // the model out of its key order before any click.
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setSortIndicatorShown(true);
    connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lista(lista_, c); });
    connect(lista_, &QTreeView::doubleClicked, this, [this] { abre_relacionado(); });
    v->addWidget(lista_, 1);

    // A click on the tab brings the focus to the list, while the window has records.
    connect(v_.tabFichero(), &QTabWidget::currentChanged, this, [this](int p) {
        // The index is -1 when no tab is left, and widget() then returns null. The test is for an
        // ancestor because this page may sit deeper inside the tab's sheet.
        QWidget* hoja = v_.tabFichero()->widget(p);
        if (hoja && hoja->isAncestorOf(this) && v_.HayRegistros() && lista_->isEnabled())
            lista_->setFocus(Qt::OtherFocusReason);
    });
    inicio_relacionados();
}

// Returns null for an unknown key, so callers must check the result.
QAction* PestanaRelacionados::boton(const QString& clave) const
{
    for (QAction* a : barra_->actions())
        if (a->objectName() == clave)
            return a;
    return nullptr;
}

void PestanaRelacionados::inicio_relacionados()
{
    modelo_->vacia();
    QHeaderView* h = lista_->header();
    // Widths go from 1440ths of an inch to pixels, rounded down: at 96 dpi a width of 1000 gives
    // 1000 * 96 / 1440 = 66.
    for (int c = 0; c < r_.columnas.size(); ++c)
        h->resizeSection(c, r_.columnas.at(c).ancho * logicalDpiX() / 1440);
    // The first column, ascending: the order in which a fill gives the rows.
    h->setProperty("tpvOrdenColumna", 0);
    h->setProperty("tpvOrdenAscendente", true);
    h->setSortIndicator(0, Qt::AscendingOrder);
}

void PestanaRelacionados::limpia_relacionados()
{
    modelo_->vacia();
}

void PestanaRelacionados::muestra_relacionados()
{
    modelo_->vacia();
    // With no code (an empty table, a code box emptied while adding) nothing is listed.
    const QString codigo = v_.texto(0).trimmed();
    // The empty test is needed because all_of is true for an empty string. A sign or a decimal
    // point also leaves the list empty.
    if (codigo.isEmpty() || !std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c.isDigit(); }))
        return;
    ejecuta_comando([&] { modelo_->rellena(a_largo(codigo)); });
    // NoUpdate makes the first row current without selecting it: F6 works at once, while F9 has no
    // selected row until the operator picks one.
    if (modelo_->rowCount() > 0)
        lista_->selectionModel()->setCurrentIndex(modelo_->index(0, 0), QItemSelectionModel::NoUpdate);
    if (lista_->isEnabled())
        lista_->setFocus(Qt::OtherFocusReason);
}

void PestanaRelacionados::abre_relacionado()
{
    if (modelo_->rowCount() == 0)
        return;
    // There may be rows and yet no current one, for instance after a sort has reset the model.
    const QModelIndex actual = lista_->currentIndex();
    if (!actual.isValid())
        return;
    abre_ficha(r_.ventana, modelo_->clave(actual.row()), QString());
}

void PestanaRelacionados::imprime_relacionados(bool solo_seleccion)
{
    ListaImpresa l;
    // With code 3 and name Norte, a title of "Clientes de la Zona: " prints as "Clientes de la
    // Zona: 3 - Norte".
    l.titulo = r_.titulo + v_.texto(0) + QStringLiteral(" - ") + v_.texto(r_.campo_nombre);
    for (const ColumnaRelacionada& c : r_.columnas) {
        ColumnaListado col;
        col.titulo = c.titulo;
        col.ancho = c.ancho;
        l.columnas << col;
    }
    l.fuente = lista_->font();
    // If reading the rest fails, nothing is printed, rather than a list cut short. A selection
    // needs no reading, as only rows already read can be selected.
    if (!ejecuta_comando([&] {
            if (!solo_seleccion)
                modelo_->lee_todo();
        }))
        return;
    QList<int> filas;
    if (solo_seleccion) {
        for (const QModelIndex& i : lista_->selectionModel()->selectedRows())
            filas << i.row();
        // The selection model gives rows in no promised order; sorting restores the order on
        // screen.
        std::sort(filas.begin(), filas.end());
    } else {
        for (int f = 0; f < modelo_->rowCount(); ++f)
            filas << f;
    }
    for (int f : filas)
        l.filas << modelo_->celdas(f);
    imprime_lista(l);
}

void PestanaRelacionados::habilita(bool si)
{
    lista_->setEnabled(si);
    barra_->setEnabled(si);
}

// Only F6 returns true. F5, F8 and F9 are acted on and still return false, so false does not mean
// that the key was ignored.
bool PestanaRelacionados::tecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F5:
        muestra_relacionados();
        return false;
    case Qt::Key_F6:
        abre_relacionado();
        return true;
    case Qt::Key_F8:
        imprime_relacionados(false);
        return false;
    case Qt::Key_F9:
        imprime_relacionados(true);
        return false;
    default:
        return false;
    }
}

// The window is already the page's Qt parent and so owns it; the pointer returned must not be
// deleted by the caller. The page is passed twice, being both a QWidget and a PaginaAnexa.
PestanaRelacionados* anade_relacionados(FicheroMaestro& ventana, int pagina, Relacionados r)
{
    auto* p = new PestanaRelacionados(ventana, std::move(r));
    ventana.anexa_pagina(pagina, p, p);
    return p;
}

}  // namespace tpv
