#pragma once
// The files of the data folder that are made from the catalogue: the template company file
// "MODELO.MDB", copied to make a new company, and the desk tools' file "AGENDA.MDB", shared by
// every company.
//
// "MODELO.MDB" holds every table of the company file with its fields and indexes, "Datos
// Empresa" empty, "Tabla Descuentos" with its one row, every field 0, and the rows a shop needs
// on its first day (companyfile/datos_iniciales.h); every other table is empty. It is only ever
// written whole, under a temporary name put in its place at the end, so a failure never leaves
// a half-made template. "AGENDA.MDB" holds the agenda and the telephone book of every company:
// once it exists it is never replaced, only completed in place with what it lacks.
//
// Every function throws ErrorTPV on a failure.

#include <QString>

namespace tpv {

// A database file and its journal files, removed.
void quita_fichero(const QString& ruta);
// A hidden name beside `ruta`, of this process only, that no listing of companies takes.
QString nombre_temporal(const QString& ruta);

inline const QString FicheroModelo = QStringLiteral("MODELO.MDB");
inline const QString FicheroAgenda = QStringLiteral("AGENDA.MDB");

// A new template company file at `ruta` (which must not exist).
void crea_modelo(const QString& ruta);
// A new, empty agenda file at `ruta` (which must not exist).
void crea_agenda(const QString& ruta);

// True when the file is what `crea_modelo` makes: the catalogue's structure exactly, "Datos
// Empresa" empty, one row in "Tabla Descuentos", the day-one rows exactly. False for a missing or
// unreadable file, and for a template made before the day-one rows (it is made again).
bool modelo_al_dia(const QString& ruta);
// True when the agenda file has the catalogue's structure exactly (its rows are the users').
bool agenda_al_dia(const QString& ruta);

enum class EstadoPlantilla {
    Creada,      // it was missing and has been made
    AlDia,       // it was there and up to date: left alone
    Rehecha,     // the template was out of date and has been made again
    Completada,  // the agenda was out of date and has been completed in place
    Desfasada,   // it is out of date and was left as it was (not asked to renew it)
};

// "MODELO.MDB" in `carpeta`: made when missing; when it is out of date, made again if
// `renueva`, otherwise left alone.
EstadoPlantilla escribe_modelo(const QString& carpeta, bool renueva);
// "AGENDA.MDB" in `carpeta`: made when missing; when it is out of date, completed in place if
// `renueva` (its rows are kept), otherwise left alone.
EstadoPlantilla escribe_agenda(const QString& carpeta, bool renueva);

// The word that tells an EstadoPlantilla in reports ("creado", "al día" ...).
QString texto_estado(EstadoPlantilla e);

}  // namespace tpv
