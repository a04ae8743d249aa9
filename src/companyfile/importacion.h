#pragma once
// Import of one table from one company file into another: the creation of a new company fills
// its file with the master tables of the open company, and the structure upgrade brings in the
// print formats of "ACT324.MDB" once.
//
// Rows go by field name, never by position, so files whose fields stand in another order (an
// older file upgraded field by field) cannot scramble columns. A source row whose key (the
// table's first index) the target has overwrites that row; any other is added; nothing is
// deleted. Three tables bring rows of other tables along:
//   "Articulos"                      its "Articulos Compuestos" and "Articulos por Tallas"
//   "Formatos Impresion Documentos"  its elements in "Campos Impresion Documentos"
//   "Tabla Descuentos"               has no key: the source's row is written over the target's
// Fields the two files do not both have are left alone: a target field the source lacks keeps
// its value in an overwritten row and takes its default in an added one.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tpv {

class FicheroAdjunto;
struct Tabla;

// Copies `tabla` (with the rows that follow it) from the company file `origen` into the company
// file `destino`, in one transaction. Both are paths; a name without a folder is taken from the
// data folder, and only names of the company-file form are accepted ("01.MDB", "MODELO.MDB",
// "ACT324.MDB" ...). While it runs the pointer is the hourglass and the first status panel says
// "Importando " + table + " ... " (only when there are rows to copy). On a failure nothing of
// the call stays in the target, the error is reported once with the common error box, and the
// answer is false. The copy runs on a worker thread while the windows keep painting and take
// no input (companyfile/segundo_plano.h).
bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla);

// The copy itself, for callers that already hold the target open: copies `tabla` from the
// attached file into the connection's own file, inside the caller's transaction (which must be
// open). Writes the panel text when there are rows; reports nothing and throws ErrorTPV on a
// failure. `tabla` must be a table of the company file in the program's catalogue.
void copia_tabla(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla);

// ---- pieces of the copy, for the import of master data (companyfile/importacion_maestros.h) ----
namespace importacion {

// A field both files have: its spelling in each.
struct CampoComun {
    QString destino;
    QString origen;
};
// The fields of `tabla` that both files have, in the target's order; throws when either lacks it.
QList<CampoComun> campos_comunes(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla);
const CampoComun* busca_comun(const QList<CampoComun>& campos, const QString& nombre);
// A field of an index without its descending mark.
QString sin_signo(const QString& campo);
// Whether the table (quoted SQL, aliased "s") has a row meeting `condicion`.
bool tiene_filas(QSqlDatabase db, const QString& tablaSql, const QString& condicion = {});
// "Importando " + table + " ... " in the first panel, painted now.
void avisa_importando(const QString& tabla);
// The statement that copies the rows of a keyed table meeting `condicion` (SQL over the source
// alias "s"; empty: every row) in key order, overwriting the keys the target has.
QString sql_copia_filas(const FicheroAdjunto& origen, const Tabla& t, const QList<CampoComun>& campos,
                        const QString& condicion);
// Runs it, `aviso` in the panel when not empty; false when there was nothing to copy.
bool copia_filas(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t, const QString& condicion,
                 const QString& aviso);
// The source's first row over the target's first row of a table without key; false when the
// source has none. Throws when the target has none.
bool copia_fila_unica(QSqlDatabase db, const FicheroAdjunto& origen, const Tabla& t);
// The table of the company file of that name in the catalogue; throws for any other.
const Tabla& tabla_de_empresa(const QString& nombre);
// A path taken from the data folder when it names no folder.
QString ruta_en_datos(const QString& ruta);
// Throws ErrorTPV "El fichero <name> no se puede importar: " + the reason.
[[noreturn]] void rechaza_origen(const QString& ruta, const QString& causa);
// Throws ErrorTPV "La empresa de origen no tiene la tabla \"...\"." naming the first of `tabla`
// and the tables whose rows follow its rows that the source lacks; asked before anything is read
// from them, so that a source without them is told in words and nothing is imported.
void comprueba_tablas(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla);
// Refuses the source (`rechaza_origen`) when a value of `tabla`, or of the rows of other tables
// that follow one of its rows, has no place in its field (companyfile/contenido.h,
// `valor_sin_sitio`); asked before anything is written.
void comprueba_valores(QSqlDatabase db, const FicheroAdjunto& origen, const QString& tabla);

}  // namespace importacion

}  // namespace tpv
