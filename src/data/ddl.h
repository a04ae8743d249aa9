#pragma once
// Table definitions made from the catalogue, and the structure changes the upgrade needs.
//
// Columns: the catalogue's fields in order, with their stored type (INTEGER, REAL, "TEXT(n)"
// for a sized text, TEXT for memos and dates), DEFAULT and NOT NULL as declared. Every Texto
// and Memo column is declared COLLATE TPV: text compares case-insensitively everywhere (keys,
// name orders, look-ups, filters, sorts), and a unique key on text refuses "abc" beside "ABC".
// Dates are ISO text and compare as plain text.
//
// Indexes: the catalogue's, in order; the key (first index) unique; a partial one with its
// condition ("WHERE ..."). An SQLite index name
// belongs to the whole file, so each index is stored as "<table>.<index>" ("Articulos.ART_REF");
// `indices_fichero` gives the logical names back. A Contador that is the whole key is the
// table's INTEGER PRIMARY KEY, numbered by the engine.
//
// Every function throws ErrorTPV on failure; those that change several things run in one
// transaction (nested in the caller's when one is open).

#include "data/catalogo.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tpv {

// ---- SQL text --------------------------------------------------------------------------------

QString tipo_sql(const Campo& c);                 // "INTEGER", "REAL", "TEXT(15)", "TEXT"
QString definicion_columna(const Campo& c, bool clavePrimaria = false);
QString sql_crea_tabla(const Tabla& t, const QString& nombre = {});  // nombre: another name (rebuild)
QString nombre_indice_sql(const QString& tabla, const QString& indice);
QString sql_crea_indice(const Tabla& t, const Indice& i);

// ---- creating ----------------------------------------------------------------------------

// The table with its indexes (it must not exist).
void crea_tabla(QSqlDatabase db, const Tabla& t);
// A new database file holding every table the catalogue declares for `fichero` ("" the company
// file, "AGENDA.MDB" the agenda). The file must not exist.
void crea_fichero(const QString& ruta, const Catalogo& c, const QString& fichero = {});

// ---- reading the file's structure ---------------------------------------------------------

struct ColumnaFichero {
    QString nombre;
    QString tipo;        // as declared ("TEXT(15)")
    QString intercalacion;  // "TPV", "BINARY" ...
    bool requerido = false;
    QString defecto;     // the DEFAULT expression as written, "" when none
};
struct IndiceFichero {
    QString nombre;      // logical name ("ART_REF"); the stored name when it is not one of ours
    QString nombre_sql;  // the name in the file
    QStringList campos;  // in order, a leading '-' for a descending field
    bool unico = false;
    bool parcial = false;  // it holds only the rows that meet a condition
};

// One table of the file with its columns and indexes (the indexes in the order the file made
// them).
struct TablaFichero {
    QString nombre;  // as the file spells it
    QList<ColumnaFichero> columnas;
    QList<IndiceFichero> indices;
};
// The whole structure of a file, read at once: a few queries whatever the number of tables, then
// everything is compared in memory.
struct EsquemaFichero {
    QList<TablaFichero> tablas;  // in the order the file made them
    QHash<QString, int> posiciones;  // lower-case name -> place in `tablas` (lee_esquema fills it)
    const TablaFichero* tabla(const QString& nombre) const;  // case-insensitive, nullptr if absent
};

EsquemaFichero lee_esquema(QSqlDatabase db, const QString& esquema = {});
// One table read alone; an empty name when the file lacks it.
TablaFichero lee_tabla_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema = {});

QStringList tablas_fichero(QSqlDatabase db, const QString& esquema = {});
bool existe_tabla(QSqlDatabase db, const QString& tabla, const QString& esquema = {});
QList<ColumnaFichero> columnas_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema = {});
QList<IndiceFichero> indices_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema = {});
bool existe_indice(QSqlDatabase db, const QString& tabla, const QString& indice, const QString& esquema = {});

// ---- the file against the catalogue -------------------------------------------------------

struct DiferenciasFichero {
    struct Campo {
        QString tabla, campo, detalle;  // detalle: what differs ("tipo TEXT(10), se espera TEXT(15)")
    };
    struct Indice {
        QString tabla, indice, detalle;
    };
    QStringList tablas_faltan;       // tables of the catalogue the file lacks
    QList<Campo> campos_faltan;      // fields it lacks (detalle empty)
    QList<Campo> campos_distintos;   // type, size, collation, NOT NULL or default differ
    QList<Campo> campos_sobran;      // columns the catalogue does not declare
    QStringList orden_distinto;      // tables whose common fields stand in another order
    QList<Indice> indices_faltan;
    QList<Indice> indices_distintos; // same name, other fields or uniqueness
    QStringList tablas_sobran;       // tables the catalogue does not declare for the file

    bool vacia() const;              // nothing differs at all (what the file has over counts too)
    bool le_falta_algo() const;      // a table, field or index is missing or differs
    QString texto() const;           // one line per difference, for reports and test failures
};

// Compares the tables of `fichero` declared in the catalogue with the file's own.
DiferenciasFichero compara_con_catalogo(QSqlDatabase db, const Catalogo& c, const QString& fichero = {},
                                        const QString& esquema = {});
// The same on a structure already read.
DiferenciasFichero compara_esquema(const EsquemaFichero& e, const Catalogo& c, const QString& fichero = {});
// True when `completa_fichero` with these choices would change something in a file with these
// differences.
bool hay_que_completar(const DiferenciasFichero& d, bool reconstruyeDistintos, bool reordena);

// ---- structure changes ------------------------------------------------------------------

// Appends a field the table lacks, as the catalogue declares it; false when the file has it
// already. Stored rows read its default (the engine fills them in; without one they hold null).
bool anade_campo(QSqlDatabase db, const Tabla& t, const QString& campo);
void renombra_campo(QSqlDatabase db, const QString& tabla, const QString& de, const QString& a);
void borra_campo(QSqlDatabase db, const QString& tabla, const QString& campo);
// Creates one of the table's catalogue indexes; false when the file has it already.
bool crea_indice(QSqlDatabase db, const Tabla& t, const QString& indice);
// Rebuilds the table exactly as the catalogue declares it (field order, types, sizes,
// defaults, collation, indexes), copying every row by field name. Columns the catalogue does
// not declare are kept after its fields, with their data; indexes of the file that are not the
// catalogue's are made again when their fields remain. Rowids are kept.
void reconstruye_tabla(QSqlDatabase db, const Tabla& t);

// Brings the file to the catalogue without losing data, in one transaction: creates the missing
// tables, appends the missing fields, rebuilds the tables whose fields differ in type, size,
// collation, NOT NULL or default (when `reconstruyeDistintos`) or stand in another order (when
// `reordena`; an older file has its later fields appended), and creates the missing indexes.
// Returns one line per change made. The file's structure is read once; a file that lacks
// nothing is only read (no transaction, no write lock).
QStringList completa_fichero(QSqlDatabase db, const Catalogo& c, const QString& fichero = {},
                             bool reconstruyeDistintos = true, bool reordena = false);

}  // namespace tpv
