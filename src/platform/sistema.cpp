#include "platform/sistema.h"

#include "platform/dialogos.h"
#include "base/variables.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv {

namespace {

// How often a held folder is asked for again.
constexpr int PausaCarpetaRetenidaMs = 20;

// The number the common error box shows with "Error de acceso a la ruta o al archivo".
constexpr int ErrorAccesoFichero = 75;

void caja_error(const QString& texto)
{
    mensaje(texto, Icono::Critico, Botones::Aceptar);
}

// The file-name pattern as an anchored, case-insensitive expression: "*" any run of
// characters, "?" one character, everything else literally.
QRegularExpression expresion_patron(QString patron)
{
    if (patron == QLatin1String("*.*"))
        patron = QStringLiteral("*");  // as on Windows: every file, with or without a dot
    QString er;
    for (const QChar c : patron) {
        if (c == QLatin1Char('*'))
            er += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            er += QLatin1Char('.');
        else
            er += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(er), QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

void espera(int ms)
{
    if (!QCoreApplication::instance()) {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    QEventLoop bucle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

QString existe_fichero(const QString& patron)
{
    const qsizetype barra = patron.lastIndexOf(QLatin1Char('/'));
    const QString nombre = patron.mid(barra + 1);
    if (nombre.isEmpty())
        return {};
    QString carpeta;
    if (barra < 0)
        carpeta = QStringLiteral(".");
    else if (barra == 0)
        carpeta = QStringLiteral("/");
    else
        carpeta = patron.left(barra);

    const QRegularExpression er = expresion_patron(nombre);
    // Without QDir::Hidden and QDir::System: hidden files, devices, sockets and broken links are left out.
    const QStringList ficheros =
        QDir(carpeta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : ficheros)
        if (er.match(f).hasMatch())
            return f;
    return {};
}

bool es_fichero(const QString& ruta)
{
    struct stat st {};
    return !ruta.isEmpty() && ::stat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool es_otra_cosa(const QString& ruta)
{
    struct stat st {};
    return !ruta.isEmpty() && ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

QString nombre_sin_extension(const QString& ruta)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    const QString nombre = ruta.mid(barra + 1);
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? nombre : nombre.left(punto);
}

bool instala_fuente(const QString& cara, const QString& fichero)
{
    const QString carpeta = vp().CarpetaDatos.isEmpty() ? QDir::currentPath() : vp().CarpetaDatos;
    const QString ruta = QDir(carpeta).filePath(fichero);
    if (!es_fichero(ruta)) {
        caja_error(QStringLiteral("No existe el fichero ") + fichero);
        return false;
    }

    // Faces added in this run, by the file they came from.
    static QHash<QString, int> instaladas;
    const QString clave = QFileInfo(ruta).canonicalFilePath();
    if (auto it = instaladas.constFind(clave); it != instaladas.cend()) {
        if (!QFontDatabase::applicationFontFamilies(*it).isEmpty())
            return true;
        instaladas.remove(clave);
    }

    QFile f(ruta);
    QByteArray datos;
    if (f.open(QIODevice::ReadOnly))
        datos = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        caja_error(QStringLiteral("ERROR ") + QString::number(ErrorAccesoFichero) +
                   QStringLiteral(" al intentar instalar el tipo de letra:") + QLatin1Char('\n') + cara);
        return false;
    }

    const int id = QFontDatabase::addApplicationFontFromData(datos);
    const QStringList caras = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (caras.size() != 1 || !QFontDatabase::families().contains(caras.first())) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
        caja_error(QStringLiteral("ERROR al añadir la fuente al sistema"));
        return false;
    }
    instaladas.insert(clave, id);
    return true;
}

namespace {

std::function<bool(const QString&, const QString&)>& fallo_de_prueba()
{
    static std::function<bool(const QString&, const QString&)> f;
    return f;
}

bool falla_en_prueba(const QString& de, const QString& a)
{
    if (!fallo_de_prueba() || !fallo_de_prueba()(de, a))
        return false;
    errno = EIO;
    return true;
}

// The whole file locked for writing by this open file description, without waiting: the lock
// goes with the descriptor's close, or with the process when it dies.
bool bloquea_entero(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// The descriptor still names the file that stands under `ruta`.
bool nombra_el_mismo(int fd, const QByteArray& ruta)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(ruta.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary names of `destino`: "." + its name + "." + mkstemp's six letters or digits.
bool es_temporal_de(const QString& nombre, const QString& prefijo)
{
    if (nombre.size() != prefijo.size() + 6 || !nombre.startsWith(prefijo))
        return false;
    return std::all_of(nombre.cbegin() + prefijo.size(), nombre.cend(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
}

// A temporary of our own beside `destino`, made with mode 0600 and held locked; -1 on failure.
int crea_temporal(const QFileInfo& destino, QByteArray& ruta)
{
    // A cleaner of another instance may take the name between its making and its lock: then
    // another name is made.
    for (int intento = 0; intento < 8; ++intento) {
        ruta = QFile::encodeName(destino.dir().filePath(QStringLiteral(".") + destino.fileName() + QStringLiteral(".XXXXXX")));
        const int fd = ::mkstemp(ruta.data());
        if (fd < 0)
            return -1;
        if (!bloquea_entero(fd)) {
            // A folder whose file system has no such locks: written unheld, as no cleaner can
            // take a lock there either, none removes it.
            if (errno != EAGAIN && errno != EACCES)
                return fd;
        } else if (nombra_el_mismo(fd, ruta)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

EscrituraEntera::EscrituraEntera(QString ruta, const QByteArray& bytes, bool privado) : ruta_(std::move(ruta))
{
    const QFileInfo destino(ruta_);
    quita_temporales_dejados(ruta_);
    // A name of our own beside the file: mkstemp makes it with mode 0600, which the rename keeps,
    // so private data is never readable by others, not even for a moment.
    const int fd = crea_temporal(destino, temporal_);
    if (fd < 0)
        return;
    mode_t modo = S_IRUSR | S_IWUSR;
    if (!privado) {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mascara;
    }
    bool bien = ::fchmod(fd, modo) == 0;
    for (qsizetype hecho = 0; bien && hecho < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        bien = n > 0;
        hecho += n > 0 ? n : 0;
    }
    bien = bien && ::fsync(fd) == 0;
    if (!bien) {
        ::unlink(temporal_.constData());
        ::close(fd);
        return;
    }
    fd_ = fd;
}

EscrituraEntera::~EscrituraEntera()
{
    if (fd_ < 0)
        return;
    // Removed before its lock goes: once let go, its name may be another run's new temporary.
    ::unlink(temporal_.constData());
    ::close(fd_);
}

bool EscrituraEntera::pon()
{
    if (fd_ < 0)
        return false;
    // Renamed while still held, so that no cleaner takes it for a leftover before.
    const bool bien = !falla_en_prueba(QFile::decodeName(temporal_), ruta_) &&
                      ::rename(temporal_.constData(), QFile::encodeName(ruta_).constData()) == 0;
    if (!bien)
        ::unlink(temporal_.constData());
    // Every byte is on the disk already (fsync): the close has nothing left to report.
    ::close(fd_);
    fd_ = -1;
    return bien;
}

// A writer holds its temporary locked from its making to its rename: one that can be locked is a
// killed run's.
void quita_temporales_dejados(const QString& fichero)
{
    const QFileInfo destino(fichero);
    const QDir dir = destino.dir();
    const QString prefijo = QStringLiteral(".") + destino.fileName() + QStringLiteral(".");
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!es_temporal_de(nombre, prefijo))
            continue;
        const QByteArray ruta = QFile::encodeName(dir.filePath(nombre));
        const int fd = ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && bloquea_entero(fd) && nombra_el_mismo(fd, ruta))
            ::unlink(ruta.constData());
        ::close(fd);
    }
}

bool renombra_fichero(const QString& de, const QString& a)
{
    if (falla_en_prueba(de, a))
        return false;
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}

bool borra_fichero(const QString& ruta)
{
    if (falla_en_prueba(ruta, QString()))
        return false;
    return ::unlink(QFile::encodeName(ruta).constData()) == 0 || errno == ENOENT;
}

void falla_cambios_de_fichero(std::function<bool(const QString& de, const QString& a)> falla)
{
    fallo_de_prueba() = std::move(falla);
}

CarpetaRetenida::CarpetaRetenida(const QString& carpeta, int esperaMs)
{
    fd_ = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // flock, not fcntl: a folder cannot be opened for writing, and flock's lock belongs to this
    // opening, so two holders in one process wait for each other as two processes do. Asked
    // again after each short pause, the windows painted meanwhile; the wait is the sum of the
    // pauses, as the engine counts its busy wait.
    for (int esperado = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0;) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EWOULDBLOCK && esperado < esperaMs) {
            const int pausa = std::min(esperaMs - esperado, PausaCarpetaRetenidaMs);
            espera(pausa);
            esperado += pausa;
            continue;
        }
        ocupada_ = error == EWOULDBLOCK;  // otherwise no such locks here
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

CarpetaRetenida::~CarpetaRetenida()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool escribe_fichero_entero(const QString& ruta, const QByteArray& bytes, bool privado)
{
    return EscrituraEntera(ruta, bytes, privado).pon();
}

}  // namespace tpv
