// Company file names, the list of the data folder's company files and the identification read
// from each file.
#include "companyfile/empresas.h"
#include "data/adjunto.h"
#include "data/conexion.h"
#include "base/variables.h"
#include "support/entorno.h"

#include "support/empresa_prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Creates the named file with no bytes in it, which is enough for the tests that look only at
// names. The ASSERT returns from this helper alone, so a caller goes on after a failed open, with
// the failure recorded.
void toca(const QString& nombre)
{
    QFile f(ruta_prueba(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(nombre);
}

// Makes one whole pass over the folder. The cursor in vp() is shared by all calls, so it is put
// back to 0 first; after a finished pass, siguiente_empresa() would otherwise go on returning an
// empty name and the list would come out empty.
QStringList pasada()
{
    QStringList r;
    vp().IndiceEmpresas = 0;
    for (QString f = siguiente_empresa(); !f.isEmpty(); f = siguiente_empresa())
        r << f;
    return r;
}

TEST(NombresEmpresa, CompanyFileForm)
{
    struct Caso {
        const char* nombre;
        bool empresa;
    };
    // A company name is two letters or digits plus ".MDB" in any case. ".1.MDB" and "a/.MDB" also
    // have two characters before the extension, so they fail on the kind of character and not on
    // the length.
    const Caso casos[] = {
        {"01.MDB", true},      {"1a.mdb", true},      {"AB.MDB", true},     {"99.Mdb", true},
        {"MODELO.MDB", false}, {"AGENDA.MDB", false}, {"REPARA.MDB", false}, {"ACT324.MDB", false},
        {"1.MDB", false},      {"01.MDBX", false},    {"01.MD", false},     {"01MDB", false},
        {"", false},           {".1.MDB", false},     {"a/.MDB", false},    {"..\\.MDB", false},
        {"01.MDB.bak", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(es_fichero_empresa(QString::fromUtf8(c.nombre)), c.empresa) << c.nombre;
}

TEST(NombresEmpresa, ExistsLooksForTheTwoDigitName)
{
    CarpetaTemporal carpeta;
    toca(QStringLiteral("05.MDB"));
    toca(QStringLiteral("12.MDB"));
    toca(QStringLiteral("07.mdb"));  // letter case does not make another company
    EXPECT_TRUE(existe_empresa(5));
    EXPECT_TRUE(existe_empresa(QStringLiteral("5")));
    // The text form is read as a number after dropping blanks: " 05 " gives 5 and so looks for
    // "05.MDB", just as "5" does.
    EXPECT_TRUE(existe_empresa(QStringLiteral(" 05 ")));
    EXPECT_TRUE(existe_empresa(12));
    EXPECT_TRUE(existe_empresa(7));
    EXPECT_FALSE(existe_empresa(6));
    // Text that is not a number, or no text, answers false and raises no error.
    EXPECT_FALSE(existe_empresa(QStringLiteral("abc")));
    EXPECT_FALSE(existe_empresa(QString()));
    EXPECT_EQ(nombre_fichero_empresa(5), QStringLiteral("05.MDB"));
    // Two digits are a minimum width, not a limit: 5 is padded to "05", while 100 keeps its three
    // digits.
    EXPECT_EQ(nombre_fichero_empresa(100), QStringLiteral("100.MDB"));
}

TEST(NombresEmpresa, FirstFreeCompany)
{
    struct Caso {
        QList<int> presentes;
        const char* libre;
    };
    // Two nearly full folders: todas takes 1 to 99, and menos42 leaves the single gap that has to
    // be found.
    QList<int> todas, menos42;
    for (int n = 1; n <= 99; ++n) {
        todas << n;
        if (n != 42)
            menos42 << n;
    }
    // The lowest gap wins, so {2, 3} gives 1 and not 4. With all 99 numbers taken the answer is
    // "1", the same as for an empty folder.
    const Caso casos[] = {
        {{}, "1"}, {{1, 2}, "3"}, {{2, 3}, "1"}, {todas, "1"}, {menos42, "42"},
    };
    for (const Caso& c : casos) {
        // A new folder for each case: if the files of {1, 2} were still there, {2, 3} would give 4
        // instead of 1.
        CarpetaTemporal carpeta;
        for (int n : c.presentes)
            toca(nombre_fichero_empresa(n));
        EXPECT_EQ(primera_empresa_libre(), QString::fromUtf8(c.libre)) << c.presentes.size() << " files";
    }
}

TEST(ListaEmpresas, OnlyCompanyFilesOfTheFolder)
{
    CarpetaTemporal carpeta;
    for (const char* n : {"01.MDB", "ab.mdb", "MODELO.MDB", "AGENDA.MDB", "1.MDB", "ABC.MDB", "02.TXT", ".9.MDB"})
        toca(QString::fromUtf8(n));
    // A folder may bear a company's name; only real files belong in the list.
    QDir(carpeta.ruta()).mkdir(QStringLiteral("03.MDB"));
    // Names stay as the folder holds them, so that they open where letter case counts.
    EXPECT_EQ(pasada(), (QStringList{QStringLiteral("01.MDB"), QStringLiteral("ab.mdb")}));
}

TEST(ListaEmpresas, PassesAndTheCursor)
{
    CarpetaTemporal carpeta;
    EXPECT_EQ(siguiente_empresa(), QString()) << "no company files";

    toca(QStringLiteral("01.MDB"));
    toca(QStringLiteral("02.MDB"));
    // The call above already used the shared cursor, so the pass starts from an explicit 0.
    vp().IndiceEmpresas = 0;
    EXPECT_EQ(siguiente_empresa(), QStringLiteral("01.MDB"));
    toca(QStringLiteral("03.MDB"));  // added during a pass: seen by the next one only
    EXPECT_EQ(siguiente_empresa(), QStringLiteral("02.MDB"));
    EXPECT_EQ(siguiente_empresa(), QString());
    EXPECT_EQ(siguiente_empresa(), QString()) << "a second pass without reset returns nothing";
    EXPECT_EQ(pasada().size(), 3);
}

TEST(ListaEmpresas, AtMostOneHundred)
{
    CarpetaTemporal carpeta;
    // The names run from "00" to "99", which makes exactly one hundred, the most that a pass
    // returns.
    for (int n = 0; n <= 99; ++n)
        toca(QStringLiteral("%1.MDB").arg(n, 2, 10, QLatin1Char('0')));
    const QStringList cien = pasada();
    ASSERT_EQ(cien.size(), 100);
    EXPECT_EQ(siguiente_empresa(), QString()) << "the 101st call";

    // ZZ sorts after every digit pair, so it is the 101st name and the one left out.
    toca(QStringLiteral("ZZ.MDB"));
    const QStringList mas = pasada();
    EXPECT_EQ(mas.size(), 100);
    EXPECT_FALSE(mas.contains(QStringLiteral("ZZ.MDB")));
}

TEST(DatosEmpresa, IdentificationByMode)
{
    CarpetaTemporal carpeta;
    EmpresaPrueba e;
    e.codigo = 1;
    e.nombre = QStringLiteral("Mi Empresa");
    e.anyo = 2024;
    crea_empresa_prueba(QStringLiteral("01.MDB"), e);
    EmpresaPrueba sin_nombre;
    sin_nombre.codigo = 4;
    // The record exists but its name is null: mode 2 then gives empty text, unlike a file without
    // a record, which gives its own name in parentheses.
    sin_nombre.nombre = QString();
    crea_empresa_prueba(QStringLiteral("04.MDB"), sin_nombre);
    EmpresaPrueba vacia;
    vacia.con_registro = false;
    crea_empresa_prueba(QStringLiteral("02.MDB"), vacia);
    toca(QStringLiteral("03.MDB"));
    QFile basura(ruta_prueba(QStringLiteral("03.MDB")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("esto no es una base de datos");
    // Closing writes the buffered text to disk, so that datos_empresa meets a file that is not a
    // database instead of an empty one.
    basura.close();

    struct Caso {
        const char* fichero;
        int modo;
        const char* texto;
    };
    // Mode 1 asks for the code, 2 for the name, 3 for the year and 0 for all as "code - name
    // (file)". Where no identification can be read, the answer is the file name in parentheses
    // whatever the mode, and an empty file name gives empty text.
    const Caso casos[] = {
        {"01.MDB", 1, "1"},
        {"01.MDB", 2, "Mi Empresa"},
        {"01.MDB", 3, "2024"},
        {"01.MDB", 0, "1 - Mi Empresa (01.MDB)"},
        {"01.MDB  ", 0, "1 - Mi Empresa (01.MDB)"},
        {"04.MDB", 2, ""},
        {"04.MDB", 0, "4 -  (04.MDB)"},
        {"02.MDB", 1, "(02.MDB)"},
        {"02.MDB", 2, "(02.MDB)"},
        {"02.MDB", 0, "(02.MDB)"},
        {"03.MDB", 1, "(03.MDB)"},
        {"09.MDB", 3, "(09.MDB)"},
        {"MODELO.MDB", 1, "(MODELO.MDB)"},
        {"", 0, ""},
        {"", 2, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(datos_empresa(QString::fromUtf8(c.fichero), c.modo), QString::fromUtf8(c.texto))
            << c.fichero << " mode " << c.modo;
}

TEST(DatosEmpresa, AttachedFileLeavesTheConnectionAlone)
{
    CarpetaTemporal carpeta;
    crea_empresa_prueba(QStringLiteral("01.MDB"));
    EmpresaPrueba otra;
    otra.codigo = 2;
    otra.nombre = QStringLiteral("Tienda");
    crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
    {
        // The outer block ends the life of db before cierra_base_datos() runs, since Qt expects no
        // QSqlDatabase handle in use when a connection is removed. The inner block likewise ends
        // adjunto while db still exists.
        QSqlDatabase db = abre_base_datos(ruta_prueba(QStringLiteral("01.MDB")));
        {
            FicheroAdjunto adjunto(db, QStringLiteral("02.MDB"));
            EXPECT_EQ(datos_empresa(db, adjunto.alias(), QStringLiteral("02.MDB"), 0),
                      QStringLiteral("2 - Tienda (02.MDB)"));
            EXPECT_EQ(datos_empresa(db, adjunto.alias(), QStringLiteral("02.MDB"), 2), QStringLiteral("Tienda"));
        }
        // An alias that was never attached falls back to the name in parentheses, with no
        // exception reaching the caller.
        EXPECT_EQ(datos_empresa(db, QStringLiteral("sin_adjuntar"), QStringLiteral("03.MDB"), 0),
                  QStringLiteral("(03.MDB)"));
    }
    // Neither the good reads nor the failed one may close the connection that the caller lent.
    EXPECT_TRUE(hay_base_datos());
    cierra_base_datos();
}

}  // namespace
