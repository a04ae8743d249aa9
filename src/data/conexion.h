#pragma once
// Connections to the company files (SQLite through Qt SQL).
//
// One shared connection, "BaseDatos", works on the open company; the procedures that open,
// upgrade, import or check a company use private connections of their own to the same file
// (`ConexionPrivada`). Every connection is prepared the same way (`prepara_conexion`): WAL
// journal with synchronous FULL (a recorded sale survives a power cut), a busy timeout, foreign
// keys off, the collation "TPV" and the function COINCIDE. A connection opened any other way
// cannot read the text columns, which are declared with that collation.
//
// Connections are closed only here: closing lets go the statements kept on the connection
// (`Sentencia`, consulta.h) first, which the engine needs before it closes a file.
//
// Failures are thrown as ErrorTPV (3001 with the engine's text; 53 for a missing file).

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace tpv {

inline constexpr const char* NombreBaseDatos = "BaseDatos";
inline constexpr int EsperaOcupadoMs = 5000;  // busy timeout

// ---- the shared connection ----------------------------------------------------------------

// Opens "BaseDatos" on the file (closing the one it held). The file must exist.
QSqlDatabase abre_base_datos(const QString& ruta);
void cierra_base_datos();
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

// ---- helpers for any connection -----------------------------------------------------------

// Pragmas, collation and functions on an open connection (done by every opening above).
void prepara_conexion(QSqlDatabase db);

// SQL functions of the layers above (the rules' rounding) that every connection prepared from
// now on gets as well. Each registers its functions on the raw connection; false on failure.
using FuncionesConexion = bool (*)(sqlite3*);
void anade_funciones_conexion(FuncionesConexion registra);
// The engine's own handle of an open connection; nullptr when it is not an SQLite connection.
sqlite3* manejador_sqlite(const QSqlDatabase& db);
// Writes the WAL journal back into the file, so that the file alone holds everything (before it
// is copied, archived or compacted).
void vuelca_diario(QSqlDatabase db);
// Writes a compacted copy of the whole database into a new file (which must not exist).
void compacta_en(QSqlDatabase db, const QString& rutaDestino);
// True when the engine's integrity check finds the file sound.
bool comprueba_integridad(QSqlDatabase db);

}  // namespace tpv
