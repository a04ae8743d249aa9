// Tables made from the catalogue, the file compared with it, and the structure changes of the
// upgrade.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/escritor.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Makes real files from a catalogue, reads their structure back from the engine, compares the two,
// and changes the structure while checking that stored rows survive. crea_fichero writes the
// tables, compara_con_catalogo gives the differences as lists and as text, and completa_fichero or
// reconstruye_tabla bring a file towards the catalogue. The FicheroAntiguo tests start from a file
// made with an older catalogue and holding a few rows, while cat is the structure to reach. Column
// lists are cached per connection, so some tests read them before a change and again after it.
TEST(Ddl, TheFileMadeFromTheCatalogueMatchesTheCatalogue)
{
    prueba::FicheroPrueba f;
    const DiferenciasFichero d = compara_con_catalogo(f.db(), f.cat);
    EXPECT_TRUE(d.vacia()) << d.texto().toStdString();
    // The agenda's table lives in its own file.
    EXPECT_FALSE(existe_tabla(f.db(), QStringLiteral("Telefonos")));

    const QList<ColumnaFichero> cols = columnas_fichero(f.db(), QStringLiteral("Clientes"));
    // The lines below index into cols, so a wrong count has to end the test here.
    ASSERT_EQ(cols.size(), f.tabla("Clientes").campos.size());
    EXPECT_EQ(cols[0].nombre, QStringLiteral("Codigo"));
    EXPECT_EQ(cols[0].tipo, QStringLiteral("INTEGER"));
    // SQLite keeps the declared type as text and does not enforce the length; the width matters
    // because the comparison with the catalogue reads it.
    EXPECT_EQ(cols[1].tipo, QStringLiteral("TEXT(40)"));
    EXPECT_EQ(cols[1].intercalacion, QStringLiteral("TPV"));
    EXPECT_EQ(cols[3].intercalacion, QStringLiteral("BINARY"));  // dates compare as plain text
    // A default comes back as SQL source, so an empty string is two quote characters; a column
    // without a default gives an empty text instead.
    EXPECT_EQ(cols[7].defecto, QStringLiteral("''"));

    const QList<IndiceFichero> ix = indices_fichero(f.db(), QStringLiteral("Lineas Facturas"));
    ASSERT_EQ(ix.size(), 3);
    EXPECT_EQ(ix[0].nombre, QStringLiteral("LFA_NUM"));
    // SQLite index names are shared by the whole database, so the stored name carries the table in
    // front and two tables can use the same catalogue name.
    EXPECT_EQ(ix[0].nombre_sql, QStringLiteral("Lineas Facturas.LFA_NUM"));
    EXPECT_TRUE(ix[0].unico);
    // The minus marks a descending field, read back from the file in the same notation the
    // catalogue uses.
    EXPECT_EQ(ix[1].campos, (QStringList{"-Fecha", "Numero"}));
    EXPECT_FALSE(ix[2].unico);
}

TEST(Ddl, AgendaInItsOwnFile)
{
    prueba::CarpetaTemporal carpeta;
    const Catalogo cat = prueba::catalogo_prueba();
    const QString ruta = carpeta.fichero(QStringLiteral("AGENDA.MDB"));
    // The third argument picks which of the catalogue's tables go into the file; left out, it
    // means those of the main file.
    crea_fichero(ruta, cat, QStringLiteral("AGENDA.MDB"));
    ConexionPrivada con(ruta);
    EXPECT_EQ(tablas_fichero(con), QStringList{"Telefonos"});
    // The comparison needs the same file name. Without it the main file's tables would be expected
    // and "Telefonos" would count as one too many.
    EXPECT_TRUE(compara_con_catalogo(con, cat, QStringLiteral("AGENDA.MDB")).vacia());
    // An existing file is never overwritten.
    EXPECT_THROW(crea_fichero(ruta, cat, QStringLiteral("AGENDA.MDB")), ErrorTPV);
    // The refused creation happened while con had the file open, and its table is still there.
    EXPECT_EQ(tablas_fichero(con), QStringList{"Telefonos"});
}

// An older file: "Clientes" without two later fields and with "NIF" narrower; "Lineas Facturas"
// without one of its indexes and with a column of its own.
class FicheroAntiguo : public ::testing::Test {
protected:
    // The order of these members matters: ruta is built from carpeta, and con, declared last, is
    // destroyed first, so the connection is closed before the folder object goes.
    prueba::CarpetaTemporal carpeta;
    Catalogo cat = prueba::catalogo_prueba();
    QString ruta = carpeta.fichero(QStringLiteral("02.MDB"));
    std::unique_ptr<ConexionPrivada> con;

    void SetUp() override
    {
        // The old catalogue is needed just while the file is made and filled; afterwards the tests
        // know the old structure from the file alone.
        Catalogo viejo;
        viejo.declara("Clientes")
            .texto("NIF", 10)
            .largo("Codigo")
            .texto("Razon Social", 40)
            .fecha("Fecha Alta")
            .moneda("Saldo")
            .clave("CLI_COD", {"Codigo"})
            .indice("CLI_NOM", {"Razon Social"});
        // The key is the one index declared, so both LFA_FEC and LFA_ART are missing from the
        // file.
        viejo.declara("Lineas Facturas")
            .largo("Numero")
            .largo("Linea")
            .texto("Articulo", 13)
            .doble("Cantidad", 1)
            .fecha("Fecha")
            .texto("Nota Vieja", 20)
            .clave("LFA_NUM", {"Numero", "Linea"});
        crea_fichero(ruta, viejo);
        con = std::make_unique<ConexionPrivada>(ruta);
        // The writers get the old tables, since the columns added by the new catalogue do not
        // exist in this file yet.
        Escritor e(con->db(), *viejo.tabla("Clientes"));
        e.inserta(QVariantMap{{"Codigo", 1}, {"Razon Social", "García"}, {"NIF", "12345678Z"}, {"Saldo", 10.5},
                              {"Fecha Alta", QDate(2001, 5, 2)}});
        // Nothing is given for the NIF, which is stored as null; the rebuilding test follows this
        // row to see that the null is not turned into the new default.
        e.inserta(QVariantMap{{"Codigo", 2}, {"Razon Social", "Pérez"}});
        Escritor l(con->db(), *viejo.tabla("Lineas Facturas"));
        l.inserta(QVariantMap{{"Numero", 7}, {"Linea", 1}, {"Articulo", "A1"}, {"Nota Vieja", "guardar"}});
    }
    QSqlDatabase db() const { return con->db(); }
};

TEST_F(FicheroAntiguo, TheComparisonTellsWhatIsMissing)
{
    const DiferenciasFichero d = compara_con_catalogo(db(), cat);
    EXPECT_TRUE(d.le_falta_algo());
    QStringList faltan;
    for (const auto& c : d.campos_faltan)
        faltan << c.tabla + "." + c.campo;
    // The missing fields come in the catalogue's order. "Lineas Facturas" adds none, as what it
    // lacks are indexes.
    EXPECT_EQ(faltan, (QStringList{"Clientes.Poblacion", "Clientes.Activo", "Clientes.Descuento"}));
    ASSERT_EQ(d.campos_distintos.size(), 1);
    EXPECT_EQ(d.campos_distintos[0].campo, QStringLiteral("NIF"));
    EXPECT_TRUE(d.campos_distintos[0].detalle.contains("TEXT(10)")) << d.campos_distintos[0].detalle.toStdString();
    // The order is judged apart from the missing fields: "Clientes" is listed because NIF stands
    // before fields that it should follow.
    EXPECT_TRUE(d.orden_distinto.contains("Clientes"));
    ASSERT_EQ(d.indices_faltan.size(), 2);
    EXPECT_EQ(d.indices_faltan[0].indice, QStringLiteral("LFA_FEC"));
    ASSERT_EQ(d.campos_sobran.size(), 1);
    EXPECT_EQ(d.campos_sobran[0].campo, QStringLiteral("Nota Vieja"));
}

TEST_F(FicheroAntiguo, RebuildingKeepsTheDataByName)
{
    // The rowid is noted before the rebuild, because copying rows into a new table could number
    // them afresh.
    const qint64 rowid = valor_unico(db(), R"(SELECT rowid FROM "Clientes" WHERE "Codigo" = 2)").toLongLong();
    // Besides checking the start, this puts the old column list in the cache, so the same call
    // after the rebuild shows that the list was dropped.
    ASSERT_EQ(columnas(db(), "Clientes").first(), QStringLiteral("NIF"));
    reconstruye_tabla(db(), *cat.tabla("Clientes"));
    EXPECT_EQ(columnas(db(), "Clientes"), cat.tabla("Clientes")->nombres_campos());  // cache forgotten

    QSqlQuery q = ejecuta(db(), R"(SELECT "Codigo", "Razon Social", "NIF", "Saldo", "Fecha Alta", "Activo"
                                   FROM "Clientes" ORDER BY "Codigo")");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("García"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("12345678Z"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 10.5);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2001-05-02"));
    // A boolean is stored as an integer, so the declared default false is read back as 0 and not
    // as a bool.
    EXPECT_EQ(q.value(5), QVariant(qint64(0)));  // not in the old file: the old rows take the default
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(2).isNull());  // a null NIF stays null
    // The query still stands on a row; finishing it releases its read before the connection is
    // used for more statements.
    q.finish();
    EXPECT_EQ(valor_unico(db(), R"(SELECT rowid FROM "Clientes" WHERE "Codigo" = 2)").toLongLong(), rowid);

    // The table now is the catalogue's, indexes and collation included.
    DiferenciasFichero d = compara_con_catalogo(db(), cat);
    // The other table was not rebuilt, so its differences may remain in d and just those of
    // "Clientes" are looked at.
    for (const auto& c : d.campos_distintos)
        EXPECT_NE(c.tabla, QStringLiteral("Clientes")) << d.texto().toStdString();
    EXPECT_FALSE(d.orden_distinto.contains("Clientes"));
    // The stored name is "García": this finds it thanks to the column's TPV collation, and under
    // BINARY no row would match.
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Codigo" FROM "Clientes" WHERE "Razon Social" = 'garcia')").toInt(), 1);
    // New rows take the declared defaults.
    ejecuta(db(), R"(INSERT INTO "Clientes" ("Codigo") VALUES (3))");
    // The row went in through plain SQL, without an Escritor, so the 0 comes from the default
    // written in the table itself.
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Activo" FROM "Clientes" WHERE "Codigo" = 3)").toInt(), 0);
    EXPECT_EQ(valor_unico(db(), R"(SELECT "NIF" FROM "Clientes" WHERE "Codigo" = 3)").toString(), QString(""));
}

TEST_F(FicheroAntiguo, RebuildingKeepsTheColumnsTheCatalogueDoesNotDeclare)
{
    reconstruye_tabla(db(), *cat.tabla("Lineas Facturas"));
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Nota Vieja" FROM "Lineas Facturas" WHERE "Numero" = 7)").toString(),
              QStringLiteral("guardar"));
    // Columns unknown to the catalogue are placed after the declared ones, so the declared fields
    // keep their catalogue positions.
    EXPECT_EQ(columnas(db(), "Lineas Facturas").last(), QStringLiteral("Nota Vieja"));
    EXPECT_TRUE(existe_indice(db(), "Lineas Facturas", "LFA_ART"));
}

TEST_F(FicheroAntiguo, AFailedRebuildTouchesNothing)
{
    // Two names equal under the collation cannot share the new unique key.
    Catalogo otro;
    otro.declara("Clientes").texto("Razon Social", 40).clave("CLI_RS", {"Razon Social"});
    // Row 1 becomes "Perez" and row 2 "PÉREZ". The old table takes both, as its index on the name
    // is not unique; the new key sees them as duplicates and makes the rebuild fail.
    ejecuta(db(), R"(UPDATE "Clientes" SET "Razon Social" = CASE "Codigo" WHEN 1 THEN 'Perez' ELSE 'PÉREZ' END)");
    EXPECT_THROW(reconstruye_tabla(db(), *otro.tabla("Clientes")), ErrorTPV);
    EXPECT_EQ(columnas(db(), "Clientes").first(), QStringLiteral("NIF"));
    EXPECT_EQ(valor_unico(db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 2);
    // The failure must also end the transaction: one left open would keep its lock and take in
    // whatever this connection wrote next.
    EXPECT_FALSE(en_transaccion(db()));
}

TEST_F(FicheroAntiguo, CompletingAddsWhatIsMissingWithoutLosingData)
{
    // This also loads the column list without "Activo", so finding the field after completing
    // shows that the cached list was renewed.
    ASSERT_FALSE(tiene_columna(db(), "Clientes", "Activo"));
    // The result has one text for each change made. With rebuilding off, missing fields and
    // indexes are added, but a field of another width is left alone.
    const QStringList hecho = completa_fichero(db(), cat, QString(), /*reconstruyeDistintos=*/false);
    EXPECT_TRUE(hecho.contains(QStringLiteral("Campo añadido: \"Clientes\".\"Activo\""))) << hecho.join('\n').toStdString();
    EXPECT_TRUE(hecho.contains(QStringLiteral("Índice creado: \"Lineas Facturas\".\"LFA_FEC\"")));
    EXPECT_TRUE(tiene_columna(db(), "Clientes", "Activo"));
    // The added fields stand after the old ones; the NIF stays as it was.
    EXPECT_EQ(columnas(db(), "Clientes").last(), QStringLiteral("Descuento"));
    DiferenciasFichero d = compara_con_catalogo(db(), cat);
    EXPECT_TRUE(d.campos_faltan.isEmpty());
    EXPECT_TRUE(d.indices_faltan.isEmpty());
    // The one left is the NIF, still TEXT(10) where the catalogue has TEXT(15).
    EXPECT_EQ(d.campos_distintos.size(), 1);
    // Stored rows read the default of the added field.
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Activo" FROM "Clientes" WHERE "Codigo" = 1)").toInt(), 0);

    // A second run finds nothing to do; with rebuilding, the NIF is widened and the order made.
    EXPECT_TRUE(completa_fichero(db(), cat, QString(), false).isEmpty());
    // The first true allows rebuilding tables whose fields differ, which widens the NIF; the
    // second also asks for the catalogue's field order, which adding columns at the end cannot
    // give.
    completa_fichero(db(), cat, QString(), true, true);
    d = compara_con_catalogo(db(), cat);
    EXPECT_FALSE(d.le_falta_algo()) << d.texto().toStdString();
    EXPECT_TRUE(d.orden_distinto.isEmpty()) << d.texto().toStdString();
    EXPECT_EQ(valor_unico(db(), R"(SELECT "NIF" FROM "Clientes" WHERE "Codigo" = 1)").toString(),
              QStringLiteral("12345678Z"));
}

TEST_F(FicheroAntiguo, FieldChanges)
{
    // The result tells whether something was done: true when the field is added, false when it is
    // already there. A field the catalogue does not declare has no definition to add, so it
    // throws.
    EXPECT_TRUE(anade_campo(db(), *cat.tabla("Clientes"), "Poblacion"));
    EXPECT_FALSE(anade_campo(db(), *cat.tabla("Clientes"), "Poblacion"));
    EXPECT_THROW(anade_campo(db(), *cat.tabla("Clientes"), "Inventado"), ErrorTPV);
    // Renaming and deleting take plain names and not a Tabla, so they also work on a field the
    // catalogue does not know, such as "Localidad".
    renombra_campo(db(), "Clientes", "Poblacion", "Localidad");
    EXPECT_TRUE(tiene_columna(db(), "Clientes", "Localidad"));
    EXPECT_FALSE(tiene_columna(db(), "Clientes", "Poblacion"));
    borra_campo(db(), "Clientes", "Localidad");
    EXPECT_FALSE(tiene_columna(db(), "Clientes", "Localidad"));
    EXPECT_TRUE(crea_indice(db(), *cat.tabla("Lineas Facturas"), "LFA_ART"));
    EXPECT_FALSE(crea_indice(db(), *cat.tabla("Lineas Facturas"), "LFA_ART"));
}

TEST(Ddl, ACounterThatIsTheKeyIsNumberedByTheEngine)
{
    prueba::CarpetaTemporal carpeta;
    Catalogo c;
    c.declara("Notas").contador("Id").texto("Texto", 20).clave("NOT_ID", {"Id"});
    const QString ruta = carpeta.fichero(QStringLiteral("03.MDB"));
    crea_fichero(ruta, c);
    ConexionPrivada con(ruta);
    Escritor e(con, *c.tabla("Notas"));
    // No Id is given: inserta returns the number the engine chose, which the query below compares
    // with the stored one.
    const qint64 a = e.inserta(QVariantMap{{"Texto", "uno"}});
    const qint64 b = e.inserta(QVariantMap{{"Texto", "dos"}});
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(valor_unico(con, R"(SELECT "Id" FROM "Notas" WHERE "Texto" = 'dos')").toLongLong(), b);
    // SQLite numbers an INTEGER PRIMARY KEY by itself, and such a key needs no separate index; the
    // comparison must still accept NOT_ID as present.
    EXPECT_TRUE(compara_con_catalogo(con, c).vacia()) << compara_con_catalogo(con, c).texto().toStdString();
}

// The file's structure read at once is the structure read table by table.
void espera_mismo_esquema(QSqlDatabase db)
{
    const EsquemaFichero e = lee_esquema(db);
    // An ASSERT inside this helper ends the helper alone; the test that called it goes on with its
    // next line.
    ASSERT_EQ(e.tablas.size(), tablas_fichero(db).size());
    for (const TablaFichero& t : e.tablas) {
        SCOPED_TRACE(t.nombre.toStdString());
        const TablaFichero sola = lee_tabla_fichero(db, t.nombre);
        EXPECT_EQ(sola.nombre, t.nombre);
        ASSERT_EQ(sola.columnas.size(), t.columnas.size());
        for (int i = 0; i < t.columnas.size(); ++i) {
            const ColumnaFichero &a = t.columnas[i], &b = sola.columnas[i];
            // Putting the properties into one list makes a failure print both columns whole, with
            // the flag as 0 or 1.
            EXPECT_EQ(QStringList({a.nombre, a.tipo, a.intercalacion, a.defecto, QString::number(a.requerido)}),
                      QStringList({b.nombre, b.tipo, b.intercalacion, b.defecto, QString::number(b.requerido)}));
        }
        ASSERT_EQ(sola.indices.size(), t.indices.size());
        for (int i = 0; i < t.indices.size(); ++i) {
            const IndiceFichero &a = t.indices[i], &b = sola.indices[i];
            EXPECT_EQ(QStringList({a.nombre, a.nombre_sql, a.campos.join(','), QString::number(a.unico)}),
                      QStringList({b.nombre, b.nombre_sql, b.campos.join(','), QString::number(b.unico)}));
        }
    }
}

TEST_F(FicheroAntiguo, TheSchemaReadAtOnceIsThatOfEachTable)
{
    espera_mismo_esquema(db());
    // The second comparison runs on a mixed structure, to cover columns that came from ALTER TABLE
    // as well as those of the original CREATE TABLE.
    completa_fichero(db(), cat, QString(), false);  // half done: fields appended, NIF still narrow
    espera_mismo_esquema(db());
    // An unknown table is not an error here: the result comes back with an empty name, which is
    // how a caller can tell.
    EXPECT_EQ(lee_tabla_fichero(db(), QStringLiteral("No Existe")).nombre, QString());
}

// Each kind of difference on a file made from the catalogue, as the comparison tells it, whether
// completing the file would change something, and the file as the catalogue after completing it.
TEST(Ddl, EachDifferenceAndWhatCompletingDoes)
{
    // The sql statements run in order on a fresh file, and texto is compared with the whole text
    // of the comparison, so a case must cause exactly one difference.
    struct Caso {
        const char* nombre;
        QStringList sql;
        const char* texto;         // the comparison's line
        bool completaSinRehacer;   // something to do without rebuilding or reordering
    };
    // ADD COLUMN puts a column last. NIF can be dropped and added again without an order
    // difference because it is the catalogue's last field; "Poblacion", treated the same way,
    // gives the order case. Both can be dropped because no index uses them. The index cases reuse
    // the stored name, table prefix included, so the index is reported as different and not as
    // missing.
    const Caso casos[] = {
        {"falta una tabla", {R"(DROP TABLE "Lineas Facturas")"}, R"(Falta la tabla "Lineas Facturas")", true},
        {"falta un campo", {R"(ALTER TABLE "Clientes" DROP COLUMN "NIF")"}, R"(Falta el campo "Clientes"."NIF")", true},
        {"falta un índice", {R"(DROP INDEX "Lineas Facturas.LFA_ART")"},
         R"(Falta el índice "Lineas Facturas"."LFA_ART")", true},
        {"índice con otros campos",
         {R"(DROP INDEX "Lineas Facturas.LFA_ART")", R"(CREATE INDEX "Lineas Facturas.LFA_ART" ON "Lineas Facturas" ("Fecha"))"},
         R"(El índice "Lineas Facturas"."LFA_ART" es distinto: campos Fecha, se espera Articulo)", true},
        {"índice que deja de ser único",
         {R"(DROP INDEX "Clientes.CLI_COD")", R"(CREATE INDEX "Clientes.CLI_COD" ON "Clientes" ("Codigo"))"},
         R"(El índice "Clientes"."CLI_COD" es distinto: no es único, se espera único)", true},
        {"campo más estrecho",
         {R"(ALTER TABLE "Clientes" DROP COLUMN "NIF")", R"(ALTER TABLE "Clientes" ADD COLUMN "NIF" TEXT(10) DEFAULT '' COLLATE TPV)"},
         "El campo \"Clientes\".\"NIF\" es distinto: tipo TEXT(10), se espera TEXT(15)", false},
        {"texto sin la intercalación",
         {R"(ALTER TABLE "Clientes" DROP COLUMN "NIF")", R"(ALTER TABLE "Clientes" ADD COLUMN "NIF" TEXT(15) DEFAULT '')"},
         "El campo \"Clientes\".\"NIF\" es distinto: intercalación BINARY, se espera TPV", false},
        {"otro valor por defecto",
         {R"(ALTER TABLE "Clientes" DROP COLUMN "NIF")", R"(ALTER TABLE "Clientes" ADD COLUMN "NIF" TEXT(15) COLLATE TPV)"},
         "El campo \"Clientes\".\"NIF\" es distinto: defecto [], se espera ['']", false},
        {"campos en otro orden",
         {R"(ALTER TABLE "Clientes" DROP COLUMN "Poblacion")", R"(ALTER TABLE "Clientes" ADD COLUMN "Poblacion" TEXT(30) COLLATE TPV)"},
         R"(Los campos de "Clientes" están en otro orden)", false},
        {"sobra un campo", {R"(ALTER TABLE "Clientes" ADD COLUMN "Propio" INTEGER)"}, R"(Sobra el campo "Clientes"."Propio")", false},
        {"sobra una tabla", {R"(CREATE TABLE "Propia" ("A" INTEGER))"}, R"(Sobra la tabla "Propia")", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new file for each case keeps one case's changes out of the next comparison.
        prueba::FicheroPrueba f;
        for (const QString& sql : c.sql)
            ejecuta(f.db(), sql);
        const DiferenciasFichero d = compara_con_catalogo(f.db(), f.cat);
        EXPECT_EQ(d.texto(), QString::fromUtf8(c.texto));
        // The decision taken from the differences alone must agree with the real run below, which
        // returns an empty list exactly when there was nothing to do.
        EXPECT_EQ(hay_que_completar(d, false, false), c.completaSinRehacer);
        EXPECT_EQ(completa_fichero(f.db(), f.cat, QString(), false).isEmpty(), !c.completaSinRehacer);
        // The second run may rebuild and reorder, which settles the cases the first one left, such
        // as the narrow NIF, and puts a field added again at the end back in its place.
        completa_fichero(f.db(), f.cat, QString(), true, true);
        const DiferenciasFichero despues = compara_con_catalogo(f.db(), f.cat);
        // The question is whether work remains, not whether the comparison is empty, so an extra
        // table or field still present does not fail the case.
        EXPECT_FALSE(hay_que_completar(despues, true, true)) << despues.texto().toStdString();
    }
}

// A file that lacks nothing is only read: completing it needs no write lock, so it goes through
// while another connection is writing.
TEST(Ddl, CompletingAnUpToDateFileAsksNoWriteLock)
{
    prueba::FicheroPrueba f;
    ConexionPrivada otra(f.ruta);
    // The transaction is declared after its connection and so ends before it. It is not confirmed,
    // so the insert below keeps the write lock until the test is over.
    Transaccion escribe(otra);
    ejecuta(otra, R"(INSERT INTO "Clientes" ("Codigo") VALUES (1))");
    // Even with rebuilding and reordering allowed, the list is empty. In WAL mode a reader is not
    // stopped by the writer, while an attempt to write would wait and then fail as busy.
    EXPECT_TRUE(completa_fichero(f.db(), f.cat, QString(), true, true).isEmpty());
    EXPECT_FALSE(en_transaccion(f.db()));
}

}  // namespace
}  // namespace tpv
