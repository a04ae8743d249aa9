// Connections: the shared one and private ones, prepared alike; files that are missing or are
// not databases.

#include "catalogo_prueba.h"
#include "support/empresa_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "base/variables.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace tpv {
namespace {

class Conexiones : public ::testing::Test {
protected:
    prueba::FicheroPrueba f;
    void TearDown() override { cierra_base_datos(); }
};

TEST_F(Conexiones, EveryConnectionIsPreparedTheSameWay)
{
    abre_base_datos(f.ruta);
    ConexionPrivada otra(f.ruta);
    for (QSqlDatabase db : {base_datos(), otra.db(), f.db()}) {
        SCOPED_TRACE(db.connectionName().toStdString());
        EXPECT_EQ(valor_unico(db, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        EXPECT_EQ(valor_unico(db, "PRAGMA foreign_keys").toInt(), 0);
        EXPECT_EQ(valor_unico(db, "PRAGMA synchronous").toInt(), 2);  // FULL
        EXPECT_GT(valor_unico(db, "PRAGMA busy_timeout").toInt(), 0);
        EXPECT_EQ(valor_unico(db, "SELECT 'garcia' = 'García' COLLATE TPV").toInt(), 1);
        EXPECT_EQ(valor_unico(db, "SELECT COINCIDE('García', 'GAR*')").toInt(), 1);
    }
    EXPECT_NE(otra.nombre(), f.con->nombre());
}

TEST_F(Conexiones, TheSharedOneOpensAndCloses)
{
    EXPECT_FALSE(hay_base_datos());
    EXPECT_THROW(base_datos(), ErrorTPV);
    vp().FicheroEmpresa = QStringLiteral("01.MDB");  // in the data folder
    QSqlDatabase db = asegura_base_datos();
    EXPECT_TRUE(hay_base_datos());
    EXPECT_EQ(db.connectionName(), QStringLiteral("BaseDatos"));
    EXPECT_EQ(columnas(db, "Clientes").first(), QStringLiteral("Codigo"));
    // Closing forgets the column lists read on it: a reopened connection reads them again.
    cierra_base_datos();
    EXPECT_FALSE(hay_base_datos());
    ejecuta(f.db(), R"(ALTER TABLE "Clientes" ADD COLUMN "Extra" INTEGER)");
    olvida_columnas(f.db());
    db = abre_base_datos(f.ruta);
    EXPECT_EQ(columnas(db, "Clientes").last(), QStringLiteral("Extra"));
}

TEST_F(Conexiones, AMissingFileIsNotCreatedAndANonDatabaseIsRefused)
{
    const QString falta = f.carpeta.fichero(QStringLiteral("09.MDB"));
    try {
        abre_base_datos(falta);
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::FicheroNoEncontrado);
    }
    EXPECT_FALSE(QFile::exists(falta));
    EXPECT_FALSE(hay_base_datos());
    EXPECT_THROW(ConexionPrivada{falta}, ErrorTPV);

    const QString basura = f.carpeta.fichero(QStringLiteral("08.MDB"));
    {
        QFile fichero(basura);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write(QByteArray(4096, 'x'));
    }
    try {
        ConexionPrivada c(basura);
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::BaseDatos);
        EXPECT_FALSE(e.descripcion().isEmpty());
    }
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(QStringLiteral("BaseDatos")));
}

TEST_F(Conexiones, EngineErrorsAsErrorTPV)
{
    try {
        ejecuta(f.db(), R"(SELECT * FROM "No Existe")");
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::BaseDatos);
        EXPECT_TRUE(e.descripcion().contains("No Existe")) << e.descripcion().toStdString();
    }
}

TEST_F(Conexiones, CompactionAndIntegrity)
{
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (1, 'García'))");
    EXPECT_TRUE(comprueba_integridad(f.db()));
    const QString copia = f.carpeta.fichero(QStringLiteral("REPARA.MDB"));
    compacta_en(f.db(), copia);
    EXPECT_THROW(compacta_en(f.db(), copia), ErrorTPV);  // never over an existing file
    ConexionPrivada c(copia);
    EXPECT_EQ(valor_unico(c, R"(SELECT "Razon Social" FROM "Clientes" WHERE "Razon Social" = 'GARCIA')").toString(),
              QStringLiteral("García"));
    EXPECT_TRUE(compara_con_catalogo(c, f.cat).vacia());
    vuelca_diario(f.db());
    EXPECT_EQ(QFileInfo(f.ruta + "-wal").size(), 0);
}

// The rows in the file alone: a copy of it without its journal, as a shop that copies its data
// file takes it.
int filas_en_el_fichero_solo(const QString& ruta, const QString& carpeta)
{
    const QString copia = QDir(carpeta).filePath(QStringLiteral("01.MDB"));
    QFile::remove(copia);
    if (!QFile::copy(ruta, copia))
        return -1;
    ConexionPrivada c(copia);
    return valor_unico(c, R"(SELECT count(*) FROM "Clientes")").toInt();
}

// Closing the company writes the journal back into the file even while another connection (a
// till, another instance) keeps it open, and a listing left open on the shared connection does
// not hold it back.
TEST_F(Conexiones, ClosingTheCompanyLeavesTheFileAloneHoldingEverything)
{
    prueba::CarpetaTemporal otra_carpeta;
    abre_base_datos(f.ruta);
    ejecuta(base_datos(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (1, 'Compartida'))");
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (2, 'Privada'))");
    Sentencia abierta(base_datos(), QStringLiteral(R"(SELECT "Codigo" FROM "Clientes")"));
    ASSERT_TRUE(abierta.siguiente());
    ASSERT_EQ(filas_en_el_fichero_solo(f.ruta, otra_carpeta.ruta()), 0) << "the rows are in the journal yet";

    cierra_base_datos();

    EXPECT_EQ(filas_en_el_fichero_solo(f.ruta, otra_carpeta.ruta()), 2);
    EXPECT_EQ(QFileInfo(f.ruta + "-wal").size(), 0);
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 2) << "the other connection goes on";
}

// ---- reading without writing -------------------------------------------------------------

// The failure a read of the file gives, or Ninguno when it reads.
FalloFichero al_leer(const QString& ruta)
{
    try {
        lee_fichero(ruta, [](QSqlDatabase db) { valor_unico(db, "SELECT count(*) FROM sqlite_master"); });
        return FalloFichero::Ninguno;
    } catch (const ErrorTPV& e) {
        return fallo_fichero(e);
    }
}

// Puts a database of the test catalogue in the rollback journal (no WAL).
void sin_wal(const QString& ruta)
{
    ConexionPrivada c(ruta);
    ejecuta(c, "PRAGMA journal_mode = DELETE");
}

TEST_F(Conexiones, ReadingWritesNothingAndTellsWhatTheFileIs)
{
    f.con.reset();  // closed: the file alone, as a company the program is not using
    struct Caso {
        const char* nombre;
        void (*prepara)(const QString& ruta);
        FalloFichero fallo;
    };
    const Caso casos[] = {
        {"a database in WAL mode", [](const QString&) {}, FalloFichero::Ninguno},
        {"a database with the rollback journal", sin_wal, FalloFichero::Ninguno},
        {"zero bytes", [](const QString& r) { prueba::escribe_fichero(r, {}); }, FalloFichero::NoEsBaseDatos},
        {"random bytes", [](const QString& r) { prueba::escribe_fichero(r, prueba::bytes_al_azar(8192)); },
         FalloFichero::NoEsBaseDatos},
        {"cut off by a copy",
         [](const QString& r) {
             QFile fichero(r);
             ASSERT_GT(fichero.size(), 3 * 4096);
             ASSERT_TRUE(fichero.resize(2 * 4096));
         },
         FalloFichero::Danado},
        {"missing", [](const QString& r) { QFile::remove(r); }, FalloFichero::NoEncontrado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
        crea_fichero(ruta, f.cat);
        c.prepara(ruta);
        const QStringList antes = prueba::foto_carpeta(carpeta.ruta());

        EXPECT_EQ(al_leer(ruta), c.fallo);
        EXPECT_EQ(prueba::foto_carpeta(carpeta.ruta()), antes) << "no byte, no time, no journal file beside it";
    }
}

TEST_F(Conexiones, ReadingReachesAFileWhateverItsFolderIsCalled)
{
    // The read-only connections name their file as a URI: these characters must reach it intact.
    const QString carpeta = f.carpeta.fichero(QStringLiteral("Tienda #1 ?50% año"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("02.MDB"));
    crea_fichero(ruta, f.cat);
    {
        ConexionPrivada c(ruta);
        ejecuta(c, R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (7, 'Siete'))");
    }
    for (bool conDiario : {false, true}) {
        SCOPED_TRACE(conDiario ? "with a connection open" : "closed");
        std::optional<ConexionPrivada> abierta;
        if (conDiario)
            abierta.emplace(ruta);
        QVariant leido;
        lee_fichero(ruta, [&](QSqlDatabase db) { leido = valor_unico(db, R"(SELECT "Codigo" FROM "Clientes")"); });
        EXPECT_EQ(leido.toInt(), 7);
    }
}

TEST_F(Conexiones, AReadOnlyConnectionRefusesToWrite)
{
    f.con.reset();
    try {
        lee_fichero(f.ruta, [](QSqlDatabase db) { ejecuta(db, R"(INSERT INTO "Clientes" ("Codigo") VALUES (1))"); });
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(fallo_fichero(e), FalloFichero::SoloLectura) << e.descripcion().toStdString();
    }
    ConexionPrivada c(f.ruta);
    EXPECT_EQ(valor_unico(c, R"(SELECT count(*) FROM "Clientes")").toInt(), 0);
}

TEST_F(Conexiones, ReadingSeesWhatOtherConnectionsCommitted)
{
    // Committed by a connection still open: the rows are in its journal, not yet in the file.
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (1, 'Uno'))");
    QString leido;
    lee_fichero(f.ruta, [&](QSqlDatabase db) {
        leido = valor_unico(db, R"(SELECT "Razon Social" FROM "Clientes")").toString();
    });
    EXPECT_EQ(leido, QStringLiteral("Uno"));

    // The file changes while it is read without locks: it is read again, with them.
    f.con.reset();
    int lecturas = 0;
    lee_fichero(f.ruta, [&](QSqlDatabase db) {
        if (++lecturas == 1) {
            ConexionPrivada otra(f.ruta);
            ejecuta(otra, R"(UPDATE "Clientes" SET "Razon Social" = 'Cambiado')");
            ejecuta(otra, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        leido = valor_unico(db, R"(SELECT "Razon Social" FROM "Clientes")").toString();
    });
    EXPECT_EQ(lecturas, 2);
    EXPECT_EQ(leido, QStringLiteral("Cambiado"));
}

TEST_F(Conexiones, AFileHeldByAWriterIsWaitedForThenRefusedAsBusy)
{
    prueba::EsperaCorta espera;
    f.con.reset();
    {
        prueba::EscritorRetenido escritor(f.ruta, true);
        EXPECT_EQ(al_leer(f.ruta), FalloFichero::Ocupado);
    }
    EXPECT_EQ(al_leer(f.ruta), FalloFichero::Ninguno);
}

// Another till in the middle of a save holds the file: whatever statement meets it after the
// wait, the beginning of a transaction, a kept statement, one run once or a commit, it is the
// company busy, in Spanish, with the engine's code kept for what it says about the file.
TEST_F(Conexiones, AFileHeldByAnotherTillIsTheCompanyBusyWhereverItIsMet)
{
    prueba::EsperaCorta espera;
    f.con.reset();
    auto ocupada = [](const std::function<void()>& paso) {
        try {
            paso();
            ADD_FAILURE() << "it went through";
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), nerror::EmpresaOcupada);
            EXPECT_EQ(e.descripcion(), TextoEmpresaOcupada);
            EXPECT_EQ(fallo_fichero(e), FalloFichero::Ocupado);
            EXPECT_EQ(texto_error(e.numero(), e.descripcion()),
                      QStringLiteral("La empresa está ocupada por otro puesto; vuelva a intentarlo."));
        }
    };
    const QString insercion = QStringLiteral(R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))");
    {
        ConexionPrivada mia(f.ruta);
        prueba::EscritorRetenido otro(f.ruta, false);
        const struct {
            const char* nombre;
            std::function<void()> paso;
        } casos[] = {
            {"a transaction begun", [&] { Transaccion tr(mia); }},
            {"a kept statement", [&] {
                 Sentencia s(mia, insercion);
                 s.enlaza(0, 1);
                 s.ejecuta();
             }},
            {"a statement run once", [&] { ejecuta(mia, insercion, {2}); }},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nombre);
            ocupada(c.paso);
            EXPECT_FALSE(en_transaccion(mia));
        }
    }

    // The commit: with the rollback journal a reader keeps the writer from writing its pages.
    ConexionPrivada mia(f.ruta);
    ejecuta(mia, "PRAGMA journal_mode = DELETE");
    {
        QSqlDatabase lector = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lector"));
        lector.setDatabaseName(f.ruta);
        ASSERT_TRUE(lector.open());
        QSqlQuery q(lector);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
        {
            Transaccion tr(mia);
            ejecuta(mia, insercion, {3});
            ocupada([&] { tr.confirma(); });
        }
        EXPECT_FALSE(en_transaccion(mia));
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        lector.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lector"));
    EXPECT_EQ(valor_unico(mia, R"(SELECT count(*) FROM "Clientes")").toInt(), 0) << "nothing was written";
}

}  // namespace
}  // namespace tpv
