// Partial indexes of the catalogue: made with their condition, told apart from a whole index of
// the same fields by the comparison with the file, and made again by the structure upgrade.
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "support/entorno.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// Builds a one-table catalogue and checks it against files whose indexes are intact, missing, or
// swapped between whole and partial in either direction. Each case creates its own file, alters it
// with raw SQL, compares it with the catalogue, completes it and compares again. The same
// catalogue drives creation, comparison and completion, so the texts expected by the test depend
// on the names and fields declared here.
Catalogo catalogo_parcial()
{
    Catalogo c;
    // Field order matters: the test's INSERT names no columns, so (2, 1) means Numero 2, Aplazado
    // 1.
    c.declara("Pendientes")
        .largo("Numero")
        .booleano("Aplazado")
        .clave("PEN_NUM", {"Numero"})
        .indice("PEN_TOD", {"Numero", "Aplazado"})
        .indice_parcial("PEN_APL", {"Numero"}, QStringLiteral("\"Aplazado\" <> 0"));
    return c;
}

TEST(IndiceParcial, IsMadeWithItsConditionAndTheUpgradeMakesItAgain)
{
    // In the file the index name is one quoted identifier with the table in front; the catalogue
    // and indices_fichero use plain PEN_APL.
    const QString Quita = QStringLiteral("DROP INDEX \"Pendientes.PEN_APL\"");
    const struct {
        const char* nombre;
        QStringList sql;
        const char* texto;  // the comparison's line before completing
    } casos[] = {
        {"as the catalogue makes it", {}, ""},
        {"missing", {Quita}, R"(Falta el índice "Pendientes"."PEN_APL")"},
        {"a whole index where a partial one is declared",
         {Quita, R"(CREATE INDEX "Pendientes.PEN_APL" ON "Pendientes" ("Numero"))"},
         R"(El índice "Pendientes"."PEN_APL" es distinto: no es parcial, se espera parcial)"},
        {"a partial index where a whole one is declared",
         {R"(DROP INDEX "Pendientes.PEN_TOD")",
          R"(CREATE INDEX "Pendientes.PEN_TOD" ON "Pendientes" ("Numero", "Aplazado") WHERE "Numero" > 0)"},
         R"(El índice "Pendientes"."PEN_TOD" es distinto: es parcial, se espera que no)"},
    };
    const Catalogo cat = catalogo_parcial();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
        crea_fichero(ruta, cat);
        ConexionPrivada con(ruta);
        for (const QString& sql : c.sql)
            ejecuta(con.db(), sql);
        EXPECT_EQ(compara_con_catalogo(con.db(), cat).texto(), QString::fromUtf8(c.texto));
        // Adding absent indexes is not enough here: in the swapped cases the name already exists
        // with the wrong condition.
        completa_fichero(con.db(), cat);
        EXPECT_TRUE(compara_con_catalogo(con.db(), cat).vacia());
        // SQLite keeps the statement's text, so spacing and quoting must match too.
        EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Pendientes.PEN_APL'"))
                      .toString(),
                  QStringLiteral("CREATE INDEX \"Pendientes.PEN_APL\" ON \"Pendientes\" (\"Numero\") WHERE \"Aplazado\" <> 0"));
        QStringList parciales;
        for (const IndiceFichero& i : indices_fichero(con.db(), QStringLiteral("Pendientes")))
            if (i.parcial)
                parciales << i.nombre;
        EXPECT_EQ(parciales, QStringList{QStringLiteral("PEN_APL")});
        // The index holds only the rows that meet its condition.
        ejecuta(con.db(), QStringLiteral("INSERT INTO \"Pendientes\" VALUES (1, 0), (2, 1), (3, 0)"));
        // INDEXED BY makes the query fail rather than fall back to a table scan, and the WHERE
        // repeats the index's condition so that SQLite may use it.
        EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT group_concat(\"Numero\") FROM \"Pendientes\" "
                                                       "INDEXED BY \"Pendientes.PEN_APL\" WHERE \"Aplazado\" <> 0"))
                      .toString(),
                  QStringLiteral("2"));
    }
}

}  // namespace
}  // namespace tpv
