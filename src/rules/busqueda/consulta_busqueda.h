#pragma once
// What the search window lists: the columns of each table and the one query built from the
// window's members and mode controls, and the reading of its rows in the list's order.
//
// The query is built from names the catalogue and the file's own column list give, and every
// value the operator typed enters it as a bound parameter: range bounds converted to the field's
// type (a bound that does not read as a number or a date fails the listing), the search text as
// a literal inside its pattern (a quote, "*", "?", "#" or "[" stand for themselves).
//
// The totals kept in the headers and the party names of the rows are read by the listing's own
// query (rules/busqueda/totales_busqueda.h). Sorting by a column runs the same listing again ordered by
// that column's value (numbers, amounts and dates by value), the list's order breaking ties.
// The list model the window shows (shell/buscar_consulta.h) only runs what is built here.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tpv {

class ConexionPrivada;
class Sentencia;

inline const QString TablaTelefonos = QStringLiteral("Telefonos");
inline const QString FicheroAgenda = QStringLiteral("AGENDA.MDB");

// The rows the list reads at a time; a walk of an index is worth trying when it may fill one.
inline constexpr int FilasPaginaBusqueda = 200;

// ---------------------------------------------------------------- columns

struct ColumnaLista {
    QString cabecera;
    int ancho = 1000;      // fifteenths of a pixel
    bool derecha = false;  // right-aligned
};

// The list's columns for the table: the caller's two fields, then the table's own extra columns.
struct ColumnasBusqueda {
    QList<ColumnaLista> columnas;
    int ensanche = 0;  // fifteenths of a pixel the window and the list grow by
};
ColumnasBusqueda columnas_busqueda(const QString& tabla, const QString& campo1, const QString& campo2);

// The name the window gives the table: a header table's document type, else the table itself.
QString nombre_visible_tabla(const QString& tabla);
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

// The deferred tickets of every till and date, in number order: the range of "Aplazado" over the
// ticket headers that asks for the true rows only, written as the condition the partial index of
// the deferred tickets is declared with, so that the rows are read from that index.
PeticionBusqueda peticion_tickets_aplazados();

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

// The rows of a listing in the list's order: its one query, or its parts merged, or the walk of
// its index within the budget and, past it, the table read in its own order. Throws ErrorTPV when
// a statement fails.
class LecturaBusqueda {
public:
    LecturaBusqueda(QSqlDatabase db, const ConsultaBusqueda& plan);
    ~LecturaBusqueda();
    LecturaBusqueda(const LecturaBusqueda&) = delete;
    LecturaBusqueda& operator=(const LecturaBusqueda&) = delete;

    // True when the rows come from walking the index of the list's order (a plan with a budget).
    bool por_indice() const { return por_indice_; }

    // The next row in the list's order; false at the end.
    bool siguiente(QVariantList& fila);

private:
    void recorre_o_lee_en_su_orden(QSqlDatabase db, const ConsultaBusqueda& plan);
    void avanza(std::size_t i);
    bool antes(const QVariantList& a, const QVariantList& b) const;

    std::array<int, 3> claves_;
    bool descendente_;
    std::vector<std::unique_ptr<Sentencia>> partes_;
    std::vector<std::optional<QVariantList>> filas_;
    std::deque<QVariantList> adelantadas_;  // read ahead by a walk that kept within its budget
    bool por_indice_ = false;
};

// Every row of the listing, read to its end, as the texts of the list's columns.
std::vector<QStringList> lee_listado(QSqlDatabase db, const ConsultaBusqueda& plan);

}  // namespace tpv
