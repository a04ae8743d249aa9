#include "documents/modelo_lineas.h"

#include "rules/conversiones.h"
#include "rules/totales_ticket.h"

namespace tpv {

QString forma_escrita(ColumnaLinea::Forma forma, const QString& texto)
{
    using F = ColumnaLinea::Forma;
    switch (forma) {
    case F::Texto: return texto;
    case F::Cantidad: return formatea(QVariant(a_doble(texto)), Cantidades);
    case F::Importe: return formatea(QVariant(a_doble(texto)), tipo_moneda_principal());
    case F::Descuento: return formatea(QVariant(a_doble(texto)), Descuento);
    case F::Numero: return formatea(QVariant(a_simple(texto)));
    }
    return texto;
}

ModeloLineas::ModeloLineas(PoliticaLineas politica, QObject* padre)
    : QAbstractTableModel(padre), politica_(std::move(politica))
{
    filas_.emplace_back();
    filas_.back().resize(qsizetype(politica_.columnas.size()));
}

int ModeloLineas::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(filas_.size());
}

int ModeloLineas::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(politica_.columnas.size());
}

QVariant ModeloLineas::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid())
        return {};
    if (rol == Qt::DisplayRole || rol == Qt::EditRole)
        return texto(i.row(), i.column());
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(columna(i.column()).alineacion | Qt::AlignVCenter);
    return {};
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || seccion < 0 || seccion >= columnCount())
        return QAbstractTableModel::headerData(seccion, o, rol);
    if (rol == Qt::DisplayRole)
        return columna(seccion).titulo;
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QString ModeloLineas::texto(int fila, int c) const
{
    if (fila < 0 || fila >= rowCount() || c < 0 || c >= columnCount())
        return {};
    return filas_[size_t(fila)].at(c);
}

void ModeloLineas::pon_texto(int fila, int c, const QString& t)
{
    if (fila < 0 || fila >= rowCount() || c < 0 || c >= columnCount() || filas_[size_t(fila)][c] == t)
        return;
    filas_[size_t(fila)][c] = t;
    const QModelIndex i = index(fila, c);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

bool ModeloLineas::vacia(int fila) const
{
    return texto(fila, politica_.columna_codigo).isEmpty() && texto(fila, politica_.columna_descripcion).isEmpty();
}

void ModeloLineas::inserta_linea(int fila)
{
    fila = std::clamp(fila, 0, rowCount());
    beginInsertRows({}, fila, fila);
    QStringList vacia;
    vacia.resize(qsizetype(politica_.columnas.size()));
    filas_.insert(filas_.begin() + fila, vacia);
    endInsertRows();
}

void ModeloLineas::elimina_linea(int fila)
{
    if (fila < 0 || fila >= rowCount())
        return;
    if (rowCount() == 1) {
        for (int c = 0; c < columnCount(); ++c)
            pon_texto(0, c, {});
        return;
    }
    beginRemoveRows({}, fila, fila);
    filas_.erase(filas_.begin() + fila);
    endRemoveRows();
}

void ModeloLineas::copia_linea(int origen, int destino)
{
    if (origen < 0 || origen >= rowCount() || destino < 0 || destino >= rowCount())
        return;
    const QStringList copia = filas_[size_t(origen)];
    for (int c = 0; c < columnCount(); ++c)
        pon_texto(destino, c, copia.at(c));
}

void ModeloLineas::vacia_todo()
{
    beginResetModel();
    filas_.clear();
    filas_.emplace_back();
    filas_.back().resize(qsizetype(politica_.columnas.size()));
    endResetModel();
}

}  // namespace tpv
