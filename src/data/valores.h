#pragma once
// Values between the program and SQLite. Every value travels as a QVariant and enters SQL as a
// bound parameter; these two functions are the one place where the stored form is decided:
//   whole numbers (Byte, Entero, Largo, Contador)  INTEGER, range-checked for the type
//   Simple, Doble, Moneda                          REAL: the decimal given, kept and handed back as
//                                                  a double (Moneda to 4 decimals), within
//                                                  ±MaximoReal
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

#include <string_view>

namespace tpv {

// The empty date, 30-12-1899: what a date field holds when no date is given (a cleared date box,
// a time of day without a date). The one definition; every layer compares with it here.
inline const QDate FechaVacia = QDate(1899, 12, 30);
// The empty date, or a null or invalid QDate.
inline bool es_fecha_vacia(const QDate& d) { return !d.isValid() || d == FechaVacia; }

// The largest magnitude a real column (Simple, Doble, Moneda) takes: what a double keeps exactly
// with its cents, 15 significant digits. Beyond it the cents of an amount are no longer kept, so
// a larger number is refused rather than stored as another one (kept in single precision,
// 99999999999999 came back as 100000000376832).
inline constexpr double MaximoReal = 9999999999999.99;
// True for a finite number within ±MaximoReal.
bool real_representable(double valor);
// True for a whole number a field of type `tipo` keeps (Byte 0 to 255, Entero 16 bits, Largo and
// Contador 32 bits); false for a type that is no whole number.
bool entero_cabe(TipoCampo tipo, qint64 n);
// The values a column of a number type takes, as the operator reads them with the program's
// separators: "0 y 255", "-32.768 y 32.767", "-9.999.999.999.999,99 y 9.999.999.999.999,99";
// empty for a type that is no number. The value layer knows no field names: the writer and the
// windows put the field's name before it (escritor.h).
QString rango_tipo(TipoCampo tipo);

// Program value -> value to bind for a column of that type. A real column stores the double it
// is given (a single-precision program value as the decimal it shows: 166.386f as 166,386).
// Throws ErrorTPV 13 for a value that does not convert (text in a number column) and 6 for a
// whole number out of the type's range or a real one beyond ±MaximoReal.
QVariant a_valor_sql(const QVariant& valor, TipoCampo tipo);
// Program value -> value to bind, by the value's own type: dates and date-times as ISO text
// (the empty date as NULL), Booleans as 0/1, single-precision numbers as shown; everything else
// unchanged. Used for parameters that belong to no known column.
QVariant a_valor_sql(const QVariant& valor);

// Stored value -> program value: int (qlonglong beyond 32 bits) for whole numbers, double for
// Simple, Doble and Moneda (the decimal stored: 1,03 comes back as 1,03, 300000,01 with its
// cents; the 7 digits of a single are a matter of display, rules/numeros/conversiones.h), bool for
// Booleano, QDate (or QDateTime when a time is stored) for Fecha, QString for texts; NULL -> a
// null QVariant.
QVariant de_valor_sql(const QVariant& valor, TipoCampo tipo);

// True for a value of a number type (whole numbers of any width, single and double); false for
// text, Booleans, dates and null.
bool es_numero(const QVariant& v);

// The day a date kept as "yyyy-MM-dd" holds, read digit by digit from the stored UTF-8 without
// a copy; an invalid date for any other text, which `de_valor_sql` reads.
QDate dia_iso_utf8(std::string_view t);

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
