#pragma once
// What the search window lists: the columns of each table, the one query built from the window's
// members and mode controls, and the list model that runs it.
//
// The query is built from names the catalogue and the file's own column list give, and every
// value the operator typed enters it as a bound parameter: range bounds converted to the field's
// type (a bound that does not read as a number or a date fails the listing), the search text as
// a literal inside its pattern (a quote, "*", "?", "#" or "[" stand for themselves).
//
// The model reads the result a page at a time (canFetchMore/fetchMore) and formats a row's
// texts only when they are asked for, so the first screen of a table of any size appears at once; the
// totals kept in the headers and the party names of the rows are read by the listing's own query
// (rules/totales_busqueda.h). Sorting by a column runs the same listing again ordered by that
// column's value (numbers, amounts and dates by value), the list's order breaking ties.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tpv {

class ConexionPrivada;
class LecturaBusqueda;

inline const QString TablaTelefonos = QStringLiteral("Telefonos");
inline const QString FicheroAgenda = QStringLiteral("AGENDA.MDB");

// ---------------------------------------------------------------- columns and captions

struct ColumnaLista {
    QString cabecera;
    int ancho = 1000;      // fifteenths of a pixel
    bool derecha = false;  // right-aligned
};

struct DisposicionBusqueda {
    QList<ColumnaLista> columnas;
    int ensanche = 0;  // fifteenths of a pixel the window and the list grow by
    QString titulo;    // "Buscar " + t
    QString todos;     // "&Todos los " + t or "&Todas las " + t
    QString seleccion; // "&Selección de " + t
    QString busqueda;  // "&Búsqueda de " + t
};

// The name the window gives the table: a header table's document type, else the table itself.
QString nombre_visible_tabla(const QString& tabla);
DisposicionBusqueda disposicion_busqueda(const QString& tabla, const QString& campo1, const QString& campo2);
// The column whose text the window returns in Resultado2 (the fourth, "Letra", for "Telefonos").
int columna_resultado2(const QString& tabla);

// ---------------------------------------------------------------- the listing

enum class ModoListado { Todos, Seleccion, Busqueda };
enum class FormaBusqueda { EmpiezaPor, Contiene, TerminaPor };

struct PeticionBusqueda {
    QString tabla;
    QString campo1;
    QString campo2;
    bool con_condicion = true;  // false: the first listing of a window opened with Actualiza
    bool no_compuestos = false;
    ModoListado modo = ModoListado::Busqueda;
    QString campo_seleccion;
    QString desde, hasta;
    QString campo_busqueda;
    FormaBusqueda forma = FormaBusqueda::Contiene;
    QString texto;
};

// The pattern of the search text: the text as a literal, with "*" where the form asks.
QString patron_busqueda(const QString& texto, FormaBusqueda forma);

// The database a listing of the table runs on: the shared connection, or for "Telefonos" a
// private connection to "AGENDA.MDB" of the data folder.
class OrigenBusqueda {
public:
    explicit OrigenBusqueda(const QString& tabla);
    ~OrigenBusqueda();
    OrigenBusqueda(const OrigenBusqueda&) = delete;
    OrigenBusqueda& operator=(const OrigenBusqueda&) = delete;
    QSqlDatabase db() const;

private:
    std::unique_ptr<ConexionPrivada> agenda_;
};

// A listing ready to run. `orden` is the list column to order by (0 the first), `descendente`
// its direction.
struct ConsultaBusqueda {
    QString sql;
    QVariantList valores;
    // Turns the values of one result row into the texts of the list's columns.
    std::function<QStringList(const QVariantList& fila)> textos;

    // Set when the list is read as several queries in place of `sql`, each giving its rows in
    // the list's order (one per currency, ordered by the kept total through its index), merged
    // on the result columns of the order: the total, the number and the rowid.
    struct Parte {
        QString sql;
        QVariantList valores;
    };
    std::vector<Parte> partes;
    int clave_total = -1, clave_numero = -1, clave_rowid = -1;
    bool descendente = false;

    // Set for a pattern that no index answers, on a large table, in an order an index gives:
    // `sql` walks that index, and may go through `presupuesto` rows of the table to find its
    // first page; when it does not find it there, the rows come from `sql_por_tabla` (the same
    // values), which reads the table in its own order and sorts the matches: the same rows in
    // the same order.
    qint64 presupuesto = 0;
    QString sql_por_tabla;
};

// The WHERE clause of the request's mode on its table, the table's columns read through the alias
// "m" ("" for every row), with its values in order. `por_tabla`: a sample of the table in its own
// order found few rows matching a pattern no index answers, so reading the table in its own order
// and sorting the matches is likely the quicker. Throws
// ErrorTPV for a field that the catalogue or the file lacks and for a bound that does not suit
// its field.
struct CondicionListado {
    QString donde;
    QVariantList valores;
    bool por_tabla = false;
};
CondicionListado condicion_listado(QSqlDatabase db, const PeticionBusqueda& p);

// Builds the listing; throws ErrorTPV for a table or field that the catalogue or the file lacks
// and for a bound that does not suit its field.
ConsultaBusqueda construye_consulta(QSqlDatabase db, const PeticionBusqueda& p, int orden = 0, bool descendente = false);

// ---------------------------------------------------------------- the model

class ModeloBusqueda : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanoPagina = 200;

    explicit ModeloBusqueda(QObject* padre = nullptr);
    ~ModeloBusqueda() override;

    // Columns and check boxes; empties the list.
    void prepara(const QList<ColumnaLista>& columnas, bool seleccionMultiple);
    // Replaces the rows by a new listing in the list's own order (the first column ascending).
    // A failure is reported with the common error box; the rows read before it stay, and no
    // "[Ninguno]" row is added. An empty result gives the single row "[Ninguno]".
    bool lista(const PeticionBusqueda& p);
    // The last listing again, ordered by that column.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;
    // Ends the reading (the query is let go); the rows read stay.
    void termina();
    void vacia();

    QString texto(int fila, int columna) const;
    bool marcada(int fila) const;
    void marca(int fila, bool marcada);
    // The first-column texts of the ticked rows, in list order.
    QStringList marcadas() const;
    bool es_ninguno() const { return ninguno_; }
    bool leyendo() const { return consulta_ != nullptr; }
    // True when the last listing walked the index of its order within its budget (see
    // `ConsultaBusqueda::presupuesto`); false when it read the table in its own order or had no
    // choice to make.
    bool recorrio_indice() const { return recorrio_indice_; }
    // The listing last run, as it was built (its SQL and values).
    const ConsultaBusqueda& consulta() const { return plan_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    void fetchMore(const QModelIndex& padre = {}) override;

private:
    // A row as read; its texts are made when first asked for (the view asks for the rows it
    // shows, so a page costs its reading, not the formatting of every cell).
    struct Fila {
        QVariantList valores;
        mutable QStringList textos;
        mutable bool escrita = false;
        bool marcada = false;
    };
    const QStringList& textos(const Fila& f) const;
    bool ejecuta(int orden, bool descendente, bool conservaMarcas);
    void lee_pagina();

    QList<ColumnaLista> columnas_;
    bool multiple_ = false;
    std::vector<Fila> filas_;
    QStringList pendientes_;  // ticked codes carried over a new order, not read again yet
    bool ninguno_ = false;
    PeticionBusqueda peticion_;
    bool hay_peticion_ = false;
    std::unique_ptr<OrigenBusqueda> origen_;
    std::unique_ptr<LecturaBusqueda> consulta_;
    ConsultaBusqueda plan_;
    bool recorrio_indice_ = false;
};

}  // namespace tpv
