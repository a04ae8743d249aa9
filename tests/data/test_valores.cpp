// Values between the program and SQLite: one place for dates, Booleans and numbers.

#include "catalogo_prueba.h"
#include "data/consulta.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "base/error.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <limits>
#include <time.h>

namespace tpv {
namespace {

TEST(Valores, ConversionWhenStored)
{
    struct Caso {
        QVariant valor;
        TipoCampo tipo;
        QVariant esperado;
    } casos[] = {
        {QDate(2004, 3, 15), TipoCampo::Fecha, QStringLiteral("2004-03-15")},
        {QDateTime(QDate(2004, 3, 15), QTime(10, 5, 7)), TipoCampo::Fecha, QStringLiteral("2004-03-15T10:05:07")},
        {QDateTime(QDate(2004, 3, 15), QTime(0, 0)), TipoCampo::Fecha, QStringLiteral("2004-03-15")},
        {QDate(1899, 12, 30), TipoCampo::Fecha, QVariant()},  // the empty date
        {QDate(), TipoCampo::Fecha, QVariant()},
        {QStringLiteral(""), TipoCampo::Fecha, QVariant()},
        {QStringLiteral("2004-03-15 10:05:07"), TipoCampo::Fecha, QStringLiteral("2004-03-15T10:05:07")},
        {true, TipoCampo::Booleano, qint64(1)},
        {false, TipoCampo::Booleano, qint64(0)},
        {-1, TipoCampo::Booleano, qint64(1)},
        {QStringLiteral("Si"), TipoCampo::Booleano, qint64(1)},
        {QStringLiteral("No"), TipoCampo::Booleano, qint64(0)},
        {255, TipoCampo::Byte, qint64(255)},
        {2.5, TipoCampo::Largo, qint64(2)},  // to the even neighbour
        {3.5, TipoCampo::Largo, qint64(4)},
        {QStringLiteral("42"), TipoCampo::Largo, qint64(42)},
        // A single-precision value of the program stands for the decimal it shows; any other number
        // is stored as given, in single-precision columns too.
        {166.386f, TipoCampo::Simple, 166.386},
        {166.386f, TipoCampo::Doble, 166.386},
        {300000.01, TipoCampo::Simple, 300000.01},
        {33.3333333333, TipoCampo::Simple, 33.3333333333},
        {QStringLiteral("1.03"), TipoCampo::Simple, 1.03},
        {9999999999999.99, TipoCampo::Simple, 9999999999999.99},
        {-9999999999999.99, TipoCampo::Doble, -9999999999999.99},
        {1.23456789, TipoCampo::Moneda, 1.2346},
        {QStringLiteral("García"), TipoCampo::Texto, QStringLiteral("García")},
        {QStringLiteral(""), TipoCampo::Texto, QStringLiteral("")},
        {QVariant(), TipoCampo::Largo, QVariant()},
        {QVariant(), TipoCampo::Texto, QVariant()},
    };
    for (const Caso& c : casos) {
        const QVariant r = a_valor_sql(c.valor, c.tipo);
        EXPECT_EQ(r.isNull(), c.esperado.isNull()) << c.valor.toString().toStdString();
        if (!c.esperado.isNull()) {
            EXPECT_EQ(r, c.esperado) << c.valor.toString().toStdString() << " -> " << r.toString().toStdString();
        }
    }
}

TEST(Valores, ConversionErrors)
{
    struct Caso {
        QVariant valor;
        TipoCampo tipo;
        int numero;
    } casos[] = {
        {256, TipoCampo::Byte, nerror::Desbordamiento},
        {-1, TipoCampo::Byte, nerror::Desbordamiento},
        {40000, TipoCampo::Entero, nerror::Desbordamiento},
        {qint64(3000000000LL), TipoCampo::Largo, nerror::Desbordamiento},
        {1e39, TipoCampo::Simple, nerror::Desbordamiento},
        // Beyond what a double keeps with its cents (15 significant digits), in every real type.
        {99999999999999.0, TipoCampo::Simple, nerror::Desbordamiento},
        {10000000000000.0, TipoCampo::Doble, nerror::Desbordamiento},
        {-10000000000000.0, TipoCampo::Moneda, nerror::Desbordamiento},
        {std::numeric_limits<double>::infinity(), TipoCampo::Doble, nerror::Desbordamiento},
        {std::numeric_limits<double>::quiet_NaN(), TipoCampo::Simple, nerror::Desbordamiento},
        {QStringLiteral("1e14"), TipoCampo::Simple, nerror::Desbordamiento},
        {QStringLiteral("abc"), TipoCampo::Largo, nerror::TipoNoCoincide},
        {QStringLiteral("15-03-2004"), TipoCampo::Fecha, nerror::TipoNoCoincide},
        {QStringLiteral("quizá"), TipoCampo::Booleano, nerror::TipoNoCoincide},
    };
    for (const Caso& c : casos) {
        try {
            a_valor_sql(c.valor, c.tipo);
            ADD_FAILURE() << "sin error: " << c.valor.toString().toStdString();
        } catch (const ErrorTPV& e) {
            EXPECT_EQ(e.numero(), c.numero) << c.valor.toString().toStdString();
        }
    }
}

TEST(Valores, ReadingWhatWasStored)
{
    EXPECT_EQ(de_valor_sql(QStringLiteral("2004-03-15"), TipoCampo::Fecha), QVariant(QDate(2004, 3, 15)));
    EXPECT_EQ(de_valor_sql(QStringLiteral("2004-03-15T10:05:07"), TipoCampo::Fecha),
              QVariant(QDateTime(QDate(2004, 3, 15), QTime(10, 5, 7))));
    EXPECT_TRUE(de_valor_sql(QStringLiteral("1899-12-30"), TipoCampo::Fecha).isNull());
    EXPECT_TRUE(de_valor_sql(QVariant(), TipoCampo::Fecha).isNull());
    EXPECT_EQ(de_valor_sql(qint64(7), TipoCampo::Booleano), QVariant(true));  // any non-zero
    EXPECT_EQ(de_valor_sql(qint64(0), TipoCampo::Booleano), QVariant(false));
    EXPECT_TRUE(de_valor_sql(QVariant(), TipoCampo::Booleano).isNull());
    // A single-precision field hands over the decimal stored, whatever a single would keep.
    for (const double d : {166.386, 1.03, 300000.01, 33.3333333333}) {
        const QVariant s = de_valor_sql(d, TipoCampo::Simple);
        EXPECT_EQ(s.typeId(), QMetaType::Double);
        EXPECT_EQ(s.toDouble(), d);
    }
    EXPECT_EQ(de_valor_sql(qint64(12), TipoCampo::Largo).typeId(), QMetaType::Int);
    EXPECT_EQ(de_valor_sql(qint64(12), TipoCampo::Texto), QVariant(QStringLiteral("12")));
}

TEST(Valores, TheEmptyDateIsOneValue)
{
    EXPECT_EQ(FechaVacia, QDate(1899, 12, 30));
    EXPECT_TRUE(es_fecha_vacia(FechaVacia));
    EXPECT_TRUE(es_fecha_vacia(QDate()));
    EXPECT_FALSE(es_fecha_vacia(QDate(1899, 12, 31)));
    // Every form of it is stored as NULL and read back as null.
    for (const QVariant& v : {QVariant(FechaVacia), QVariant(QDateTime(FechaVacia, QTime(0, 0))),
                              QVariant(QStringLiteral("1899-12-30"))}) {
        SCOPED_TRACE(v.toString().toStdString());
        EXPECT_TRUE(a_valor_sql(v, TipoCampo::Fecha).isNull());
        EXPECT_TRUE(de_valor_sql(v, TipoCampo::Fecha).isNull());
    }
    EXPECT_TRUE(a_valor_sql(QVariant(FechaVacia)).isNull());
    EXPECT_TRUE(texto_fecha_sql(FechaVacia).isEmpty());
    // A time of day keeps its time on the empty date.
    const QDateTime hora(FechaVacia, QTime(10, 30));
    EXPECT_EQ(a_valor_sql(hora, TipoCampo::Fecha), QVariant(QStringLiteral("1899-12-30T10:30:00")));
    EXPECT_EQ(de_valor_sql(QStringLiteral("1899-12-30T10:30:00"), TipoCampo::Fecha), QVariant(hora));
}

// A day is written as that day even where the clocks go forward at midnight (Cuba, 10 March
// 2024: there was no 00:00 that night), never as a time of day of the hour after.
TEST(Valores, ADayIsWrittenAsItselfWhereMidnightDidNotHappen)
{
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Havana");
    tzset();
    const QDate dia(2024, 3, 10);
    const QVariant escrito = a_valor_sql(QVariant(dia), TipoCampo::Fecha);
    const QVariant sin_tipo = a_valor_sql(QVariant(dia));
    const QVariant de_texto = a_valor_sql(QVariant(QStringLiteral("2024-03-10")), TipoCampo::Fecha);
    const QString texto = texto_fecha_sql(dia);
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    tzset();
    EXPECT_EQ(escrito, QVariant(QStringLiteral("2024-03-10")));
    EXPECT_EQ(sin_tipo, QVariant(QStringLiteral("2024-03-10")));
    EXPECT_EQ(de_texto, QVariant(QStringLiteral("2024-03-10")));
    EXPECT_EQ(texto, QStringLiteral("2024-03-10"));
}

TEST(Valores, QuotedNames)
{
    EXPECT_EQ(nombre_sql(QStringLiteral("Razon Social")), QStringLiteral("\"Razon Social\""));
    EXPECT_EQ(nombre_sql(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(nombre_sql(QStringLiteral("adj_1"), QStringLiteral("Clientes")), QStringLiteral("\"adj_1\".\"Clientes\""));
    EXPECT_EQ(literal_sql(QStringLiteral("O'Brien"), TipoCampo::Texto), QStringLiteral("'O''Brien'"));
}

// Through a real column: what goes in comes back as the program's value.
TEST(Valores, RoundTripThroughTheFile)
{
    prueba::FicheroPrueba f;
    const QDate hoy(2024, 2, 29);
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Fecha Alta", "Activo", "Descuento") VALUES (?, ?, ?, ?))",
            {1, hoy, true, 12.5f});
    ejecuta(f.db(), R"(INSERT INTO "Clientes" ("Codigo", "Fecha Alta", "Activo") VALUES (?, ?, ?))",
            {2, QDate(1899, 12, 30), false});
    QSqlQuery q = ejecuta(f.db(), R"(SELECT "Fecha Alta", "Activo", "Descuento" FROM "Clientes" ORDER BY "Codigo")");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(de_valor_sql(q.value(0), TipoCampo::Fecha).toDate(), hoy);
    EXPECT_EQ(de_valor_sql(q.value(1), TipoCampo::Booleano), QVariant(true));
    EXPECT_EQ(de_valor_sql(q.value(2), TipoCampo::Simple).toFloat(), 12.5f);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_EQ(de_valor_sql(q.value(1), TipoCampo::Booleano), QVariant(false));
    // Dates as ISO text compare in date order.
    EXPECT_EQ(valor_unico(f.db(), R"(SELECT count(*) FROM "Clientes" WHERE "Fecha Alta" BETWEEN ? AND ?)",
                          {QDate(2024, 2, 1), QDate(2024, 2, 29)})
                  .toInt(),
              1);
}

// Every real field of the program's catalogue (every price, cost and amount among them), written
// by field name and read back through the value layer, is the decimal it was given: its cents
// stay up to 99.999.999,99, and so does the largest amount the fields take.
TEST(Valores, EveryRealFieldOfTheCatalogueKeepsItsCents)
{
    prueba::CarpetaTemporal carpeta;
    const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
    crea_fichero(ruta, catalogo());
    ConexionPrivada con(ruta);
    const double importes[] = {0.01,      0.05,        0.45,        1.03,        2.05,       4.35,
                               -0.01,     123456.78,   300000.01,   1234567.89,  12345678.91, 99999999.99,
                               -99999999.99, 9999999999999.99};
    QStringList vistos;
    Transaccion tr(con.db());  // the sweep in one transaction, which waits for no disk
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        const qint64 fila = Escritor(con.db(), *t).inserta(ListaValores{});
        for (const Campo& c : t->campos) {
            if (c.tipo != TipoCampo::Simple && c.tipo != TipoCampo::Doble && c.tipo != TipoCampo::Moneda)
                continue;
            vistos << c.nombre;
            for (const double importe : importes) {
                Escritor(con.db(), *t).actualiza_fila(fila, {{c.nombre, importe}});
                const QVariant guardado = valor_unico(
                    con.db(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(nombre_sql(c.nombre), nombre_sql(t->nombre)),
                    {fila});
                const QVariant leido = de_valor_sql(guardado, c.tipo);
                EXPECT_EQ(leido.toDouble(), importe) << t->nombre.toStdString() << " / " << c.nombre.toStdString();
                EXPECT_EQ(leido.typeId(), QMetaType::Double) << c.nombre.toStdString();
            }
        }
    }
    // Among them the money kept in single-precision columns.
    for (const char* importe : {"PVP 1", "PVP 9", "Precio Medio Compra", "Ultimo Precio Compra", "Precio Exacto",
                                "Importe Diferencia Precio", "Coste", "Precio", "Gastos", "Portes", "Entrega",
                                "Riesgo", "Precio Hora", "Saldo Inicial", "Importe", "Total Documento"})
        EXPECT_TRUE(vistos.contains(QString::fromUtf8(importe))) << importe;
}

// A number a real field cannot keep exactly ("Riesgo" typed as 99999999999999 came back as
// 100000000376832) is refused by the writer, which names the field and its range; the row keeps
// what it had.
TEST(Valores, TheWriterRefusesANumberTheFieldCannotKeep)
{
    prueba::CarpetaTemporal carpeta;
    const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
    crea_fichero(ruta, catalogo());
    ConexionPrivada con(ruta);
    Escritor e(con.db(), QStringLiteral("Clientes"));
    e.inserta(QVariantMap{{QStringLiteral("Codigo"), 1}, {QStringLiteral("Riesgo"), 300000.01}});
    struct Caso {
        const char* campo;
        QVariant valor;
        const char* mensaje;
    } casos[] = {
        {"Riesgo", 99999999999999.0,
         "El campo \"Riesgo\" admite números entre -9.999.999.999.999,99 y 9.999.999.999.999,99"},
        {"Riesgo", QStringLiteral("-1e13"),
         "El campo \"Riesgo\" admite números entre -9.999.999.999.999,99 y 9.999.999.999.999,99"},
        {"Tarifa", 40000, "El campo \"Tarifa\" admite números entre -32.768 y 32.767"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        try {
            e.actualiza(QVariantMap{{QStringLiteral("Codigo"), 1}}, QVariantMap{{QString::fromUtf8(c.campo), c.valor}});
            ADD_FAILURE() << "stored";
        } catch (const ErrorTPV& err) {
            EXPECT_EQ(err.numero(), nerror::Desbordamiento);
            EXPECT_EQ(err.descripcion(), QString::fromUtf8(c.mensaje));
        }
    }
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT \"Riesgo\" FROM \"Clientes\" WHERE \"Codigo\" = 1")).toDouble(),
              300000.01);
    // The largest amount is taken.
    e.actualiza(QVariantMap{{QStringLiteral("Codigo"), 1}}, QVariantMap{{QStringLiteral("Riesgo"), -9999999999999.99}});
    EXPECT_EQ(valor_unico(con.db(), QStringLiteral("SELECT \"Riesgo\" FROM \"Clientes\" WHERE \"Codigo\" = 1")).toDouble(),
              -9999999999999.99);
}

}  // namespace
}  // namespace tpv
