#include "shell/vista_listado.h"

#include "data/intercalacion.h"
#include "shell/textos_enteros.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <numeric>

namespace tpv {

// ---------------------------------------------------------------- the model

ModeloListado::ModeloListado(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloListado::pon(FilasListado filas)
{
    beginResetModel();
    f_ = std::move(filas);
    orden_.resize(std::size_t(f_.cuenta()));
    std::iota(orden_.begin(), orden_.end(), 0);
    servidas_ = std::min<int>(TamanoPagina, int(orden_.size()));
    ordenada_ = false;
    endResetModel();
}

void ModeloListado::vacia()
{
    pon({});
}

void ModeloListado::pon_columna(int c, const ColumnaListado& col)
{
    if (c < 0 || c >= f_.columnas.size())
        return;
    f_.columnas[c] = col;
    Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

QStringList ModeloListado::celdas(int fila) const
{
    if (fila < 0 || fila >= filas())
        return {};
    return f_.celdas(orden_[std::size_t(fila)]);
}

QVariant ModeloListado::clave(int fila) const
{
    if (fila < 0 || fila >= filas())
        return {};
    return f_.clave(orden_[std::size_t(fila)]);
}

namespace {

// Some rows of a source, in a given order.
class FilasElegidas : public OrigenFilas {
public:
    FilasElegidas(std::shared_ptr<const OrigenFilas> origen, std::vector<int> filas)
        : origen_(std::move(origen)), filas_(std::move(filas))
    {
    }
    int filas() const override { return int(filas_.size()); }
    QString celda(int fila, int columna) const override { return origen_->celda(filas_[std::size_t(fila)], columna); }
    QVariant clave(int fila) const override { return origen_->clave(filas_[std::size_t(fila)]); }

private:
    std::shared_ptr<const OrigenFilas> origen_;
    std::vector<int> filas_;
};

}  // namespace

std::shared_ptr<const OrigenFilas> ModeloListado::origen_mostrado(const QList<int>& filas) const
{
    if (!f_.origen)
        return nullptr;
    std::vector<int> elegidas;
    elegidas.reserve(std::size_t(filas.size()));
    for (int f : filas)
        if (f >= 0 && f < this->filas())
            elegidas.push_back(orden_[std::size_t(f)]);
    return std::make_shared<FilasElegidas>(f_.origen, std::move(elegidas));
}

void ModeloListado::ordena(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= f_.columnas.size())
        return;
    beginResetModel();
    const bool descendente = orden == Qt::DescendingOrder;
    // The column's values are taken once, by row of the listing, not once per comparison; a
    // text as the weights of its characters in the program's text order, all in one array, so
    // that a comparison reads two runs of numbers instead of decoding two texts.
    std::vector<QVariant> valores(orden_.size());
    std::vector<std::uint32_t> pesos;
    std::vector<std::size_t> inicio(orden_.size() + 1, 0);
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (f_.origen)
            valores[i] = f_.origen->valor_orden(int(i), columna);
        if (!valores[i].isValid()) {
            const QString texto = f_.celda(int(i), columna);
            for (qsizetype k = 0; k < texto.size();)
                pesos.push_back(peso_caracter(detalle::lee_utf16(texto, k)));
        }
        inicio[i + 1] = pesos.size();
    }
    // Numbers and dates by their value; texts in the program's text order, as every list of
    // codes and names: "Ávila" with the a's, "ñ" after "n", case and accents aside (what
    // `compara_texto` gives).
    const auto compara = [&](std::size_t a, std::size_t b) {
        const QVariant& va = valores[a];
        const QVariant& vb = valores[b];
        if (va.isValid() && vb.isValid()) {
            const QPartialOrdering o = QVariant::compare(va, vb);
            return o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
        }
        if (va.isValid() != vb.isValid())
            return va.isValid() ? 1 : -1;
        const auto o = std::lexicographical_compare_three_way(pesos.begin() + qsizetype(inicio[a]), pesos.begin() + qsizetype(inicio[a + 1]),
                                                              pesos.begin() + qsizetype(inicio[b]), pesos.begin() + qsizetype(inicio[b + 1]));
        return o < 0 ? -1 : o > 0 ? 1 : 0;
    };
    std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) {
        const int c = compara(std::size_t(a), std::size_t(b));
        return descendente ? c > 0 : c < 0;
    });
    for (int c = 0; c < f_.columnas.size(); ++c)
        f_.columnas[c].icono = c == columna ? (descendente ? 2 : 1) : 0;
    ordenada_ = true;
    endResetModel();
}

int ModeloListado::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : servidas_;
}

int ModeloListado::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(f_.columnas.size());
}

QVariant ModeloListado::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= servidas_)
        return {};
    if (rol == Qt::DisplayRole)
        return f_.celda(orden_[std::size_t(indice.row())], indice.column());
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (f_.columnas.value(indice.column()).derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}

QVariant ModeloListado::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= f_.columnas.size())
        return {};
    const ColumnaListado& c = f_.columnas.at(seccion);
    switch (rol) {
    case Qt::DisplayRole:
        return c.titulo;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::DecorationRole:
        if (c.icono == 1)
            return QApplication::style()->standardIcon(QStyle::SP_ArrowUp);
        if (c.icono == 2)
            return QApplication::style()->standardIcon(QStyle::SP_ArrowDown);
        return {};
    default:
        return {};
    }
}

bool ModeloListado::canFetchMore(const QModelIndex& padre) const
{
    return !padre.isValid() && servidas_ < filas();
}

void ModeloListado::fetchMore(const QModelIndex& padre)
{
    if (!canFetchMore(padre))
        return;
    const int hasta = std::min(filas(), servidas_ + TamanoPagina);
    beginInsertRows({}, servidas_, hasta - 1);
    servidas_ = hasta;
    endInsertRows();
}

void ModeloListado::sirve_todas()
{
    if (!canFetchMore({}))
        return;
    beginInsertRows({}, servidas_, filas() - 1);
    servidas_ = filas();
    endInsertRows();
}

// ---------------------------------------------------------------- the view

VistaListado::VistaListado(QWidget* padre) : QTreeView(padre), modelo_(new ModeloListado(this))
{
    setModel(modelo_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &VistaListado::pulsa_titulo);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            Q_EMIT abre(i.row());
    });
    // No text in sight shows cut: a column widens to the rows on the screen (only those are
    // measured, so a listing made on demand makes no more rows than it shows).
    header()->setResizeContentsPrecision(0);
    sigue_contenido(this);
}

void VistaListado::pon(FilasListado filas)
{
    modelo_->pon(std::move(filas));
    pon_anchos();
}

void VistaListado::vacia()
{
    modelo_->vacia();
}

const QList<ColumnaListado>& VistaListado::columnas() const
{
    return modelo_->columnas();
}

void VistaListado::pon_columna(int c, const ColumnaListado& col)
{
    modelo_->pon_columna(c, col);
    if (c >= 0 && c < columnas().size())
        setColumnWidth(c, col.ancho / TwipsPorPixel);
}

int VistaListado::filas() const
{
    return modelo_->filas();
}

QStringList VistaListado::celdas(int fila) const
{
    return modelo_->celdas(fila);
}

QVariant VistaListado::clave(int fila) const
{
    return modelo_->clave(fila);
}

QList<int> VistaListado::seleccionadas() const
{
    QList<int> filas;
    if (!selectionModel())
        return filas;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        filas << i.row();
    std::sort(filas.begin(), filas.end());
    return filas;
}

void VistaListado::selectAll()
{
    // What "every row" means to the operator: the list's, not the pages shown so far.
    modelo_->sirve_todas();
    QTreeView::selectAll();
}

void VistaListado::ordena(int columna, Qt::SortOrder orden)
{
    // Sorting rebuilds the rows: the selection would point at other records, so it goes.
    modelo_->ordena(columna, orden);
    pon_anchos();
}

bool VistaListado::ordenada() const
{
    return modelo_->ordenada();
}

ListaImpresa VistaListado::lista_impresa(const QString& titulo, bool solo_seleccion) const
{
    ListaImpresa l;
    l.titulo = titulo;
    l.columnas = columnas();
    l.fuente = font();
    const int alto = modelo_->rowCount() > 0 ? sizeHintForRow(0) : -1;
    l.alto_fila = (alto > 0 ? alto : fontMetrics().height()) * double(TwipsPorPixel) / TwipsPorCm;
    QList<int> elegidas;
    if (solo_seleccion) {
        elegidas = seleccionadas();
    } else {
        elegidas.resize(filas());
        std::iota(elegidas.begin(), elegidas.end(), 0);
    }
    // A listing made on demand is printed the same way: each row made as it is printed.
    l.origen = modelo_->origen_mostrado(elegidas);
    if (!l.origen) {
        l.filas.reserve(elegidas.size());
        for (int f : elegidas)
            l.filas << celdas(f);
    }
    return l;
}

void VistaListado::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT abre(currentIndex().row());
        e->accept();
        return;
    }
    QTreeView::keyPressEvent(e);
}

void VistaListado::pulsa_titulo(int columna)
{
    const ColumnaListado c = columnas().value(columna);
    ordena(columna, c.icono == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void VistaListado::pon_anchos()
{
    // No column narrower than its caption, so that no title shows cut with the font in use; a
    // column kept out of sight (a pixel wide or less) stays so.
    for (int c = 0; c < columnas().size(); ++c) {
        const int ancho = columnas().at(c).ancho / TwipsPorPixel;
        setColumnWidth(c, ancho > 1 ? std::max(ancho, header()->sectionSizeHint(c)) : ancho);
    }
}

}  // namespace tpv
