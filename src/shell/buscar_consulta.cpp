/*
 * Builds the captions of the search window and feeds its list from a query read in pages. lista()
 * stores a request and sort() repeats it in another order; both go through ejecuta(), which
 * empties the rows, opens a new reading on origen_ and takes the first page with lee_pagina().
 * Later pages come through fetchMore(). While consulta_ is set there may be more rows; it is
 * dropped at the end of the result, on a failure or on request. plan_ has to match the rows held,
 * because it also turns their values into texts.
 */
#include "shell/buscar_consulta.h"

#include "platform/errores.h"
#include "shell/codigos.h"
#include "shell/formularios.h"

namespace tpv {

DisposicionBusqueda disposicion_busqueda(const QString& tabla, const QString& campo1, const QString& campo2)
{
    const ColumnasBusqueda c = columnas_busqueda(tabla, campo1, campo2);
    DisposicionBusqueda d;
    d.columnas = c.columnas;
    d.ensanche = c.ensanche;
    const QString t = nombre_visible_tabla(tabla);
    d.titulo = QStringLiteral("Buscar ") + t;
    d.seleccion = QStringLiteral("&Selección de ") + t;
    d.busqueda = QStringLiteral("&Búsqueda de ") + t;
    d.todos = (es_masculino(t) ? QStringLiteral("&Todos los ") : QStringLiteral("&Todas las ")) + t;
    return d;
}

// ---------------------------------------------------------------- the model

ModeloBusqueda::ModeloBusqueda(QObject* padre) : QAbstractTableModel(padre) {}

ModeloBusqueda::~ModeloBusqueda()
{
    // The reading goes first, while plan_ and the connection in origen_ that it was opened with
    // still exist.
    consulta_.reset();
}

// Forgets the last request too, so a sort() that arrives before the next lista() does nothing. The
// connection in origen_ is kept for reuse.
void ModeloBusqueda::prepara(const QList<ColumnaLista>& columnas, bool seleccionMultiple)
{
    beginResetModel();
    consulta_.reset();
    columnas_ = columnas;
    multiple_ = seleccionMultiple;
    filas_.clear();
    pendientes_.clear();
    ninguno_ = false;
    hay_peticion_ = false;
    endResetModel();
}

bool ModeloBusqueda::lista(const PeticionBusqueda& p)
{
    // A new request on the same table reuses the open connection; only a change of table replaces
    // it, and ejecuta() then makes the new one.
    if (origen_ && peticion_.tabla != p.tabla) {
        consulta_.reset();  // the queries go before their connection
        origen_.reset();
    }
    peticion_ = p;
    hay_peticion_ = true;
    return ejecuta(0, false, false);
}

void ModeloBusqueda::sort(int columna, Qt::SortOrder orden)
{
    // Views may ask for an order before anything has been listed. The ticks survive a new order,
    // whereas lista() starts without them.
    if (hay_peticion_)
        ejecuta(columna, orden == Qt::DescendingOrder, true);
}

void ModeloBusqueda::termina()
{
    consulta_.reset();
}

void ModeloBusqueda::vacia()
{
    // Unlike prepara(), this keeps the columns and the last request, so a later sort() lists it
    // again.
    beginResetModel();
    consulta_.reset();
    filas_.clear();
    pendientes_.clear();
    ninguno_ = false;
    endResetModel();
}

bool ModeloBusqueda::ejecuta(int orden, bool descendente, bool conservaMarcas)
{
    // The ticked codes have to be collected before filas_ is emptied. They wait in pendientes_
    // until lee_pagina() meets their rows again.
    const QStringList marcas = conservaMarcas ? marcadas() : QStringList();
    beginResetModel();
    consulta_.reset();
    filas_.clear();
    pendientes_ = marcas;
    ninguno_ = false;
    endResetModel();
    const bool bien = ejecuta_comando([&] {
        if (!origen_)
            origen_ = std::make_unique<OrigenBusqueda>(peticion_.tabla);
        QSqlDatabase db = origen_->db();
        plan_ = construye_consulta(db, peticion_, orden, descendente);
        recorrio_indice_ = false;
        // The error keeps its number and only its description gains the prefix, so the message
        // tells which operation failed.
        try {
            consulta_ = std::make_unique<LecturaBusqueda>(db, plan_);
            recorrio_indice_ = consulta_->por_indice();
        } catch (const ErrorTPV& e) {
            throw ErrorTPV(e.numero(), QStringLiteral("Buscar: ") + e.descripcion());
        }
    });
    // The request and pendientes_ stay after a failure, so marcadas() still answers the carried
    // ticks and another sort() can try again.
    if (!bien) {
        consulta_.reset();
        return false;
    }
    lee_pagina();
    if (filas_.empty() && !consulta_) {
        beginInsertRows({}, 0, 0);
        Fila f;
        f.textos << TextoNinguno;
        // One text per column, the rest blank. Setting escrita keeps textos() from formatting this
        // row from its empty valores.
        while (f.textos.size() < columnas_.size())
            f.textos << QString();
        f.escrita = true;
        filas_.push_back(std::move(f));
        ninguno_ = true;
        endInsertRows();
    }
    return true;
}

void ModeloBusqueda::lee_pagina()
{
    if (!consulta_)
        return;
    // The page is gathered apart from filas_ because beginInsertRows() must be told the exact
    // range before the rows go in.
    std::vector<QVariantList> leidas;
    std::vector<Fila> nuevas;
    const bool bien = ejecuta_comando([&] {
        while (static_cast<int>(leidas.size()) < TamanoPagina) {
            bool hay = false;
            QVariantList fila;
            try {
                hay = consulta_->siguiente(fila);
            } catch (const ErrorTPV& e) {
                throw ErrorTPV(e.numero(), QStringLiteral("Buscar: ") + e.descripcion());
            }
            if (!hay) {
                consulta_.reset();  // the end: the statement is let go
                break;
            }
            leidas.push_back(std::move(fila));
        }
    });
    if (!bien)
        consulta_.reset();  // a failure ends the listing; the rows read before it stay
    for (QVariantList& f : leidas) {
        Fila fila;
        fila.valores = std::move(f);
        // Formatting is forced here only while ticks are waiting. removeOne() uses up one waiting
        // code per row, so a code ticked once marks only the first row that carries it.
        if (!pendientes_.isEmpty() && !textos(fila).isEmpty() && pendientes_.removeOne(textos(fila).first()))
            fila.marcada = true;
        nuevas.push_back(std::move(fila));
    }
    // With no new rows the range would end before it starts, which beginInsertRows() does not
    // accept.
    if (nuevas.empty())
        return;
    // With 200 rows held and 30 just read, the range announced is 200 to 229.
    const int primera = static_cast<int>(filas_.size());
    beginInsertRows({}, primera, primera + static_cast<int>(nuevas.size()) - 1);
    for (Fila& f : nuevas)
        filas_.push_back(std::move(f));
    endInsertRows();
}

const QStringList& ModeloBusqueda::textos(const Fila& f) const
{
    // The texts are made once and kept in the row; the mutable members let const readers such as
    // data() fill them.
    if (!f.escrita) {
        f.textos = plan_.textos(f.valores);
        f.escrita = true;
    }
    return f.textos;
}

QString ModeloBusqueda::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= static_cast<int>(filas_.size()))
        return {};
    const QStringList& t = textos(filas_[fila]);
    return columna >= 0 && columna < t.size() ? t[columna] : QString();
}

bool ModeloBusqueda::marcada(int fila) const
{
    return fila >= 0 && fila < static_cast<int>(filas_.size()) && filas_[fila].marcada;
}

void ModeloBusqueda::marca(int fila, bool marcada)
{
    // An unchanged tick returns early, so dataChanged is emitted only for a real change.
    if (fila < 0 || fila >= static_cast<int>(filas_.size()) || filas_[fila].marcada == marcada)
        return;
    filas_[fila].marcada = marcada;
    const QModelIndex i = index(fila, 0);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
}

QStringList ModeloBusqueda::marcadas() const
{
    QStringList r;
    for (const Fila& f : filas_)
        if (f.marcada)
            r << textos(f).value(0);
    // Codes still waiting for their row count as ticked and follow those of the rows already read.
    return r + pendientes_;
}

int ModeloBusqueda::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloBusqueda::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloBusqueda::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const int fila = indice.row(), columna = indice.column();
    switch (rol) {
    case Qt::DisplayRole:
        return texto(fila, columna);
    case Qt::TextAlignmentRole:
        if (columna < columnas_.size() && columnas_[columna].derecha)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::CheckStateRole:
        if (multiple_ && columna == 0)
            return marcada(fila) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ModeloBusqueda::setData(const QModelIndex& indice, const QVariant& valor, int rol)
{
    if (!indice.isValid() || rol != Qt::CheckStateRole || !multiple_ || indice.column() != 0)
        return false;
    // Only a full check ticks the row; a partial state counts as unticked.
    marca(indice.row(), valor.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloBusqueda::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (multiple_ && indice.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloBusqueda::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnas_.size())
        return {};
    if (rol == Qt::DisplayRole)
        return columnas_[seccion].cabecera;
    if (rol == Qt::TextAlignmentRole && columnas_[seccion].derecha)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

bool ModeloBusqueda::canFetchMore(const QModelIndex& padre) const
{
    // A result that exactly fills a page leaves consulta_ set; the next fetch reads no row, drops
    // it and ends the paging.
    return !padre.isValid() && consulta_ != nullptr;
}

void ModeloBusqueda::fetchMore(const QModelIndex& padre)
{
    if (!padre.isValid())
        lee_pagina();
}

}  // namespace tpv
