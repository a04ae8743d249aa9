// The structure upgrade on files of earlier versions: what it adds, what it keeps, what a
// second opening does, files left half done, failures, and the one-time import of the update
// file's print formats.

#include "companyfile/actualizacion.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "fichero_antiguo.h"
#include "base/ajustes.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"

#include <QDate>
#include <QFile>
#include <functional>
#include <QDir>
#include "base/variables.h"
#include "rules/documentos/totales.h"
#include "rules/busqueda/consulta_busqueda.h"
#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::datos_fichero;
using prueba::datos_perdidos;
using prueba::estructura_fichero;

const QString kEmpresa = QStringLiteral("01.MDB");

class Actualizacion : public ::testing::Test {
protected:
    QString ruta(const QString& nombre) const { return carpeta_.fichero(nombre); }

    // Texts of the common error boxes shown so far.
    QStringList errores()
    {
        QStringList r;
        for (const QString& t : guion_->textos())
            if (t.startsWith(QStringLiteral("Se ha producido el error")))
                r << t;
        return r;
    }

    QVariant lee(const QString& sql, const QVariantList& valores = {}) const
    {
        ConexionPrivada con(ruta(kEmpresa));
        return valor_unico(con.db(), sql, valores);
    }

    // The file against the catalogue, as text ("" when it matches exactly).
    QString diferencias() const
    {
        ConexionPrivada con(ruta(kEmpresa));
        return compara_con_catalogo(con.db(), catalogo()).texto();
    }

    // An update file of the current structure with print formats: code -> description, each
    // with one element of the band "Cabecera", line 1, whose "Campo" is the description.
    void crea_actualizacion(const QList<QPair<int, QString>>& formatos)
    {
        const QString r = ruta(QStringLiteral("ACT324.MDB"));
        QFile::remove(r);
        crea_fichero(r, catalogo());
        ConexionPrivada con(r);
        Transaccion tr(con.db());
        for (const auto& [codigo, descripcion] : formatos) {
            Escritor(con.db(), QStringLiteral("Formatos Impresion Documentos"))
                .inserta(QVariantMap{{"Codigo", codigo}, {"Descripcion", descripcion}, {"Pagina Predeterminada", true}});
            Escritor(con.db(), QStringLiteral("Campos Impresion Documentos"))
                .inserta(QVariantMap{{"Codigo", codigo}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", descripcion}});
        }
        tr.confirma();
    }

    qint64 marcas() const
    {
        return lee("SELECT count(*) FROM \"Actualizaciones\" WHERE \"Numero Actualizacion\" = 'Actualizacion324'")
            .toLongLong();
    }

    prueba::CarpetaTemporal carpeta_;
    prueba::GuionInstalado guion_;
};

int posicion(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    return columnas(db, tabla).indexOf(campo);
}

TEST_F(Actualizacion, AnOlderFileEndsAsTheCatalogueWithItsData)
{
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    const prueba::DatosFichero antes = datos_fichero(ruta(kEmpresa));
    const auto formas_de_pago = [&] {
        ConexionPrivada c(ruta(kEmpresa));
        return valor_unico(c.db(), "SELECT count(*) || '/' || coalesce(max(\"Codigo\"), 0) FROM \"Formas de Pago\"").toString();
    };
    const QString formas = formas_de_pago();

    ASSERT_TRUE(actualiza_estructura(kEmpresa));
    // The company's payment methods are its own: the upgrade adds none of a new company's.
    EXPECT_EQ(formas_de_pago(), formas);

    EXPECT_EQ(diferencias().toStdString(), "");
    EXPECT_EQ(datos_perdidos(antes, datos_fichero(ruta(kEmpresa))).join("\n").toStdString(), "");
    EXPECT_EQ(errores().join("\n").toStdString(), "");

    ConexionPrivada con(ruta(kEmpresa));
    for (const prueba::PosicionNif& p : prueba::TablasNif) {
        SCOPED_TRACE(p.tabla);
        const QList<ColumnaFichero> cols = columnas_fichero(con.db(), p.tabla);
        ASSERT_GT(cols.size(), p.posicion);
        EXPECT_EQ(cols[p.posicion].nombre, "NIF");
        EXPECT_EQ(cols[p.posicion].tipo, "TEXT(15)");
        EXPECT_EQ(posicion(con.db(), p.tabla, "NIF2"), -1);
    }
    // A fifteen-character identifier is kept whole; the customer without one still has none.
    const QString largo = QStringLiteral("ESB123456789012");
    Escritor(con.db(), QStringLiteral("Clientes")).actualiza(QVariantMap{{"Codigo", 1}}, QVariantMap{{"NIF", largo}});
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"NIF\" FROM \"Clientes\" WHERE \"Codigo\" = 1").toString(), largo);
    EXPECT_TRUE(valor_unico(con.db(), "SELECT \"NIF\" FROM \"Clientes\" WHERE \"Codigo\" = 3").isNull());
    // The company record gains an empty password (no password) and the discount row its new
    // fields, its old ones as they were.
    EXPECT_EQ(valor_unico(con.db(), "SELECT \"Contraseña\" FROM \"Datos Empresa\"").toString(), "");
    EXPECT_DOUBLE_EQ(valor_unico(con.db(), "SELECT \"C23\" FROM \"Tabla Descuentos\"").toDouble(), 11.5);
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Tabla Descuentos\"").toInt(), 1);
    // Without the update file the table of updates is made and stays empty.
    EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Actualizaciones\"").toInt(), 0);
    EXPECT_EQ(lee_ajuste(ajuste::Actualizacion324), "");
}

TEST_F(Actualizacion, ASecondOpeningChangesNothing)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crea;
    };
    const Caso casos[] = {
        {"fichero antiguo ya actualizado", [](const QString& r) { prueba::crea_fichero_antiguo(r); }},
        {"fichero nuevo", [](const QString& r) { crea_fichero(r, catalogo()); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta(kEmpresa));
        c.crea(ruta(kEmpresa));
        ASSERT_TRUE(actualiza_estructura(kEmpresa));
        const QStringList estructura = estructura_fichero(ruta(kEmpresa));
        const prueba::DatosFichero datos = datos_fichero(ruta(kEmpresa));

        ASSERT_TRUE(actualiza_estructura(kEmpresa));

        EXPECT_EQ(estructura_fichero(ruta(kEmpresa)), estructura);
        EXPECT_EQ(datos_fichero(ruta(kEmpresa)), datos);
        EXPECT_EQ(errores().join("\n").toStdString(), "");
    }
}

TEST_F(Actualizacion, CompletesAFileAnEarlierVersionLeftHalfDone)
{
    struct Caso {
        const char* nombre;
        QStringList sql;  // what the earlier version had done
        std::function<void(QSqlDatabase)> comprueba;
    };
    const Caso casos[] = {
        {"facturas de compra con \"Pedido Recibido\", albaranes sin él",
         {"ALTER TABLE \"Cabecera Facturas de Compra\" ADD COLUMN \"Pedido Recibido\" INTEGER DEFAULT 0",
          "UPDATE \"Cabecera Facturas de Compra\" SET \"Pedido Recibido\" = 31"},
         [](QSqlDatabase db) {
             EXPECT_EQ(valor_unico(db, "SELECT \"Pedido Recibido\" FROM \"Cabecera Facturas de Compra\"").toInt(), 31);
             EXPECT_GE(posicion(db, "Cabecera Albaranes de Compra", "Pedido Recibido"), 0);
         }},
        {"facturas de venta con \"Pedido Servido\", albaranes sin él",
         {"ALTER TABLE \"Cabecera Facturas de Venta\" ADD COLUMN \"Pedido Servido\" INTEGER DEFAULT 0",
          "UPDATE \"Cabecera Facturas de Venta\" SET \"Pedido Servido\" = 32"},
         [](QSqlDatabase db) {
             EXPECT_EQ(valor_unico(db, "SELECT \"Pedido Servido\" FROM \"Cabecera Facturas de Venta\"").toInt(), 32);
             EXPECT_GE(posicion(db, "Cabecera Albaranes de Venta", "Pedido Servido"), 0);
         }},
        {"descuentos con \"C00\" y sin los demás",
         {"ALTER TABLE \"Tabla Descuentos\" ADD COLUMN \"C00\" REAL DEFAULT 0",
          "UPDATE \"Tabla Descuentos\" SET \"C00\" = 1.5"},
         [](QSqlDatabase db) {
             EXPECT_DOUBLE_EQ(valor_unico(db, "SELECT \"C00\" FROM \"Tabla Descuentos\"").toDouble(), 1.5);
             EXPECT_GE(posicion(db, "Tabla Descuentos", "C99"), 0);
         }},
        {"\"NIF2\" a medio copiar junto a \"NIF\"",
         {"ALTER TABLE \"Clientes\" ADD COLUMN \"NIF2\" TEXT(15) COLLATE TPV",
          "UPDATE \"Clientes\" SET \"NIF2\" = \"NIF\" WHERE \"Codigo\" = 1"},
         [](QSqlDatabase db) {
             EXPECT_EQ(posicion(db, "Clientes", "NIF2"), -1);
             EXPECT_EQ(valor_unico(db, "SELECT \"NIF\" FROM \"Clientes\" WHERE \"Codigo\" = 2").toString(), "X1234567L");
         }},
        {"\"NIF\" borrado y \"NIF2\" sin renombrar",
         {"ALTER TABLE \"Dependientes\" ADD COLUMN \"NIF2\" TEXT(15) COLLATE TPV",
          "UPDATE \"Dependientes\" SET \"NIF2\" = \"NIF\"", "ALTER TABLE \"Dependientes\" DROP COLUMN \"NIF\""},
         [](QSqlDatabase db) {
             EXPECT_EQ(posicion(db, "Dependientes", "NIF"), 11);
             EXPECT_EQ(posicion(db, "Dependientes", "NIF2"), -1);
             EXPECT_EQ(valor_unico(db, "SELECT \"NIF\" FROM \"Dependientes\"").toString(), "22222222J");
         }},
        {"\"Contraseña\" y \"Cliente Tarjeta\" al final de \"Datos Empresa\"",
         {"ALTER TABLE \"Datos Empresa\" ADD COLUMN \"Contraseña\" TEXT(25) DEFAULT '' COLLATE TPV",
          "ALTER TABLE \"Datos Empresa\" ADD COLUMN \"Cliente Tarjeta\" INTEGER DEFAULT 0",
          "UPDATE \"Datos Empresa\" SET \"Contraseña\" = 'antigua', \"Cliente Tarjeta\" = 4"},
         [](QSqlDatabase db) {
             const Tabla& t = *catalogo().tabla("Datos Empresa");
             EXPECT_EQ(posicion(db, "Datos Empresa", "Contraseña"), t.posicion("Contraseña"));
             EXPECT_EQ(valor_unico(db, "SELECT \"Contraseña\" FROM \"Datos Empresa\"").toString(), "antigua");
             EXPECT_EQ(valor_unico(db, "SELECT \"Cliente Tarjeta\" FROM \"Datos Empresa\"").toInt(), 4);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta(kEmpresa));
        prueba::crea_fichero_antiguo(ruta(kEmpresa));
        const prueba::DatosFichero antes = datos_fichero(ruta(kEmpresa));
        prueba::ejecuta_sql(ruta(kEmpresa), c.sql);

        ASSERT_TRUE(actualiza_estructura(kEmpresa));

        EXPECT_EQ(diferencias().toStdString(), "");
        EXPECT_EQ(datos_perdidos(antes, datos_fichero(ruta(kEmpresa))).join("\n").toStdString(), "");
        {
            ConexionPrivada con(ruta(kEmpresa));
            c.comprueba(con.db());
        }
        const QStringList estructura = estructura_fichero(ruta(kEmpresa));
        ASSERT_TRUE(actualiza_estructura(kEmpresa));
        EXPECT_EQ(estructura_fichero(ruta(kEmpresa)), estructura);
    }
    EXPECT_EQ(errores().join("\n").toStdString(), "");
}

// The structure read at once gives the comparison that reading it table by table gives, on an
// earlier file, one left half done and one brought up to date.
TEST_F(Actualizacion, TheSchemaReadAtOnceComparesAsTableByTable)
{
    auto tabla_a_tabla = [](QSqlDatabase db) {
        EsquemaFichero e;
        for (const QString& t : tablas_fichero(db))
            e.tablas << lee_tabla_fichero(db, t);
        return compara_esquema(e, catalogo()).texto();
    };
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    const struct {
        const char* nombre;
        QStringList sql;
        bool alDia;
    } estados[] = {
        {"fichero antiguo", {}, false},
        {"a medias",
         {"ALTER TABLE \"Cabecera Facturas de Compra\" ADD COLUMN \"Pedido Recibido\" INTEGER DEFAULT 0",
          "ALTER TABLE \"Clientes\" ADD COLUMN \"NIF2\" TEXT(15) COLLATE TPV",
          "CREATE TABLE \"Actualizaciones\" (\"Numero Actualizacion\" TEXT(50))"},
         false},
        {"actualizado", {}, true},
    };
    for (const auto& e : estados) {
        SCOPED_TRACE(e.nombre);
        prueba::ejecuta_sql(ruta(kEmpresa), e.sql);
        if (e.alDia)
            ASSERT_TRUE(actualiza_estructura(kEmpresa));
        ConexionPrivada con(ruta(kEmpresa));
        const QString deUnaVez = compara_con_catalogo(con.db(), catalogo()).texto();
        EXPECT_EQ(deUnaVez.toStdString(), tabla_a_tabla(con.db()).toStdString());
        EXPECT_EQ(deUnaVez.isEmpty(), e.alDia);
    }
}

// A file that has everything is only read: it opens while another instance is saving.
TEST_F(Actualizacion, AnUpToDateFileAsksNoWriteLock)
{
    const std::function<void(const QString&)> crea[] = {
        [](const QString& r) { crea_fichero(r, catalogo()); },
        [this](const QString& r) {
            prueba::crea_fichero_antiguo(r);
            ASSERT_TRUE(actualiza_estructura(kEmpresa));
        },
    };
    for (const auto& c : crea) {
        QFile::remove(ruta(kEmpresa));
        c(ruta(kEmpresa));
        ConexionPrivada otra(ruta(kEmpresa));
        Transaccion guardando(otra);
        ejecuta(otra, "INSERT INTO \"Clientes\" (\"Codigo\") VALUES (900)");

        EXPECT_TRUE(actualiza_estructura(kEmpresa));
        EXPECT_EQ(errores().join("\n").toStdString(), "");
    }
}

TEST_F(Actualizacion, AFailureLeavesTheFileAsItWasAndIsReportedOnce)
{
    // Two customers with the same code, which an earlier version let in: the key cannot be
    // made, so nothing of the upgrade may stay.
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    prueba::ejecuta_sql(ruta(kEmpresa), {"DROP INDEX \"Clientes.CLI_COD\"",
                                         "INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES (1, 'Repetido')"});
    crea_actualizacion({{1, "Factura nueva"}});
    const QStringList estructura = estructura_fichero(ruta(kEmpresa));
    const prueba::DatosFichero datos = datos_fichero(ruta(kEmpresa));

    EXPECT_FALSE(actualiza_estructura(kEmpresa));

    // Said once, in Spanish: what is wrong with which file, and the way out; none of the engine's
    // own words.
    EXPECT_EQ(guion_->textos(),
              QStringList({QStringLiteral(
                  "No se ha podido poner al día la estructura del fichero 01.MDB: la tabla \"Clientes\" tiene "
                  "registros repetidos en \"Codigo\". El fichero se conserva tal como estaba y la empresa no se ha "
                  "abierto. Recupere la empresa de una copia de seguridad o repare la base de datos.")}));
    EXPECT_EQ(estructura_fichero(ruta(kEmpresa)), estructura);
    EXPECT_EQ(datos_fichero(ruta(kEmpresa)), datos);
    EXPECT_EQ(lee_ajuste(ajuste::Actualizacion324), "");
}

TEST_F(Actualizacion, AFileThatCannotBeOpenedIsReportedAndNothingIsCreated)
{
    EXPECT_FALSE(actualiza_estructura(kEmpresa));
    EXPECT_EQ(guion_->textos(), QStringList{QStringLiteral("No se encuentra el fichero de empresa 01.MDB.")});
    EXPECT_FALSE(QFile::exists(ruta(kEmpresa)));
}

TEST_F(Actualizacion, ImportsTheUpdatesPrintFormatsOnlyOnce)
{
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    crea_actualizacion({{1, "Factura nueva"}, {50, "Ticket 80"}});

    ASSERT_TRUE(actualiza_estructura(kEmpresa));

    EXPECT_EQ(errores().join("\n").toStdString(), "");
    // Format 1 overwritten with its element at the same band and line; its other element
    // stays; format 50 added with its element.
    EXPECT_EQ(lee("SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\" WHERE \"Codigo\" = 1").toString(),
              "Factura nueva");
    EXPECT_EQ(lee("SELECT \"Campo\" FROM \"Campos Impresion Documentos\" WHERE \"Codigo\" = 1 AND "
                  "\"Ubicacion\" = 'Cabecera' AND \"Linea\" = 1")
                  .toString(),
              "Factura nueva");
    EXPECT_EQ(lee("SELECT \"Campo\" FROM \"Campos Impresion Documentos\" WHERE \"Codigo\" = 1 AND "
                  "\"Ubicacion\" = 'Detalle'")
                  .toString(),
              "Articulo");
    EXPECT_EQ(lee("SELECT \"Campo\" FROM \"Campos Impresion Documentos\" WHERE \"Codigo\" = 50").toString(), "Ticket 80");
    EXPECT_EQ(marcas(), 1);
    EXPECT_EQ(lee("SELECT \"Fecha\" FROM \"Actualizaciones\"").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(lee_ajuste(ajuste::Actualizacion324), "Si");

    // A later opening does not import again, whatever the update file holds by then.
    crea_actualizacion({{1, "Otra factura"}});
    ASSERT_TRUE(actualiza_estructura(kEmpresa));
    EXPECT_EQ(lee("SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\" WHERE \"Codigo\" = 1").toString(),
              "Factura nueva");
    EXPECT_EQ(marcas(), 1);
}

TEST_F(Actualizacion, WithoutTheUpdateFileTheImportHappensWhenItAppears)
{
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    ASSERT_TRUE(actualiza_estructura(kEmpresa));
    EXPECT_EQ(marcas(), 0);

    crea_actualizacion({{50, "Ticket 80"}});
    ASSERT_TRUE(actualiza_estructura(kEmpresa));

    EXPECT_EQ(lee("SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\" WHERE \"Codigo\" = 50").toString(),
              "Ticket 80");
    EXPECT_EQ(marcas(), 1);
    EXPECT_EQ(lee_ajuste(ajuste::Actualizacion324), "Si");
}

TEST_F(Actualizacion, AFailedImportLeavesNoMarkAndIsTriedAgain)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> estropea;  // the update file, made broken
    };
    const Caso casos[] = {
        {"sin tabla de formatos",
         [](const QString& r) { prueba::ejecuta_sql(r, {"DROP TABLE \"Formatos Impresion Documentos\""}); }},
        {"con un valor que su campo no admite",
         [](const QString& r) { prueba::ejecuta_sql(r, {"UPDATE \"Campos Impresion Documentos\" SET \"Linea\" = 'primera'"}); }},
        {"que no es una base de datos",
         [](const QString& r) {
             QFile::remove(r);
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta(kEmpresa));
        prueba::crea_fichero_antiguo(ruta(kEmpresa));
        crea_actualizacion({{50, "Ticket 80"}});
        c.estropea(ruta("ACT324.MDB"));
        const int antes = errores().size();

        EXPECT_TRUE(actualiza_estructura(kEmpresa));

        EXPECT_EQ(errores().size(), antes + 1);
        EXPECT_EQ(diferencias().toStdString(), "");
        EXPECT_EQ(marcas(), 0);
        EXPECT_EQ(lee_ajuste(ajuste::Actualizacion324), "");

        crea_actualizacion({{50, "Ticket 80"}});
        EXPECT_TRUE(actualiza_estructura(kEmpresa));
        EXPECT_EQ(marcas(), 1);
        EXPECT_EQ(errores().size(), antes + 1);
        borra_ajuste(ajuste::Actualizacion324);
    }
}

TEST_F(Actualizacion, TheBarcodeFaceIsInstalledOnlyWhenTheFolderHoldsItsFile)
{
    // The test machine has no "3 of 9 Barcode". Without "3OF9.TTF" in the data folder nothing is
    // said; with a file there the installer is asked (this one is no font: its own box says so)
    // and the upgrade goes on either way.
    crea_fichero(ruta(kEmpresa), catalogo());
    EXPECT_TRUE(actualiza_estructura(kEmpresa));
    EXPECT_TRUE(guion_->textos().isEmpty());

    QFile f(QDir(vp().CarpetaDatos).filePath(QStringLiteral("3OF9.TTF")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una fuente");
    f.close();
    EXPECT_TRUE(actualiza_estructura(kEmpresa));
    EXPECT_FALSE(guion_->textos().isEmpty());
    EXPECT_EQ(errores().join("\n").toStdString(), "");
}

// A file whose headers lack the kept total has it filled, with the file's own decimals even when
// the options in use are another company's, which stay in use afterwards.
TEST_F(Actualizacion, FillsTheKeptTotalOfOlderFilesWithTheirOwnDecimals)
{
    prueba::EmpresaPrueba empresa;
    empresa.campos.insert(QStringLiteral("Decimales Euros"), 3);
    const QString r = prueba::crea_empresa_prueba(kEmpresa, empresa);
    const QString cabecera = QStringLiteral("Cabecera Facturas de Venta");
    prueba::quita_campo(r, cabecera, QStringLiteral("Total Documento"));
    prueba::inserta_filas(r, cabecera, {{{"Numero", 1}, {"Moneda", 2}}});
    prueba::inserta_filas(r, QStringLiteral("Lineas Facturas de Venta"),
                          {{{"Numero", 1}, {"Linea", 1}, {"Articulo", "A"}, {"Cantidad", 3}, {"Precio", 3.333}}});
    vp().DecimalesEuros = 0;

    ASSERT_TRUE(actualiza_estructura(kEmpresa));

    EXPECT_EQ(diferencias().toStdString(), "");
    EXPECT_DOUBLE_EQ(lee("SELECT \"Total Documento\" FROM \"Cabecera Facturas de Venta\"").toDouble(), 9.999);
    EXPECT_EQ(vp().DecimalesEuros, 0);
}

// The plan of the search list of a header table sorted by its party column, the number breaking
// ties ("; " between its steps).
QString plan_por_tercero(QSqlDatabase db, const QString& tabla)
{
    PeticionBusqueda p;
    p.tabla = tabla;
    p.campo1 = QStringLiteral("Numero");
    p.campo2 = QStringLiteral("Fecha");
    p.modo = ModoListado::Todos;
    const ConsultaBusqueda c = construye_consulta(db, p, 2);
    QSqlQuery q = ejecuta(db, QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql, c.valores);
    QStringList pasos;
    while (q.next())
        pasos << q.value(3).toString();
    return pasos.join(QStringLiteral("; "));
}

// Older files keep each document header's party index on the party alone, so the list sorted by
// party sorted the counter customer's documents by number. The upgrade makes the index again with
// the number after the party, and the list then reads every header in order from it.
TEST_F(Actualizacion, ThePartyIndexOfOlderHeadersGainsTheNumber)
{
    prueba::crea_fichero_antiguo(ruta(kEmpresa));
    const QString tickets = QStringLiteral("Cabecera Tickets de Venta");
    {
        ConexionPrivada con(ruta(kEmpresa));
        EXPECT_TRUE(plan_por_tercero(con.db(), tickets).contains(QStringLiteral("TEMP B-TREE")))
            << plan_por_tercero(con.db(), tickets).toStdString();
    }

    ASSERT_TRUE(actualiza_estructura(kEmpresa));

    EXPECT_EQ(diferencias().toStdString(), "");
    ConexionPrivada con(ruta(kEmpresa));
    for (const QString& tipo : tipos_documento()) {
        const Tabla& t = *catalogo().tabla(QStringLiteral("Cabecera ") + tipo);
        SCOPED_TRACE(t.nombre.toStdString());
        const Indice& tercero = t.indices[2];
        QStringList campos;
        for (const IndiceFichero& i : indices_fichero(con.db(), t.nombre))
            if (i.nombre == tercero.nombre)
                campos = i.campos;
        EXPECT_EQ(campos, (QStringList{tercero.campos.first(), QStringLiteral("Numero")}));
        const QString plan = plan_por_tercero(con.db(), t.nombre);
        EXPECT_TRUE(plan.startsWith(QStringLiteral("SCAN m USING INDEX ") + nombre_indice_sql(t.nombre, tercero.nombre)))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
}

}  // namespace
}  // namespace tpv
