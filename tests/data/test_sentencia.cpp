// Statements kept prepared on their connection: values in and out as Qt's driver has them, a
// text used again inside its own run, a structure change under a kept statement, and a
// connection that still closes its file.

#include "catalogo_prueba.h"
#include "data/consulta.h"

#include <QFile>
#include <memory>
#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(Sentencia, ValuesAsQtsDriverGivesThem)
{
    prueba::FicheroPrueba f;
    {
        Sentencia s(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social", "Poblacion", "Saldo", "Activo", "Fecha Alta") VALUES (?, ?, ?, ?, ?, ?))");
        s.enlaza({7, QStringLiteral("Peña"), QVariant(QString()), 12.5, true, QDate(2004, 3, 15)});
        EXPECT_EQ(s.ejecuta(), 1);
        EXPECT_GT(s.ultimo_rowid(), 0);
    }
    const QString leer = QStringLiteral(R"(SELECT "Codigo", "Razon Social", "Poblacion", "Saldo", "Activo", "Fecha Alta" FROM "Clientes" WHERE "Codigo" = ?)");
    Sentencia s(f.db(), leer);
    s.enlaza(0, 7);
    ASSERT_TRUE(s.siguiente());
    QSqlQuery q = ejecuta(f.db(), leer, {7});
    ASSERT_TRUE(q.next());
    for (int i = 0; i < s.columnas(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.valor(i).typeId(), q.value(i).typeId());
        EXPECT_EQ(s.valor(i), q.value(i));
        EXPECT_EQ(s.valor(i).isNull(), q.value(i).isNull());
    }
    EXPECT_TRUE(s.es_nulo(2));  // a null text went in as NULL
    EXPECT_EQ(s.valor(5).toString(), QStringLiteral("2004-03-15"));
    EXPECT_EQ(s.nombre_columna(1), QStringLiteral("Razon Social"));
    EXPECT_FALSE(s.siguiente());
}

// A number field holding text (a file written by another program) reads as a number the way the
// engine's own arithmetic converts it, so that a pass read in C++ and a sum in SQL agree.
TEST(Sentencia, TextInANumberReadsAsTheEngineConvertsIt)
{
    prueba::FicheroPrueba f;
    const char* textos[] = {"2,5", "2.5", "5 uds", "x", "", " 3.5 ", "-1,25", "1e2", "inf", "0x10"};
    for (const char* t : textos) {
        Sentencia s(f.db(), QStringLiteral("SELECT ?, ? * 1.0"));
        s.enlaza({QString::fromUtf8(t), QString::fromUtf8(t)});
        ASSERT_TRUE(s.siguiente()) << t;
        EXPECT_EQ(s.real(0), s.real(1)) << t;
    }
    Sentencia s(f.db(), QStringLiteral("SELECT '2,5'"));
    ASSERT_TRUE(s.siguiente());
    EXPECT_EQ(s.real(0), 2.0);
}

// A single-precision value bound as a parameter stands for the decimal it shows, as the value
// layer stores it: 166.386f is 166,386 in the file, not its binary neighbour 166,38600158...
TEST(Sentencia, ASingleIsBoundAsTheDecimalItShows)
{
    prueba::FicheroPrueba f;
    Sentencia s(f.db(), QStringLiteral("SELECT ? = 166.386, ? = 0.1"));
    s.enlaza({QVariant(166.386f), QVariant(0.1f)});
    ASSERT_TRUE(s.siguiente());
    EXPECT_EQ(s.valor(0).toInt(), 1);
    EXPECT_EQ(s.valor(1).toInt(), 1);
}

TEST(Sentencia, TheSameTextWithinItsOwnRunAndAfterASchemaChange)
{
    prueba::FicheroPrueba f;
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo") VALUES (1), (2), (3))");
    const QString sql = QStringLiteral(R"(SELECT * FROM "Clientes" WHERE "Codigo" >= ? ORDER BY "Codigo")");
    QList<int> pares;
    {
        Sentencia fuera(f.db(), sql);
        fuera.enlaza(0, 1);
        while (fuera.siguiente()) {
            Sentencia dentro(f.db(), sql);  // running already: one of its own for this run
            dentro.enlaza(0, fuera.valor(0));
            while (dentro.siguiente())
                pares << fuera.valor(0).toInt() * 10 + dentro.valor(0).toInt();
        }
    }
    EXPECT_EQ(pares, (QList<int>{11, 12, 13, 22, 23, 33}));

    // The kept statement reads the new column after the table changes under it.
    ejecuta(f.db(), R"(ALTER TABLE "Clientes" ADD COLUMN "Extra" INTEGER DEFAULT 5)");
    Sentencia s(f.db(), sql);
    s.enlaza(0, 3);
    ASSERT_TRUE(s.siguiente());
    EXPECT_EQ(s.nombre_columna(s.columnas() - 1), QStringLiteral("Extra"));
    EXPECT_EQ(s.valor(s.columnas() - 1).toInt(), 5);

    try {
        Sentencia mala(f.db(), QStringLiteral(R"(SELECT * FROM "No Existe")"));
        ADD_FAILURE();
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::BaseDatos);
        EXPECT_TRUE(e.descripcion().contains("No Existe"));
    }
}

// A run bounded in the rows it goes through: a search that meets few matches gives up once past
// its bound, one that meets its rows first goes on to the end once the bound is lifted, a kept
// statement bounded again counts afresh, and other statements of the connection are never bounded.
TEST(Sentencia, ARunBoundedInTheRowsItGoesThrough)
{
    prueba::FicheroPrueba f;
    {
        Transaccion tr(f.db());
        for (int i = 1; i <= 5000; ++i) {
            Sentencia s(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Razon Social") VALUES (?, ?))");
            s.enlaza({i, i > 4000 ? QStringLiteral("tarde") : QStringLiteral("pronto")});
            s.ejecuta();
        }
        tr.confirma();
    }
    // A condition no index answers: the code index is walked and every row tried.
    const QString sql =
        QStringLiteral(R"(SELECT "Codigo" FROM "Clientes" WHERE "Razon Social" || '' = ? ORDER BY "Codigo")");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Sentencia tarde(f.db(), sql);
        tarde.enlaza(0, QStringLiteral("tarde"));
        tarde.limita_filas(1000);
        EXPECT_FALSE(tarde.siguiente());
        EXPECT_TRUE(tarde.agotada());
        EXPECT_FALSE(tarde.siguiente());  // given up for good

        // Meanwhile the connection runs anything else unbounded.
        EXPECT_EQ(valor_unico(f.db(), QStringLiteral(R"(SELECT count(*) FROM "Clientes" WHERE "Razon Social" || '' = 'tarde')"))
                      .toInt(),
                  1000);
    }
    Sentencia pronto(f.db(), sql);
    pronto.enlaza(0, QStringLiteral("pronto"));
    pronto.limita_filas(1000);
    int filas = 0;
    while (filas < 10 && pronto.siguiente())
        ++filas;
    pronto.limita_filas(0);
    while (pronto.siguiente())
        ++filas;
    EXPECT_FALSE(pronto.agotada());
    EXPECT_EQ(filas, 4000);
}

TEST(Sentencia, AConnectionWithKeptStatementsClosesItsFile)
{
    prueba::FicheroPrueba f;
    const QString ruta = f.carpeta.fichero(QStringLiteral("02.MDB"));
    crea_fichero(ruta, f.cat);
    {
        ConexionPrivada c(ruta);
        Sentencia s(c, QStringLiteral(R"(INSERT INTO "Clientes" ("Codigo") VALUES (?))"));
        s.enlaza(0, 1);
        s.ejecuta();
        Sentencia l(c, QStringLiteral(R"(SELECT count(*) FROM "Clientes")"));
        ASSERT_TRUE(l.siguiente());
        EXPECT_EQ(l.valor(0).toInt(), 1);
    }
    // The last connection to close removes the journal: it would stay if the engine had refused
    // to close a connection with statements left.
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-wal")));

    // A run still under way when its connection closes (a listing left open) does not keep the
    // file open; it reads nothing more.
    auto c = std::make_unique<ConexionPrivada>(ruta);
    ejecuta(*c, R"(INSERT INTO "Clientes" ("Codigo") VALUES (2), (3))");
    Sentencia abierta(*c, QStringLiteral(R"(SELECT "Codigo" FROM "Clientes" ORDER BY "Codigo")"));
    ASSERT_TRUE(abierta.siguiente());
    c.reset();
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral("-wal")));
    EXPECT_THROW(abierta.siguiente(), ErrorTPV);
    EXPECT_TRUE(abierta.valor(0).isNull());

    ConexionPrivada otra(ruta);
    EXPECT_EQ(valor_unico(otra, R"(SELECT count(*) FROM "Clientes")").toInt(), 3);
}

// A kept statement's next run starts with no values: a "?" it leaves unbound reads NULL, also
// after a run that bound every one; and past the number of statements a connection keeps, the
// idle ones are let go and the texts used again are prepared anew.
TEST(Sentencia, EachRunStartsUnboundAndIdleStatementsAreLetGo)
{
    prueba::FicheroPrueba f;
    const QString sql = QStringLiteral("SELECT ?1 IS NULL, ?2 IS NULL");
    for (int enlazados : {2, 1, 0, 2, 0}) {
        SCOPED_TRACE(enlazados);
        Sentencia s(f.db(), sql);
        if (enlazados >= 1)
            s.enlaza(0, 1);
        if (enlazados >= 2)
            s.enlaza_entero(1, 2);
        ASSERT_TRUE(s.siguiente());
        EXPECT_EQ(s.entero(0), enlazados >= 1 ? 0 : 1);
        EXPECT_EQ(s.entero(1), enlazados >= 2 ? 0 : 1);
    }
    const QString primera = QStringLiteral("SELECT 0");
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (int i = 0; i < 1000; ++i) {
            const QString texto = i == 0 ? primera : QStringLiteral("SELECT %1").arg(i);
            Sentencia s(f.db(), texto);
            ASSERT_TRUE(s.siguiente());
            ASSERT_EQ(s.entero(0), i);
        }
}

// Texts are bound where the run keeps them: every one reads back as bound, short or long, plain
// or not, texts and dates alike, also once the run's room is full; a run started again keeps the
// values it does not bind anew, and the next run of the text binds its own.
TEST(Sentencia, BoundTextsReadBackWhateverTheirLengthAndAcrossRuns)
{
    prueba::FicheroPrueba f;
    const QString sql = QStringLiteral("SELECT ?1, ?2, ?3, ?4, ?5");
    const QString largo(300, QLatin1Char('x'));
    const QVariantList valores{QStringLiteral("Peña"), largo, largo + QStringLiteral("y"), QString(), QDate(2004, 3, 15)};
    const auto comprueba = [](Sentencia& s, const QStringList& esperados) {
        ASSERT_TRUE(s.siguiente());
        for (int i = 0; i < esperados.size(); ++i)
            EXPECT_EQ(s.valor(i).toString(), esperados[i]) << i;
    };
    {
        Sentencia s(f.db(), sql);
        for (int i = 0; i < 3; ++i)
            s.enlaza_texto(i, valores[i].toString());
        s.enlaza_texto(3, QStringLiteral(""));
        s.enlaza(4, valores[4]);
        comprueba(s, {valores[0].toString(), largo, largo + QStringLiteral("y"), QString(), QStringLiteral("2004-03-15")});
        s.reinicia();
        s.enlaza_texto(0, QStringLiteral("otra"));
        comprueba(s, {QStringLiteral("otra"), largo, largo + QStringLiteral("y"), QString(), QStringLiteral("2004-03-15")});
    }
    Sentencia s(f.db(), sql);
    s.enlaza_texto(1, QStringLiteral("nueva"));
    ASSERT_TRUE(s.siguiente());
    EXPECT_TRUE(s.es_nulo(0));
    EXPECT_EQ(s.valor(1).toString(), QStringLiteral("nueva"));
    EXPECT_TRUE(s.es_nulo(2));
}

}  // namespace
}  // namespace tpv
