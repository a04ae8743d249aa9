// File tests, bare file names, the short wait and the barcode font added for this program.
#include "platform/dialogos.h"
#include "platform/impresoras.h"
#include "platform/sistema.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Checks the file tests, bare file names, the short wait and the installing of a font against real
// files, with tables of cases where many inputs share one rule. The fixtures give each test its
// own temporary folder, which crea fills; bare names such as "01.MDB" are expected to be found
// there. The font tests also hold a dialog script, whose record of what was shown tells one
// refusal from another. An ASSERT that fails inside crea leaves only crea, so the calling test
// goes on without that file.
void crea(const QString& ruta, const QByteArray& contenido = "x")
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

TEST(NombreSinExtension, TakesTheFileNameAndDropsOnlyItsLastExtension)
{
    const struct {
        const char* ruta;
        const char* nombre;
    } casos[] = {
        {"C:\\Fuentes.v2\\3OF9.TTF", "3OF9"},       // Windows folders with dots
        {"/usr/share/fuentes.d/3OF9.TTF", "3OF9"},  // Linux folders with dots
        {"datos.d/mezcla\\final.txt", "final"},    // both separators
        {"fichero", "fichero"},                    // no dot
        {".ttf", ""},                              // only an extension
        {"copia.tar.gz", "copia.tar"},             // two dots
        {"carpeta.d/sin_punto", "sin_punto"},      // the folder's dot is not the file's
        {"", ""},
    };
    // The path is streamed into each check, so a failure names the row that broke it.
    for (const auto& c : casos)
        EXPECT_EQ(nombre_sin_extension(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.nombre)) << c.ruta;
}

class FicherosDatos : public ::testing::Test {
protected:
    CarpetaTemporal carpeta;
};

TEST_F(FicherosDatos, EsFicheroOnlyForExistingFilesThatAreNotFolders)
{
    crea(carpeta.fichero(QStringLiteral("01.MDB")));
    QDir(carpeta.ruta()).mkdir(QStringLiteral("copias"));
    EXPECT_TRUE(es_fichero(carpeta.fichero(QStringLiteral("01.MDB"))));
    EXPECT_TRUE(es_fichero(QStringLiteral("01.MDB")));  // relative to the current folder
    EXPECT_FALSE(es_fichero(carpeta.fichero(QStringLiteral("copias"))));
    EXPECT_FALSE(es_fichero(carpeta.fichero(QStringLiteral("no_existe.MDB"))));
    EXPECT_FALSE(es_fichero(QStringLiteral("/ruta/que/no/existe/nada")));
    EXPECT_FALSE(es_fichero(QString()));
}

// Neither function opens what it looks at: a pipe's opening would wait for a writer for ever.
TEST_F(FicherosDatos, APipeASocketOrADeviceIsNoFileAndALinkIsNoFileOfItsOwn)
{
    const QDir d(carpeta.ruta());
    crea(carpeta.fichero(QStringLiteral("XDIARIO.DBF")));
    ASSERT_TRUE(d.mkdir(QStringLiteral("carpeta")));
    // mkfifo needs the name as the bytes the file system uses, hence encodeName; it answers 0 on
    // success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(carpeta.fichero(QStringLiteral("tuberia"))).constData(), 0600), 0);
    const int zocalo = crea_zocalo(carpeta.fichero(QStringLiteral("zocalo")));
    // The target is a bare name, which the system resolves from the link's own folder, so the link
    // holds wherever the temporary folder lies.
    ASSERT_TRUE(QFile::link(QStringLiteral("XDIARIO.DBF"), carpeta.fichero(QStringLiteral("enlace_fichero"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("tuberia"), carpeta.fichero(QStringLiteral("enlace_tuberia"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), carpeta.fichero(QStringLiteral("enlace_dispositivo"))));
    struct Caso {
        const char* nombre;
        bool fichero;     // es_fichero
        bool otra_cosa;   // es_otra_cosa
    };
    // The two answers are not opposites: a link to a regular file gives true for both, and a
    // missing name gives false for both. Each row therefore states both values.
    const Caso casos[] = {
        {"XDIARIO.DBF", true, false},
        {"carpeta", false, true},
        {"tuberia", false, true},
        {"zocalo", false, true},
        {"enlace_fichero", true, true},  // a link to a file: that file counts, the name is a link
        {"enlace_tuberia", false, true},
        {"enlace_dispositivo", false, true},
        {"no_esta", false, false},
    };
    for (const Caso& c : casos) {
        const QString ruta = carpeta.fichero(QString::fromLatin1(c.nombre));
        EXPECT_EQ(es_fichero(ruta), c.fichero) << c.nombre;
        EXPECT_EQ(es_otra_cosa(ruta), c.otra_cosa) << c.nombre;
    }
    // The device is asked for by its own path here, so the answer does not depend on a link as in
    // the table.
    EXPECT_FALSE(es_fichero(QStringLiteral("/dev/null")));
    EXPECT_TRUE(es_otra_cosa(QStringLiteral("/dev/null")));
    EXPECT_FALSE(es_otra_cosa(QString()));
    ::close(zocalo);
}

TEST_F(FicherosDatos, ExisteFicheroGivesTheFirstVisibleMatchingFile)
{
    // 02.MDB is created before 01.MDB, yet "*.MDB" must give 01.MDB: the first match goes by name,
    // not by order of creation.
    for (const char* n : {"02.MDB", "01.MDB", "AGENDA.MDB", ".oculto.MDB", "a+b (1).txt", "sin_punto", "fondo1024.jpg"})
        crea(carpeta.fichero(QString::fromUtf8(n)));
    // Its name sorts before 01.MDB, so "*.MDB" and "0?.MDB" would give it if folders counted.
    QDir(carpeta.ruta()).mkdir(QStringLiteral("00.MDB"));  // a folder never matches

    const struct {
        QString patron;
        const char* esperado;
    } casos[] = {
        {QStringLiteral("*.MDB"), "01.MDB"},
        {QStringLiteral("*.mdb"), "01.MDB"},            // case does not matter; the disk's name comes back
        {QStringLiteral("0?.MDB"), "01.MDB"},
        {QStringLiteral("AGENDA.MDB"), "AGENDA.MDB"},
        {QStringLiteral("agenda.mdb"), "AGENDA.MDB"},
        {QStringLiteral("a+b (1).txt"), "a+b (1).txt"}, // other characters are taken literally
        {QStringLiteral("a+b (?).txt"), "a+b (1).txt"},
        {QStringLiteral("a.b (1).txt"), ""},
        {QStringLiteral("*.*"), "01.MDB"},
        {QStringLiteral("sin_*"), "sin_punto"},
        {QStringLiteral(".oculto.MDB"), ""},            // hidden
        {QStringLiteral("00.MDB"), ""},                 // folder
        {QStringLiteral("03.MDB"), ""},                 // missing
        {QStringLiteral("???.MDB"), ""},
        {carpeta.fichero(QStringLiteral("fondo*.jpg")), "fondo1024.jpg"},  // with its folder
        {carpeta.ruta() + QLatin1Char('/'), ""},        // no file-name part
        {QStringLiteral("/no/existe/*.MDB"), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(existe_fichero(c.patron), QString::fromUtf8(c.esperado)) << c.patron.toStdString();
}

TEST(Espera, LetsTimersAndPostedEventsRun)
{
    bool temporizador = false;
    // Even with a delay of 0 the timer fires only once events are processed, so the flag can turn
    // true only inside espera.
    QTimer::singleShot(0, [&] { temporizador = true; });
    espera(20);
    EXPECT_TRUE(temporizador);

    bool encolado = false;
    // A queued call is posted rather than run on the spot, so this shows that a wait of 0 still
    // handles pending events.
    QMetaObject::invokeMethod(qApp, [&] { encolado = true; }, Qt::QueuedConnection);
    espera(0);
    EXPECT_TRUE(encolado);
}

// A new fixture is built for each test, so guion->mostrados holds only the dialogs of that test.
class InstalaFuente : public ::testing::Test {
protected:
    CarpetaTemporal carpeta;
    GuionInstalado guion;
};

TEST_F(InstalaFuente, MissingFileIsToldAndAnswersFalse)
{
    EXPECT_FALSE(instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF")));
    // This must stop the test when nothing was shown, since the next lines read element 0.
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("No existe el fichero 3OF9.TTF"));
    EXPECT_EQ(guion->mostrados[0].icono, Icono::Critico);
}

TEST_F(InstalaFuente, FileWithoutAFaceIsRefused)
{
    // The file exists and can be read, so the refusal comes from its content and has another
    // message than a missing file.
    crea(carpeta.fichero(QStringLiteral("3OF9.TTF")), "esto no es un tipo de letra");
    EXPECT_FALSE(instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("ERROR al añadir la fuente al sistema")});
}

TEST_F(InstalaFuente, UnreadableFileGivesTheInstallError)
{
    // Root is not held back by permission bits, so the file would still open and the expected
    // error would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    crea(carpeta.fichero(QStringLiteral("3OF9.TTF")));
    // An empty set of permissions takes away reading even from the owner. The "x" inside is no
    // font either, so the message expected below shows that the failed reading is what gets told.
    QFile::setPermissions(carpeta.fichero(QStringLiteral("3OF9.TTF")), QFileDevice::Permissions());
    EXPECT_FALSE(instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF")));
    EXPECT_EQ(guion->textos(),
              QStringList{QStringLiteral("ERROR 75 al intentar instalar el tipo de letra:\n3OF9")});
}

TEST_F(InstalaFuente, AFaceFromTheDataFolderBecomesAPrinterFont)
{
    const QString origen = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
    if (!QFile::exists(origen))
        GTEST_SKIP() << "no TrueType file to stand in for the barcode font";
    ASSERT_TRUE(QFile::copy(origen, carpeta.fichero(QStringLiteral("3OF9.TTF"))));

    EXPECT_TRUE(instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF")));
    // The font is listed under the family name stored in the file, not under the name "3OF9"
    // passed to instala_fuente.
    EXPECT_TRUE(fuentes_impresora().contains(QStringLiteral("DejaVu Sans Mono")));
    // Again: still true, without a message.
    EXPECT_TRUE(instala_fuente(QStringLiteral("3OF9"), QStringLiteral("3OF9.TTF")));
    // Checked after both calls, so neither the first installation nor the repeated one may show a
    // dialog.
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_TRUE(QDir(carpeta.ruta()).exists(QStringLiteral("3OF9.TTF")));
}

}  // namespace
