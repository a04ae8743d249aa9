// Import of a table from one company file into another: by field name, overwriting the keys
// the target has, with the rows that follow articles and print formats, the one-row discount
// table, and failures that leave the target as it was.

#include "companyfile/importacion.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "fichero_antiguo.h"
#include "platform/panel_mensaje.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Both names have the form of a company file; importa_tabla refuses other names, as the "datos.db"
// case below shows.
const QString kOrigen = QStringLiteral("01.MDB");
const QString kDestino = QStringLiteral("02.MDB");

// Gives each test two company files built from the same catalogue. Every helper opens its own
// connection and closes it on return, so the fixture holds no file open while importa_tabla works.
class Importacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        crea_fichero(carpeta_.fichero(kOrigen), catalogo());
        crea_fichero(carpeta_.fichero(kDestino), catalogo());
    }

    void escribe(const QString& fichero, const QString& tabla, const QList<QVariantMap>& filas)
    {
        // The connection is declared before the transaction, so the transaction is destroyed
        // first, while its database is still there. If an insert throws, confirma() is not reached
        // and the rows are not committed.
        ConexionPrivada con(fichero);
        Transaccion tr(con.db());
        for (const QVariantMap& f : filas)
            Escritor(con.db(), tabla).inserta(f);
        tr.confirma();
    }

    QVariant lee(const QString& fichero, const QString& sql, const QVariantList& valores = {})
    {
        ConexionPrivada con(fichero);
        return valor_unico(con.db(), sql, valores);
    }

    // Picks the error boxes out of all the texts shown, by their fixed opening words. The list
    // grows during the whole test, so tests with several cases compare its size before and after a
    // run.
    QStringList errores()
    {
        QStringList r;
        for (const QString& t : guion_->textos())
            if (t.startsWith(QStringLiteral("Se ha producido el error")))
                r << t;
        return r;
    }

    prueba::CarpetaTemporal carpeta_;
    prueba::GuionInstalado guion_;
};

TEST_F(Importacion, CopiesByFieldNameEvenWhenTheSourceHasThemInAnotherOrder)
{
    // The source's customers with their fields in reverse order and without "Aviso", as an
    // older file upgraded field by field may have them.
    const Tabla& t = *catalogo().tabla("Clientes");
    // Walking the catalogue backwards gives a table in which a copy by position would put values
    // in the wrong fields; only matching by name passes.
    QStringList columnas;
    for (auto it = t.campos.crbegin(); it != t.campos.crend(); ++it)
        if (it->nombre != QLatin1String("Aviso"))
            columnas << definicion_columna(*it);
    // Dropping a table drops its indexes too, so the unique index on "Codigo" has to be made again
    // by hand.
    prueba::ejecuta_sql(kOrigen, {"DROP TABLE \"Clientes\"",
                                  "CREATE TABLE \"Clientes\" (" + columnas.join(", ") + ")",
                                  "CREATE UNIQUE INDEX \"Clientes.CLI_COD\" ON \"Clientes\" (\"Codigo\")"});
    escribe(kOrigen, "Clientes",
            {{{"Codigo", 1}, {"Razon Social", "Nuevo nombre"}, {"Poblacion", "Jaén"}, {"Riesgo", 250.0}},
             {{"Codigo", 2}, {"Razon Social", "Otro"}, {"NIF", "ESB123456789012"}}});
    // Customer 1 is in both files and customer 5 only in the target; the source adds customer 2.
    // Together they cover overwriting, keeping and adding in one run.
    escribe(kDestino, "Clientes",
            {{{"Codigo", 1}, {"Razon Social", "Viejo"}, {"Poblacion", "Lugo"}, {"Aviso", "Moroso"}},
             {{"Codigo", 5}, {"Razon Social", "Solo en destino"}}});

    ASSERT_TRUE(importa_tabla(kOrigen, kDestino, "Clientes"));

    EXPECT_EQ(errores().join("\n").toStdString(), "");
    struct Esperado {
        int codigo;
        const char* campo;
        QVariant valor;
    };
    // Each entry is one field of one customer after the import. A null QVariant stands for a field
    // that must be NULL: customer 2 is new and the source has no "Aviso" to give it.
    const Esperado esperados[] = {
        {1, "Razon Social", "Nuevo nombre"},   // overwritten, every field the source has
        {1, "Poblacion", "Jaén"},
        {1, "Riesgo", 250.0},
        {1, "Aviso", "Moroso"},                // the source lacks it: kept
        {2, "Razon Social", "Otro"},           // added
        {2, "NIF", "ESB123456789012"},
        {2, "Aviso", QVariant()},
        {5, "Razon Social", "Solo en destino"},  // not in the source: untouched
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(e.codigo).arg(e.campo).toStdString());
        const QVariant v = lee(kDestino, "SELECT \"" + QString(e.campo) + "\" FROM \"Clientes\" WHERE \"Codigo\" = ?",
                               {e.codigo});
        // Nullness is compared on its own because a NULL and an empty text both turn into the same
        // empty string in the comparison that follows.
        EXPECT_EQ(v.isNull(), e.valor.isNull());
        if (!e.valor.isNull()) {
            EXPECT_EQ(v.toString().toStdString(), e.valor.toString().toStdString());
        }
    }
    // Customers 1, 2 and 5: one overwritten, one added, one untouched.
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Clientes\"").toInt(), 3);
    // The run must leave panel 1 empty when it ends; the failing cases below ask for the same.
    EXPECT_EQ(texto_panel(1), QString());
}

TEST_F(Importacion, PrintFormatsBringTheirElements)
{
    escribe(kOrigen, "Formatos Impresion Documentos",
            {{{"Codigo", 1}, {"Descripcion", "Factura nueva"}, {"Longitud Descripcion", 30}}});
    // The elements under code 9 belong to no format of the source, so they must stay behind:
    // elements come only with a format that is imported.
    escribe(kOrigen, "Campos Impresion Documentos",
            {{{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Fecha"}},
             {{"Codigo", 1}, {"Ubicacion", "Detalle"}, {"Linea", 2}, {"Campo", "Cantidad"}},
             {{"Codigo", 9}, {"Ubicacion", "Pie"}, {"Linea", 1}, {"Campo", "de un formato que no existe"}}});
    escribe(kDestino, "Formatos Impresion Documentos", {{{"Codigo", 1}, {"Descripcion", "Factura vieja"}}});
    // The first element shares code, place and line with one of the source and will be replaced;
    // the second has no counterpart there.
    escribe(kDestino, "Campos Impresion Documentos",
            {{{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Numero"}},
             {{"Codigo", 1}, {"Ubicacion", "Pie"}, {"Linea", 5}, {"Campo", "Total"}}});

    ASSERT_TRUE(importa_tabla(kOrigen, kDestino, "Formatos Impresion Documentos"));

    EXPECT_EQ(lee(kDestino, "SELECT \"Descripcion\" FROM \"Formatos Impresion Documentos\"").toString(), "Factura nueva");
    EXPECT_EQ(lee(kDestino, "SELECT \"Longitud Descripcion\" FROM \"Formatos Impresion Documentos\"").toInt(), 30);
    // Code, place and line together pick one element, so each check below looks at exactly one
    // row.
    const char* const consulta = "SELECT \"Campo\" FROM \"Campos Impresion Documentos\" WHERE \"Codigo\" = ? AND "
                                 "\"Ubicacion\" = ? AND \"Linea\" = ?";
    EXPECT_EQ(lee(kDestino, consulta, {1, "Cabecera", 1}).toString(), "Fecha");    // replaced
    EXPECT_EQ(lee(kDestino, consulta, {1, "Detalle", 2}).toString(), "Cantidad");  // added
    EXPECT_EQ(lee(kDestino, consulta, {1, "Pie", 5}).toString(), "Total");         // kept
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Campos Impresion Documentos\" WHERE \"Codigo\" = 9").toInt(), 0);
}

TEST_F(Importacion, ArticlesBringComponentsAndSizesButNoBarcodes)
{
    // The apostrophe in the reference would break any SQL that pasted the value between quotes
    // instead of binding it.
    escribe(kOrigen, "Articulos",
            {{{"Referencia", "O'1"}, {"Descripcion", "Lote"}, {"Compuesto", true}}, {{"Referencia", "S"}}});
    escribe(kOrigen, "Articulos Compuestos",
            {{{"Articulo", "O'1"}, {"Linea", 1}, {"Referencia", "S"}, {"Cantidad", 3.0}},
             {{"Articulo", "Z"}, {"Linea", 1}, {"Referencia", "S"}}});
    // The size names its article in lower case while the article is "O'1"; it has to follow it all
    // the same.
    escribe(kOrigen, "Articulos por Tallas", {{{"Articulo", "o'1"}, {"Linea", 1}, {"Talla", "XL"}}});
    // Barcodes are the one table of article rows here that does not follow its article; the last
    // check expects none in the target.
    escribe(kOrigen, "Articulos por Codigos de Barras", {{{"Articulo", "O'1"}, {"Linea", 1}, {"Codigo Barras", "84"}}});

    ASSERT_TRUE(importa_tabla(kOrigen, kDestino, "Articulos"));

    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Articulos\"").toInt(), 2);
    EXPECT_EQ(lee(kDestino, "SELECT \"Cantidad\" FROM \"Articulos Compuestos\" WHERE \"Articulo\" = ?", {"O'1"}).toDouble(),
              3.0);
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Articulos Compuestos\"").toInt(), 1);  // "Z" is no article
    // References compare without regard to case, as every text key does.
    EXPECT_EQ(lee(kDestino, "SELECT \"Talla\" FROM \"Articulos por Tallas\"").toString(), "XL");
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Articulos por Codigos de Barras\"").toInt(), 0);
}

TEST_F(Importacion, TheDiscountTableIsCopiedOverItsOnlyRow)
{
    QVariantMap origen{{"C11", 5.0}, {"C99", 7.5}};
    escribe(kOrigen, "Tabla Descuentos", {origen});
    escribe(kDestino, "Tabla Descuentos", {{{"C11", 0.0}, {"C55", 3.0}}});

    ASSERT_TRUE(importa_tabla(kOrigen, kDestino, "Tabla Descuentos"));

    // The copy must write over the existing row. An insert would leave two rows in a table that is
    // meant to hold one.
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Tabla Descuentos\"").toInt(), 1);
    EXPECT_DOUBLE_EQ(lee(kDestino, "SELECT \"C11\" FROM \"Tabla Descuentos\"").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(lee(kDestino, "SELECT \"C99\" FROM \"Tabla Descuentos\"").toDouble(), 7.5);
    // The source row was given no C55 and its value comes across as 0, replacing the target's 3:
    // the whole row is copied, not just the fields that were filled in.
    EXPECT_DOUBLE_EQ(lee(kDestino, "SELECT \"C55\" FROM \"Tabla Descuentos\"").toDouble(), 0.0);
}

TEST_F(Importacion, AnEmptySourceLeavesTheTargetAlone)
{
    escribe(kDestino, "Zonas", {{{"Codigo", 1}, {"Nombre", "Centro"}}});
    // The snapshot holds the target's data, so the comparison after the run would show a change in
    // any table, not only in "Zonas".
    const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
    EXPECT_TRUE(importa_tabla(kOrigen, kDestino, "Zonas"));
    EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
    // Having nothing to import counts as success and shows no box of any kind.
    EXPECT_TRUE(guion_->mostrados.isEmpty());
}

TEST_F(Importacion, AFailureUndoesEverythingAndAnswersFalse)
{
    struct Caso {
        const char* nombre;
        QString origen, destino, tabla;
        std::function<void()> prepara;
    };
    // Builds a trigger that refuses matching inserts. In SQLite, ABORT undoes only the statement
    // at hand and leaves the transaction open, so rows written before it disappear only if the
    // import rolls back.
    const auto rechaza = [](const QString& tabla, const QString& condicion) {
        return "CREATE TRIGGER rechazo BEFORE INSERT ON \"" + tabla + "\" WHEN " + condicion +
               " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END";
    };
    // Each prepara breaks one thing just before the run. With the condition on code 3, customers 1
    // and 2 pass the trigger; with the condition "1" every insert is refused. "datos.db" is a full
    // copy of a valid source, so only its name can be the reason for the refusal.
    const Caso casos[] = {
        {"una fila rechazada tras otras ya escritas", kOrigen, kDestino, "Clientes",
         [&] { prueba::ejecuta_sql(kDestino, {rechaza("Clientes", "NEW.\"Codigo\" = 3")}); }},
        {"un componente rechazado deshace también los artículos", kOrigen, kDestino, "Articulos",
         [&] { prueba::ejecuta_sql(kDestino, {rechaza("Articulos Compuestos", "1")}); }},
        {"el destino no tiene fila de descuentos", kOrigen, kDestino, "Tabla Descuentos",
         [&] { prueba::ejecuta_sql(kDestino, {"DELETE FROM \"Tabla Descuentos\""}); }},
        {"el origen no tiene la tabla", kOrigen, kDestino, "Clientes",
         [&] { prueba::ejecuta_sql(kOrigen, {"DROP TABLE \"Clientes\""}); }},
        {"falta el fichero de origen", "03.MDB", kDestino, "Clientes", [] {}},
        {"un nombre que no es de empresa", "datos.db", kDestino, "Clientes",
         [&] { QFile::copy(carpeta_.fichero(kOrigen), carpeta_.fichero("datos.db")); }},
        {"una tabla que no es de las empresas", kOrigen, kDestino, "Telefonos", [] {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both companies are built anew for each case, so no trigger or dropped table carries
        // over. "datos.db" is only removed: its own case creates it, and QFile::copy does not
        // overwrite an existing file.
        for (const QString& f : {kOrigen, kDestino, QStringLiteral("datos.db")}) {
            QFile::remove(carpeta_.fichero(f));
            if (f != QLatin1String("datos.db"))
                crea_fichero(carpeta_.fichero(f), catalogo());
        }
        escribe(kOrigen, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Nuevo"}}, {{"Codigo", 2}}, {{"Codigo", 3}}});
        escribe(kOrigen, "Articulos", {{{"Referencia", "A"}}});
        escribe(kOrigen, "Articulos Compuestos", {{{"Articulo", "A"}, {"Linea", 1}}});
        escribe(kOrigen, "Tabla Descuentos", {{{"C11", 5.0}}});
        escribe(kDestino, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Viejo"}}});
        escribe(kDestino, "Tabla Descuentos", {{{"C11", 1.0}}});
        // This has to come after the rows are written, because the triggers would refuse them and
        // a dropped table could not take them. It also has to come before the snapshot, since some
        // cases change the target itself.
        c.prepara();
        const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
        const int mostrados = errores().size();

        EXPECT_FALSE(importa_tabla(c.origen, c.destino, c.tabla));

        // Exactly one error box for each failure, counted from the boxes that earlier cases left
        // in the list.
        EXPECT_EQ(errores().size(), mostrados + 1);
        EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
        EXPECT_EQ(texto_panel(1), QString());
    }
}

}  // namespace
}  // namespace tpv
