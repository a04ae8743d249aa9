// The bank file put in place: whole, private, the earlier file kept when anything fails.
#include "output/fichero_norma19.h"
#include "platform/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv {
namespace {

// Runs the Norma 19 writer against a real temporary folder, a new one for each test, and looks at
// what is on disk afterwards. The writer answers with an empty string on success and a Spanish
// message on failure, so the tests check that answer and then the folder's listing, where a
// leftover temporary would show. The last test does the same with escribe_fichero_entero, which
// answers true or false.
class EscrituraNorma19 : public ::testing::Test {
protected:
    QTemporaryDir carpeta;
    QString destino() const { return QDir(carpeta.path()).filePath(QStringLiteral("CSB19_80")); }
    // A file that cannot be opened reads as empty, so a missing one fails any comparison with the
    // expected text.
    static QByteArray lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The temporaries begin with a dot: without QDir::Hidden a leftover would go unseen.
    QStringList entradas() const
    {
        return QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(EscrituraNorma19, PutsTheWholeFileInPlacePrivateAndReplacesTheEarlierOne)
{
    ASSERT_EQ(escribe_norma19(carpeta.path(), "primero\r\n"), QString());
    // The trailing slash must lead to the same file, or the first text would still be there.
    ASSERT_EQ(escribe_norma19(carpeta.path() + QStringLiteral("/"), "segundo\r\n"), QString());
    EXPECT_EQ(lee(destino()), "segundo\r\n");
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("CSB19_80")});  // no temporary file left
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(destino()).constData(), &st), 0);
    // The mask drops the file type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(EscrituraNorma19, AFolderThatCannotTakeTheFileLeavesNothingBehind)
{
    // The name taken by a folder that is not empty: the rename into place fails.
    ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("CSB19_80/dentro")));
    EXPECT_TRUE(escribe_norma19(carpeta.path(), "nuevo").startsWith(QStringLiteral("No se ha podido escribir")));
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("CSB19_80")});
    EXPECT_TRUE(QFileInfo(destino() + QStringLiteral("/dentro")).isDir());

    // A folder nobody may create files in, whoever runs the test.
    EXPECT_TRUE(escribe_norma19(QStringLiteral("/proc"), "nuevo").startsWith(QStringLiteral("No se ha podido escribir")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/CSB19_80")));
}

TEST_F(EscrituraNorma19, AnEmptyOrMissingFolderIsRefusedBeforeAnythingIsWritten)
{
    EXPECT_EQ(comprueba_carpeta_norma19(QString()), QStringLiteral("Debe especificar una carpeta de destino."));
    const QString falta = QDir(carpeta.path()).filePath(QStringLiteral("no_esta"));
    EXPECT_EQ(escribe_norma19(falta, "x"), QStringLiteral("No existe la carpeta de destino \"%1\".").arg(falta));
    QFile f(QDir(carpeta.path()).filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(comprueba_carpeta_norma19(f.fileName()).isEmpty());  // a file is no folder
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("fichero")});
}

TEST_F(EscrituraNorma19, TheNextRunRemovesTheTemporaryAKilledRunLeft)
{
    // The suffixes have six, six and five characters. Only the first file goes: the second is
    // locked below, and the third does not have the length of a temporary's name.
    for (const char* nombre : {".CSB19_80.Ab12Cd", ".CSB19_80.enUso1", ".CSB19_80.corto"}) {
        QFile f(QDir(carpeta.path()).filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("5180B12345678");
    }
    // One is being written by another instance, which holds it: it stays.
    const int fd = ::open(QFile::encodeName(QDir(carpeta.path()).filePath(QStringLiteral(".CSB19_80.enUso1"))).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Start and length stay zero, which covers the whole file, and l_pid must be zero for this
    // kind of lock.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // The lock belongs to this open of the file, so it also conflicts with the writer running in
    // the same process. An ordinary F_SETLK lock belongs to the process and would not hold it off.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const QString m = escribe_norma19(carpeta.path(), "entero\r\n");
    ::close(fd);
    EXPECT_EQ(m, QString());
    EXPECT_EQ(entradas(), (QStringList{".CSB19_80.corto", ".CSB19_80.enUso1", "CSB19_80"}));
}

TEST_F(EscrituraNorma19, AFileForOthersTakesTheModeTheUmaskLeaves)
{
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("diario.txt"));
    // The mask is process-wide: it is put back before the ASSERT, which could leave the test
    // early. 0666 without 022 gives 0644.
    const mode_t mascara = ::umask(022);
    const bool bien = escribe_fichero_entero(ruta, "uno\r\n", false);
    ::umask(mascara);
    ASSERT_TRUE(bien);
    EXPECT_EQ(lee(ruta), "uno\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("diario.txt")});
}

}  // namespace
}  // namespace tpv
