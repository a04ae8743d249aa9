// The mark that tells a save whether the file may have changed since a listing was read.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/marca_fichero.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// A mark of the file stays while nothing can have changed it, and differs once anything may have:
// a row written, a transaction undone (also when it leaves the rows as they were counted), a
// column list read again, another connection's commit; and the marks of two connections differ.
TEST(MarcaFichero, EqualOnlyWhileNothingMayHaveChanged)
{
    prueba::FicheroPrueba f;
    const auto inserta = [](const QSqlDatabase& db, int codigo) {
        Sentencia s(db, QStringLiteral(R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))"));
        s.enlaza(0, codigo);
        s.ejecuta();
    };
    const MarcaFichero inicial = marca_fichero(f.db());
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 0);
    EXPECT_EQ(marca_fichero(f.db()), inicial) << "a read changes nothing";
    {
        Transaccion t(f.db());
        EXPECT_EQ(marca_fichero(f.db()), inicial) << "nor a transaction begun";
        inserta(f.db(), 1);
        EXPECT_NE(marca_fichero(f.db()), inicial) << "a row written";
        t.confirma();
    }

    MarcaFichero dentro;
    {
        Transaccion t(f.db());
        inserta(f.db(), 2);
        dentro = marca_fichero(f.db());
    }
    EXPECT_NE(marca_fichero(f.db()), dentro) << "a transaction undone after the mark";

    const MarcaFichero antes = marca_fichero(f.db());
    olvida_columnas(f.db());
    EXPECT_NE(marca_fichero(f.db()), antes) << "the column lists read again";

    // Another connection's commit: seen from the next transaction (a save's), or the next read.
    ConexionPrivada otra(f.ruta);
    const MarcaFichero propia = marca_fichero(f.db());
    EXPECT_NE(marca_fichero(otra.db()), propia) << "another connection's mark";
    inserta(otra.db(), 3);
    {
        Transaccion t(f.db());
        EXPECT_NE(marca_fichero(f.db()), propia);
    }
    const MarcaFichero vista = marca_fichero(f.db());
    inserta(otra.db(), 4);
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 3);
    EXPECT_NE(marca_fichero(f.db()), vista);
}

}  // namespace
}  // namespace tpv
