/*
 * Gives each test a clean start and offers helpers for files, sockets and PDF text.
 * `ejecuta_pruebas` registers the environment and the listener; the environment notes the settings
 * path and the starting folder once, and the listener uses them before each test, through
 * `reinicia_estado`. `CarpetaTemporal` runs the same reset when it is made. The paths and the
 * added steps are static, shared by the whole process.
 */
#include "support/entorno.h"

#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "base/variables.h"
#include "rules/numeros/funciones_sql.h"
#include "rules/maestros/verificador.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>

namespace tpv::prueba {

namespace {
QString& ruta_ajustes()
{
    static QString r;
    return r;
}
QString& carpeta_inicial()
{
    static QString r;
    return r;
}
// A static inside a function is made on first use, so steps can be added even while other files'
// globals are being initialised.
std::vector<void (*)()>& pasos_reinicio()
{
    static std::vector<void (*)()> r;
    return r;
}
}  // namespace

void EntornoGlobal::SetUp()
{
    // Both paths must be set before the reset below, which leaves the settings file alone while
    // its path is empty.
    ruta_ajustes() = QDir(ajustes_.path()).filePath(QStringLiteral("ajustes.ini"));
    carpeta_inicial() = QDir::currentPath();
    reinicia_estado();
}

void EstadoPorPrueba::OnTestStart(const ::testing::TestInfo&)
{
    // GoogleTest calls this before it builds the fixture, so a `CarpetaTemporal` member starts
    // from the reset state and its folder is not undone here.
    if (!carpeta_inicial().isEmpty())
        QDir::setCurrent(carpeta_inicial());
    reinicia_estado();
}

void reinicia_estado()
{
    vp() = VariablesPublicas{};
    // The steps run in the order added and already see fresh globals, not those the last test
    // left.
    for (void (*paso)() : pasos_reinicio())
        paso();
    usa_formato_programa();
    if (!ruta_ajustes().isEmpty()) {
        // The file goes first, so that the settings start again with nothing stored.
        QFile::remove(ruta_ajustes());
        usa_fichero_ajustes(ruta_ajustes());
    }
}

void anade_reinicio(void (*paso)())
{
    // Nothing filters repeats: a step added twice runs twice at each reset.
    pasos_reinicio().push_back(paso);
}

// The SQL rules and the cheap verifiers are set before any test runs. GoogleTest takes ownership
// of the environment and the listener, so neither is deleted here.
int ejecuta_pruebas(int argc, char** argv)
{
    instala_reglas_sql();
    usa_coste_minimo(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new EntornoGlobal);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoPorPrueba);
    return RUN_ALL_TESTS();
}

QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    // Even an empty file has a 32-byte digest, so an empty result means that the file could not be
    // opened. Two unreadable files therefore compare equal.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

CarpetaTemporal::CarpetaTemporal() : anterior_(QDir::currentPath())
{
    // The reset must come before `CarpetaDatos` is set, because it would clear it.
    reinicia_estado();
    QDir::setCurrent(dir_.path());
    vp().CarpetaDatos = dir_.path();
}

CarpetaTemporal::~CarpetaTemporal()
{
    // This runs before `dir_` is destroyed, so the process has left the folder by the time it is
    // removed.
    QDir::setCurrent(anterior_);
}

QStringList foto_carpeta(const QString& carpeta)
{
    QStringList r;
    const QDir d(carpeta);
    // Sorting by name makes two photos comparable line by line. Subfolders are not entered: each
    // is one line, without a digest.
    for (const QFileInfo& i : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name)) {
        // The empty lock file beside a company only tells other instances who has it open.
        if (i.suffix() == QLatin1String("LCK") && i.size() == 0)
            continue;
        // Only a regular file is read: a pipe's opening would wait for a writer.
        QFile f(i.absoluteFilePath());
        const QByteArray resumen = i.isFile() && f.open(QIODevice::ReadOnly)
                                       ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                       : QByteArray("(no se lee)");
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(i.fileName())
                 .arg(i.size())
                 .arg(i.lastModified().toString(Qt::ISODateWithMs))
                 .arg(QString::fromLatin1(resumen));
    }
    return r;
}

int crea_zocalo(const QString& ruta)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(fd, 0) << qPrintable(ruta);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray r = QFile::encodeName(ruta);
    EXPECT_LT(size_t(r.size()), sizeof direccion.sun_path) << qPrintable(ruta);
    // The structure starts zeroed and the copy stops one byte short, so the path stays terminated.
    // With the 108 bytes Linux gives `sun_path`, the longest path that passes is 107.
    std::memcpy(direccion.sun_path, r.constData(), std::min(size_t(r.size()), sizeof direccion.sun_path - 1));
    // The socket is bound but never listens, so connecting to it is refused. Binding fails if the
    // name already exists.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0) << qPrintable(ruta);
    return fd;
}

void escribe_fichero(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    // ASSERT ends only this function; the calling test goes on unless it checks for the failure
    // itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(ruta);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytes_al_azar(int n, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    // The bytes start uninitialised, and the loop sets each one to a value from 0 to 255.
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(azar.bounded(256));
    return b;
}

std::optional<QString> texto_pdf(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A program that fails to start, runs past 30 seconds or exits with an error gives an empty
    // text, kept apart from the nullopt above.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<QStringList> paginas_pdf_texto(const QString& pdf)
{
    const std::optional<QString> texto = texto_pdf(pdf);
    if (!texto)
        return std::nullopt;
    QStringList paginas;
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty. As blank pages are dropped, a position in the list need not be the page number.
    for (const QString& p : texto->split(QLatin1Char('\f'))) {
        const QString limpia = p.simplified();
        if (!limpia.isEmpty())
            paginas << limpia;
    }
    return paginas;
}

QMap<QString, Palabra> palabras_pdf(const QString& pdf, int* paginas)
{
    QMap<QString, Palabra> r;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return r;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return r;
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern matches either a page's opening or a word, and matches come in document order,
    // so `pagina` is the page of the word at hand. Captures 1 and 2 are its left and top, 3 its
    // text.
    static const QRegularExpression marca(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]+)<"));
    int pagina = 0;
    for (auto i = marca.globalMatch(salida); i.hasNext();) {
        const auto m = i.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        r.insert(m.captured(3), {pagina, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    // The early returns above leave `paginas` untouched, so the caller should give it a starting
    // value.
    if (paginas)
        *paginas = pagina;
    return r;
}

}  // namespace tpv::prueba
