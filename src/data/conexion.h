#pragma once
// Connections to the company files (SQLite through Qt SQL).
//
// One shared connection, "BaseDatos", works on the open company; the procedures that open,
// upgrade, import or check a company use private connections of their own to the same file
// (`ConexionPrivada`). Every connection is prepared the same way (`prepara_conexion`): a busy
// timeout, foreign keys off, the collation "TPV" and the function COINCIDE (a connection opened
// any other way cannot read the text columns, which are declared with that collation); and
// those that may write, the WAL journal with synchronous FULL (a recorded sale survives a power
// cut).
//
// A connection for reading only (`Acceso::Lectura`: the company list, the password question)
// changes nothing at all: no journal mode, no header byte, no journal file beside it. A file in
// WAL mode whose journal is not there (no one has it open) is read without locks, as it stands,
// since even a read-only connection would leave a "-wal" and a "-shm" file behind; when the
// file changes meanwhile, the read is done again on an ordinary read-only connection.
//
// Before a connection works on a file, its first bytes are checked: an empty file or one that is
// not an SQLite database is refused as such (the engine would take an empty file for an empty
// database and write one into it), and one shorter than its header says as damaged.
//
// A database file, and its "-wal" and "-shm" beside it, are opened by the engine alone, never
// with a file of our own, not even to read a byte: on Linux, closing any descriptor of a file
// lets go every lock the process holds on it, the engine's included, and another instance
// would then take itself for the file's only user, write the journal back and remove it while
// this one still writes into it. The engine keeps its own descriptors open for as long as any
// connection of the process holds a lock on the file. So the header is read, and a new file
// written to disk, through the engine's handling of the file (`lee_cabecera`,
// `sincroniza_base_datos`), from any thread, whatever connections the process has to it.
//
// Connections are closed only here: closing lets go the statements kept on the connection
// (`Sentencia`, consulta.h) first, which the engine needs before it closes a file.
//
// Failures are thrown as ErrorTPV (3001 with the engine's text and result code; 53 for a missing
// file; a file held by another connection as consulta.h says). `fallo_fichero` tells what a
// failure says about the file itself.

#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "base/error.h"

struct sqlite3;

namespace tpv {

inline constexpr const char* NombreBaseDatos = "BaseDatos";
// How long a connection waits for a file that another connection is writing (another till's
// save, a cash close, a stock run), before the engine gives up and the operator is told the
// company is busy (nerror::EmpresaOcupada, consulta.h).
inline constexpr int EsperaOcupadoMs = 30000;
int espera_ocupado_ms();
// Changes the wait for the shared connection and for the connections opened from now on;
// returns the previous one (tests, from the thread of the shared connection).
int fija_espera_ocupado_ms(int ms);

// How a connection may use its file.
enum class Acceso {
    Escritura,  // an existing database, prepared for writing
    Creacion,   // the same, made first when the file does not exist (new files only)
    Lectura,    // reads only: nothing is written or created, not even beside the file
};

// What a failure says about the file itself.
enum class FalloFichero {
    Ninguno,      // nothing about the file: a faulty statement, a constraint, ...
    NoEncontrado,
    NoEsBaseDatos,  // empty, or not an SQLite database at all
    Danado,         // the engine finds it malformed, or it is shorter than it says
    Ocupado,        // another connection holds it (a write under way) beyond the wait
    SoloLectura,    // it, or its folder, cannot be written
    Inaccesible,    // no permission to read it, a disk error, a full disk
};
FalloFichero fallo_fichero(const ErrorTPV& e);
// A failure that says `fallo` about the file (the rules above the data layer find a file that
// is a database but not one of theirs, or one that lacks what it must hold).
ErrorTPV error_fichero(FalloFichero fallo, const QString& descripcion);

// Throws ErrorTPV (SoloLectura) unless both the file and its folder can be written: the engine
// makes its journal files beside the file, and a file that opened for reading only would fail
// at its first save.
void comprueba_escritura(const QString& ruta);

// ---- the shared connection ----------------------------------------------------------------

// Opens "BaseDatos" on the file (closing the one it held). The file must exist.
QSqlDatabase abre_base_datos(const QString& ruta);
// Closes the shared connection (the company closed, another chosen, a repair, a restore ...),
// its statements let go and its WAL journal written back into the file first: the file alone
// then holds everything, also while another connection keeps it open.
void cierra_base_datos();
// The program's end: closes every connection this thread holds, the private ones still open
// and then the shared one, each as `cierra_base_datos` does, so that the engine writes each
// journal back into its file and removes it. A private connection closed so stays its owner's,
// who finds it closed and removes it as ever.
void cierra_conexiones();
bool hay_base_datos();
// The open shared connection; throws ErrorTPV when none is open.
QSqlDatabase base_datos();
// The shared connection, opened on `vp().FicheroEmpresa` of the data folder when none is open
// (what a window does when it loads). Throws when no company file is set or it cannot be opened.
QSqlDatabase asegura_base_datos();

// ---- private connections ------------------------------------------------------------------

// A connection of its own to one file, under a generated unique name, closed and removed when
// the object goes. Queries made on it must be gone by then.
class ConexionPrivada {
public:
    // `crear`: make the file when it does not exist (new files only); otherwise a missing file
    // is an error and nothing is created.
    explicit ConexionPrivada(const QString& ruta, bool crear = false);
    // `Acceso::Lectura` here is an ordinary read-only connection, with the engine's locks: on a
    // file in WAL mode it leaves the journal files beside it. `lee_fichero` leaves nothing.
    ConexionPrivada(const QString& ruta, Acceso acceso);
    ~ConexionPrivada();
    ConexionPrivada(ConexionPrivada&& otra) noexcept;
    ConexionPrivada& operator=(ConexionPrivada&&) = delete;
    ConexionPrivada(const ConexionPrivada&) = delete;
    ConexionPrivada& operator=(const ConexionPrivada&) = delete;

    QSqlDatabase db() const { return db_; }
    operator QSqlDatabase() const { return db_; }
    QString nombre() const { return nombre_; }
    void cierra();

private:
    QString nombre_;
    QSqlDatabase db_;
};

// Runs `lectura` on a connection for reading only to the file at `ruta` (see above), once more
// when the file changed while it was read without locks. The connection is gone afterwards;
// what `lectura` throws comes through as it was.
void lee_fichero(const QString& ruta, const std::function<void(QSqlDatabase)>& lectura);

// ---- a database file through the engine ---------------------------------------------------

// The first `largo` bytes of the file (fewer when it is shorter) and its size, read through the
// engine without a connection's locks. Throws ErrorTPV (Inaccesible) when it cannot be read.
struct CabeceraFichero {
    QByteArray bytes;
    qint64 largo = 0;
};
CabeceraFichero lee_cabecera(const QString& ruta, int largo);
// Writes the database file to disk (before a rename puts it in place), through the engine.
void sincroniza_base_datos(const QString& ruta);

// ---- helpers for any connection -----------------------------------------------------------

// Pragmas, collation and functions on an open connection (done by every opening above). A
// connection for reading only (`escritura` false) sets no journal mode and no synchronous mode.
void prepara_conexion(QSqlDatabase db, bool escritura = true);

// SQL functions of the layers above (the rules' rounding) that every connection prepared from
// now on gets as well. Each registers its functions on the raw connection; false on failure.
using FuncionesConexion = bool (*)(sqlite3*);
void anade_funciones_conexion(FuncionesConexion registra);
// Writes the WAL journal back into the file, so that the file alone holds everything (before it
// is copied, archived or compacted).
void vuelca_diario(QSqlDatabase db);
// Writes a compacted copy of the whole database into a new file (which must not exist).
void compacta_en(QSqlDatabase db, const QString& rutaDestino);
// True when the engine's integrity check finds the file sound.
bool comprueba_integridad(QSqlDatabase db);

}  // namespace tpv
