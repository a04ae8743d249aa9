#pragma once
// The listing engine: from what the listings window holds (the table, the ticked fields, up to
// four selection rows, the order, the options) to the columns and rows of a `FilasListado`, with
// the sums strip and the row counter. Widget-free: the window hands in a measure of texts in its
// list font and shows what comes back.
//
// One query reads the stored fields, with every bound a bound value of its field's type and
// every table and field name taken from the catalogue (an unknown name is an error, never query
// text). Associated names are looked up in sets (one query per associated table over the codes
// listed), totals components and calculated columns through the set forms of the totals engine
// and of the calculated fields, never one query or one document calculation per row. Every
// calculated column of a run comes from one call of the set form, so the passes they share run
// once. A run reads on the caller's connection alone, in the caller's thread: it sees what that
// connection sees, its uncommitted work included.
//
// An error ends the run as ErrorTPV with a Spanish message; the caller keeps what it showed.

#include "rules/informes/columnas_listado.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tpv {

// One selection row: on or off, the field (rows 0 to 2 a stored field, row 3 a component or a
// calculated name) and its bounds as typed.
struct RangoListado {
    bool activo = false;
    QString campo, desde, hasta;
};

struct PeticionListado {
    QString tabla, tabla2;  // the table listed; the document type when it is that type's header
    int modelo = 0;         // report model (8101..8904), 0 a plain listing
    QStringList entradas;   // the field list's entries in list order, as offered
    QList<bool> marcadas;   // ticked state per entry
    std::array<RangoListado, 4> rangos;  // 0-2 stored fields, 3 a component/calculated name
    QString orden;          // order field (a stored field of the table)
    bool asociados = true, sumas = false, dual = false;
};

struct ResultadoListado {
    FilasListado filas;
    // The sort the list takes after the run (the rankings: descending by their figure).
    int columna_orden = -1;
    bool descendente = false;
    bool ordenada = false;
    QStringList guiones, sumas;  // the sums strip's two rows (empty without sums)
    QString contador;            // "<tabla2 or tabla> listados: N"
};

// A text's width in centimetres in the list's font.
using MideTexto = std::function<double(const QString&)>;


// Runs the listing. `progreso` receives 0..100 while the rows are filled.
ResultadoListado ejecuta_listado(QSqlDatabase db, const PeticionListado& p, const MideTexto& mide,
                                 const std::function<void(int)>& progreso = {});

// What the window's set-up offers:
// the stored fields of `tabla` in the file's order, without "Gastos", "Portes" and "Linea"
// except in "Clientes" and "Proveedores";
QStringList campos_listado(QSqlDatabase db, const QString& tabla);
// the calculated names of the table (serie B ones only while serie B is on), then the totals
// components and calculated names of the document type `tabla2`;
QStringList calculados_listado(const QString& tabla, const QString& tabla2);
// "importe", "cantidad", "fecha" or "" (exact comparison).
QString tipo_campo_calculado(const QString& nombre);
// The nineteen names of the totals that document listings offer as columns.
const QStringList& componentes_total_listado();
bool es_componente_total(const QString& nombre);

// How the range boxes of a stored field take their bounds.
enum class TipoCampoRango { Texto, Fecha, Entero, Decimal, SiNo };
TipoCampoRango tipo_campo_rango(QSqlDatabase db, const QString& tabla, const QString& campo);
// The longest bound the range boxes of that field take: Yes/No 2, dates 10, numbers 9, texts
// their defined size.
int longitud_campo(QSqlDatabase db, const QString& tabla, const QString& campo);

}  // namespace tpv
