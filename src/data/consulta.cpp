#include "data/consulta.h"

#include "data/valores.h"
#include "base/error.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QAnyStringView>
#include <QTime>
#include <QtDebug>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <limits>
#include <vector>

namespace tpv {

sqlite3* manejador_sqlite(const QSqlDatabase& db)
{
    // An invalid connection's driver gives no handle. Every statement asks for the handle: the
    // type's name is compared by its address once it has matched.
    const QSqlDriver* d = db.driver();
    if (!d)
        return nullptr;
    const QVariant v = d->handle();
    if (!v.isValid())
        return nullptr;
    static std::atomic<const char*> visto{nullptr};
    const char* nombre = v.typeName();
    if (!nombre || nombre != visto.load(std::memory_order_relaxed)) {
        if (qstrcmp(nombre, "sqlite3*") != 0)
            return nullptr;
        visto.store(nombre, std::memory_order_relaxed);
    }
    return *static_cast<sqlite3* const*>(v.constData());
}

QString texto_motor(int motor, const QString& fichero, DeFichero de)
{
    const QString f = fichero.isEmpty() ? QStringLiteral("de la empresa") : fichero;
    switch (motor & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return TextoEmpresaOcupada;
    case SQLITE_FULL:
        return QStringLiteral("No queda espacio en el disco para el fichero %1; libere espacio y vuelva a intentarlo")
            .arg(f);
    case SQLITE_IOERR:
        return QStringLiteral("El disco ha fallado al leer o escribir el fichero %1; compruebe el disco y vuelva a "
                              "intentarlo")
            .arg(f);
    case SQLITE_READONLY:
        return QStringLiteral("El fichero %1 o su carpeta son de solo lectura; compruebe sus permisos y vuelva a "
                              "intentarlo")
            .arg(f);
    case SQLITE_CANTOPEN:
        return QStringLiteral("No se puede abrir el fichero %1; compruebe su carpeta y sus permisos").arg(f);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("El fichero %1 está dañado; recupere %2 de una copia de seguridad")
            .arg(f, de == DeFichero::Adjunto ? QStringLiteral("esa empresa") : QStringLiteral("la empresa"));
    default: return {};
    }
}

ErrorTPV error_motor(const QString& texto, int motor, const QString& fichero, DeFichero de)
{
    const QString propio = texto_motor(motor, fichero, de);
    if (propio.isEmpty())
        return ErrorTPV(nerror::BaseDatos, texto, motor);
    switch (motor & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorTPV(nerror::EmpresaOcupada, propio, motor);  // a moment to wait, no fault
    default: break;
    }
    // The engine's words stay in the log, for whoever looks after the machine.
    qWarning().noquote() << QStringLiteral("Fallo de la base de datos (código %1): %2").arg(motor).arg(texto);
    return ErrorTPV(nerror::BaseDatos, propio, motor);
}

ErrorTPV error_en_adjunto(const ErrorTPV& e, const QString& fichero)
{
    const QString texto = texto_motor(e.motor(), fichero, DeFichero::Adjunto);
    if (texto.isEmpty() || e.numero() == nerror::EmpresaOcupada)
        return e;
    return ErrorTPV(e.numero(), texto, e.motor());
}

namespace {

bool es_dano(int motor)
{
    return (motor & 0xff) == SQLITE_CORRUPT || (motor & 0xff) == SQLITE_NOTADB;
}

// False when the engine finds the file attached under `esquema` damaged; a check that cannot
// run for another reason says nothing against it.
bool adjunto_sano(sqlite3* h, const QString& esquema)
{
    const QByteArray sql = (QStringLiteral("PRAGMA ") + nombre_sql(esquema) + QStringLiteral(".quick_check(1)")).toUtf8();
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    bool sano = !es_dano(r);
    if (r == SQLITE_OK) {
        r = sqlite3_step(st);
        if (r == SQLITE_ROW)
            sano = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        else
            sano = !es_dano(r);
    }
    sqlite3_finalize(st);
    return sano;
}

// The first file attached to the connection that the engine finds damaged, as the engine names
// it; "" when there is none.
QString adjunto_danado(sqlite3* h)
{
    QList<std::pair<QString, QString>> adjuntos;  // alias, file
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA database_list", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString esquema = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString fichero = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            if (esquema != QLatin1String("main") && esquema != QLatin1String("temp") && !fichero.isEmpty())
                adjuntos.append({esquema, fichero});
        }
    }
    sqlite3_finalize(st);
    for (const auto& [esquema, fichero] : adjuntos)
        if (!adjunto_sano(h, esquema))
            return fichero;
    return {};
}

// A read or write the system refused for want of room (ENOSPC): the engine gives it as a full disk
// when a write finds no room, but as an input/output failure when growing the "-shm" beside a
// file at its first read, or opening a file, does; it keeps the system's error number of every
// such failure on the connection, until the next one.
bool sin_espacio(sqlite3* h, int motor)
{
    const int primario = motor & 0xff;
    return h && (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN) && motor != SQLITE_IOERR_SHORT_READ &&
           sqlite3_system_errno(h) == ENOSPC;
}

// The ErrorTPV of a failure met on the connection `h` (nullptr when unknown), read from the
// connection at once: a want of room is a full disk, whatever the engine's code (which goes to the
// log); a damaged page is told as the file's it belongs to, the connection's own file first when
// both are damaged.
ErrorTPV error_conexion(sqlite3* h, QString texto, int motor)
{
    if (sin_espacio(h, motor)) {
        texto += QStringLiteral(" (código %1 del motor: %2)").arg(motor).arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
        motor = SQLITE_FULL;
    }
    if (h && es_dano(motor))
        if (const QString fichero = adjunto_danado(h); !fichero.isEmpty()) {
            if (adjunto_sano(h, QStringLiteral("main")))
                return error_motor(texto, motor, fichero, DeFichero::Adjunto);
            // Both are damaged: the connection's own file first, the one attached as well.
            const ErrorTPV propio = error_motor(texto, motor);
            return ErrorTPV(propio.numero(),
                            propio.descripcion() + QStringLiteral(". ") +
                                texto_motor(motor, fichero, DeFichero::Adjunto),
                            motor);
        }
    return error_motor(texto, motor);
}

[[noreturn]] void lanza_error(sqlite3* h, const QSqlError& error, const QString& contexto)
{
    QString texto = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (texto.isEmpty())
        texto = QStringLiteral("Error de la base de datos");
    if (!contexto.isEmpty())
        texto = contexto + QStringLiteral(": ") + texto;
    throw error_conexion(h, texto, error.nativeErrorCode().toInt());
}

}  // namespace

void lanza_error_bd(const QSqlError& error, const QString& contexto)
{
    lanza_error(nullptr, error, contexto);
}

QSqlQuery ejecuta(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        lanza_error(manejador_sqlite(db), q.lastError(), {});
    for (const QVariant& v : valores)
        q.addBindValue(a_valor_sql(v));
    if (!q.exec())
        lanza_error(manejador_sqlite(db), q.lastError(), {});
    return q;
}

QVariant valor_unico(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = ejecuta(db, sql, valores);
    if (!q.next())
        return QVariant();
    QVariant v = q.value(0);
    q.finish();
    return v;
}

// ---- statements kept per connection ------------------------------------------------------

namespace {

// What makes every mark of the file taken before it differ from every one taken after
// (marca_fichero.h): a transaction undone, a connection closed.
std::atomic<quint64> deshechos{0};

}  // namespace

// A statement kept for one text of one connection, and whether a run is using it.
struct Sentencia::Guardada {
    sqlite3_stmt* st = nullptr;
    bool enUso = false;
};

// A connection's kept statements and its runs under way.
struct Sentencia::Conexion {
    // By text; the map's nodes stay where they are while others come and go.
    std::unordered_map<QString, Guardada> porTexto;
    // The texts found last, by where their characters are: most texts run are the same QString
    // each time (a literal, a text worked out once and kept), which shares its characters with
    // the map's key, so that finding it again needs no hash of the whole text. A place holds a
    // statement only while the map keeps its text, so equal characters' addresses are one text.
    // Two places for each address (the one found last first), so that two texts a save runs by
    // turns do not put each other out.
    static constexpr std::size_t Recientes = 256;
    std::pair<const QString*, Guardada*> recientes[Recientes] = {};
    Sentencia* vivas = nullptr;  // every run under way, its own statements included, linked

    static std::size_t lugar(const QString& sql)
    {
        const auto p = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sql.constData()));
        return static_cast<std::size_t>((p * 0x9E3779B97F4A7C15ull) >> 56) & ~std::size_t(1);
    }
    static bool es(const std::pair<const QString*, Guardada*>& r, const QString& sql)
    {
        return r.first && r.first->constData() == sql.constData() && r.first->size() == sql.size();
    }
    void olvida_recientes()
    {
        for (auto& r : recientes)
            r = {};
    }
};

namespace {

// A connection's statements stay few (the shapes of the cursor's and writers' queries per table);
// past this many the idle ones are let go, so that no use pattern can make them grow without end.
constexpr std::size_t MaximoSentencias = 400;

QMutex& cerrojo_sentencias()
{
    static QMutex m;
    return m;
}

std::unordered_map<sqlite3*, std::unique_ptr<Sentencia::Conexion>>& sentencias()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<Sentencia::Conexion>> s;
    return s;
}

sqlite3_stmt* prepara(sqlite3* h, const QString& sql, bool guardada)
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int r = sqlite3_prepare_v3(h, texto.constData(), static_cast<int>(texto.size()),
                                     guardada ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
    if (r != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        throw error_conexion(h, r == SQLITE_OK ? QStringLiteral("La sentencia está vacía") : QString::fromUtf8(sqlite3_errmsg(h)),
                             r);
    }
    return st;
}

// A value Qt's own binding sends as NULL: an invalid or null variant, and a null text, date,
// time or byte array.
bool nulo_sql(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

}  // namespace

int Sentencia::liga_texto(int n, const QString& texto)
{
    // Most texts a save binds are short and plain ASCII: copied as they are into the run's own
    // room, which stays until the run ends, and bound there with no copy of the engine's.
    const qsizetype largo = texto.size();
    if (largo <= qsizetype(sizeof textos_) - usados_) {
        char* destino = textos_ + usados_;
        const QChar* c = texto.constData();
        qsizetype i = 0;
        for (; i < largo && c[i].unicode() < 0x80; ++i)
            destino[i] = static_cast<char>(c[i].unicode());
        if (i == largo) {
            usados_ += static_cast<std::uint16_t>(largo);
            return sqlite3_bind_text(st_, n, destino, static_cast<int>(largo), SQLITE_STATIC);
        }
    }
    const QByteArray b = texto.toUtf8();
    return sqlite3_bind_text(st_, n, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

Sentencia::Sentencia(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h || !db.isOpen())
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión no está abierta"));
    QMutexLocker l(&cerrojo_sentencias());
    std::unique_ptr<Conexion>& propiaConexion = sentencias()[h];
    if (!propiaConexion)
        propiaConexion = std::make_unique<Conexion>();
    Conexion& c = *propiaConexion;
    auto* reciente = &c.recientes[Conexion::lugar(sql)];
    Guardada* g = nullptr;
    if (Conexion::es(reciente[0], sql)) {
        g = reciente[0].second;
    } else if (Conexion::es(reciente[1], sql)) {
        g = reciente[1].second;
        std::swap(reciente[0], reciente[1]);
    } else {
        auto it = c.porTexto.find(sql);
        if (it == c.porTexto.end()) {
            if (c.porTexto.size() >= MaximoSentencias) {
                c.olvida_recientes();
                for (auto i = c.porTexto.begin(); i != c.porTexto.end();) {
                    if (i->second.enUso) {
                        ++i;
                    } else {
                        sqlite3_finalize(i->second.st);
                        i = c.porTexto.erase(i);
                    }
                }
            }
            sqlite3_stmt* st = prepara(h, sql, true);
            it = c.porTexto.emplace(sql, Guardada{st, false}).first;
        }
        g = &it->second;
        reciente[1] = reciente[0];
        reciente[0] = {&it->first, g};
    }
    if (!g->enUso) {
        st_ = g->st;
        g->enUso = true;
        guardada_ = g;
    } else {
        // The same text is running already (a use inside a use): one of its own for this run.
        st_ = prepara(h, sql, false);
        propia_ = true;
    }
    h_ = h;
    conexion_ = &c;
    sig_ = c.vivas;
    if (sig_)
        sig_->ant_ = this;
    c.vivas = this;
}

Sentencia::~Sentencia()
{
    QMutexLocker l(&cerrojo_sentencias());
    if (!conexion_)
        return;  // its connection let it go already
    if (ant_)
        ant_->sig_ = sig_;
    else
        conexion_->vivas = sig_;
    if (sig_)
        sig_->ant_ = ant_;
    if (propia_) {
        sqlite3_finalize(st_);
        return;
    }
    sqlite3_reset(st_);
    // The values stay bound: the next run's first step binds NULL to every "?" it left unbound
    // (`completa_enlaces`), which costs less than clearing them all here. A statement with more
    // "?"s than those it keeps count of is cleared.
    if (sqlite3_bind_parameter_count(st_) > 64)
        sqlite3_clear_bindings(st_);
    guardada_->enUso = false;
}

void Sentencia::viva() const
{
    if (!st_)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión de la consulta se ha cerrado"));
}

void Sentencia::falla() const
{
    sqlite3* h = sqlite3_db_handle(st_);
    const QString texto = QString::fromUtf8(sqlite3_errmsg(h));
    const int motor = sqlite3_extended_errcode(h);
    sqlite3_reset(st_);
    throw error_conexion(h, texto, motor);
}

void Sentencia::enlaza(int posicion, const QVariant& v)
{
    viva();
    enlazado(posicion);
    const int n = posicion + 1;
    int r;
    if (nulo_sql(v)) {
        r = sqlite3_bind_null(st_, n);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: r = sqlite3_bind_int(st_, n, v.toBool() ? 1 : 0); break;
        case QMetaType::Double: r = sqlite3_bind_double(st_, n, v.toDouble()); break;
        // A single stands for the decimal it shows (166.386f is 166,386, not 166,38600158...),
        // as the value layer stores it.
        case QMetaType::Float: r = sqlite3_bind_double(st_, n, a_valor_sql(v).toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            r = sqlite3_bind_blob(st_, n, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: r = liga_texto(n, v.toString()); break;
        case QMetaType::QDate: r = liga_texto(n, v.toDate().toString(Qt::ISODate)); break;
        case QMetaType::QTime: r = liga_texto(n, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))); break;
        case QMetaType::QDateTime: r = liga_texto(n, v.toDateTime().toString(Qt::ISODateWithMs)); break;
        default: {  // whole numbers of every width; anything else as its text
            bool entero = false;
            const qlonglong i = v.toLongLong(&entero);
            r = entero ? sqlite3_bind_int64(st_, n, i) : liga_texto(n, v.toString());
        }
        }
    }
    if (r != SQLITE_OK)
        falla();
}

void Sentencia::enlaza_nulo(int posicion)
{
    viva();
    enlazado(posicion);
    if (sqlite3_bind_null(st_, posicion + 1) != SQLITE_OK)
        falla();
}

void Sentencia::enlaza_entero(int posicion, qint64 valor)
{
    viva();
    enlazado(posicion);
    if (sqlite3_bind_int64(st_, posicion + 1, valor) != SQLITE_OK)
        falla();
}

void Sentencia::enlaza_real(int posicion, double valor)
{
    viva();
    enlazado(posicion);
    if (sqlite3_bind_double(st_, posicion + 1, valor) != SQLITE_OK)
        falla();
}

void Sentencia::enlaza_texto(int posicion, const QString& texto)
{
    viva();
    enlazado(posicion);
    const int r = texto.isNull() ? sqlite3_bind_null(st_, posicion + 1) : liga_texto(posicion + 1, texto);
    if (r != SQLITE_OK)
        falla();
}

void Sentencia::enlaza_utf8(int posicion, std::string_view texto)
{
    viva();
    enlazado(posicion);
    int r;
    if (texto.size() <= sizeof textos_ - usados_) {
        char* destino = textos_ + usados_;
        std::copy(texto.begin(), texto.end(), destino);
        usados_ += static_cast<std::uint16_t>(texto.size());
        r = sqlite3_bind_text(st_, posicion + 1, destino, static_cast<int>(texto.size()), SQLITE_STATIC);
    } else {
        r = sqlite3_bind_text(st_, posicion + 1, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
    }
    if (r != SQLITE_OK)
        falla();
}

void Sentencia::enlaza(const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        enlaza(i, valores[i]);
}

void Sentencia::completa_enlaces()
{
    completa_ = true;
    const int n = std::min(sqlite3_bind_parameter_count(st_), 64);
    for (int i = 0; i < n; ++i)
        if (!(enlazados_ & (std::uint64_t(1) << i)) && sqlite3_bind_null(st_, i + 1) != SQLITE_OK)
            falla();
}

bool Sentencia::siguiente()
{
    viva();
    if (agotada_)
        return false;
    if (!completa_)
        completa_enlaces();
    // The engine asks every so many steps of its program whether to go on: only while this run
    // steps, so that no other statement of the connection is ever bounded by it.
    constexpr int PasosEntrePreguntas = 256;
    if (limite_ > 0)
        sqlite3_progress_handler(h_, PasosEntrePreguntas, &Sentencia::sobrepasa, this);
    const int r = sqlite3_step(st_);
    if (limite_ > 0)
        sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    if (r == SQLITE_ROW)
        return true;
    if (r == SQLITE_DONE)
        return false;
    if (r == SQLITE_INTERRUPT && agotada_) {
        sqlite3_reset(st_);
        return false;
    }
    falla();
}

void Sentencia::limita_filas(qint64 filas)
{
    viva();
    limite_ = filas;
    if (filas > 0)
        sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);  // counted from now on
}

int Sentencia::sobrepasa(void* sentencia)
{
    auto* s = static_cast<Sentencia*>(sentencia);
    if (sqlite3_stmt_status(s->st_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) <= s->limite_)
        return 0;
    s->agotada_ = true;
    return 1;
}

void Sentencia::reinicia()
{
    viva();
    sqlite3_reset(st_);
    agotada_ = false;
}

int Sentencia::ejecuta()
{
    while (siguiente()) {
    }
    return sqlite3_changes(h_);
}

int Sentencia::columnas() const
{
    return st_ ? sqlite3_column_count(st_) : 0;
}

QString Sentencia::nombre_columna(int i) const
{
    return st_ ? QString::fromUtf8(sqlite3_column_name(st_, i)) : QString();
}

QList<int> Sentencia::posiciones(const QStringList& nombres) const
{
    // The columns' names as the engine keeps them (UTF-8), with no copy: a "SELECT *" of a wide
    // table is read by place many times a save, and a text per column each time weighed more than
    // the rows. A UTF-8 name of b bytes is between b / 3 and b characters long, so most names are
    // told apart by their length alone.
    const int n = columnas();
    std::vector<QUtf8StringView> cols;
    cols.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(st_, i);
        cols.emplace_back(c ? c : "");
    }
    const auto cabe = [](const QString& nombre, QUtf8StringView c) {
        return nombre.size() <= c.size() && 3 * nombre.size() >= c.size();
    };
    QList<int> r;
    r.reserve(nombres.size());
    // The names come mostly in the columns' own order (a "SELECT *" read by the catalogue's
    // fields): each search starts past the column found last.
    int siguiente = 0;
    for (const QString& nombre : nombres) {
        // Spelt as the file spells it nearly always; in another case now and then.
        int i = -1;
        for (int j = 0; i < 0 && j < n; ++j) {
            const int k = (siguiente + j) % n;
            if (cabe(nombre, cols[k]) && QAnyStringView::equal(nombre, cols[k]))
                i = k;
        }
        for (int k = 0; i < 0 && k < n; ++k)
            if (cabe(nombre, cols[k]) && QAnyStringView::compare(nombre, cols[k], Qt::CaseInsensitive) == 0)
                i = k;
        if (i >= 0)
            siguiente = i + 1;
        r << i;
    }
    return r;
}

bool Sentencia::es_nulo(int i) const
{
    return !st_ || sqlite3_column_type(st_, i) == SQLITE_NULL;
}

bool Sentencia::es_entero(int i) const
{
    return st_ && sqlite3_column_type(st_, i) == SQLITE_INTEGER;
}

bool Sentencia::es_texto(int i) const
{
    return st_ && sqlite3_column_type(st_, i) == SQLITE_TEXT;
}

bool Sentencia::lee_entero(int i, qint64& v) const
{
    if (!es_entero(i))
        return false;
    v = sqlite3_column_int64(st_, i);
    return true;
}

bool Sentencia::real_o_nulo(int i, double& x) const
{
    if (!st_)
        return false;
    // The column's value asked for once and read without asking the engine again; the
    // connection serves one thread at a time.
    sqlite3_value* v = sqlite3_column_value(st_, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: x = sqlite3_value_double(v); return true;
    case SQLITE_NULL: x = std::numeric_limits<double>::quiet_NaN(); return true;
    default: return false;
    }
}

QVariant Sentencia::valor(int i) const
{
    if (!st_)
        return QVariant();
    // Each read asks the engine for the column once (as `real_o_nulo` does): a pass over a
    // million lines makes several reads a row, and asking twice (its type, then its value) was a
    // good part of the pass.
    sqlite3_value* v = sqlite3_column_value(st_, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const void* b = sqlite3_value_blob(v);
        return QByteArray(static_cast<const char*>(b), sqlite3_value_bytes(v));
    }
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(t, sqlite3_value_bytes(v));
    }
    }
}

std::string_view Sentencia::texto_utf8(int i) const
{
    if (!st_)
        return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    if (!t)
        return {};
    return std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(st_, i)));
}

double Sentencia::real(int i) const
{
    if (!st_)
        return 0;
    // A text (or blob) converts as the engine's arithmetic converts it, its leading number read
    // with "." for the decimals ("2,5" is 2, "5 uds" is 5, "x" is 0): what every sum and product
    // in SQL gives for the same field, so a pass read here agrees with them. NULL is 0.
    return sqlite3_value_double(sqlite3_column_value(st_, i));
}

qint64 Sentencia::entero(int i) const
{
    if (!st_)
        return 0;
    sqlite3_value* v = sqlite3_column_value(st_, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    case SQLITE_NULL: return 0;
    default: return valor(i).toLongLong();  // a real or a text converts as QVariant does
    }
}

qint64 Sentencia::ultimo_rowid() const
{
    return sqlite3_last_insert_rowid(h_);
}

void olvida_sentencias(const QSqlDatabase& db)
{
    sqlite3* h = manejador_sqlite(db);
    if (!h)
        return;
    // The connection closes next: another one may get its handle.
    ++deshechos;
    QMutexLocker l(&cerrojo_sentencias());
    auto it = sentencias().find(h);
    if (it == sentencias().end())
        return;
    // A run still going (a listing left open) ends here: it reads nothing more.
    for (Sentencia* s = it->second->vivas; s;) {
        Sentencia* sig = s->sig_;
        if (s->propia_)
            sqlite3_finalize(s->st_);
        s->st_ = nullptr;
        s->conexion_ = nullptr;
        s->guardada_ = nullptr;
        s->ant_ = s->sig_ = nullptr;
        s = sig;
    }
    for (const auto& [texto, g] : it->second->porTexto)
        sqlite3_finalize(g.st);
    sentencias().erase(it);
}

// ---- transactions --------------------------------------------------------------------------

bool en_transaccion(const QSqlDatabase& db)
{
    sqlite3* h = manejador_sqlite(db);
    return h && sqlite3_get_autocommit(h) == 0;
}

quint64 cuenta_deshechos()
{
    return deshechos.load();
}

namespace {

// The statements of a transaction's beginning and end, kept prepared like any other: a save
// nests a few transactions, and a run of saves makes thousands.
void orden_transaccion(const QSqlDatabase& db, const QString& sql)
{
    Sentencia s(db, sql);
    s.ejecuta();
}

// Every nested transaction is a savepoint of this one name: the engine releases or rolls back
// the most recent savepoint of a name, which is always the innermost one open since they end in
// the reverse order they began. One name, so one text for the engine whatever the depth.
const QString Punto = QStringLiteral("tpv_punto");
// Their texts made once: the kept statements find the same QString again by its characters.
const QString AbrePunto = QStringLiteral("SAVEPOINT ") + Punto;
const QString SueltaPunto = QStringLiteral("RELEASE ") + Punto;
const QString VuelvePunto = QStringLiteral("ROLLBACK TO ") + Punto;
const QString Empieza = QStringLiteral("BEGIN IMMEDIATE");
const QString Confirma = QStringLiteral("COMMIT");
const QString Deshace = QStringLiteral("ROLLBACK");

}  // namespace

Transaccion::Transaccion(QSqlDatabase db) : db_(std::move(db))
{
    if (en_transaccion(db_)) {
        anidada_ = true;
        orden_transaccion(db_, AbrePunto);
    } else {
        orden_transaccion(db_, Empieza);
    }
    activa_ = true;
}

Transaccion::~Transaccion()
{
    if (!activa_)
        return;
    try {
        deshaz();
    } catch (...) {
        // The engine may have rolled back already (a failed write does so); nothing is left.
        activa_ = false;
    }
}

void Transaccion::confirma()
{
    if (!activa_)
        return;
    orden_transaccion(db_, anidada_ ? SueltaPunto : Confirma);
    activa_ = false;
}

void Transaccion::deshaz()
{
    if (!activa_)
        return;
    activa_ = false;
    ++deshechos;
    if (!anidada_) {
        if (en_transaccion(db_))
            orden_transaccion(db_, Deshace);
    } else {
        orden_transaccion(db_, VuelvePunto);
        orden_transaccion(db_, SueltaPunto);
    }
}

}  // namespace tpv
