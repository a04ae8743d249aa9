#pragma once
// What a company file may hold: the tables the catalogue declares for it, with their fields and
// indexes as declared, and nothing else the engine can keep in a file (triggers, views, virtual
// tables, indexes or columns of its own): SQL kept in a file runs on every save. A file from
// outside (the file of a backup) never becomes the company file itself: its rows go into a file
// made from the catalogue (companyfile/reconstruccion.h), which must then hold exactly what the
// program makes; what the backup's file holds is looked at only for rows that would have no place
// there.

#include "data/catalogo.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace tpv {

// The first thing found in the company file open on `db` that the program does not make, or
// that differs from the catalogue, in words ("contiene el disparador \"borra\""); empty when the
// file is what the program makes and its "Datos Empresa" has a row. Throws ErrorTPV when the
// file cannot be read.
QString diferencia_con_programa(QSqlDatabase db);

// What keeps the company file of a backup (the connection's own file, or the one attached under
// `esquema`) from being restored, in words; empty when every row it holds has its place in the
// file the program makes. A restore builds a new file from the catalogue and copies the rows
// into it by field name, so what the backup's file keeps besides rows (indexes, triggers, views,
// checks, defaults, collations, widths) never reaches the company and is not looked at. What is
// refused is what would be lost or would change meaning on the way:
// - a table the program does not make (of a later version, or of another program), a virtual
//   table, or something else than a table under the name of one of the program's;
// - a field the program does not make ("NIF2", the temporary name of a widening that an earlier
//   version cut off midway, has its place: it stands for "NIF"), a field computed by the engine,
//   or text where the program keeps numbers and the other way round;
// - a file without "Datos Empresa", or whose "Datos Empresa" has not exactly one row.
// Throws ErrorTPV when the file cannot be read.
QString impide_restaurar(QSqlDatabase db, const QString& esquema = {});

// The first value in the rows of another company file (the connection's own, or the one attached
// under `esquema`) that its field in the catalogue cannot hold, in words that name the field, the
// record (by its key) and the table: "el campo \"PVP 1\" del registro \"A1\" de la tabla
// \"Articulos\" tiene el texto \"abc\", que no es un número". Empty when every value fits. A
// value fits as the value layer would have stored it (data/valores.h): a whole number within its
// type's limits, a real one within ±MaximoReal, a Boolean as a whole number, a date as ISO text
// of a real date, a text no longer than its field; a null where the field takes one. The engine
// keeps in a column whatever it is given, so every copy between company files (a restore, the
// import of master data, a new company, the upgrade's print formats) asks this before it
// writes: one query per table, whatever its size. Only the rows that meet `condicion` (SQL over
// the table's alias "s"; empty: every row) are looked at: those the copy would take. A table the
// file lacks, or one that is no table of the company file, holds nothing wrong; the columns the
// program does not make are passed over (`impide_restaurar` has refused them already). Throws
// ErrorTPV when the file cannot be read.
QString valor_sin_sitio(QSqlDatabase db, const QString& esquema, const QString& tabla, const QString& condicion = {});
// The same over every table of the company file, every row.
QString valor_sin_sitio(QSqlDatabase db, const QString& esquema = {});

// What keeps another company's file (the connection's own, or the one attached under `esquema`)
// from being read by the import of master data, in words; empty when it may be read. The import
// copies rows out of it into the open company, so its rows must have their places as a
// restore's do (`impide_restaurar`); and, as in a file the program makes, nothing kept in it
// may run SQL of its own: no trigger, no view. Throws ErrorTPV when the file cannot be read.
QString impide_importar(QSqlDatabase db, const QString& esquema = {});

// "NIF" and the temporary name an earlier version widened it under.
inline const QString CampoNif = QStringLiteral("NIF");
inline const QString CampoNifProvisional = QStringLiteral("NIF2");

// A widening of an earlier version cut off midway leaves the values of a field under its
// temporary name ("NIF2" for "NIF"): the field of `t` that the file's column `columna` stands for,
// empty for any other column. Where both are there, the field keeps its values and takes the
// temporary one's where it has none.
QString campo_de_provisional(const Tabla& t, const QString& columna);

}  // namespace tpv
