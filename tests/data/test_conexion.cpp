// Connections: the shared one and private ones, prepared alike; files that are missing or are
// not databases.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "base/variables.h"

#include <QFile>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tpv
