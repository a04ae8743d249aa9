#pragma once
// Running SQL: every value goes in as a bound parameter ("?" in the text, in order), every
// failure comes out as ErrorTPV 3001 with the engine's text, and the engine's result code kept.
// The engine's common failures, which say something about the disk or the file rather than the
// statement (a full disk, a failed read or write, a file that is read-only, cannot be opened or
// is damaged), come out with a short Spanish text instead (`texto_motor`), whatever statement
// met them; the engine's own English text goes to the log. A read or write that the system
// refused for want of room (ENOSPC, which the engine keeps on the connection) is a full disk,
// SQLITE_FULL as the result code kept, whatever code the engine gave it: growing the "-shm"
// beside a file at its first read gives an input/output failure. The engine does not say which of a
// connection's files a damaged page belongs to: a statement that meets one on a connection with
// other company files attached (data/adjunto.h) has each of them checked, a quick check through
// the engine on the failure only, and one found damaged is named as the file at fault (after the
// connection's own file when that is damaged too); otherwise the connection's own file is. A file another connection holds beyond the wait (another till
// saving; "busy" or "locked" in any statement, the beginning of a transaction or its commit)
// comes out as nerror::EmpresaOcupada with its Spanish text (base/error.h).

#include <cstdint>
#include <string_view>
#include "base/error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace tpv {

// The engine's own handle of an open connection; nullptr when it is not an SQLite connection.
sqlite3* manejador_sqlite(const QSqlDatabase& db);

// Which file a failure is about: the one the connection was opened on (the company's), or another
// company's file attached to it (data/adjunto.h).
enum class DeFichero { Propio, Adjunto };

// What the operator is told of a failure the engine reported with result code `motor` (its
// extended codes with it): one short Spanish text for each of its common failures, naming the
// file `fichero` where it is known ("el fichero de la empresa" otherwise); a damaged file
// attached is to be recovered as that other company ("recupere esa empresa"). Empty for any other
// failure, whose engine text says what went wrong.
QString texto_motor(int motor, const QString& fichero = {}, DeFichero de = DeFichero::Propio);
// The ErrorTPV of a failure the engine reported with result code `motor` (see above): the
// company busy, nerror::BaseDatos with `texto_motor` for a common failure (`texto` then goes to
// the log), or nerror::BaseDatos with `texto`. Every engine failure of the data layer is made
// here.
ErrorTPV error_motor(const QString& texto, int motor, const QString& fichero = {}, DeFichero de = DeFichero::Propio);
// The failure `e` of the engine told as one of the file `fichero`, attached to the connection
// (or being attached): a common failure names that file; any other, and a busy company, come
// back as they were.
ErrorTPV error_en_adjunto(const ErrorTPV& e, const QString& fichero);
// The ErrorTPV of a database failure ("context: driver text").
[[noreturn]] void lanza_error_bd(const QSqlError& error, const QString& contexto = {});

// Prepares and runs one statement with its values (converted by `a_valor_sql`); the query is
// forward-only and positioned before its first row.
QSqlQuery ejecuta(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
// The first column of the first row, or a null QVariant when there is no row.
QVariant valor_unico(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});

// A text the file keeps (UTF-8, what `Sentencia::texto_utf8` gives) as a QString.
inline QString de_utf8(std::string_view t)
{
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// A statement kept prepared on its connection. The first use of an SQL text on a connection
// prepares it; every later use of the same text on that connection binds and runs the same
// statement again, until the connection closes (conexion.h lets them all go first). What the
// record cursor, the look-ups, the writers and the page totals run many times goes through here;
// a text run once (a listing built from what the operator chose) goes through `ejecuta`.
//
// One object is one run: bind, read the rows, let it go (the statement is reset, so it holds no
// read transaction between runs and every run sees the rows as they are now). A statement already
// running (the same text used again inside a run) is prepared once more for the inner run.
// Values read come as Qt's SQLite driver gives them (qlonglong, double, QString, QByteArray;
// NULL as a null QString), so callers can take either. Failures throw ErrorTPV 3001.
class Sentencia {
public:
    Sentencia(const QSqlDatabase& db, const QString& sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Binds one value ("?" number `posicion`, 0 the first), as given (see `a_valor_sql`).
    void enlaza(int posicion, const QVariant& valor);
    // Binds values from the first "?" on.
    void enlaza(const QVariantList& valores);
    // Binds without going through QVariant: NULL, a whole number, a real, a text (a null QString
    // as NULL), as `enlaza` binds such values.
    void enlaza_nulo(int posicion);
    void enlaza_entero(int posicion, qint64 valor);
    void enlaza_real(int posicion, double valor);
    void enlaza_texto(int posicion, const QString& texto);
    // A text already in UTF-8.
    void enlaza_utf8(int posicion, std::string_view texto);
    // Runs to the next row: true on a row, false at the end (a statement that returns no rows
    // runs whole at the first call).
    bool siguiente();
    // Bounds the rows the run may go through from now on in its passes over tables and indexes
    // (rows read whether they match or not, not those sought by key): once past `filas`,
    // `siguiente` gives false and `agotada()` true, and the run cannot go on. What lets a plan be
    // tried and given up for another before it costs more than the other would. 0 lifts the
    // bound.
    void limita_filas(qint64 filas);
    bool agotada() const { return agotada_; }
    // Runs a statement that returns no rows; the rows it changed.
    int ejecuta();
    // Back to before its first row, its values kept, for another run with new ones (a statement
    // written once for many rows).
    void reinicia();

    int columnas() const;
    QString nombre_columna(int i) const;
    // The place of each of `nombres` among the statement's columns (compared without case), -1
    // for one it lacks: rows of "SELECT *" from a file whose table may lack a field have their
    // names looked up once per statement, and every row is read by place.
    QList<int> posiciones(const QStringList& nombres) const;
    QVariant valor(int i) const;
    // The value as a real number without going through QVariant, for passes over many rows: a
    // text held where a number belongs (a file written by another program) reads as the engine's
    // arithmetic converts it ("2,5" is 2, "5 uds" is 5, "x" is 0), so that a figure worked out in
    // C++ is the one a sum in SQL gives; 0 for NULL.
    double real(int i) const;
    // The column's text as the file keeps it (UTF-8), without a copy: valid until the next row.
    // Empty for NULL. For reading a million rows where a QString each would cost more than the
    // read.
    std::string_view texto_utf8(int i) const;
    // The value as a whole number: what `valor(i).toLongLong()` gives (0 for NULL).
    qint64 entero(int i) const;
    bool es_nulo(int i) const;
    // Whether the column holds a whole number as the file keeps it (what `valor(i)` gives as a
    // qlonglong), without going through QVariant.
    bool es_entero(int i) const;
    // Whether the column holds a text as the file keeps it (what `valor(i)` gives as a QString).
    bool es_texto(int i) const;
    // The column's whole number into `v` when it holds one, else false: one call into the
    // engine fewer than asking `es_entero` and then `entero`.
    bool lee_entero(int i, qint64& v) const;
    // A real number's field read in one call: true with its value for a real, true with a NaN for
    // NULL, false (and `x` untouched) for anything else, which the caller reads its own way.
    bool real_o_nulo(int i, double& x) const;
    qint64 ultimo_rowid() const;

private:
    friend void olvida_sentencias(const QSqlDatabase& db);
    [[noreturn]] void falla() const;
    void viva() const;  // throws when the connection has let the statement go
    void completa_enlaces();
    int liga_texto(int n, const QString& texto);
    void enlazado(int posicion)
    {
        if (posicion >= 0 && posicion < 64)
            enlazados_ |= std::uint64_t(1) << posicion;
    }

    static int sobrepasa(void* sentencia);

public:
    struct Guardada;
    struct Conexion;

private:
    sqlite3* h_ = nullptr;
    sqlite3_stmt* st_ = nullptr;  // nullptr once the connection has closed
    bool propia_ = false;         // prepared for this run only, not kept
    Guardada* guardada_ = nullptr;  // the kept statement it runs (none for its own)
    Conexion* conexion_ = nullptr;  // nullptr once the connection has closed
    Sentencia* ant_ = nullptr;      // the connection's runs under way
    Sentencia* sig_ = nullptr;
    std::uint64_t enlazados_ = 0;   // the first 64 "?"s this run bound, one bit each
    bool completa_ = false;         // the others bound to NULL, at the first step
    qint64 limite_ = 0;           // rows the run may go through; 0 without a bound
    bool agotada_ = false;
    // Room for the short texts the run binds, which the engine reads where they are: they stay
    // bound after the run until the next run binds its own (`completa_enlaces` binds every "?"
    // before a step), and nothing reads them in between.
    std::uint16_t usados_ = 0;
    char textos_[512];
};

// Lets go every statement of the connection, kept or running (done before it closes); a run
// still under way reads nothing more and fails if it is stepped again.
void olvida_sentencias(const QSqlDatabase& db);

// True while a transaction (or savepoint) is open on the connection.
bool en_transaccion(const QSqlDatabase& db);

// How many transactions (or savepoints) were undone and connections let go in the whole program
// so far: what a mark of the file (marca_fichero.h) takes to tell rows put back from rows kept.
quint64 cuenta_deshechos();

// One transaction for a save that changes several rows. Begins on construction (BEGIN
// IMMEDIATE, or a savepoint inside a transaction already open, so they nest); `confirma()`
// commits; leaving the scope without it (an error, an early return) rolls everything back.
// Use this instead of QSqlDatabase::transaction().
class Transaccion {
public:
    explicit Transaccion(QSqlDatabase db);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirma();
    void deshaz();
    bool activa() const { return activa_; }

private:
    QSqlDatabase db_;
    bool anidada_ = false;  // a savepoint inside a transaction already open
    bool activa_ = false;
};

}  // namespace tpv
