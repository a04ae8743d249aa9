#pragma once
// How the instances of the program that work on one data folder know about each other.
//
// Every instance that has a company open holds a shared lock on the company's lock file ("01.LCK"
// beside "01.MDB"). An operation that replaces or deletes the company file (repair, restore,
// deletion) needs the company alone: it takes that lock exclusively, without waiting, and is
// refused with the file-in-use error while another instance has the company open. The locks are
// the kernel's open-file-description locks: they belong to one opening of the lock file, so two
// holders in one process conflict as two processes do, and they go with the process that dies.
// A lock file nobody holds blocks nothing.
//
// A lock file may be deleted only by whoever holds it exclusively; whoever takes a lock checks
// afterwards that the file it locked is still the one under that name, and otherwise takes the
// lock of the file that stands there now. So a lock file can go with its company, or be swept
// away as a leftover, without two holders ever locking two different files.
//
// The temporary files of the long operations (the repair's "REPARA.MDB", the folders where a
// restore extracts and a backup archives, the new files of a new company and of the templates)
// are held the same way by the instance that makes them (`FicheroProvisional`). What such an
// operation leaves when the process is killed is a leftover that nobody holds: the next run of
// the operation, or the next opening of the data folder (`limpia_restos`), removes it, and never
// a temporary file that a running instance holds.

#include "base/error.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tpv {

// The program's error for a file that another connection or instance is using: "El fichero
// 01.MDB está en uso por otra conexión" (the error box adds the final stop).
ErrorTPV error_en_uso(const QString& ruta);

// The lock file of a file: the same folder and name with ".LCK" in place of ".MDB" ("01.MDB"
// gives "01.LCK", "REPARA.MDB" "REPARA.LCK"); any other name gets ".LCK" added.
QString ruta_bloqueo(const QString& ruta);

// The mode the program gives the files it creates: 0666 less the process's umask.
unsigned modo_fichero_nuevo();

// One holder of the lock on one lock file. Nothing waits: a lock held elsewhere refuses.
class Bloqueo {
public:
    // `rutaBloqueo` is the lock file itself (ruta_bloqueo). Nothing is opened yet.
    explicit Bloqueo(QString rutaBloqueo);
    ~Bloqueo();
    Bloqueo(Bloqueo&& otro) noexcept;
    Bloqueo& operator=(Bloqueo&& otro) noexcept;
    Bloqueo(const Bloqueo&) = delete;
    Bloqueo& operator=(const Bloqueo&) = delete;

    // Takes the lock shared, or turns an exclusive one into a shared one. False when another
    // holder has it exclusively. Throws ErrorTPV when the lock file cannot be opened or made.
    bool comparte();
    // Takes the lock exclusively, or turns a shared one into an exclusive one in one step (a
    // refusal keeps the shared lock). False when another holder has it in any mode.
    bool exclusivo();
    // Lets the lock go (the lock file stays).
    void suelta();
    // Held exclusively: deletes the lock file, then lets the lock go.
    void borra();

    bool tomado() const { return fd_ >= 0; }
    bool es_exclusivo() const;
    const QString& ruta() const { return ruta_; }

private:
    bool toma(short tipo);

    QString ruta_;
    int fd_ = -1;
    short tipo_ = 0;
};

// ---- the open company -------------------------------------------------------------------------

// The shared lock for opening the company file at `ruta`: a lock when the opening may go on (not
// taken when the folder does not let the lock file be made: the opening goes on without it, and
// that is logged), nothing when another instance has the company alone, which is reported with
// the common error box.
std::optional<Bloqueo> comparte_empresa(const QString& ruta);
// The lock of the company now open: kept until another company is opened. The lock of the
// company open before is let go.
void conserva_bloqueo_empresa(std::optional<Bloqueo> bloqueo);
// Lets the open company's lock go (no company open any more).
void suelta_bloqueo_empresa();
// The lock file this instance holds for its open company; empty when none.
QString bloqueo_empresa_abierta();

// The company file at `ruta` held alone for as long as the object lives. Throws ErrorTPV
// (error_en_uso) when another instance has it open or is working on it alone. When the company
// is this instance's open one, its own shared lock is turned into the exclusive one and back
// again at the end: the instance keeps the company open throughout. Otherwise the lock file,
// which nobody else holds then, goes at the end.
class UsoExclusivo {
public:
    explicit UsoExclusivo(const QString& ruta);
    ~UsoExclusivo();
    UsoExclusivo(const UsoExclusivo&) = delete;
    UsoExclusivo& operator=(const UsoExclusivo&) = delete;

    // The company file is gone: its lock file goes too, before the lock is let go.
    void borra_bloqueo();

private:
    Bloqueo propio_;
    bool de_la_abierta_ = false;
};

// ---- temporary files of the long operations ---------------------------------------------------

// A temporary file or folder at `ruta`, held by this instance from the constructor to the
// destructor. The constructor takes its lock exclusively, refusing with error_en_uso when a
// running instance holds it, and removes a leftover found at `ruta` (`habia_resto`). The
// destructor removes whatever is still at `ruta` unless it was kept (`conserva`: it has been
// moved into its place, say), then the lock file, then lets the lock go.
class FicheroProvisional {
public:
    explicit FicheroProvisional(QString ruta);
    ~FicheroProvisional();
    FicheroProvisional(const FicheroProvisional&) = delete;
    FicheroProvisional& operator=(const FicheroProvisional&) = delete;

    // A free name "<prefijo><random>" in `carpeta` for a temporary of this run.
    static QString nombre_libre(const QString& carpeta, const QString& prefijo);

    const QString& ruta() const { return ruta_; }
    bool habia_resto() const { return resto_; }
    // Makes the folder at `ruta` (a temporary folder).
    void crea_carpeta();
    void conserva() { conservar_ = true; }

private:
    QString ruta_;
    Bloqueo bloqueo_;
    bool resto_ = false;
    bool conservar_ = false;
};

// A file or folder and the journals of a database beside it, removed; a link is removed, never
// what it points to. True when something was there.
bool quita_resto(const QString& ruta);

// Hidden names of the temporary folders of a restore (in the data folder), of a backup (in
// the backup's folder) and of the accounting export's tables (in the data folder).
inline const QString PrefijoRestauracion = QStringLiteral(".restauracion-");
inline const QString PrefijoCopia = QStringLiteral(".copia-");
inline const QString PrefijoContable = QStringLiteral(".contable-");

// Removes from `carpeta` the leftovers of killed operations that no running instance holds:
// the repair's "REPARA.MDB", the temporary folders of restores, backups and accounting exports,
// the new files of a new company or template, and lock files nobody holds. Returns the names
// removed. Never throws.
QStringList limpia_restos(const QString& carpeta);

}  // namespace tpv
