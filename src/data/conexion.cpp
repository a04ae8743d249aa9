#include "data/conexion.h"

#include "data/columnas.h"
#include "data/comodines.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/marca_fichero.h"
#include "base/error.h"
#include "base/variables.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace tpv {

namespace {

QString nombre_compartida()
{
    return QString::fromLatin1(NombreBaseDatos);
}

// The names of the private connections begin so.
const QString PrefijoPrivada = QStringLiteral("TPV_privada_");

QString nombre_nuevo()
{
    static std::atomic<int> contador{0};
    return PrefijoPrivada + QString::number(++contador);
}

void quita_conexion(const QString& nombre)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isValid()) {
            olvida_sentencias(db);  // the engine closes no connection that still has statements
            deja_de_vigilar(db);
            db.close();
        }
    }
    olvida_columnas(nombre, QString());
    if (QSqlDatabase::contains(nombre))
        QSqlDatabase::removeDatabase(nombre);
}

// Before the connection `nombre` closes: its statements let go, then the WAL journal written
// back into the file, so that the file alone holds everything even while another connection (a
// till, another instance) keeps it open; the engine does so by itself only when the last
// connection to the file closes. Nothing waits: a reader elsewhere in the middle of a read
// keeps what it reads in the journal, written back as much as can be, until the last close.
// A connection for reading only writes nothing.
void vuelca_antes_de_cerrar(const QString& nombre)
{
    QSqlDatabase db = QSqlDatabase::database(nombre, false);
    if (!db.isOpen())
        return;
    olvida_sentencias(db);
    deja_de_vigilar(db);
    sqlite3* h = manejador_sqlite(db);
    if (!h || sqlite3_db_readonly(h, "main") != 0)
        return;
    sqlite3_busy_timeout(h, 0);
    sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::atomic<int>& espera_ocupado()
{
    static std::atomic<int> ms{EsperaOcupadoMs};
    return ms;
}

const QByteArray FirmaSqlite("SQLite format 3", 16);  // with its closing zero byte
constexpr int LargoCabecera = 100;

quint32 entero_32(const QByteArray& c, int i)
{
    return (quint32(uchar(c[i])) << 24) | (quint32(uchar(c[i + 1])) << 16) | (quint32(uchar(c[i + 2])) << 8) |
           quint32(uchar(c[i + 3]));
}

// The file's first bytes, before a connection works on it. Refuses an empty file and one that is
// not an SQLite database, and one shorter than its header says (cut off by a copy): the engine
// would take the first for an empty database and find out about the last only at a page beyond
// the end. Returns whether the file is in WAL mode.
bool examina_fichero(const QString& ruta)
{
    const CabeceraFichero c = lee_cabecera(ruta, LargoCabecera);
    const QByteArray& b = c.bytes;
    if (c.largo == 0)
        throw error_fichero(FalloFichero::NoEsBaseDatos, QStringLiteral("El fichero %1 está vacío").arg(ruta));
    if (b.size() < LargoCabecera || !b.startsWith(FirmaSqlite))
        throw error_fichero(FalloFichero::NoEsBaseDatos,
                            QStringLiteral("El fichero %1 no es una base de datos").arg(ruta));
    quint32 pagina = (quint32(uchar(b[16])) << 8) | quint32(uchar(b[17]));
    if (pagina == 1)
        pagina = 65536;
    const bool wal = b[18] == 2 || b[19] == 2;
    // The size in the header counts only when it was written with the change counter beside it;
    // with a journal beside the file, the pages may still be on their way.
    const quint32 paginas = entero_32(b, 28);
    const bool conTamano = paginas != 0 && entero_32(b, 24) == entero_32(b, 92);
    if (conTamano && !QFileInfo::exists(ruta + QStringLiteral("-wal")) &&
        !QFileInfo::exists(ruta + QStringLiteral("-journal")) && qint64(paginas) * pagina > c.largo)
        throw error_fichero(FalloFichero::Danado,
                            QStringLiteral("El fichero %1 está incompleto: es más corto de lo que indica su cabecera")
                                .arg(ruta));
    return wal;
}

// What tells whether a file read without locks changed meanwhile.
struct Sello {
    qint64 largo = -1;
    QDateTime modificado;
    bool diario = false;
    bool operator==(const Sello&) const = default;
};

Sello sello(const QString& ruta)
{
    const QFileInfo info(ruta);
    return {info.size(), info.lastModified(), QFileInfo::exists(ruta + QStringLiteral("-wal"))};
}

// How a read-only connection reaches its file.
enum class Lectura {
    Normal,     // a read-only connection, with the engine's locks
    SinBloqueo, // a file in WAL mode without its journal: read as it stands, creating nothing
};

QSqlDatabase abre_conexion(const QString& nombre, const QString& ruta, Acceso acceso,
                           Lectura* comoLectura = nullptr)
{
    if (ruta.trimmed().isEmpty())
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se ha indicado el fichero de datos"));
    const QFileInfo info(ruta);
    const QString absoluta = info.absoluteFilePath();
    const bool existe = info.isFile();
    if (!existe && acceso != Acceso::Creacion)
        throw ErrorTPV(nerror::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero ") + ruta);
    // A new file may have been made empty by whoever asked for it.
    const bool wal = existe && (acceso != Acceso::Creacion || info.size() > 0) && examina_fichero(absoluta);

    const bool lectura = acceso == Acceso::Lectura;
    QStringList opciones{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(espera_ocupado_ms())};
    QString destino = absoluta;
    if (lectura) {
        const bool sinBloqueo = comoLectura && wal && !QFileInfo::exists(absoluta + QStringLiteral("-wal"));
        if (comoLectura)
            *comoLectura = sinBloqueo ? Lectura::SinBloqueo : Lectura::Normal;
        opciones << QStringLiteral("QSQLITE_OPEN_READONLY") << QStringLiteral("QSQLITE_OPEN_URI");
        destino = QUrl::fromLocalFile(absoluta).toString(QUrl::FullyEncoded) +
                  (sinBloqueo ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro"));
    }

    QString descripcion;
    int motor = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(destino);
        db.setConnectOptions(opciones.join(QLatin1Char(';')));
        if (db.open()) {
            try {
                prepara_conexion(db, !lectura);
                return db;
            } catch (const ErrorTPV& e) {
                descripcion = e.descripcion();
                motor = e.motor();
            }
        } else {
            const QSqlError e = db.lastError();
            descripcion = e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
            motor = e.nativeErrorCode().toInt();
        }
        db.close();
    }
    quita_conexion(nombre);
    throw error_motor(QStringLiteral("No se puede abrir ") + ruta + QStringLiteral(": ") + descripcion, motor, ruta);
}

}  // namespace

// ---- the shared connection ----------------------------------------------------------------

int espera_ocupado_ms()
{
    return espera_ocupado();
}

int fija_espera_ocupado_ms(int ms)
{
    if (hay_base_datos())
        if (sqlite3* h = manejador_sqlite(base_datos()))
            sqlite3_busy_timeout(h, ms);
    return espera_ocupado().exchange(ms);
}

FalloFichero fallo_fichero(const ErrorTPV& e)
{
    if (e.numero() == nerror::FicheroNoEncontrado)
        return FalloFichero::NoEncontrado;
    switch (e.motor() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FalloFichero::Ocupado;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return FalloFichero::Danado;
    case SQLITE_NOTADB: return FalloFichero::NoEsBaseDatos;
    case SQLITE_READONLY: return FalloFichero::SoloLectura;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_NOLFS: return FalloFichero::Inaccesible;
    default: return FalloFichero::Ninguno;
    }
}

ErrorTPV error_fichero(FalloFichero fallo, const QString& descripcion)
{
    switch (fallo) {
    case FalloFichero::Ninguno: break;
    case FalloFichero::NoEncontrado: return ErrorTPV(nerror::FicheroNoEncontrado, descripcion, SQLITE_CANTOPEN);
    case FalloFichero::NoEsBaseDatos: return ErrorTPV(nerror::BaseDatos, descripcion, SQLITE_NOTADB);
    case FalloFichero::Danado: return ErrorTPV(nerror::BaseDatos, descripcion, SQLITE_CORRUPT);
    case FalloFichero::Ocupado: return ErrorTPV(nerror::BaseDatos, descripcion, SQLITE_BUSY);
    case FalloFichero::SoloLectura: return ErrorTPV(nerror::BaseDatos, descripcion, SQLITE_READONLY);
    case FalloFichero::Inaccesible: return ErrorTPV(nerror::BaseDatos, descripcion, SQLITE_CANTOPEN);
    }
    return ErrorTPV(nerror::BaseDatos, descripcion);
}

void comprueba_escritura(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.isWritable())
        throw error_fichero(FalloFichero::SoloLectura, QStringLiteral("El fichero %1 es de solo lectura").arg(ruta));
    if (!QFileInfo(info.absolutePath()).isWritable())
        throw error_fichero(FalloFichero::SoloLectura,
                            QStringLiteral("La carpeta de %1 es de solo lectura").arg(ruta));
}

QSqlDatabase abre_base_datos(const QString& ruta)
{
    cierra_base_datos();
    return abre_conexion(nombre_compartida(), ruta, Acceso::Escritura);
}

void cierra_base_datos()
{
    vuelca_antes_de_cerrar(nombre_compartida());
    quita_conexion(nombre_compartida());
}

void cierra_conexiones()
{
    // The private ones first: the shared connection, closed last, is then the file's last one,
    // and the engine removes the journal as it closes. A private one is closed but left to its
    // owner (`ConexionPrivada`) to remove.
    for (const QString& n : QSqlDatabase::connectionNames())
        if (n.startsWith(PrefijoPrivada)) {
            vuelca_antes_de_cerrar(n);
            QSqlDatabase db = QSqlDatabase::database(n, false);
            if (db.isValid())
                db.close();
        }
    cierra_base_datos();
}

bool hay_base_datos()
{
    if (!QSqlDatabase::contains(nombre_compartida()))
        return false;
    return QSqlDatabase::database(nombre_compartida(), false).isOpen();
}

QSqlDatabase base_datos()
{
    if (!hay_base_datos())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No hay ninguna base de datos de empresa abierta"));
    return QSqlDatabase::database(nombre_compartida(), false);
}

QSqlDatabase asegura_base_datos()
{
    if (hay_base_datos())
        return base_datos();
    const QString fichero = vp().FicheroEmpresa;
    if (fichero.isEmpty())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("No hay ninguna empresa seleccionada"));
    const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
    return abre_base_datos(QDir(carpeta).filePath(fichero));
}

// ---- private connections ------------------------------------------------------------------

ConexionPrivada::ConexionPrivada(const QString& ruta, bool crear)
    : ConexionPrivada(ruta, crear ? Acceso::Creacion : Acceso::Escritura)
{
}

ConexionPrivada::ConexionPrivada(const QString& ruta, Acceso acceso) : nombre_(nombre_nuevo())
{
    db_ = abre_conexion(nombre_, ruta, acceso);
}

ConexionPrivada::ConexionPrivada(ConexionPrivada&& otra) noexcept
    : nombre_(std::move(otra.nombre_)), db_(std::move(otra.db_))
{
    otra.nombre_.clear();
    otra.db_ = QSqlDatabase();
}

ConexionPrivada::~ConexionPrivada()
{
    cierra();
}

void ConexionPrivada::cierra()
{
    if (nombre_.isEmpty())
        return;
    olvida_sentencias(db_);
    deja_de_vigilar(db_);
    db_.close();
    db_ = QSqlDatabase();
    quita_conexion(nombre_);
    nombre_.clear();
}

namespace {

// `lectura` on a read-only connection of its own, gone afterwards. With `como`, a file in WAL
// mode without its journal is read without locks (and `como` says so).
void lee_una_vez(const QString& ruta, const std::function<void(QSqlDatabase)>& lectura, Lectura* como)
{
    const QString nombre = nombre_nuevo();
    try {
        lectura(abre_conexion(nombre, ruta, Acceso::Lectura, como));
    } catch (...) {
        quita_conexion(nombre);
        throw;
    }
    quita_conexion(nombre);
}

}  // namespace

void lee_fichero(const QString& ruta, const std::function<void(QSqlDatabase)>& lectura)
{
    // The stamp goes first: a change after it shows, one before it is in what is read.
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    const Sello antes = sello(absoluta);
    Lectura como = Lectura::Normal;
    try {
        lee_una_vez(ruta, lectura, &como);
    } catch (const ErrorTPV&) {
        // Read without locks while another connection changed the file: what failed may be the
        // change, not the file.
        if (como == Lectura::Normal || sello(absoluta) == antes)
            throw;
        lee_una_vez(ruta, lectura, nullptr);
        return;
    }
    if (como == Lectura::SinBloqueo && !(sello(absoluta) == antes))
        lee_una_vez(ruta, lectura, nullptr);
}

// ---- a database file through the engine ---------------------------------------------------

namespace {

// The file opened by the engine as a database, with nothing run on it: no lock taken, no journal
// looked for, the header not even checked. Its handle is the engine's own, so its close keeps
// the locks of every other connection this process has to the file (the engine keeps a
// descriptor open until the file's last lock of the process is let go).
class FicheroMotor {
public:
    explicit FicheroMotor(const QString& ruta)
    {
        const QByteArray nombre = QFileInfo(ruta).absoluteFilePath().toUtf8();
        if (sqlite3_open_v2(nombre.constData(), &h_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_file_control(h_, "main", SQLITE_FCNTL_FILE_POINTER, &f_) != SQLITE_OK || !f_ || !f_->pMethods) {
            sqlite3_close(h_);
            throw error_fichero(FalloFichero::Inaccesible, QStringLiteral("No se puede leer el fichero ") + ruta);
        }
    }
    ~FicheroMotor() { sqlite3_close(h_); }
    FicheroMotor(const FicheroMotor&) = delete;
    FicheroMotor& operator=(const FicheroMotor&) = delete;

    sqlite3_file* fichero() const { return f_; }

private:
    sqlite3* h_ = nullptr;
    sqlite3_file* f_ = nullptr;
};

}  // namespace

CabeceraFichero lee_cabecera(const QString& ruta, int largo)
{
    const FicheroMotor m(ruta);
    sqlite3_file* f = m.fichero();
    sqlite3_int64 tamano = 0;
    if (f->pMethods->xFileSize(f, &tamano) != SQLITE_OK)
        throw error_fichero(FalloFichero::Inaccesible, QStringLiteral("No se puede leer el fichero ") + ruta);
    CabeceraFichero c;
    c.largo = tamano;
    c.bytes.resize(int(std::min<sqlite3_int64>(largo, tamano)));
    if (!c.bytes.isEmpty() && f->pMethods->xRead(f, c.bytes.data(), int(c.bytes.size()), 0) != SQLITE_OK)
        throw error_fichero(FalloFichero::Inaccesible, QStringLiteral("No se puede leer el fichero ") + ruta);
    return c;
}

void sincroniza_base_datos(const QString& ruta)
{
    const FicheroMotor m(ruta);
    sqlite3_file* f = m.fichero();
    if (f->pMethods->xSync(f, SQLITE_SYNC_FULL) != SQLITE_OK)
        throw error_fichero(FalloFichero::Inaccesible,
                            QStringLiteral("No se puede escribir en disco el fichero ") + ruta);
}

// ---- helpers -------------------------------------------------------------------------------

namespace {
std::vector<FuncionesConexion>& funciones_conexion()
{
    static std::vector<FuncionesConexion> f;
    return f;
}
}  // namespace

void anade_funciones_conexion(FuncionesConexion registra)
{
    auto& f = funciones_conexion();
    if (std::find(f.begin(), f.end(), registra) == f.end())
        f.push_back(registra);
}

void prepara_conexion(QSqlDatabase db, bool escritura)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión no es de SQLite"));
    bool hecho = registra_intercalacion(h) && registra_comodines(h);
    for (FuncionesConexion registra : funciones_conexion())
        hecho = hecho && registra(h);
    if (!hecho)
        throw error_motor(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_extended_errcode(h));
    sqlite3_busy_timeout(h, espera_ocupado_ms());
    // The first read also tells a file that is not a database.
    ejecuta(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (escritura) {
        // On a file in WAL mode already this only reads; on any other it writes the header.
        QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        q.finish();
        // Said outright rather than left to how the engine was built: every commit reaches the disk.
        ejecuta(db, QStringLiteral("PRAGMA synchronous = FULL"));
    }
    ejecuta(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void vuelca_diario(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (q.next() && q.value(0).toInt() != 0)
        throw ErrorTPV(nerror::BaseDatos,
                       QStringLiteral("El fichero está en uso y no se puede volcar su diario"));
}

void compacta_en(QSqlDatabase db, const QString& rutaDestino)
{
    if (QFileInfo::exists(rutaDestino))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Ya existe el fichero ") + rutaDestino);
    ejecuta(db, QStringLiteral("VACUUM INTO ?"), {QFileInfo(rutaDestino).absoluteFilePath()});
}

bool comprueba_integridad(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("PRAGMA integrity_check"));
    return q.next() && q.value(0).toString() == QLatin1String("ok");
}

}  // namespace tpv
