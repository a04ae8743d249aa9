/*
 * Keeps the rows of a document grid in two parallel vectors, the cells and the kind of each row,
 * which grow and shrink together. A write to a single cell, whether by value, by shown text or
 * from the view's editor, ends in `pon_celda`, which stores it and tells the views. Reads go
 * through `texto` for what is shown and `valor` for calculation, and both answer a cell outside
 * the grid with an empty result. The functions at the end carry stored lines in and out by each
 * column's `campo`, turning line numbers that start at 1 into rows that start at 0.
 */
#include "documents/modelo_lineas.h"

#include "rules/documentos/totales_ticket.h"

#include <QFont>
#include <algorithm>

namespace tpv {

// Reads the text in the column's form and writes the value back out. No model takes part, so
// amounts follow the principal currency and not that of a document.
QString forma_escrita(ColumnaLinea::Forma forma, const QString& texto)
{
    const int moneda = tipo_moneda_principal();
    return texto_de_valor(forma, tpv::valor_tecleado(forma, texto, moneda), moneda);
}

ModeloLineas::ModeloLineas(PoliticaLineas politica, QObject* padre)
    : QAbstractTableModel(padre), politica_(std::move(politica))
{
    // Both vectors get their first row here. The other methods count on equal lengths and on at
    // least one row.
    filas_.push_back(fila_vacia());
    tipos_.emplace_back();
}

ModeloLineas::Fila ModeloLineas::fila_vacia() const
{
    return Fila(politica_.columnas.size());
}

bool ModeloLineas::dentro(int fila, int c) const
{
    return fila >= 0 && fila < rowCount() && c >= 0 && c < columnCount();
}

int ModeloLineas::rowCount(const QModelIndex& padre) const
{
    // A valid parent is a cell, and the cells of a table have no children, so the count under it
    // must be 0.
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
    if (rol == Qt::DisplayRole)
        return texto(i.row(), i.column());
    if (rol == Qt::EditRole)
        return valor(i.row(), i.column());
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(columna(i.column()).alineacion | Qt::AlignVCenter);
    if (rol == Qt::FontRole && i.row() < int(tipos_.size()) && tipos_[size_t(i.row())].negrita) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

bool ModeloLineas::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || !dentro(i.row(), i.column()))
        return false;
    // The view's editor hands over a typed text, which is read in the column's form first; any
    // other type is already a value.
    if (v.typeId() == QMetaType::QString)
        pon_valor(i.row(), i.column(), valor_tecleado(i.column(), v.toString()));
    else
        pon_valor(i.row(), i.column(), v);
    return true;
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

int ModeloLineas::moneda() const
{
    // The principal currency is asked for at each call and not stored, so a model left at 0
    // follows it.
    return moneda_ != 0 ? moneda_ : tipo_moneda_principal();
}

void ModeloLineas::pon_moneda(int m)
{
    if (m == moneda_)
        return;
    moneda_ = m;
    // Only the shown text changes: the values are not converted, and a number cell written by
    // `pon_texto` keeps its text.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QVariant ModeloLineas::valor(int fila, int c) const
{
    return dentro(fila, c) ? filas_[size_t(fila)][size_t(c)].valor : QVariant();
}

double ModeloLineas::numero(int fila, int c) const
{
    return valor(fila, c).toDouble();
}

ModeloLineas::Celda ModeloLineas::celda(int fila, int c) const
{
    return dentro(fila, c) ? filas_[size_t(fila)][size_t(c)] : Celda{};
}

QString ModeloLineas::texto(int fila, int c) const
{
    if (!dentro(fila, c))
        return {};
    const Celda& celda = filas_[size_t(fila)][size_t(c)];
    return celda.tal_cual ? celda.mostrado : texto_de_valor(columna(c).forma, celda.valor, moneda());
}

QVariant ModeloLineas::valor_tecleado(int c, const QString& t) const
{
    return c >= 0 && c < columnCount() ? tpv::valor_tecleado(columna(c).forma, t, moneda()) : QVariant();
}

void ModeloLineas::pon_celda(int fila, int c, const Celda& celda)
{
    // The comparison covers the shown text as well as the value, so the same number shown
    // differently still counts as a change. An identical cell sends no signal.
    if (!dentro(fila, c) || filas_[size_t(fila)][size_t(c)] == celda)
        return;
    filas_[size_t(fila)][size_t(c)] = celda;
    const QModelIndex i = index(fila, c);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void ModeloLineas::pon_valor(int fila, int c, const QVariant& v)
{
    if (!dentro(fila, c))
        return;
    // Starting from a fresh cell drops a text left by `pon_texto`, so the new value is shown in
    // the column's form.
    Celda celda;
    if (v.isValid() && !v.isNull()) {
        if (columna(c).forma == ColumnaLinea::Forma::Texto) {
            if (!v.toString().isEmpty())
                celda.valor = v.toString();
        } else {
            // A value that cannot be converted becomes 0, not an empty cell.
            celda.valor = v.toDouble();
        }
    }
    pon_celda(fila, c, celda);
}

void ModeloLineas::pon_valor_mostrado(int fila, int c, double v)
{
    // In a column of two decimals, 1.237 is kept as 1.24, so later sums agree with what the
    // operator sees.
    if (dentro(fila, c))
        pon_valor(fila, c, como_se_muestra(columna(c).forma, v, moneda()));
}

void ModeloLineas::pon_texto(int fila, int c, const QString& t)
{
    if (!dentro(fila, c))
        return;
    Celda celda;
    if (!t.isEmpty()) {
        celda.valor = valor_tecleado(c, t);
        celda.mostrado = t;
        // In a text column the value is already the shown text, so the copy is cleared below. The
        // cell then equals one written by `pon_valor`, and `pon_celda` can see that nothing
        // changed.
        celda.tal_cual = columna(c).forma != ColumnaLinea::Forma::Texto;
        if (!celda.tal_cual)
            celda.mostrado.clear();
    }
    pon_celda(fila, c, celda);
}

bool ModeloLineas::vacia(int fila) const
{
    // A quantity or a price alone does not make a line count as filled. A row outside the grid
    // also reads as empty, so callers check the range themselves.
    return texto(fila, politica_.columna_codigo).isEmpty() && texto(fila, politica_.columna_descripcion).isEmpty();
}

int ModeloLineas::tipo_fila(int fila) const
{
    return fila >= 0 && fila < int(tipos_.size()) ? tipos_[size_t(fila)].tipo : 0;
}

QVariant ModeloLineas::dato_fila(int fila) const
{
    return fila >= 0 && fila < int(tipos_.size()) ? tipos_[size_t(fila)].dato : QVariant();
}

void ModeloLineas::pon_tipo_fila(int fila, int tipo, bool negrita, const QVariant& dato)
{
    if (fila < 0 || fila >= rowCount())
        return;
    // All three parts are replaced together: a call with the defaults also clears the bold and the
    // kept data.
    tipos_[size_t(fila)] = {tipo, negrita, dato};
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(fila, 0), index(fila, columnCount() - 1), {Qt::FontRole});
}

void ModeloLineas::inserta_linea(int fila)
{
    // A row out of range is brought to the nearest end: with 3 rows, 7 becomes 3 and appends.
    fila = std::clamp(fila, 0, rowCount());
    beginInsertRows({}, fila, fila);
    filas_.insert(filas_.begin() + fila, fila_vacia());
    tipos_.insert(tipos_.begin() + fila, Tipo{});
    endInsertRows();
}

void ModeloLineas::elimina_linea(int fila)
{
    if (fila < 0 || fila >= rowCount())
        return;
    // The last row is emptied through `pon_celda` and its kind set back to 0, which keeps the
    // model from ever having no rows.
    if (rowCount() == 1) {
        for (int c = 0; c < columnCount(); ++c)
            pon_celda(0, c, {});
        pon_tipo_fila(0, 0);
        return;
    }
    beginRemoveRows({}, fila, fila);
    filas_.erase(filas_.begin() + fila);
    tipos_.erase(tipos_.begin() + fila);
    endRemoveRows();
}

void ModeloLineas::copia_linea(int origen, int destino)
{
    if (origen < 0 || origen >= rowCount() || destino < 0 || destino >= rowCount())
        return;
    // The source is copied before writing because each `pon_celda` sends a signal, and a connected
    // slot could change the rows meanwhile. The kind of the destination row stays as it was.
    const Fila copia = filas_[size_t(origen)];
    for (int c = 0; c < columnCount(); ++c)
        pon_celda(destino, c, copia[size_t(c)]);
}

void ModeloLineas::vacia_todo()
{
    beginResetModel();
    filas_.clear();
    filas_.push_back(fila_vacia());
    tipos_.assign(1, Tipo{});
    moneda_ = 0;
    endResetModel();
}

void pon_lineas_documento(ModeloLineas& m, const std::vector<LineaDocumento>& lineas, int moneda)
{
    m.vacia_todo();
    // This must follow `vacia_todo`, which sets the currency back to 0.
    m.pon_moneda(moneda);
    int filas = 1;
    for (const LineaDocumento& l : lineas)
        filas = std::max(filas, l.linea);
    for (int f = 1; f < filas; ++f)
        m.inserta_linea(f);
    for (const LineaDocumento& l : lineas) {
        const int f = l.linea - 1;
        // A line numbered 0 or less has no row and is left out. Of two lines with the same number,
        // the later one overwrites the earlier.
        if (f < 0)
            continue;
        for (int c = 0; c < m.columnCount(); ++c)
            if (const QString& nombre = m.columna(c).campo; !nombre.isEmpty())
                m.pon_valor(f, c, campo(l, nombre));
    }
}

LineaDocumento linea_de_fila(const ModeloLineas& m, int f)
{
    LineaDocumento l;
    l.linea = f + 1;
    for (int c = 0; c < m.columnCount(); ++c) {
        const QString& nombre = m.columna(c).campo;
        if (nombre.isEmpty())
            continue;
        // An empty cell leaves its field as a new line has it: the empty text, 0, or absent.
        if (const QVariant v = m.valor(f, c); v.isValid())
            pon_campo(l, nombre, v);
    }
    return l;
}

std::vector<LineaDocumento> lineas_documento(const ModeloLineas& m)
{
    std::vector<LineaDocumento> r;
    for (int f = 0; f < m.rowCount(); ++f)
        if (!m.vacia(f))
            r.push_back(linea_de_fila(m, f));
    return r;
}

}  // namespace tpv
