#pragma once
// Values between the program and SQLite. Every value travels as a QVariant and enters SQL as a
// bound parameter; these two functions are the one place where the stored form is decided:
//   whole numbers (Byte, Entero, Largo, Contador)  INTEGER, range-checked for the type
//   Simple, Doble, Moneda                          REAL (Simple kept to its 7 significant digits,
//                                                  Moneda to 4 decimals)
//   Booleano                                       INTEGER 0/1; any non-zero reads as true
//   Fecha                                          ISO text "yyyy-MM-dd", or "yyyy-MM-ddTHH:mm:ss"
//                                                  when the time is not midnight
//   Texto, Memo                                    TEXT
// The empty date (`FechaVacia`, and any invalid date) is stored as NULL and reads back as a null
// value, which the display shows as empty text. A null QVariant is NULL for every type.

#include "data/catalogo.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tpv {

// The empty date, 30-12-1899: what a date field holds when no date is given (a cleared date box,
// a time of day without a date). The one definition; every layer compares with it here.
inline const QDate FechaVacia = QDate(1899, 12, 30);
// The empty date, or a null or invalid QDate.
inline bool es_fecha_vacia(const QDate& d) { return !d.isValid() || d == FechaVacia; }

// Program value -> value to bind for a column of that type. Throws ErrorTPV 13 for a value that
// does not convert (text in a number column) and 6 for a whole number out of the type's range.
QVariant a_valor_sql(const QVariant& valor, TipoCampo tipo);
// Program value -> value to bind, by the value's own type: dates and date-times as ISO text
// (the empty date as NULL), Booleans as 0/1, single-precision numbers as shown; everything else
// unchanged. Used for parameters that belong to no known column.
QVariant a_valor_sql(const QVariant& valor);

// Stored value -> program value: int (qlonglong beyond 32 bits) for whole numbers, float for
// Simple, double for Doble and Moneda, bool for Booleano, QDate (or QDateTime when a time is
// stored) for Fecha, QString for texts; NULL -> a null QVariant.
QVariant de_valor_sql(const QVariant& valor, TipoCampo tipo);

// True for a value of a number type (whole numbers of any width, single and double); false for
// text, Booleans, dates and null.
bool es_numero(const QVariant& v);

// ISO text of a date as stored; the empty date gives an empty text.
QString texto_fecha_sql(const QDate& fecha);
QString texto_fecha_sql(const QDateTime& fecha);

// A table or field name quoted for SQL: "Razon Social" -> "\"Razon Social\"", a double quote
// inside doubled. Names come only from the catalogue or from the file's own column list.
QString nombre_sql(const QString& identificador);
// The same, qualified by an attached file's alias when `esquema` is not empty.
QString nombre_sql(const QString& esquema, const QString& identificador);

// The SQL literal of a catalogue default (for DDL, where parameters cannot be bound).
QString literal_sql(const QVariant& valor, TipoCampo tipo);

}  // namespace tpv
