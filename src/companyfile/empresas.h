#pragma once
// Company files of the data folder: their names, the list of them with its cursor, and the
// identification (code, name, year) kept in each one's "Datos Empresa".
//
// A company file is named by the company number in two digits and ".MDB" ("01.MDB" for
// company 1). Names carry no folder: they are taken from the data folder (`CarpetaDatos`, the
// current folder when it is not set). The listing keeps each name as the folder holds it, so
// that it opens on a file system that tells letter case apart ("ab.mdb" stays "ab.mdb"); the
// selection dialog shows it upper-cased.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace tpv {

inline constexpr int MaximoEmpresas = 100;   // names kept by one listing
inline constexpr int UltimaEmpresa = 99;     // company numbers run from 1 to 99

// The data folder; the current folder when `CarpetaDatos` is empty.
QString carpeta_datos();
// A bare file name taken from the data folder.
QString ruta_datos(const QString& fichero);

// The company-file form: the part before the first "." is exactly two characters (neither a
// folder separator) and the part after it is "MDB" in any letter case. "01.MDB", "1a.mdb" and
// "AB.MDB" qualify; "MODELO.MDB", "AGENDA.MDB", "1.MDB", "01.MDBX" and "a/.MDB" do not.
bool es_fichero_empresa(const QString& nombre);
// The same check, for a name handed in to be opened or deleted.
inline bool es_nombre_empresa(const QString& nombre) { return es_fichero_empresa(nombre); }

// "05.MDB" for 5, "12.MDB" for 12: the number in at least two digits and ".MDB".
QString nombre_fichero_empresa(int numero);
// The name the data folder really holds for a file name compared without letter case
// ("05.mdb" for "05.MDB"); empty when there is none.
QString fichero_real(const QString& nombre);

// True when the company file of that number is in the data folder (letter case aside). Never
// reports; a failed look-up counts as a missing file. A text that is not a whole number gives
// false.
bool existe_empresa(int numero);
bool existe_empresa(const QString& numero);
// The lowest number from 1 to 99 without a company file, as plain digits ("1", "7", "42");
// "1" when all 99 are taken.
QString primera_empresa_libre();

// Refills `FicherosEmpresas` with the company files of the data folder: ordinary files that
// match "*.MDB" (letter case aside, hidden files left out), in name order, the first 100
// kept. A failed listing keeps what was read.
void lista_empresas();
// The next company file of the list, or "" when it is exhausted. A pass: set
// `IndiceEmpresas` to 0, then call until "" comes back; cursor 0 refills the list first. Every
// company file is returned, the open company's own among them.
QString siguiente_empresa();

// The identification read from a company file's first "Datos Empresa" row.
struct IdentificacionEmpresa {
    bool leida = false;  // the file was read and the table has a row
    QVariant codigo;
    QVariant nombre;
    QVariant anyo;
};

// On a connection of its own that writes nothing (data/conexion.h, `lee_fichero`); not a
// company-file name, a file that cannot be read or an empty table gives `leida` false. Never
// reports.
IdentificacionEmpresa lee_identificacion(const QString& fichero);
// The same on a file attached to an open connection under `esquema` (FicheroAdjunto); the
// connection stays as it was.
IdentificacionEmpresa lee_identificacion(QSqlDatabase db, const QString& esquema);

// The identification as text. `modo` 1 the code, 2 the name, 3 the year, any other value the
// description: code + " - " + name + " (" + file + ")" ("1 - Mi Empresa (01.MDB)"). A file
// that gives nothing (unreadable, no row) gives "(" + file + ")" in every mode; an empty file
// name gives "". Trailing blanks of the name are dropped.
QString datos_empresa(const QString& fichero, int modo);
// The same for a file attached to `db` under `esquema`, labelled with `fichero`: what the
// statistics tabs use while they work on another company.
QString datos_empresa(QSqlDatabase db, const QString& esquema, const QString& fichero, int modo);
// The text of an identification already read.
QString texto_identificacion(const IdentificacionEmpresa& id, const QString& fichero, int modo);

}  // namespace tpv
