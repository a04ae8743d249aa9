// The mark that tells a save whether the file may have changed since a listing was read.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/marca_fichero.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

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

// A table's mark stays while other tables are written and committed, and differs once a row of
// it may have changed: written (its name in any case), written and then undone by a transaction,
// a savepoint or the engine's own rollback, emptied at once, changed by another connection's
// commit, its columns read again, or the engine's hook taken by something else.
TEST(MarcaTabla, StaysWhileOtherTablesAreWrittenAndDiffersOnceItsRowsMayHaveChanged)
{
    prueba::FicheroPrueba f;
    const QString clientes = QStringLiteral("Clientes");
    const auto escribe = [](const QSqlDatabase& db, const char* sql, int valor) {
        Sentencia s(db, QString::fromUtf8(sql));
        s.enlaza(0, valor);
        s.ejecuta();
    };
    escribe(f.db(), R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))", 1);
    const MarcaTabla inicial = marca_tabla(f.db(), clientes);
    EXPECT_EQ(marca_tabla(f.db(), clientes), inicial);
    {
        Transaccion t(f.db());
        escribe(f.db(), R"(INSERT INTO "Lineas Facturas" ("Numero", "Linea") VALUES (?, 1))", 1);
        t.confirma();
    }
    EXPECT_EQ(marca_tabla(f.db(), clientes), inicial) << "another table's rows, committed";

    // Each case's change comes after the mark; what comes before it (a write of the table in a
    // transaction still open) is what the mark saw.
    ConexionPrivada otra(f.ruta);
    std::optional<Transaccion> exterior, interior;
    const auto escribe_saldo = [&] { escribe(f.db(), R"(UPDATE "Clientes" SET "Saldo" = ? WHERE "Codigo" = 1)", 5); };
    const struct {
        const char* nombre;
        std::function<void()> antes, cambia, despues = [] {};
    } casos[] = {
        {"a row written, the table named in other case", [] {},
         [&] { escribe(f.db(), R"(INSERT INTO "CLIENTES" ("Codigo") VALUES (?))", 2); }},
        {"a write undone by its transaction", [&] { interior.emplace(f.db()), escribe_saldo(); },
         [&] { interior.reset(); }},
        {"a write undone by its savepoint",
         [&] {
             exterior.emplace(f.db());
             interior.emplace(f.db());
             escribe_saldo();
         },
         [&] { interior.reset(); }, [&] { exterior->confirma(), exterior.reset(); }},
        {"a write undone by the engine's own rollback",
         [&] {
             ejecuta(f.db(), QStringLiteral("BEGIN"));
             escribe_saldo();
         },
         [&] { ejecuta(f.db(), QStringLiteral("ROLLBACK")); }},
        {"the table emptied at once", [] {}, [&] { ejecuta(f.db(), QStringLiteral(R"(DELETE FROM "Clientes")")); }},
        {"another connection's commit", [] {},
         [&] { escribe(otra.db(), R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))", 3); }},
        {"the column lists read again", [] {}, [&] { olvida_columnas(f.db()); }},
        // Something else took the engine's hook: the writes it did not see cannot be told.
        {"the watch of the writes taken away", [] {},
         [&] { sqlite3_update_hook(manejador_sqlite(f.db()), nullptr, nullptr); }},
        {"a row written after that", [] {},
         [&] { escribe(f.db(), R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))", 4); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.antes();
        const MarcaTabla antes = marca_tabla(f.db(), clientes);
        c.cambia();
        EXPECT_NE(marca_tabla(f.db(), clientes), antes);
        c.despues();
    }
    EXPECT_NE(marca_tabla(otra.db(), clientes), marca_tabla(f.db(), clientes)) << "two connections";
}

}  // namespace
}  // namespace tpv
