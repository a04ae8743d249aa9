// The template company file and the agenda file made from the catalogue: what they hold, and
// when an existing one is left, made again or completed.

#include "companyfile/actualizacion.h"
#include "companyfile/plantilla.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "fichero_antiguo.h"
#include "platform/errores.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace tpv {
namespace {

class Plantilla : public ::testing::Test {
protected:
    QString ruta(const QString& nombre) const { return carpeta_.fichero(nombre); }

    // The folder holds only what it should: no temporary file left behind.
    QStringList ficheros() const
    {
        return QDir(carpeta_.ruta()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    prueba::CarpetaTemporal carpeta_;
};

TEST_F(Plantilla, ACompanyMadeFromTheTemplateIsLikeTheCatalogue)
{
    ASSERT_EQ(escribe_modelo(carpeta_.ruta(), false), EstadoPlantilla::Creada);
    ASSERT_TRUE(QFile::copy(ruta(FicheroModelo), ruta("01.MDB")));

    ConexionPrivada con(ruta("01.MDB"));
    const DiferenciasFichero d = compara_con_catalogo(con.db(), catalogo());
    EXPECT_TRUE(d.vacia()) << d.texto().toStdString();

    // One row in the discount table, every field 0; every other table empty.
    const Tabla& descuentos = *catalogo().tabla("Tabla Descuentos");
    QSqlQuery fila = ejecuta(con.db(), "SELECT * FROM \"Tabla Descuentos\"");
    ASSERT_TRUE(fila.next());
    for (const Campo& c : descuentos.campos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QVariant v = fila.value(c.nombre);
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toDouble(), 0.0);
    }
    EXPECT_FALSE(fila.next());
    fila.finish();
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        if (t->nombre != QLatin1String("Tabla Descuentos")) {
            EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM " + nombre_sql(t->nombre)).toInt(), 0)
                << t->nombre.toStdString();
        }
    }
}

TEST_F(Plantilla, ACompanyMadeFromTheTemplateNeedsNoUpgrade)
{
    prueba::GuionInstalado guion;
    escribe_modelo(carpeta_.ruta(), false);
    ASSERT_TRUE(QFile::copy(ruta(FicheroModelo), ruta("01.MDB")));
    const QStringList estructura = prueba::estructura_fichero(ruta("01.MDB"));
    EXPECT_TRUE(actualiza_estructura("01.MDB"));
    EXPECT_EQ(prueba::estructura_fichero(ruta("01.MDB")), estructura);
}

TEST_F(Plantilla, TheAgendaHasItsTablesEmpty)
{
    ASSERT_EQ(escribe_agenda(carpeta_.ruta(), false), EstadoPlantilla::Creada);
    ConexionPrivada con(ruta(FicheroAgenda));
    const DiferenciasFichero d = compara_con_catalogo(con.db(), catalogo(), FicheroAgenda);
    EXPECT_TRUE(d.vacia()) << d.texto().toStdString();
    for (const Tabla* t : catalogo().del_fichero(FicheroAgenda))
        EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM " + nombre_sql(t->nombre)).toInt(), 0);
}

TEST_F(Plantilla, AnUpToDateTemplateIsLeftAlone)
{
    escribe_modelo(carpeta_.ruta(), true);
    escribe_agenda(carpeta_.ruta(), true);
    prueba::ejecuta_sql(ruta(FicheroAgenda), {"INSERT INTO \"Telefonos\" (\"Letra\", \"Linea\", \"Nombre\") "
                                              "VALUES ('0', 1, 'Fontanero')"});
    const QStringList antes = ficheros();
    const prueba::DatosFichero agenda = prueba::datos_fichero(ruta(FicheroAgenda));

    EXPECT_EQ(escribe_modelo(carpeta_.ruta(), true), EstadoPlantilla::AlDia);
    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), true), EstadoPlantilla::AlDia);

    EXPECT_EQ(ficheros(), antes);
    EXPECT_EQ(prueba::datos_fichero(ruta(FicheroAgenda)), agenda);
    EXPECT_THROW(crea_modelo(ruta(FicheroModelo)), ErrorTPV);
}

TEST_F(Plantilla, AnOutdatedTemplateIsRebuiltOnlyWhenAsked)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> estropea;
    };
    const Caso casos[] = {
        {"le falta un índice", [](const QString& r) { prueba::ejecuta_sql(r, {"DROP INDEX \"Articulos.ART_ZRPRO\""}); }},
        {"tiene un registro de empresa",
         [](const QString& r) { prueba::ejecuta_sql(r, {"INSERT INTO \"Datos Empresa\" (\"Codigo\") VALUES (1)"}); }},
        {"no tiene fila de descuentos",
         [](const QString& r) { prueba::ejecuta_sql(r, {"DELETE FROM \"Tabla Descuentos\""}); }},
        {"no es una base de datos",
         [](const QString& r) {
             QFile::remove(r);
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no soy una base de datos");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta(FicheroModelo));
        escribe_modelo(carpeta_.ruta(), false);
        c.estropea(ruta(FicheroModelo));
        ASSERT_FALSE(modelo_al_dia(ruta(FicheroModelo)));
        const QStringList antes = ficheros();

        EXPECT_EQ(escribe_modelo(carpeta_.ruta(), false), EstadoPlantilla::Desfasada);
        EXPECT_FALSE(modelo_al_dia(ruta(FicheroModelo)));

        EXPECT_EQ(escribe_modelo(carpeta_.ruta(), true), EstadoPlantilla::Rehecha);
        EXPECT_TRUE(modelo_al_dia(ruta(FicheroModelo)));
        EXPECT_EQ(ficheros(), antes);
    }
}

TEST_F(Plantilla, AnOutdatedAgendaIsCompletedWithoutLosingItsRows)
{
    escribe_agenda(carpeta_.ruta(), false);
    prueba::ejecuta_sql(ruta(FicheroAgenda),
                        {"DROP INDEX \"Telefonos.TEL_NOM\"",
                         "INSERT INTO \"Telefonos\" (\"Letra\", \"Linea\", \"Nombre\") VALUES ('3', 2, 'Taller')",
                         "INSERT INTO \"Agenda\" (\"Fecha\", \"Linea\", \"Texto\") VALUES ('2024-05-06', 4, 'Cita')"});
    const prueba::DatosFichero antes = prueba::datos_fichero(ruta(FicheroAgenda));

    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), false), EstadoPlantilla::Desfasada);
    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), true), EstadoPlantilla::Completada);

    EXPECT_TRUE(agenda_al_dia(ruta(FicheroAgenda)));
    EXPECT_EQ(prueba::datos_fichero(ruta(FicheroAgenda)), antes);
}

}  // namespace
}  // namespace tpv
