#pragma once
// Backup and restore of the open company's file with the outside archiver `arj`.
//
// A backup archives a copy of the company file into "NN.ARJ" of the chosen folder, NN being the
// company number, as one file or as volumes of 1.44 MB or 720 KB ("NN.A01", "NN.A02" ...). The
// copy is the engine's own of the whole company at one moment (VACUUM INTO, one read
// transaction), so it is sound whatever other instances save meanwhile and holds everything saved
// before it began; it is checked as a restore checks it before it is archived. The archive is
// made in a folder of its own inside the chosen folder; once the archiver has ended well, its
// company file is extracted into a folder of its own and checked the same way, and only then
// does the archive take the place of the earlier backup: a failed or unsound run leaves the
// earlier backup as it was and is never reported as done.
// After a good run the files of an earlier backup of the same company that the new one did not
// write (its further volumes) are removed, so a restore never mixes two backups.
//
// A restore needs the company alone (no other instance may have it open: companyfile/bloqueo.h).
// It extracts only the company file from the archive into a temporary folder and makes a new
// company file beside it from the catalogue with the archived file's rows, copied by field name
// (companyfile/reconstruccion.h): a backup of any earlier version restores, and nothing of the
// archived file but its rows reaches the company. The new file, once checked (integrity, the
// content check, exactly one "Datos Empresa" row), takes the company file's place in one
// rename, with the shared connection closed first. An archive without the company file, with
// anything else under its name, or with rows the company file has no place for, is refused in
// words and the company file stays as it was.
//
// A disk with no room left, whether the engine or the archiver meets it, is told as such
// (companyfile/fallos_empresa.h) naming the folder: the chosen one for what a backup writes, the
// data folder for a restore (the extraction and the new file are made there).
//
// The temporary folders of both are held by their run; what a killed run left is removed by the
// next run in the same folder.
//
// The long steps of both (the archiver's run, the journal written back, the check, the files
// written to disk) run on a worker thread while the windows keep painting and take no input
// (companyfile/segundo_plano.h).

#include <QString>
#include <QStringList>

#include <array>


namespace tpv {

// ---- the archiver ---------------------------------------------------------------------------

// Volumes of a backup: one file of any size, or diskette volumes.
enum class Volumenes { Unico, Disquete144, Disquete720 };

// The outside archiver, run as a process of its own with an argument list (never through a
// shell), by its absolute path, awaited to its end while the windows keep painting. The
// switches of the environment variable ARJ_SW are not passed on to it.
class Archivador {
public:
    struct Resultado {
        int codigo = 0;   // exit status
        QString salida;   // what it wrote (standard output and error together)
    };

    // The system's `arj`.
    Archivador();
    // Another program with arj's command line (an absolute path).
    explicit Archivador(QString programa);

    // The absolute path of the system's `arj`, looked up once; empty when it is not installed.
    static QString programa_sistema();
    const QString& programa() const { return programa_; }

    // Runs the archiver in `carpetaTrabajo` and waits for its end. Throws ErrorTPV when it is
    // missing, cannot be started, crashes or does not end; a non-zero exit status is returned.
    Resultado ejecuta(const QStringList& argumentos, const QString& carpetaTrabajo) const;

    // The arguments of each run.
    static QStringList argumentos_copia(const QString& archivo, const QString& fichero, Volumenes v);
    static QStringList argumentos_extraccion(const QString& archivo, const QString& fichero);

    // Adds the file `fichero` of `carpetaTrabajo` to the archive `archivo` (a full file name
    // with its extension). Throws ErrorTPV, with the archiver's own words, unless it ends well.
    void comprime(const QString& archivo, const QString& fichero, const QString& carpetaTrabajo, Volumenes v) const;
    // Extracts only `fichero` (without folders) from the archive, across its volumes, into
    // `carpetaDestino`. Throws ErrorTPV unless it ends well; an archive that does not hold the
    // file says so.
    //
    // Either, when the archiver could not write (arj's status 5, "disk full or write error") into
    // a folder with less room left than what it was writing, throws the disk with no room
    // (companyfile/fallos_empresa.h) naming the folder, without the archiver's words.
    void extrae(const QString& archivo, const QString& fichero, const QString& carpetaDestino) const;
    // The size of `fichero` as the archive holds it (its pieces in every volume added up), as the
    // archiver lists it; the archive's size when the listing says nothing.
    qint64 tamano_original(const QString& archivo, const QString& fichero) const;

private:
    QString programa_;
};

// ---- backup and restore -----------------------------------------------------------------------

// The number of the common error box for a failed archiver run.
inline constexpr int ErrorArchivador = 75;

// The archive of a company file in a folder: the folder, the file name less its last four
// characters, and ".ARJ" ("/copias" and "01.MDB" give "/copias/01.ARJ"), absolute. A final
// separator in the folder gives the same path.
QString archivo_copia(const QString& carpeta, const QString& fichero);

// Backs up the company file `fichero` (a bare name of the data folder) into `carpetaDestino`.
// Returns the files of the archive in the folder ("01.ARJ", "01.A01" ...), each readable and
// writable by its owner only (0600: it holds the whole company). Throws ErrorTPV on any failure,
// an archive that does not pass its check among them; the earlier archive of the folder is then
// untouched.
QStringList hace_copia_seguridad(const QString& fichero, const QString& carpetaDestino, Volumenes v,
                                 const Archivador& arj = Archivador());

// Restores the company file `fichero` (a bare name of the data folder) from its archive in
// `carpetaOrigen`. Closes the shared connection before the file is replaced. Throws ErrorTPV
// on any failure, the company file then as it was: the file-in-use error (error_en_uso) when
// another instance has the company open.
void restaura_copia_seguridad(const QString& fichero, const QString& carpetaOrigen,
                              const Archivador& arj = Archivador());

}  // namespace tpv
