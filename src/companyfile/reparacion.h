#pragma once
// Repair and compaction of the open company's file, and the safe replacement of a company file
// that the restore of a backup uses as well.
//
// The repair never puts the company at risk: the file is compacted into "REPARA.MDB" of the
// data folder, the copy is checked (the engine's integrity check, and the same tables with the
// same number of rows as the original), and only then does it take the company file's place,
// in one rename over it. Until that rename the original stays as it was, so a "REPARA.MDB" is
// never the only copy of a company: a copy that fails is deleted, and one that a killed repair
// left (no running instance holds it) is removed by the next repair. The repair needs the
// company alone and the copy for itself (companyfile/bloqueo.h): it is refused while another
// instance has the company open or is repairing.

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tpv {
class FicheroProvisional;
}

namespace tpv {

// The number of the common error box for a file that cannot be written, renamed or replaced
// ("Error de acceso a la ruta o al archivo").
inline constexpr int ErrorAccesoRuta = 75;

inline const QString FicheroReparacion = QStringLiteral("REPARA.MDB");

// Rows of every table of a file (the engine's own tables left out), counted over the table
// itself and not through an index, so that a damaged index does not change the count.
using RecuentoTablas = QMap<QString, qint64>;
RecuentoTablas cuenta_filas(QSqlDatabase db);

// Repairs and compacts the file at `ruta` through the new file `copia`, then puts the copy in
// its place. Throws ErrorTPV, with the original untouched, when: the file is missing, in use by
// another connection or open in another instance (error_en_uso), `copia` is held by a repair of
// another instance, the original cannot be read (it is too damaged: the text says so), or the
// compacted copy fails its check; a disk with no room left, at any step, is told as such
// (companyfile/fallos_empresa.h), never as a damaged file or a copy that failed its check. A
// leftover at `copia` that nobody holds is removed first. A file whose
// integrity check fails is still compacted: the copy has every index made again from its
// table, and it replaces the original only when it passes the check with every row.
// `trasCompactar` runs with the copy's path right after the compaction, before the check.
// The work runs on a worker thread while the windows keep painting and take no input
// (companyfile/segundo_plano.h): `trasCompactar` runs there too.
void repara_fichero(const QString& ruta, const QString& copia,
                    const std::function<void(const QString&)>& trasCompactar = {});
// The same through a temporary file the caller holds already (and whose leftover it has told).
void repara_fichero(const QString& ruta, FicheroProvisional& copia,
                    const std::function<void(const QString&)>& trasCompactar = {});

// ---- replacing a company file ---------------------------------------------------------------

// Makes sure no connection holds the database file at `ruta` before it is replaced: a journal
// left beside it ("-wal") is written back into the file, and a journal that stays means that
// another connection still has the file open (ErrorTPV). A missing file is fine.
void libera_fichero(const QString& ruta);

// Writes the file to disk (fsync). Not for a database file: see `sustituye_base_datos`.
void sincroniza_fichero(const QString& ruta);

// Puts the file `nuevo` in the place of `destino` in one step (a rename over it, in the same
// folder or at least the same file system), after writing `nuevo` to disk. `destino` is either
// the old file or the new one at every moment. Throws ErrorTPV when the rename fails, with both
// files as they were.
void sustituye_fichero(const QString& nuevo, const QString& destino);
// The same for a database file, written to disk through the engine (data/conexion.h).
void sustituye_base_datos(const QString& nuevo, const QString& destino);

}  // namespace tpv
