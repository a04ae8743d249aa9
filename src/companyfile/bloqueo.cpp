#include "companyfile/bloqueo.h"

#include "platform/errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv {

namespace {

// The error box number for a file that cannot be opened or written (reparacion.h names it too).
constexpr int ErrorRuta = 75;
// A lock file swept away between its opening and its lock is opened again; more than a few
// times in a row means something else is at work on it.
constexpr int IntentosBloqueo = 8;

QString texto_errno(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

bool ocupado(int e)
{
    return e == EAGAIN || e == EACCES || e == EWOULDBLOCK;
}

// The whole file, in one open file description's name.
bool fija(int fd, short tipo)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The descriptor still names the file that stands under `ruta`.
bool mismo_fichero(int fd, const QByteArray& ruta)
{
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::stat(ruta.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString absoluta(const QString& ruta)
{
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

std::optional<Bloqueo>& bloqueo_abierta()
{
    static std::optional<Bloqueo> b;
    return b;
}

}  // namespace

ErrorTPV error_en_uso(const QString& ruta)
{
    return ErrorTPV(nerror::BaseDatos,
                    QStringLiteral("El fichero %1 está en uso por otra conexión").arg(QFileInfo(ruta).fileName()));
}

QString ruta_bloqueo(const QString& ruta)
{
    const QFileInfo info(ruta);
    QString nombre = info.fileName();
    if (nombre.size() > 4 && nombre.right(4).compare(QLatin1String(".MDB"), Qt::CaseInsensitive) == 0)
        nombre.chop(4);
    return QDir::cleanPath(info.absoluteDir().filePath(nombre + QStringLiteral(".LCK")));
}

unsigned modo_fichero_nuevo()
{
    // The umask is read without changing it (changing it would race with other threads).
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linea : estado.readAll().split('\n')) {
            if (!linea.startsWith("Umask:"))
                continue;
            bool ok = false;
            const unsigned m = linea.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666u & ~m;
        }
    }
    const mode_t m = ::umask(022);
    ::umask(m);
    return 0666u & ~unsigned(m);
}

// ---- Bloqueo ----------------------------------------------------------------------------------

Bloqueo::Bloqueo(QString rutaBloqueo) : ruta_(absoluta(rutaBloqueo)) {}

Bloqueo::~Bloqueo()
{
    suelta();
}

Bloqueo::Bloqueo(Bloqueo&& otro) noexcept : ruta_(std::move(otro.ruta_)), fd_(otro.fd_), tipo_(otro.tipo_)
{
    otro.fd_ = -1;
    otro.tipo_ = 0;
}

Bloqueo& Bloqueo::operator=(Bloqueo&& otro) noexcept
{
    if (this != &otro) {
        suelta();
        ruta_ = std::move(otro.ruta_);
        fd_ = otro.fd_;
        tipo_ = otro.tipo_;
        otro.fd_ = -1;
        otro.tipo_ = 0;
    }
    return *this;
}

bool Bloqueo::comparte()
{
    return toma(F_RDLCK);
}

bool Bloqueo::exclusivo()
{
    return toma(F_WRLCK);
}

bool Bloqueo::es_exclusivo() const
{
    return fd_ >= 0 && tipo_ == F_WRLCK;
}

bool Bloqueo::toma(short tipo)
{
    if (fd_ >= 0) {
        // A lock held is changed in place: a refusal leaves it as it was.
        if (fija(fd_, tipo)) {
            tipo_ = tipo;
            return true;
        }
        const int e = errno;
        if (ocupado(e))
            return false;
        throw ErrorTPV(ErrorRuta, QStringLiteral("No se puede bloquear el fichero %1: %2").arg(ruta_, texto_errno(e)));
    }
    const QByteArray ruta = QFile::encodeName(ruta_);
    for (int intento = 0; intento < IntentosBloqueo; ++intento) {
        int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // A shared lock needs only to read: a lock file of another user that this one may not
        // write still tells.
        if (fd < 0 && tipo == F_RDLCK && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            throw ErrorTPV(ErrorRuta, QStringLiteral("No se puede abrir el fichero %1: %2").arg(ruta_, texto_errno(e)));
        }
        if (!fija(fd, tipo)) {
            const int e = errno;
            ::close(fd);
            if (ocupado(e))
                return false;
            throw ErrorTPV(ErrorRuta, QStringLiteral("No se puede bloquear el fichero %1: %2").arg(ruta_, texto_errno(e)));
        }
        if (mismo_fichero(fd, ruta)) {
            fd_ = fd;
            tipo_ = tipo;
            return true;
        }
        // Deleted or replaced between the opening and the lock: the lock that counts is the one
        // of the file that stands there now.
        ::close(fd);
    }
    throw ErrorTPV(ErrorRuta, QStringLiteral("No se puede bloquear el fichero %1").arg(ruta_));
}

void Bloqueo::suelta()
{
    if (fd_ >= 0) {
        ::close(fd_);  // the lock belongs to this opening and goes with it
        fd_ = -1;
        tipo_ = 0;
    }
}

void Bloqueo::borra()
{
    if (es_exclusivo())
        ::unlink(QFile::encodeName(ruta_).constData());
    suelta();
}

// ---- the open company -------------------------------------------------------------------------

std::optional<Bloqueo> comparte_empresa(const QString& ruta)
{
    Bloqueo b(ruta_bloqueo(ruta));
    // The open company's own lock is shared already; a second one beside it is shared too.
    try {
        if (b.comparte())
            return b;
    } catch (const ErrorTPV& e) {
        // A folder where the lock file cannot be made (read-only, say) still opens its companies.
        qWarning() << "Se abre la empresa sin su fichero de bloqueo:" << e.descripcion();
        return Bloqueo(ruta_bloqueo(ruta));
    }
    informa_error(error_en_uso(ruta));
    return std::nullopt;
}

void conserva_bloqueo_empresa(std::optional<Bloqueo> bloqueo)
{
    bloqueo_abierta() = std::move(bloqueo);
}

void suelta_bloqueo_empresa()
{
    bloqueo_abierta().reset();
}

QString bloqueo_empresa_abierta()
{
    const auto& b = bloqueo_abierta();
    return b && b->tomado() ? b->ruta() : QString();
}

// ---- UsoExclusivo -----------------------------------------------------------------------------

UsoExclusivo::UsoExclusivo(const QString& ruta) : propio_(ruta_bloqueo(ruta))
{
    auto& abierta = bloqueo_abierta();
    if (abierta && abierta->tomado() && abierta->ruta() == propio_.ruta()) {
        // This instance's own company: its shared lock becomes the exclusive one in one step, so
        // that no other instance can come in between.
        if (!abierta->exclusivo())
            throw error_en_uso(ruta);
        de_la_abierta_ = true;
        return;
    }
    if (!propio_.exclusivo())
        throw error_en_uso(ruta);
}

UsoExclusivo::~UsoExclusivo()
{
    auto& abierta = bloqueo_abierta();
    if (de_la_abierta_ && abierta && abierta->tomado()) {
        try {
            abierta->comparte();  // from exclusive to shared nothing can refuse
        } catch (const ErrorTPV& e) {
            qWarning() << "No se pudo volver al bloqueo compartido:" << e.descripcion();
        }
    }
    // A company open nowhere needs no lock file: it goes while held alone (bloqueo.h).
    propio_.borra();
}

void UsoExclusivo::borra_bloqueo()
{
    auto& abierta = bloqueo_abierta();
    if (de_la_abierta_ && abierta) {
        abierta->borra();
        abierta.reset();
        de_la_abierta_ = false;
        return;
    }
    propio_.borra();
}

// ---- FicheroProvisional -----------------------------------------------------------------------

bool quita_resto(const QString& ruta)
{
    bool habia = false;
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink()) {
        habia = true;
        QDir(ruta).removeRecursively();
    } else if (info.exists() || info.isSymLink()) {
        habia = true;
        QFile::remove(ruta);
    }
    for (const char* diario : {"-wal", "-shm", "-journal"}) {
        const QString d = ruta + QLatin1String(diario);
        if (QFileInfo::exists(d) || QFileInfo(d).isSymLink()) {
            habia = true;
            QFile::remove(d);
        }
    }
    return habia;
}

FicheroProvisional::FicheroProvisional(QString ruta) : ruta_(absoluta(ruta)), bloqueo_(ruta_bloqueo(ruta_))
{
    if (!bloqueo_.exclusivo())
        throw error_en_uso(ruta_);
    resto_ = quita_resto(ruta_);
}

FicheroProvisional::~FicheroProvisional()
{
    if (!conservar_)
        quita_resto(ruta_);
    bloqueo_.borra();
}

QString FicheroProvisional::nombre_libre(const QString& carpeta, const QString& prefijo)
{
    const QDir dir(carpeta);
    for (;;) {
        const QString nombre =
            prefijo + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 36);
        const QString ruta = dir.filePath(nombre);
        if (!QFileInfo::exists(ruta) && !QFileInfo::exists(ruta_bloqueo(ruta)))
            return absoluta(ruta);
    }
}

void FicheroProvisional::crea_carpeta()
{
    if (!QDir().mkpath(ruta_))
        throw ErrorTPV(ErrorRuta, QStringLiteral("No se puede escribir en la carpeta ") + QFileInfo(ruta_).absolutePath());
    QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// ---- leftovers --------------------------------------------------------------------------------

QStringList limpia_restos(const QString& carpeta)
{
    static const QRegularExpression provisional(
        QStringLiteral("^(REPARA\\.MDB|\\.restauracion-[0-9a-z]+|\\.copia-[0-9a-z]+|\\.contable-[0-9a-z]+|\\..+\\.nuevo)(-wal|-shm|-journal)?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bloqueo(
        QStringLiteral("^([^./]{2}|REPARA|\\.restauracion-[0-9a-z]+|\\.copia-[0-9a-z]+|\\.contable-[0-9a-z]+|\\..+\\.nuevo)\\.LCK$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList quitados;
    const QDir dir(carpeta);
    const QStringList nombres = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString& nombre : nombres) {
        const QRegularExpressionMatch m = provisional.match(nombre);
        if (!m.hasMatch() || !QFileInfo(dir.filePath(nombre)).exists())
            continue;
        try {
            // Held by a running instance: the constructor refuses and the leftover stays.
            FicheroProvisional resto(dir.filePath(m.captured(1)));
            if (resto.habia_resto())
                quitados << m.captured(1);
        } catch (const ErrorTPV&) {
        }
    }
    // Lock files nobody holds: of companies open nowhere, of temporaries gone.
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!bloqueo.match(nombre).hasMatch())
            continue;
        try {
            Bloqueo b(dir.filePath(nombre));
            if (b.exclusivo()) {
                b.borra();
                quitados << nombre;
            }
        } catch (const ErrorTPV&) {
        }
    }
    quitados.removeDuplicates();
    return quitados;
}

}  // namespace tpv
