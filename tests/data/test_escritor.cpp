// The writer: fields the file lacks are skipped, keys compare as the collation does; and the
// transaction that keeps a save of several rows whole.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "support/error_prueba.h"

#include <gtest/gtest.h>

#include <limits>

namespace tpv {
namespace {

// A file whose "Clientes" is older than the catalogue: no "Poblacion" and no "Activo".
class EscritorFicheroAntiguo : public ::testing::Test {
protected:
    prueba::CarpetaTemporal carpeta;
    Catalogo cat = prueba::catalogo_prueba();
    std::unique_ptr<ConexionPrivada> con;

    void SetUp() override
    {
        Catalogo viejo;
        viejo.declara("Clientes").largo("Codigo").texto("Razon Social", 40).moneda("Saldo").clave("CLI_COD", {"Codigo"});
        const QString ruta = carpeta.fichero(QStringLiteral("05.MDB"));
        crea_fichero(ruta, viejo);
        con = std::make_unique<ConexionPrivada>(ruta);
    }
    QSqlDatabase db() const { return con->db(); }
};

TEST_F(EscritorFicheroAntiguo, SkipsTheFieldsTheFileLacks)
{
    Escritor e(db(), *cat.tabla("Clientes"));
    e.inserta(ListaValores{{"Codigo", 1}, {"Razon Social", "García"}, {"Poblacion", "Soria"}, {"Activo", true},
                           {"Saldo", 12.345678}});
    EXPECT_EQ(e.omitidos(), (QStringList{"Poblacion", "Activo"}));
    QSqlQuery q = ejecuta(db(), R"(SELECT "Codigo", "Razon Social", "Saldo" FROM "Clientes")");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("García"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.3457);  // currency keeps four decimals
    q.finish();

    EXPECT_EQ(e.actualiza(QVariantMap{{"Codigo", 1}}, QVariantMap{{"Activo", false}}), 0);  // nothing to write
    EXPECT_EQ(e.omitidos(), QStringList{"Activo"});
    EXPECT_EQ(e.actualiza(QVariantMap{{"Codigo", 1}}, QVariantMap{{"Poblacion", "Soria"}, {"Saldo", 3}}), 1);

    // Once the field exists (and the column list is read again), it is written.
    ejecuta(db(), R"(ALTER TABLE "Clientes" ADD COLUMN "Poblacion" TEXT(30) COLLATE TPV)");
    olvida_columnas(db());
    e.actualiza(QVariantMap{{"Codigo", 1}}, QVariantMap{{"Poblacion", "Soria"}});
    EXPECT_TRUE(e.omitidos().isEmpty());
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Poblacion" FROM "Clientes")").toString(), QStringLiteral("Soria"));
}

TEST_F(EscritorFicheroAntiguo, KeysAndErrors)
{
    Escritor e(db(), *cat.tabla("Clientes"));
    e.inserta(QVariantMap{{"Codigo", 1}, {"Razon Social", "García"}});
    e.inserta(QVariantMap{{"Codigo", 2}, {"Razon Social", "Pérez"}});
    // A text key compares as the collation does.
    EXPECT_EQ(e.actualiza(QVariantMap{{"Razon Social", "GARCIA"}}, QVariantMap{{"Saldo", 5}}), 1);
    // An empty key would touch every row: refused.
    EXPECT_THROW(e.actualiza(QVariantMap{}, QVariantMap{{"Saldo", 0}}), ErrorTPV);
    EXPECT_THROW(e.borra(QVariantMap{}), ErrorTPV);
    // A key field the file lacks is an error, not a skip.
    EXPECT_THROW(e.borra(QVariantMap{{"Poblacion", "Soria"}}), ErrorTPV);
    // The unique key refuses a second row with the same code, and nothing changes.
    EXPECT_THROW(e.inserta(QVariantMap{{"Codigo", 2}, {"Razon Social", "Otro"}}), ErrorTPV);
    EXPECT_EQ(valor_unico(db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 2);

    EXPECT_TRUE(e.guarda(QVariantMap{{"Codigo", 3}}, QVariantMap{{"Razon Social", "Nuevo"}}));
    EXPECT_FALSE(e.guarda(QVariantMap{{"Codigo", 3}}, QVariantMap{{"Razon Social", "Cambiado"}, {"codigo", 3}}));
    EXPECT_EQ(valor_unico(db(), R"(SELECT "Razon Social" FROM "Clientes" WHERE "Codigo" = 3)").toString(),
              QStringLiteral("Cambiado"));
    EXPECT_EQ(e.borra(QVariantMap{{"Codigo", 3}}), 1);
    const qint64 fila = valor_unico(db(), R"(SELECT rowid FROM "Clientes" WHERE "Codigo" = 2)").toLongLong();
    EXPECT_EQ(e.actualiza_fila(fila, QVariantMap{{"Saldo", 9}}), 1);
    EXPECT_EQ(e.borra_fila(fila), 1);
    EXPECT_EQ(valor_unico(db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 1);
}

// A key's condition is made for what the key holds: the same fields with a value or NULL by
// turns, one field or two, on a file that has the field and on one that lacks it; a value that
// does not convert and a field the file lacks are refused as they always were.
TEST_F(EscritorFicheroAntiguo, AKeysConditionIsMadeForWhatItHolds)
{
    const QString ruta = carpeta.fichero(QStringLiteral("06.MDB"));
    crea_fichero(ruta, cat);
    ConexionPrivada actual(ruta);
    for (const QSqlDatabase& base : {db(), actual.db()}) {
        SCOPED_TRACE(base.connectionName().toStdString());
        Escritor e(base, *cat.tabla("Clientes"));
        e.inserta(QVariantMap{{"Codigo", 1}, {"Razon Social", "García"}});
        e.inserta(QVariantMap{{"Codigo", 2}});
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            EXPECT_EQ(e.actualiza(QVariantMap{{"Razon Social", QVariant()}}, QVariantMap{{"Saldo", 5}}), 1);
            EXPECT_EQ(e.actualiza(QVariantMap{{"Razon Social", "garcia"}}, QVariantMap{{"Saldo", 6}}), 1);
            EXPECT_EQ(Escritor(base, *cat.tabla("Clientes"))
                          .actualiza(QVariantMap{{"Codigo", 2}, {"Razon Social", QVariant()}}, QVariantMap{{"Saldo", 7}}),
                      1);
            EXPECT_EQ(e.actualiza(QVariantMap{{"Codigo", 1}, {"Razon Social", "García"}}, QVariantMap{{"Saldo", 8}}), 1);
            EXPECT_EQ(e.actualiza(QVariantMap{{"Codigo", 2}, {"Razon Social", "García"}}, QVariantMap{{"Saldo", 9}}), 0);
        }
        EXPECT_EQ(valor_unico(base, R"(SELECT group_concat("Saldo") FROM "Clientes" ORDER BY "Codigo")").toString(),
                  QStringLiteral("8.0,7.0"));
        EXPECT_EQ(prueba::error_de([&] { e.actualiza(QVariantMap{{"Codigo", "x"}}, QVariantMap{{"Saldo", 1}}); }),
                  prueba::error_de([&] { Escritor(base, *cat.tabla("Clientes")).borra(QVariantMap{{"Codigo", "x"}}); }));
        EXPECT_NE(prueba::error_de([&] { e.actualiza(QVariantMap{{"Codigo", "x"}}, QVariantMap{{"Saldo", 1}}); }), 0);
    }
    // A field only the current file has: a condition there, a refusal on the older file.
    Escritor(actual.db(), *cat.tabla("Clientes")).actualiza(QVariantMap{{"Codigo", 1}}, QVariantMap{{"Poblacion", "Soria"}});
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EXPECT_EQ(Escritor(actual.db(), *cat.tabla("Clientes"))
                      .actualiza(QVariantMap{{"Poblacion", "soria"}}, QVariantMap{{"Saldo", 3}}),
                  1);
        EXPECT_EQ(prueba::error_de([&] {
                      Escritor(db(), *cat.tabla("Clientes")).actualiza(QVariantMap{{"Poblacion", "x"}}, QVariantMap{{"Saldo", 3}});
                  }),
                  ErrorElementoNoEncontrado);
    }
}

// What a list of fields needs is worked out once and kept, per connection: the same fields
// written by turns into the older file and into a current one skip only what each file lacks;
// and each writer converts by its own table's types, also for a shape another writer made.
TEST_F(EscritorFicheroAntiguo, EachConnectionAndEachWriterKeepsItsOwn)
{
    const QString ruta = carpeta.fichero(QStringLiteral("06.MDB"));
    crea_fichero(ruta, cat);
    ConexionPrivada actual(ruta);
    Tabla doble = *cat.tabla("Clientes");
    for (Campo& c : doble.campos)
        if (c.nombre == QLatin1String("Saldo"))
            c.tipo = TipoCampo::Doble;

    for (int codigo = 1; codigo <= 3; ++codigo) {
        SCOPED_TRACE(codigo);
        const ListaValores fila{{"Codigo", codigo}, {"Razon Social", "García"}, {"Poblacion", "Soria"}, {"Saldo", 12.345678}};
        Escritor antiguo(db(), *cat.tabla("Clientes"));
        antiguo.inserta(fila);
        EXPECT_EQ(antiguo.omitidos(), QStringList{"Poblacion"});
        Escritor nuevo(actual.db(), codigo == 2 ? doble : *cat.tabla("Clientes"));
        nuevo.inserta(fila);
        EXPECT_TRUE(nuevo.omitidos().isEmpty());
        EXPECT_DOUBLE_EQ(valor_unico(actual.db(), R"(SELECT "Saldo" FROM "Clientes" WHERE "Codigo" = ?)", {codigo}).toDouble(),
                         codigo == 2 ? 12.345678 : 12.3457);  // currency keeps four decimals, a double all
    }
    EXPECT_EQ(valor_unico(actual.db(), R"(SELECT count(*) FROM "Clientes" WHERE "Poblacion" = 'Soria')").toInt(), 3);
    EXPECT_EQ(valor_unico(db(), R"(SELECT count(*) FROM "Clientes")").toInt(), 3);
}

// Every value a save writes lands in the file as the field's conversion makes it and a statement
// binds what comes out: the same kind of value and the same value, also for the texts, numbers and
// days a writer binds on its own; and what the conversion refuses, the writer refuses.
TEST(Escritor, WritesEachValueAsTheFieldsConversion)
{
    prueba::CarpetaTemporal carpeta;
    Catalogo cat;
    cat.declara("Tipos")
        .largo("Codigo").byte("B").entero("E").largo("L").simple("S").doble("D").moneda("M").booleano("K")
        .fecha("F").texto("T", 250).memo("X").clave("TIP_COD", {"Codigo"});
    const QString ruta = carpeta.fichero(QStringLiteral("07.MDB"));
    crea_fichero(ruta, cat);
    ConexionPrivada con(ruta);
    const Tabla& t = *cat.tabla("Tipos");
    const QStringList campos{"B", "E", "L", "S", "D", "M", "K", "F", "T", "X"};
    const QList<QVariantList> filas{
        {255, -32768, 2147483647, 3, qint64(1) << 40, 12.345678, true, QDate(2024, 2, 29), "García", "abc"},
        {0, 32767, -2147483647 - 1, 0.1, -7, -0.00005, false, FechaVacia, "", QString(200, QLatin1Char('a'))},
        {QVariant(), 7, 8, 2.5f, 9e12, 1, QVariant(), QDate(999, 1, 1), QString(), QString::fromUtf8("ñ€")},
        {"", "12", "-3", "1.5", "2.5", "3", 1, QDate(), 42, QDate(2024, 1, 2)},
        {1.0, 2.0, 3.0, 4, 5, 6, 0, QDateTime(QDate(2024, 3, 4), QTime(10, 11, 12)), 1.5, true},
    };
    for (int n = 0; n < filas.size(); ++n) {
        SCOPED_TRACE(n);
        ListaValores valores{{"Codigo", 2 * n}};
        for (int i = 0; i < campos.size(); ++i)
            valores.append({campos[i], filas[n][i]});
        Escritor(con.db(), t).inserta(valores);
        // The same values converted one by one and bound by a statement of their own.
        QString sql = QStringLiteral(R"(INSERT INTO "Tipos" ("Codigo")");
        for (const QString& c : campos)
            sql += QStringLiteral(", \"%1\"").arg(c);
        sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(campos.size()) + QLatin1Char(')');
        Sentencia s(con.db(), sql);
        s.enlaza(0, 2 * n + 1);
        for (int i = 0; i < campos.size(); ++i)
            s.enlaza(i + 1, valor_para_campo(*t.campo(campos[i]), filas[n][i]));
        s.siguiente();
        for (const QString& c : campos) {
            SCOPED_TRACE(c.toStdString());
            const QString leido = QStringLiteral(R"(SELECT typeof("%1") || ':' || quote("%1") FROM "Tipos" WHERE "Codigo" = ?)").arg(c);
            EXPECT_EQ(valor_unico(con.db(), leido, {2 * n}).toString(), valor_unico(con.db(), leido, {2 * n + 1}).toString());
        }
    }
    // Out of the field's range, or not a figure: refused, and nothing is written.
    for (const auto& [campo, valor] : QList<QPair<QString, QVariant>>{
             {"B", 256}, {"E", 40000}, {"L", qint64(1) << 40}, {"D", std::numeric_limits<double>::infinity()},
             {"M", 1e300}, {"S", "x"}, {"K", "quizá"}, {"F", 3}}) {
        SCOPED_TRACE(campo.toStdString());
        EXPECT_THROW(Escritor(con.db(), t).inserta(ListaValores{{"Codigo", 100}, {campo, valor}}), ErrorTPV);
        EXPECT_THROW(valor_para_campo(*t.campo(campo), valor), ErrorTPV);
    }
    EXPECT_EQ(valor_unico(con.db(), R"(SELECT count(*) FROM "Tipos")").toInt(), 2 * filas.size());
}

class TransaccionPrueba : public ::testing::Test {
protected:
    prueba::FicheroPrueba f;
    int filas() { return valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes")").toInt(); }
    void inserta(int codigo) { Escritor(f.db(), f.tabla("Clientes")).inserta(QVariantMap{{"Codigo", codigo}}); }
};

TEST_F(TransaccionPrueba, CommitKeepsAndLeavingWithoutCommitUndoes)
{
    {
        Transaccion tr(f.db());
        inserta(1);
        inserta(2);
        tr.confirma();
    }
    EXPECT_EQ(filas(), 2);
    try {
        Transaccion tr(f.db());
        inserta(3);
        inserta(1);  // the key is taken: the whole save fails
        tr.confirma();
    } catch (const ErrorTPV&) {
    }
    EXPECT_EQ(filas(), 2);
    EXPECT_FALSE(en_transaccion(f.db()));
}

TEST_F(TransaccionPrueba, TheyNest)
{
    Transaccion fuera(f.db());
    inserta(1);
    {
        Transaccion dentro(f.db());
        inserta(2);
    }  // only the inner part is undone
    EXPECT_EQ(filas(), 1);
    {
        Transaccion dentro(f.db());
        inserta(3);
        dentro.confirma();
    }
    EXPECT_TRUE(en_transaccion(f.db()));
    fuera.deshaz();
    EXPECT_EQ(filas(), 0);
    EXPECT_FALSE(en_transaccion(f.db()));
}

// Three depths open at once: each one undone or kept undoes or keeps only its own rows and the
// rows of those inside it, however many were open before it.
TEST_F(TransaccionPrueba, EachDepthUndoesOnlyItsOwnPart)
{
    Transaccion fuera(f.db());
    inserta(1);
    {
        Transaccion medio(f.db());
        inserta(2);
        {
            Transaccion dentro(f.db());
            inserta(3);
        }  // 3 undone
        {
            Transaccion dentro(f.db());
            inserta(4);
            dentro.confirma();
        }
        EXPECT_EQ(filas(), 3);  // 1, 2, 4
        medio.confirma();
    }
    {
        Transaccion medio(f.db());
        inserta(5);
        {
            Transaccion dentro(f.db());
            inserta(6);
            dentro.confirma();
        }
    }  // 5 and 6 undone with it
    EXPECT_EQ(filas(), 3);
    fuera.confirma();
    EXPECT_FALSE(en_transaccion(f.db()));
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT group_concat("Codigo") FROM (SELECT "Codigo" FROM "Clientes" ORDER BY 1))")
                  .toString(),
              QStringLiteral("1,2,4"));
}

TEST_F(TransaccionPrueba, AnotherConnectionDoesNotSeeWhatIsUncommitted)
{
    ConexionPrivada otra(f.ruta);
    Transaccion tr(f.db());
    inserta(1);
    EXPECT_EQ(valor_unico(otra, R"(SELECT count(*) FROM "Clientes")").toInt(), 0);
    tr.confirma();
    EXPECT_EQ(valor_unico(otra, R"(SELECT count(*) FROM "Clientes")").toInt(), 1);
}

}  // namespace
}  // namespace tpv
