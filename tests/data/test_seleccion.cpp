// Narrow reads by field: each field of the catalogue's table read by its place, typed as the
// catalogue declares it; a field the file's table lacks (an older file) or the catalogue lacks
// reads null, and the statement is worked out again once the file's columns change or for
// another connection; a value read by type is the catalogue's value.

#include "catalogo_prueba.h"
#include "data/columnas.h"
#include "data/seleccion.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(LecturaCampos, FieldsByPlaceMissingOnesNullAndWorkedOutAgain)
{
    prueba::CarpetaTemporal carpeta;
    // An older "Representantes": no "Comision".
    Catalogo viejo;
    viejo.declara("Representantes").largo("Codigo").texto("Nombre", 40).texto("Aplicar Comision", 15).clave("REP_COD", {"Codigo"});
    const QString ruta = carpeta.fichero(QStringLiteral("05.MDB"));
    crea_fichero(ruta, viejo);
    ConexionPrivada con(ruta);
    ejecuta(con.db(), R"(INSERT INTO "Representantes" ("Codigo", "Nombre", "Aplicar Comision") VALUES (3, 'Peña', 'Neto'))");

    const LecturaCampos l(QStringLiteral("Representantes"),
                          {QStringLiteral("Nombre"), QStringLiteral("Comision"), QStringLiteral("Telefono Movil"),
                           QStringLiteral("codigo")},
                          QStringLiteral("WHERE t.\"Codigo\" = ?"));
    QVariantList leidos;
    const auto lee = [&](const QSqlDatabase& db, int codigo) {
        leidos.clear();
        return l.lee(db, {codigo}, [&](const auto& valor) {
            for (int i = 0; i < 4; ++i)
                leidos << valor(i);
        });
    };
    ASSERT_TRUE(lee(con.db(), 3));
    EXPECT_EQ(leidos[0].toString(), QStringLiteral("Peña"));
    EXPECT_TRUE(leidos[1].isNull()) << "a field the file lacks";
    EXPECT_TRUE(leidos[2].isNull()) << "a field the catalogue lacks";
    EXPECT_EQ(leidos[3].typeId(), QMetaType::Int) << "typed as the catalogue declares it, any case";
    EXPECT_EQ(leidos[3].toInt(), 3);
    EXPECT_FALSE(lee(con.db(), 4)) << "no such row";

    // Once the field exists and the column list is read again, it is read.
    ejecuta(con.db(), R"(ALTER TABLE "Representantes" ADD COLUMN "Comision" REAL)");
    ejecuta(con.db(), R"(UPDATE "Representantes" SET "Comision" = 2.5)");
    olvida_columnas(con.db());
    ASSERT_TRUE(lee(con.db(), 3));
    EXPECT_DOUBLE_EQ(leidos[1].toDouble(), 2.5);

    // A file of the catalogue's own shape, by another connection, then the older one again.
    const QString actual = carpeta.fichero(QStringLiteral("06.MDB"));
    crea_fichero(actual, catalogo());
    ConexionPrivada otra(actual);
    ejecuta(otra.db(), R"(INSERT INTO "Representantes" ("Codigo", "Nombre", "Comision") VALUES (3, 'Ruiz', 4))");
    ASSERT_TRUE(lee(otra.db(), 3));
    EXPECT_EQ(leidos[0].toString(), QStringLiteral("Ruiz"));
    EXPECT_DOUBLE_EQ(leidos[1].toDouble(), 4.0);
    ASSERT_TRUE(lee(con.db(), 3));
    EXPECT_EQ(leidos[0].toString(), QStringLiteral("Peña"));
}

// A field read by type gives what its value read through the catalogue gives, whatever the file
// keeps in it: what the program writes, and what another program may have (a real in a whole
// number's field, a number in a text's, a text in a figure's).
TEST(LecturaCampos, EachTypedReadIsTheCataloguesValue)
{
    prueba::CarpetaTemporal carpeta;
    const QString ruta = carpeta.fichero(QStringLiteral("06.MDB"));
    crea_fichero(ruta, catalogo());
    ConexionPrivada con(ruta);
    // "Codigo Postal" a whole number, "Comision" a figure, "Nombre" a text.
    const QList<QVariantList> filas{{12, 2.5, QStringLiteral("Peña")}, {2.5, 3, 42},       {3.5, QStringLiteral("7"), 1.5},
                                    {QStringLiteral("12"), QStringLiteral("x"), QVariant()}, {QVariant(), QVariant(), QString()}};
    const LecturaCampos l(QStringLiteral("Representantes"),
                          {QStringLiteral("Codigo Postal"), QStringLiteral("Comision"), QStringLiteral("Nombre")},
                          QStringLiteral("WHERE t.\"Codigo\" = ?"));
    for (int n = 0; n < filas.size(); ++n) {
        SCOPED_TRACE(n);
        Sentencia s(con.db(), QStringLiteral(R"(INSERT INTO "Representantes" ("Codigo", "Codigo Postal", "Comision", "Nombre") )"
                                             R"(VALUES (?, ?, ?, ?))"));
        s.enlaza(0, n);
        for (int i = 0; i < 3; ++i)
            s.enlaza(i + 1, filas[n][i]);
        s.ejecuta();
        ASSERT_TRUE(l.lee(con.db(), {n}, [](const FilaLeida& fila) {
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(fila.entero(i), fila(i).toLongLong());
                EXPECT_EQ(fila.real(i), fila(i).toDouble());
                EXPECT_EQ(fila.texto(i), fila(i).toString());
                EXPECT_EQ(fila.texto(i).isNull(), fila(i).toString().isNull());
            }
        }));
    }
}

}  // namespace
}  // namespace tpv
