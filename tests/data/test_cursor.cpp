// The record cursor: browsing in key and name order, seeks, bookmarks, and the states at the
// ends, over rows with equal and missing keys.

#include "catalogo_prueba.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

class CursorClientes : public ::testing::Test {
protected:
    prueba::FicheroPrueba f;
    const Tabla& t = f.tabla("Clientes");

    void SetUp() override
    {
        Escritor e(f.db(), t);
        // Inserted out of key order; two equal names (under the collation) and one without.
        const struct {
            int codigo;
            const char* nombre;
        } filas[] = {{30, "Martínez"}, {10, "García"}, {50, nullptr}, {20, "Álvarez"},
                     {40, "GARCIA"},   {60, "Peña"},   {70, "Pena"}};
        for (const auto& r : filas)
            e.inserta(QVariantMap{{"Codigo", r.codigo},
                                  {"Razon Social", r.nombre ? QVariant(QString::fromUtf8(r.nombre)) : QVariant()}});
    }
    static QList<int> hacia_delante(Cursor& c)
    {
        QList<int> r;
        for (bool hay = c.primero(); hay; hay = c.siguiente())
            r << c.valor("Codigo").toInt();
        return r;
    }
    static QList<int> hacia_atras(Cursor& c)
    {
        QList<int> r;
        for (bool hay = c.ultimo(); hay; hay = c.anterior())
            r << c.valor("Codigo").toInt();
        return r;
    }
};

TEST_F(CursorClientes, WalksInKeyAndNameOrder)
{
    Cursor c(f.db(), t, 0);
    EXPECT_EQ(hacia_delante(c), (QList<int>{10, 20, 30, 40, 50, 60, 70}));
    EXPECT_TRUE(c.eof());
    EXPECT_FALSE(c.hay_registro());
    EXPECT_EQ(hacia_atras(c), (QList<int>{70, 60, 50, 40, 30, 20, 10}));
    EXPECT_TRUE(c.bof());

    // Name order: the row without a name first; "García" and "GARCIA" are equal and keep the
    // order in which they were stored; "Pena" before "Peña".
    c.cambia_indice(1);
    EXPECT_EQ(c.nombre_indice(), QStringLiteral("CLI_NOM"));
    EXPECT_EQ(hacia_delante(c), (QList<int>{50, 20, 10, 40, 30, 70, 60}));
    EXPECT_EQ(hacia_atras(c), (QList<int>{60, 70, 30, 40, 10, 20, 50}));
}

TEST_F(CursorClientes, BeforeTheFirstAndAfterTheLastRow)
{
    Cursor c(f.db(), t);
    ASSERT_TRUE(c.hay_registro());  // starts on the first row
    EXPECT_EQ(c.valor("Codigo").toInt(), 10);
    EXPECT_FALSE(c.bof());
    EXPECT_FALSE(c.anterior());
    EXPECT_TRUE(c.bof());
    EXPECT_FALSE(c.anterior());     // stays before the first
    EXPECT_TRUE(c.siguiente());     // and comes back to it
    EXPECT_EQ(c.valor("Codigo").toInt(), 10);
    c.ultimo();
    EXPECT_FALSE(c.siguiente());
    EXPECT_TRUE(c.eof());
    EXPECT_THROW(c.valor("Codigo"), ErrorTPV);
    EXPECT_TRUE(c.anterior());
    EXPECT_EQ(c.valor("Codigo").toInt(), 70);

    ejecuta(f.db(), R"(DELETE FROM "Clientes")");
    EXPECT_FALSE(c.primero());
    EXPECT_TRUE(c.bof() && c.eof());
    EXPECT_TRUE(c.vacio());
}

TEST_F(CursorClientes, SeeksEqualAndGreaterOrEqual)
{
    Cursor c(f.db(), t, 0);
    struct Caso {
        QVariant valor;
        Busqueda modo;
        int esperado;  // 0: not found
    } porCodigo[] = {
        {30, Busqueda::Igual, 30},
        {35, Busqueda::Igual, 0},
        {QStringLiteral("40"), Busqueda::Igual, 40},  // a typed code converts to the key's type
        {35, Busqueda::MayorIgual, 40},
        {30, Busqueda::MayorIgual, 30},
        {71, Busqueda::MayorIgual, 0},
        {QStringLiteral("abc"), Busqueda::Igual, 0},  // another type finds nothing, no error
    };
    for (const Caso& k : porCodigo) {
        const bool hallado = c.busca(k.valor, k.modo);
        EXPECT_EQ(hallado, k.esperado != 0) << k.valor.toString().toStdString();
        EXPECT_EQ(c.hay_registro(), hallado);
        if (hallado)
            EXPECT_EQ(c.valor("Codigo").toInt(), k.esperado);
    }

    c.cambia_indice(1);
    struct CasoNombre {
        const char* valor;
        Busqueda modo;
        int esperado;
    } porNombre[] = {
        {"garcia", Busqueda::Igual, 10},   // case- and accent-insensitive, first of the equal ones
        {"ALVAREZ", Busqueda::Igual, 20},
        {"peña", Busqueda::Igual, 60},
        {"pen", Busqueda::Igual, 0},
        {"H", Busqueda::MayorIgual, 30},
        {"pena", Busqueda::MayorIgual, 70},
        {"penz", Busqueda::MayorIgual, 60},
        {"Z", Busqueda::MayorIgual, 0},
    };
    for (const CasoNombre& k : porNombre) {
        const bool hallado = c.busca(QString::fromUtf8(k.valor), k.modo);
        EXPECT_EQ(hallado, k.esperado != 0) << k.valor;
        if (hallado)
            EXPECT_EQ(c.valor("Codigo").toInt(), k.esperado) << k.valor;
    }
    // After a seek, browsing goes on in the index's order; after a failed one, from the start.
    ASSERT_TRUE(c.busca(QStringLiteral("garcia")));
    ASSERT_TRUE(c.siguiente());
    EXPECT_EQ(c.valor("Codigo").toInt(), 40);
    EXPECT_FALSE(c.busca(QStringLiteral("nadie")));
    EXPECT_FALSE(c.eof());
    ASSERT_TRUE(c.siguiente());
    EXPECT_EQ(c.valor("Codigo").toInt(), 50);
}

TEST_F(CursorClientes, BookmarksAndRefresh)
{
    Cursor c(f.db(), t, 1);
    ASSERT_TRUE(c.busca(QStringLiteral("Martinez")));
    const qint64 m = c.marcador();
    c.primero();
    ASSERT_TRUE(c.ve_a(m));
    EXPECT_EQ(c.valor("Razon Social").toString(), QStringLiteral("Martínez"));
    ASSERT_TRUE(c.siguiente());
    EXPECT_EQ(c.valor("Codigo").toInt(), 70);

    // A change made by a writer is seen on refresh; a deleted row leaves no current record.
    Escritor e(f.db(), t);
    e.actualiza(QVariantMap{{"Codigo", 70}}, QVariantMap{{"Poblacion", "Soria"}});
    ASSERT_TRUE(c.refresca());
    EXPECT_EQ(c.valor("Poblacion").toString(), QStringLiteral("Soria"));
    e.borra(QVariantMap{{"Codigo", 70}});
    EXPECT_FALSE(c.refresca());
    EXPECT_FALSE(c.hay_registro());
    EXPECT_FALSE(c.ve_a(999999));
}

TEST_F(CursorClientes, RecordValuesWithTheirType)
{
    Escritor e(f.db(), t);
    e.actualiza(QVariantMap{{"Codigo", 10}},
                QVariantMap{{"Fecha Alta", QDate(2003, 1, 31)}, {"Activo", true}, {"Descuento", 7.5f}});
    Cursor c(f.db(), t);
    ASSERT_TRUE(c.busca(10));
    EXPECT_EQ(c.valor("fecha alta"), QVariant(QDate(2003, 1, 31)));
    EXPECT_EQ(c["Activo"], QVariant(true));
    EXPECT_EQ(c.valor("Descuento"), QVariant(7.5));  // a single-precision field as the decimal stored
    EXPECT_TRUE(c.valor("Poblacion").isNull());
    EXPECT_TRUE(c.tiene_campo("NIF"));
    try {
        c.valor("No Existe");
        ADD_FAILURE();
    } catch (const ErrorTPV& err) {
        EXPECT_EQ(err.numero(), ErrorElementoNoEncontrado);
    }
    const QVariantMap r = c.registro();
    EXPECT_EQ(r.value("Razon Social").toString(), QStringLiteral("García"));
    EXPECT_EQ(r.size(), t.campos.size());
    // The record holds every field as its own value gives it, typed alike.
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(it.value(), c.valor(it.key()));
        EXPECT_EQ(it.value().typeId(), c.valor(it.key()).typeId());
    }
    EXPECT_EQ(r.value("Fecha Alta"), QVariant(QDate(2003, 1, 31)));
    EXPECT_EQ(c.cuenta(), 7);
}

TEST_F(CursorClientes, FilterWithBoundValues)
{
    Cursor c(f.db(), t, 1);
    c.filtra(QStringLiteral(R"("Codigo" >= ? AND COINCIDE("Razon Social", ?))"), {20, QStringLiteral("*a*")});
    EXPECT_EQ(hacia_delante(c), (QList<int>{20, 40, 30, 70, 60}));
    EXPECT_EQ(c.cuenta(), 5);
    c.filtra(QString());
    EXPECT_EQ(c.cuenta(), 7);
}

// A composite key and a descending index with missing dates.
TEST(Cursor, CompositeKeyAndDescendingIndex)
{
    prueba::FicheroPrueba f;
    const Tabla& t = f.tabla("Lineas Facturas");
    Escritor e(f.db(), t);
    const struct {
        int numero, linea;
        QDate fecha;
    } filas[] = {{2, 1, QDate(2024, 1, 5)}, {1, 2, QDate(2024, 1, 7)}, {1, 1, QDate()},
                 {2, 2, QDate(2024, 1, 5)}, {3, 1, QDate(2024, 1, 7)}, {1, 3, QDate(2024, 1, 6)}};
    for (const auto& r : filas)
        e.inserta(QVariantMap{{"Numero", r.numero}, {"Linea", r.linea}, {"Fecha", r.fecha}});

    auto clave = [](Cursor& c) { return c.valor("Numero").toInt() * 10 + c.valor("Linea").toInt(); };
    Cursor c(f.db(), t, 0);
    QList<int> orden;
    for (bool hay = c.primero(); hay; hay = c.siguiente())
        orden << clave(c);
    EXPECT_EQ(orden, (QList<int>{11, 12, 13, 21, 22, 31}));
    EXPECT_TRUE(c.busca(QVariantList{1, 3}));
    EXPECT_EQ(clave(c), 13);
    EXPECT_TRUE(c.busca(QVariantList{2}));      // leading field only
    EXPECT_EQ(clave(c), 21);
    EXPECT_TRUE(c.busca(QVariantList{1, 4}, Busqueda::MayorIgual));
    EXPECT_EQ(clave(c), 21);

    // "-Fecha", "Numero": newest first, the line without a date last.
    c.cambia_indice(1);
    QList<int> adelante, atras;
    for (bool hay = c.primero(); hay; hay = c.siguiente())
        adelante << clave(c);
    for (bool hay = c.ultimo(); hay; hay = c.anterior())
        atras << clave(c);
    EXPECT_EQ(adelante, (QList<int>{12, 31, 13, 21, 22, 11}));
    std::reverse(atras.begin(), atras.end());
    EXPECT_EQ(atras, adelante);
    EXPECT_TRUE(c.busca(QVariantList{QDate(2024, 1, 6)}, Busqueda::MayorIgual));
    EXPECT_EQ(clave(c), 13);
    EXPECT_TRUE(c.busca(QVariantList{QDate(2023, 12, 31)}, Busqueda::MayorIgual));
    EXPECT_EQ(clave(c), 11);  // after every date comes the empty one
}

// A composite key with lines that have no number: they sort first among their document's, and
// every move and seek steps over them in that order, whichever way it goes.
TEST(Cursor, CompoundKeyWithEmptyFields)
{
    prueba::FicheroPrueba f;
    const Tabla& t = f.tabla("Lineas Facturas");
    Escritor e(f.db(), t);
    const struct {
        int numero;
        QVariant linea;
    } filas[] = {{1, 2}, {2, QVariant()}, {1, QVariant()}, {0, 3}, {2, 1}, {1, 1}};
    for (const auto& r : filas)
        e.inserta(QVariantMap{{"Numero", r.numero}, {"Linea", r.linea}});
    auto clave = [](Cursor& c) {
        const QVariant l = c.valor("Linea");
        return QStringLiteral("%1.%2").arg(c.valor("Numero").toInt()).arg(l.isNull() ? QStringLiteral("-") : l.toString());
    };
    const QStringList esperado{"0.3", "1.-", "1.1", "1.2", "2.-", "2.1"};

    Cursor c(f.db(), t, 0);
    Cursor otro(f.db(), t, 0);  // a second cursor in the same order, moved in between
    QStringList adelante, atras;
    for (bool hay = c.primero(); hay; hay = c.siguiente()) {
        adelante << clave(c);
        otro.ultimo();
    }
    for (bool hay = c.ultimo(); hay; hay = c.anterior()) {
        atras.prepend(clave(c));
        otro.primero();
    }
    EXPECT_EQ(adelante, esperado);
    EXPECT_EQ(atras, esperado);

    const struct {
        QVariantList valores;
        const char* halla;
    } mayorIgual[] = {
        {{1}, "1.-"}, {{1, 0}, "1.1"}, {{1, 3}, "2.-"}, {{2, 1}, "2.1"}, {{-5, 9}, "0.3"},
        {{1, QVariant()}, "1.-"},  // an empty value sought: the empty ones first
    };
    for (const auto& k : mayorIgual) {
        ASSERT_TRUE(c.busca(k.valores, Busqueda::MayorIgual)) << k.halla;
        EXPECT_EQ(clave(c), QString::fromLatin1(k.halla));
    }
    EXPECT_FALSE(c.busca(QVariantList{2, 2}, Busqueda::MayorIgual));
    ASSERT_TRUE(c.busca(QVariantList{2, QVariant()}));
    EXPECT_EQ(clave(c), QStringLiteral("2.-"));
    ASSERT_TRUE(c.anterior());
    EXPECT_EQ(clave(c), QStringLiteral("1.2"));
}

TEST_F(CursorClientes, LooksUpAValueWithoutACursor)
{
    EXPECT_EQ(busca_valor(f.db(), t, 30, "Razon Social"), std::optional<QVariant>(QStringLiteral("Martínez")));
    EXPECT_EQ(busca_valor(f.db(), t, QStringLiteral("40"), "Razon Social"), std::optional<QVariant>(QStringLiteral("GARCIA")));
    EXPECT_FALSE(busca_valor(f.db(), t, 35, "Razon Social").has_value());
    EXPECT_FALSE(busca_valor(f.db(), t, QStringLiteral("abc"), "Razon Social").has_value());
    const std::optional<QVariant> sinNombre = busca_valor(f.db(), t, 50, "Razon Social");
    ASSERT_TRUE(sinNombre.has_value());  // the row is there; its field is empty
    EXPECT_TRUE(sinNombre->isNull());
    EXPECT_EQ(busca_valor(f.db(), t, 10, "Activo"), std::optional<QVariant>(QVariant(false)));  // the field's type
}

}  // namespace
}  // namespace tpv
