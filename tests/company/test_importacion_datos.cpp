// The import of master data the operator runs: every offered table between two generated
// companies, the three overwrite choices, sale prices only, composites taken whole, the discount
// table by the overwrite choice, the source's password, sources refused for what they hold, and
// failures that leave the target as it was and the source untouched.

#include "companyfile/importacion_maestros.h"
#include "data/adjunto.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "fichero_antiguo.h"
#include "platform/panel_mensaje.h"
#include "rules/maestros/verificador.h"
#include "support/dialogos_guion.h"
#include "support/empresa_prueba.h"
#include "support/entorno.h"
#include "tools/generador.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace tpv {
namespace {

const QString kOrigen = QStringLiteral("01.MDB");
const QString kDestino = QStringLiteral("02.MDB");
const QString kTitulo = QStringLiteral("Importación de Datos de otras Empresas");

// Gives each test a source company 1 and a target company 2, and keeps what the dialog callbacks
// see: password questions and progress values. With contrasena unset, a password question is
// answered as if cancelled.
class ImportacionDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        prueba::crea_empresa_prueba(kOrigen, {1, QStringLiteral("Origen")});
        prueba::crea_empresa_prueba(kDestino, {2, QStringLiteral("Destino")});
    }

    // Runs one import from source to target with recording callbacks. An empty optional means the
    // import was refused or failed; a value carries the count of imported records and the fields
    // without a place in the target.
    std::optional<ResultadoImportacion> importa(const QString& tabla, Sobreescritura modo = Sobreescritura::Si,
                                                bool soloPrecios = false)
    {
        PeticionImportacion p;
        p.origen = kOrigen;
        p.destino = kDestino;
        p.tabla = tabla;
        p.sobreescribir = modo;
        p.soloPrecios = soloPrecios;
        DialogoImportacion d;
        d.titulo = kTitulo;
        // The answer is read when the question is asked, not when the dialog is built, so a test
        // only has to set contrasena before calling importa().
        d.contrasena = [this](const QString& pregunta) {
            preguntas_contrasena << pregunta;
            return contrasena;
        };
        d.progreso = [this](int p) { progreso << p; };
        return importa_datos(p, d);
    }

    static QVariant lee(const QString& fichero, const QString& sql, const QVariantList& valores = {})
    {
        ConexionPrivada con(fichero);
        return valor_unico(con.db(), sql, valores);
    }

    // Keeps only the error boxes; overwrite questions and the wrong-password message open with
    // other words and are not counted here.
    QStringList errores()
    {
        QStringList r;
        for (const QString& t : guion->textos())
            if (t.startsWith(QStringLiteral("Se ha producido el error")))
                r << t;
        return r;
    }

    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
    std::optional<QString> contrasena;
    QStringList preguntas_contrasena;
    QList<int> progreso;
};

// The source rows of `tabla` (those meeting `condicion` over "s") that the target lacks exactly,
// every field of the catalogue compared.
int sin_igual_en_destino(const QString& tabla, const QString& condicion = QStringLiteral("1"))
{
    const Tabla& t = *catalogo().tabla(tabla);
    QStringList iguales;
    // IS and not "=": in SQL, NULL = NULL is not true, so with "=" any row with an empty field
    // would count as missing from the target.
    for (const Campo& c : t.campos)
        iguales << QStringLiteral("t.%1 IS s.%1").arg(nombre_sql(c.nombre));
    ConexionPrivada con(kDestino);
    FicheroAdjunto origen(con.db(), kOrigen, true);
    // Counts the source rows with no exact twin in the target, so 0 means that everything came
    // across. It says nothing of extra target rows, which need a check of their own. The four
    // texts go into one arg() call, so a "%" inside one of them is not taken for a placeholder.
    const int n = valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM %1 AS s WHERE %2 AND NOT EXISTS (SELECT 1 FROM "
                                                       "main.%3 AS t WHERE %4)")
                                            .arg(origen.tabla(tabla), condicion, nombre_sql(tabla),
                                                 iguales.join(QStringLiteral(" AND "))))
                      .toInt();
    return n;
}

int filas(const QString& fichero, const QString& tabla)
{
    ConexionPrivada con(fichero);
    return valor_unico(con.db(), QStringLiteral("SELECT count(*) FROM ") + nombre_sql(tabla)).toInt();
}

TEST(ImportacionGenerada, EveryOfferedTableComesAcrossBetweenTwoGeneratedCompanies)
{
    prueba::CarpetaTemporal carpeta;
    prueba::GuionInstalado guion;
    VolumenesGenerador v = VolumenesGenerador::pequenos();
    // Tickets, documents, income and expenses are set to zero because only master data is imported
    // here. The fixed date keeps the generated data from depending on the day of the run.
    v.tickets = 0;
    v.documentos_por_tipo = 0;
    v.ingresos = v.gastos = 0;
    v.articulos = 300;
    v.hoy = QDate(2024, 6, 1);
    genera_empresa(carpeta.fichero(kOrigen), v);
    // Another seed and 200 articles instead of 300 make the target differ from the source, so the
    // rows compared later cannot match just because both files were generated alike.
    v.semilla = 7;
    v.articulos = 200;
    genera_empresa(carpeta.fichero(kDestino), v);
    // Generated files hold no print formats: two in the source, one of them in the target with
    // elements of its own.
    prueba::inserta_filas(carpeta.fichero(kOrigen), "Formatos Impresion Documentos",
                          {{{"Codigo", 1}, {"Descripcion", "Factura"}}, {{"Codigo", 2}, {"Descripcion", "Ticket"}}});
    prueba::inserta_filas(carpeta.fichero(kOrigen), "Campos Impresion Documentos",
                          {{{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Numero"}},
                           {{"Codigo", 2}, {"Ubicacion", "Detalle"}, {"Linea", 1}, {"Campo", "Cantidad"}}});
    prueba::inserta_filas(carpeta.fichero(kDestino), "Formatos Impresion Documentos",
                          {{{"Codigo", 1}, {"Descripcion", "Vieja"}}});
    prueba::inserta_filas(carpeta.fichero(kDestino), "Campos Impresion Documentos",
                          {{{"Codigo", 1}, {"Ubicacion", "Cabecera"}, {"Linea", 1}, {"Campo", "Fecha"}},
                           {{"Codigo", 1}, {"Ubicacion", "Pie"}, {"Linea", 4}, {"Campo", "Total"}}});
    // Taken after the last write to the source and compared once all the tables are done, so one
    // changed byte in any of the runs would show.
    const QByteArray huellaOrigen = prueba::huella(carpeta.fichero(kOrigen));

    // All the runs go into the same target one after another, so a later table must not spoil what
    // an earlier one brought.
    for (const QString& tabla : tablas_importables()) {
        SCOPED_TRACE(tabla.toStdString());
        const int enOrigen = filas(kOrigen, tabla);
        // An empty source table would let the checks below pass without testing anything.
        ASSERT_GT(enOrigen, 0);
        QList<int> progreso;
        // The fields of the request not given here keep their defaults. The password callback is
        // left empty, as these sources have no password to ask for.
        PeticionImportacion p{kOrigen, kDestino, tabla};
        DialogoImportacion d{kTitulo, {}, [&](int n) { progreso << n; }};
        const std::optional<ResultadoImportacion> r = importa_datos(p, d);
        ASSERT_TRUE(r.has_value());
        // With a key, every source record is written and counted; the discount table has none and
        // counts as a single record.
        EXPECT_EQ(r->importados, catalogo().tabla(tabla)->clave() ? enOrigen : 1);
        EXPECT_TRUE(r->camposSinDestino.isEmpty());
        EXPECT_EQ(sin_igual_en_destino(tabla), 0);
        // last() needs at least one element, so the test stops here if no progress was reported.
        // The values may repeat but not go back, and must end at 100.
        ASSERT_FALSE(progreso.isEmpty());
        EXPECT_EQ(progreso.last(), 100);
        EXPECT_TRUE(std::is_sorted(progreso.begin(), progreso.end()));
    }
    EXPECT_EQ(filas(kDestino, "Tabla Descuentos"), 1);
    // Each article written brings its sizes, and its composition exactly as the source has it.
    EXPECT_EQ(sin_igual_en_destino("Articulos por Tallas"), 0);
    EXPECT_EQ(sin_igual_en_destino("Articulos Compuestos"), 0);
    EXPECT_EQ(sin_igual_en_destino("Campos Impresion Documentos"), 0);
    EXPECT_EQ(filas(kDestino, "Campos Impresion Documentos"), 3);  // the target's own "Pie" stays
    {
        ConexionPrivada con(kDestino);
        FicheroAdjunto origen(con.db(), kOrigen, true);
        // The other half of the composition check. The count above finds source lines that are
        // missing; this one finds old target lines left behind, because the lines of all articles
        // the source has must number exactly as many as the source's own lines.
        EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM \"Articulos Compuestos\" AS t WHERE t.\"Articulo\" IN "
                                        "(SELECT \"Referencia\" FROM " + origen.tabla("Articulos") + ")")
                      .toInt(),
                  valor_unico(con.db(), "SELECT count(*) FROM " + origen.tabla("Articulos Compuestos")).toInt());
    }
    // With overwriting on, the runs must show no box at all, neither errors nor questions.
    EXPECT_EQ(guion->textos(), QStringList());
    EXPECT_EQ(prueba::huella(carpeta.fichero(kOrigen)), huellaOrigen);
}

// Adds rows by bare file name, which ruta_prueba turns into the path in the test folder.
void inserta(const QString& fichero, const QString& tabla, const QList<QVariantMap>& filas)
{
    prueba::inserta_filas(prueba::ruta_prueba(fichero), tabla, filas);
}

// Puts all the customers in one text such as "1=Nuevo 1 2=Nuevo 2", so a single comparison covers
// which rows exist and whose version each one is. The ORDER BY keeps that text the same from run
// to run.
QString nombres_clientes(const QString& fichero)
{
    ConexionPrivada con(fichero);
    QSqlQuery q = ejecuta(con.db(), "SELECT \"Codigo\", \"Razon Social\" FROM \"Clientes\" ORDER BY \"Codigo\"");
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + "=" + q.value(1).toString();
    return r.join(' ');
}

TEST_F(ImportacionDatos, EachOverwriteChoiceDecidesWhichRowsTheTargetTakes)
{
    struct Caso {
        const char* nombre;
        Sobreescritura modo;
        QList<Respuesta> respuestas;  // to the questions about codes 1 and 3, in order
        const char* esperado;
        int importados;
    };
    // The source has codes 1, 2 and 3, the target 1, 3 and 5. Code 2 is new and enters in every
    // mode without a question. With yes for 1 and no for 3, records 1 and 2 are written, which
    // makes 2 imported; code 5 is never touched.
    const Caso casos[] = {
        {"Si", Sobreescritura::Si, {}, "1=Nuevo 1 2=Nuevo 2 3=Nuevo 3 5=Viejo 5", 3},
        {"No", Sobreescritura::No, {}, "1=Viejo 1 2=Nuevo 2 3=Viejo 3 5=Viejo 5", 1},
        {"Preguntar", Sobreescritura::Preguntar, {Respuesta::Si, Respuesta::No},
         "1=Nuevo 1 2=Nuevo 2 3=Viejo 3 5=Viejo 5", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Files and script are shared by the cases, so both customer tables are emptied to start
        // each one from the same rows.
        prueba::ejecuta_sql(kOrigen, {"DELETE FROM \"Clientes\""});
        prueba::ejecuta_sql(kDestino, {"DELETE FROM \"Clientes\""});
        inserta(kOrigen, "Clientes",
                {{{"Codigo", 1}, {"Razon Social", "Nuevo 1"}}, {{"Codigo", 2}, {"Razon Social", "Nuevo 2"}},
                 {{"Codigo", 3}, {"Razon Social", "Nuevo 3"}}});
        inserta(kDestino, "Clientes",
                {{{"Codigo", 1}, {"Razon Social", "Viejo 1"}}, {{"Codigo", 3}, {"Razon Social", "Viejo 3"}},
                 {{"Codigo", 5}, {"Razon Social", "Viejo 5"}}});
        // The answers have to be queued before the run, because the questions are asked inside
        // importa().
        for (Respuesta r : c.respuestas)
            guion->responde(r);
        // The boxes of earlier cases stay in the list; those of this run begin at this index.
        const int antes = guion->mostrados.size();

        const std::optional<ResultadoImportacion> r = importa("Clientes", c.modo);

        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(nombres_clientes(kDestino), QString::fromUtf8(c.esperado));
        EXPECT_EQ(r->importados, c.importados);
        QStringList preguntas;
        for (int i = antes; i < guion->mostrados.size(); ++i) {
            preguntas << guion->mostrados[i].texto;
            EXPECT_EQ(guion->mostrados[i].titulo, kTitulo);
            EXPECT_FALSE(guion->mostrados[i].reloj);
        }
        // Only codes that exist on both sides raise a question, in code order. The other two modes
        // must ask nothing.
        const QStringList esperadas =
            c.modo == Sobreescritura::Preguntar
                ? QStringList({"El registro con código 1 ya existe.\n¿Lo desea sobreescribir?",
                               "El registro con código 3 ya existe.\n¿Lo desea sobreescribir?"})
                : QStringList();
        EXPECT_EQ(preguntas, esperadas);
    }
}

TEST_F(ImportacionDatos, AWrittenArticleTakesItsCompositionWholeAndASkippedOneKeepsItsOwn)
{
    inserta(kOrigen, "Articulos", {{{"Referencia", "LOTE"}, {"Descripcion", "Lote nuevo"}, {"Compuesto", true}},
                                   {{"Referencia", "CAJA"}, {"Descripcion", "Caja nueva"}, {"Compuesto", true}}});
    inserta(kOrigen, "Articulos Compuestos",
            {{{"Articulo", "LOTE"}, {"Linea", 1}, {"Referencia", "A"}, {"Cantidad", 1.0}},
             {{"Articulo", "LOTE"}, {"Linea", 2}, {"Referencia", "B"}, {"Cantidad", 2.0}},
             {{"Articulo", "CAJA"}, {"Linea", 1}, {"Referencia", "N"}, {"Cantidad", 6.0}}});
    inserta(kOrigen, "Articulos por Tallas", {{{"Articulo", "LOTE"}, {"Linea", 1}, {"Talla", "S"}, {"Cantidad", 4.0}}});
    // In the target "lote" (any case: text keys compare without it) has five components of its
    // own and two sizes; "CAJA" is there too.
    inserta(kDestino, "Articulos", {{{"Referencia", "lote"}, {"Descripcion", "Lote viejo"}, {"Compuesto", true}},
                                    {{"Referencia", "CAJA"}, {"Descripcion", "Caja vieja"}, {"Compuesto", true}}});
    QList<QVariantMap> propios;
    for (int l = 1; l <= 5; ++l)
        propios << QVariantMap{{"Articulo", "lote"}, {"Linea", l}, {"Referencia", "V"}, {"Cantidad", 9.0}};
    propios << QVariantMap{{"Articulo", "CAJA"}, {"Linea", 1}, {"Referencia", "W"}, {"Cantidad", 9.0}};
    inserta(kDestino, "Articulos Compuestos", propios);
    inserta(kDestino, "Articulos por Tallas", {{{"Articulo", "lote"}, {"Linea", 1}, {"Talla", "M"}, {"Cantidad", 1.0}},
                                               {{"Articulo", "lote"}, {"Linea", 2}, {"Talla", "L"}, {"Cantidad", 2.0}}});
    // Answers are used in the order of the questions, and those come by reference and not by
    // insertion: CAJA before LOTE.
    guion->responde(Respuesta::No);  // CAJA is skipped
    guion->responde(Respuesta::Si);  // LOTE is overwritten

    const std::optional<ResultadoImportacion> r = importa("Articulos", Sobreescritura::Preguntar);

    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->importados, 1);
    // Gives the lines as "1:A 2:B". The inner query sorts them before group_concat joins them.
    const QString lineas = "SELECT group_concat(\"Linea\" || ':' || \"Referencia\", ' ') FROM (SELECT * FROM "
                           "\"Articulos Compuestos\" WHERE \"Articulo\" = ? ORDER BY \"Linea\")";
    // None of the five "V" lines is left. Asking for "LOTE" would also find lines kept under
    // "lote", so a leftover could not hide behind its letter case.
    EXPECT_EQ(lee(kDestino, lineas, {"LOTE"}).toString(), "1:A 2:B");
    EXPECT_EQ(lee(kDestino, lineas, {"CAJA"}).toString(), "1:W");
    EXPECT_EQ(lee(kDestino, "SELECT \"Descripcion\" FROM \"Articulos\" WHERE \"Referencia\" = 'CAJA'").toString(),
              "Caja vieja");
    // Sizes go line by line: the source's line 1 over the target's, line 2 stays.
    EXPECT_EQ(lee(kDestino, "SELECT group_concat(\"Linea\" || ':' || \"Talla\", ' ') FROM (SELECT * FROM "
                            "\"Articulos por Tallas\" ORDER BY \"Linea\")")
                  .toString(),
              "1:S 2:L");
}

TEST_F(ImportacionDatos, SalePricesOnlyChangeNothingButThePricesOfArticlesTheTargetHas)
{
    // Besides the prices, the source article differs in description, stock and margin, three
    // fields that a run for prices only must leave alone.
    QVariantMap origen{{"Referencia", "A"}, {"Descripcion", "Nueva"}, {"Stock", 50.0}, {"Beneficio PVP 1", 99.0}};
    // Each price gets its own value, PVP 1 = 10 up to PVP 9 = 90, so that two swapped price fields
    // would be noticed.
    for (int n = 1; n <= 9; ++n)
        origen.insert(QStringLiteral("PVP %1").arg(n), 10.0 * n);
    // "SOLO" is missing from the target. A run for prices only updates and does not add, so it is
    // not created and the count stays at 1.
    inserta(kOrigen, "Articulos", {origen, {{"Referencia", "SOLO"}, {"PVP 1", 3.0}}});
    inserta(kOrigen, "Articulos Compuestos", {{{"Articulo", "A"}, {"Linea", 1}, {"Referencia", "X"}}});
    inserta(kOrigen, "Articulos por Tallas", {{{"Articulo", "A"}, {"Linea", 1}, {"Talla", "S"}, {"Cantidad", 7.0}}});
    inserta(kDestino, "Articulos", {{{"Referencia", "A"}, {"Descripcion", "Vieja"}, {"Stock", 5.0}, {"PVP 1", 1.0}}});
    inserta(kDestino, "Articulos por Tallas", {{{"Articulo", "A"}, {"Linea", 1}, {"Talla", "M"}, {"Cantidad", 2.0}}});
    const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);

    std::optional<ResultadoImportacion> r = importa("Articulos", Sobreescritura::Si, true);

    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->importados, 1);
    prueba::DatosFichero despues = prueba::datos_fichero(kDestino);
    // A reference into the snapshot, not a copy: the changes made in the loop have to reach
    // despues itself.
    QVariantMap& articulo = despues["Articulos"].first();
    for (int n = 1; n <= 9; ++n) {
        const QString campo = QStringLiteral("pvp %1").arg(n);
        EXPECT_DOUBLE_EQ(articulo.value(campo).toDouble(), 10.0 * n) << campo.toStdString();
        // Once checked, each new price is replaced by the old one, so the full comparison below
        // covers everything except the nine prices.
        articulo[campo] = antes["Articulos"].first().value(campo);
    }
    // Everything else as it was: no new article, the description, stock, margins, sizes, components.
    EXPECT_EQ(despues, antes);

    // With "No" an existing article is skipped: nothing at all changes.
    const prueba::DatosFichero conPrecios = prueba::datos_fichero(kDestino);
    // The prices are already equal after the first run. A new value in the source makes a write
    // that should not happen visible.
    prueba::ejecuta_sql(kOrigen, {"UPDATE \"Articulos\" SET \"PVP 1\" = 77"});
    r = importa("Articulos", Sobreescritura::No, true);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->importados, 0);
    EXPECT_EQ(prueba::datos_fichero(kDestino), conPrecios);
}

TEST_F(ImportacionDatos, TheDiscountTableFollowsTheOverwriteChoice)
{
    struct Caso {
        const char* nombre;
        Sobreescritura modo;
        std::optional<Respuesta> respuesta;
        double c11;
        int importados;
    };
    // Without an answer no question is expected. With "No", or a refused question, the target
    // keeps its 1 and nothing counts as imported; otherwise it takes the source's 5 and the count
    // is 1.
    const Caso casos[] = {
        {"Si", Sobreescritura::Si, std::nullopt, 5.0, 1},
        {"No", Sobreescritura::No, std::nullopt, 1.0, 0},
        {"Preguntar, No", Sobreescritura::Preguntar, Respuesta::No, 1.0, 0},
        {"Preguntar, Si", Sobreescritura::Preguntar, Respuesta::Si, 5.0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables go back to one row, with 5 in the source and 1 in the target, because a case
        // that overwrites would leave nothing to tell apart in the next.
        prueba::ejecuta_sql(kOrigen, {"DELETE FROM \"Tabla Descuentos\"",
                                      "INSERT INTO \"Tabla Descuentos\" (\"C11\") VALUES (5)"});
        prueba::ejecuta_sql(kDestino, {"DELETE FROM \"Tabla Descuentos\"",
                                       "INSERT INTO \"Tabla Descuentos\" (\"C11\") VALUES (1)"});
        if (c.respuesta)
            guion->responde(*c.respuesta);
        const std::optional<ResultadoImportacion> r = importa("Tabla Descuentos", c.modo);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->importados, c.importados);
        EXPECT_DOUBLE_EQ(lee(kDestino, "SELECT \"C11\" FROM \"Tabla Descuentos\"").toDouble(), c.c11);
        if (c.respuesta) {
            // value() gives an empty text when the index is out of range, so a run without boxes
            // fails the comparison instead of reading outside the list.
            EXPECT_EQ(guion->textos().value(guion->textos().size() - 1), pregunta_sobreescribir_descuentos());
        }
    }
    // After two overwrites and two refusals there is still one row: the table is updated in place
    // and does not grow.
    EXPECT_EQ(filas(kDestino, "Tabla Descuentos"), 1);
}

TEST_F(ImportacionDatos, ASourceWithAPasswordIsReadOnlyWithItsAnswer)
{
    // SetUp left a company without a password under this name; it makes way for the protected one.
    QFile::remove(carpeta.fichero(kOrigen));
    prueba::EmpresaPrueba empresa{7, QStringLiteral("Tienda Norte")};
    // The file holds what crea_verificador makes of the password, while the operator's answer is
    // the plain text.
    empresa.contrasena = crea_verificador(QStringLiteral("clave"));
    prueba::crea_empresa_prueba(kOrigen, empresa);
    inserta(kOrigen, "Zonas", {{{"Codigo", 1}, {"Nombre", "Centro"}}});
    const QByteArray huellaOrigen = prueba::huella(carpeta.fichero(kOrigen));
    struct Caso {
        const char* nombre;
        std::optional<QString> respuesta;
        bool importa;
    };
    // A cancelled question (no value) and an empty answer are different inputs, and both are
    // refused. The correct password has to be the last case: the target is not reset between
    // cases, and the others expect "Zonas" to be still empty.
    const Caso casos[] = {
        {"cancelada", std::nullopt, false},
        {"equivocada", QStringLiteral("otra"), false},
        {"vacía", QString(), false},
        {"correcta", QStringLiteral("clave"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        contrasena = c.respuesta;
        preguntas_contrasena.clear();
        const int antes = guion->mostrados.size();

        const std::optional<ResultadoImportacion> r = importa("Zonas");

        // One question per run, with the company's code and name. A wrong answer ends the run and
        // the question is not asked again.
        EXPECT_EQ(preguntas_contrasena, QStringList({"Introduzca la contraseña para la empresa \n7 - Tienda Norte"}));
        EXPECT_EQ(r.has_value(), c.importa);
        EXPECT_EQ(filas(kDestino, "Zonas"), c.importa ? 1 : 0);
        if (!c.importa) {
            // Only the wrong-password message is added, and it bears the title of the dialog like
            // the rest of its boxes.
            ASSERT_EQ(guion->mostrados.size(), antes + 1);
            EXPECT_EQ(guion->mostrados.last().texto, "Contraseña de empresa incorrecta.");
            EXPECT_EQ(guion->mostrados.last().titulo, kTitulo);
        }
    }
    EXPECT_EQ(prueba::huella(carpeta.fichero(kOrigen)), huellaOrigen);
}

TEST_F(ImportacionDatos, ASourceHoldingSqlOfItsOwnIsRefusedBeforeAnythingIsWritten)
{
    struct Caso {
        const char* nombre;
        QStringList sql;
        const char* motivo;
    };
    // Triggers and views are refused whatever they do, even when no row to import depends on them.
    // A field outside the catalogue is refused as well, and each message names the object found.
    const Caso casos[] = {
        {"un disparador", {"CREATE TRIGGER espia AFTER UPDATE ON \"Zonas\" BEGIN DELETE FROM \"Clientes\"; END"},
         "contiene el disparador \"espia\""},
        {"una vista", {"CREATE VIEW \"Resumen\" AS SELECT * FROM \"Zonas\""}, "contiene la vista \"Resumen\""},
        {"una vista en lugar de la tabla",
         {"DROP TABLE \"Zonas\"", "CREATE VIEW \"Zonas\" AS SELECT 1 AS \"Codigo\", 'x' AS \"Nombre\""},
         "contiene la vista \"Zonas\""},
        {"un campo que el programa no crea", {"ALTER TABLE \"Zonas\" ADD COLUMN \"Extra\" TEXT"},
         "la tabla \"Zonas\" tiene el campo \"Extra\", que el programa no crea"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta.fichero(kOrigen));
        prueba::crea_empresa_prueba(kOrigen, {1, QStringLiteral("Origen")});
        inserta(kOrigen, "Zonas", {{{"Codigo", 1}, {"Nombre", "Centro"}}});
        // Applied after the row is in, since one case replaces the table with a view, which could
        // not take it.
        prueba::ejecuta_sql(kOrigen, c.sql);
        const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
        const QByteArray huellaOrigen = prueba::huella(carpeta.fichero(kOrigen));
        const int mostrados = errores().size();

        EXPECT_FALSE(importa("Zonas").has_value());
        // Reading only the company's identification applies the same refusal, but throws where
        // importa_datos shows a box and returns nothing. The count below grows by one because only
        // the import shows a box.
        EXPECT_THROW(lee_empresa_origen(kOrigen), ErrorTPV);

        ASSERT_EQ(errores().size(), mostrados + 1);
        EXPECT_TRUE(errores().last().contains(QString::fromUtf8(c.motivo))) << errores().last().toStdString();
        EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
        EXPECT_EQ(prueba::huella(carpeta.fichero(kOrigen)), huellaOrigen);
        EXPECT_EQ(texto_panel(1), QString());
    }
}

// The engine keeps in a column whatever it is given: a source value that its field cannot hold
// refuses the whole source, named by table, record and field, before anything is written. The
// rows that follow an article are looked at with it.
TEST_F(ImportacionDatos, ASourceValueItsFieldCannotHoldRefusesTheWholeSource)
{
    // Far beyond the 13 characters the field admits; the message gives the length, 300, and
    // shortens the key with an ellipsis.
    const QString larga(300, QLatin1Char('R'));
    struct Caso {
        const char* nombre;
        QString tabla;
        QStringList sql;
        QString motivo;
    };
    // The values go in by plain SQL because SQLite stores them whatever the declared type. Each
    // message names field, record and table: 40000 fails because the field ends at 32767, and
    // "2024-02-30" has the form of a date but is no day of the calendar. A record with a key of
    // two fields is named by both, as in "A1, 1".
    const Caso casos[] = {
        {"texto en un precio", "Articulos", {"UPDATE \"Articulos\" SET \"PVP 1\" = 'abc' WHERE \"Referencia\" = 'A1'"},
         "el campo \"PVP 1\" del registro \"A1\" de la tabla \"Articulos\" tiene el texto \"abc\", que no es un número"},
        {"binario en las existencias", "Articulos", {"UPDATE \"Articulos\" SET \"Stock\" = X'00FF' WHERE \"Referencia\" = 'A1'"},
         "el campo \"Stock\" del registro \"A1\" de la tabla \"Articulos\" tiene un valor binario"},
        {"referencia más larga que su campo", "Articulos",
         {"UPDATE \"Articulos\" SET \"Referencia\" = '" + larga + "' WHERE \"Referencia\" = 'A1'"},
         "el campo \"Referencia\" del registro \"RRRRRRRRRRRRRRRRRRRR…\" de la tabla \"Articulos\" tiene un texto de 300 "
         "caracteres, y el campo admite 13"},
        {"número con decimales en un entero", "Articulos", {"UPDATE \"Articulos\" SET \"Familia\" = 2.5"},
         "el campo \"Familia\" del registro \"A1\" de la tabla \"Articulos\" tiene el número 2,5, y el campo es de "
         "números enteros"},
        {"entero fuera de su tipo", "Articulos", {"UPDATE \"Articulos\" SET \"Tabla Descuento\" = 40000"},
         "el campo \"Tabla Descuento\" del registro \"A1\" de la tabla \"Articulos\" tiene el número 40000, fuera de "
         "los límites del campo (entre -32.768 y 32.767)"},
        {"fecha que no existe", "Articulos", {"UPDATE \"Articulos\" SET \"Fecha Alta\" = '2024-02-30'"},
         "el campo \"Fecha Alta\" del registro \"A1\" de la tabla \"Articulos\" tiene el texto \"2024-02-30\", que no "
         "es una fecha"},
        {"texto en la cantidad de una talla", "Articulos",
         {"INSERT INTO \"Articulos por Tallas\" (\"Articulo\", \"Linea\", \"Cantidad\") VALUES ('A1', 1, 'mucha')"},
         "el campo \"Cantidad\" del registro \"A1, 1\" de la tabla \"Articulos por Tallas\" tiene el texto \"mucha\", "
         "que no es un número"},
        {"código de cliente que no es un número", "Clientes",
         {"INSERT INTO \"Clientes\" (\"Codigo\", \"Razon Social\") VALUES ('abc', 'Hostil')"},
         "el campo \"Codigo\" del registro \"abc\" de la tabla \"Clientes\" tiene el texto \"abc\", que no es un número"},
    };
    // The target already has A1 and customer 1, so the run that asks would have something to ask
    // about if it were not refused first.
    inserta(kDestino, "Articulos", {{{"Referencia", "A1"}, {"Descripcion", "Vieja"}, {"PVP 1", 1.5}}});
    inserta(kDestino, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Viejo"}}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta.fichero(kOrigen));
        prueba::crea_empresa_prueba(kOrigen, {1, QStringLiteral("Origen")});
        inserta(kOrigen, "Articulos", {{{"Referencia", "A1"}, {"Descripcion", "Nueva"}, {"PVP 1", 2.5}},
                                       {{"Referencia", "A2"}, {"Descripcion", "Otra"}}});
        inserta(kOrigen, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Nuevo"}}, {{"Codigo", 2}, {"Razon Social", "Otro"}}});
        prueba::ejecuta_sql(kOrigen, c.sql);
        const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
        // Refused before the overwrite questions too: the operator is asked nothing first.
        for (const Sobreescritura modo : {Sobreescritura::Si, Sobreescritura::Preguntar}) {
            const int mostrados = errores().size();
            // This counts every box, questions included, while errores() counts errors only. Both
            // must grow by exactly one, which proves that no question came before the error.
            const qsizetype textos = guion->textos().size();

            EXPECT_FALSE(importa(c.tabla, modo).has_value());

            ASSERT_EQ(errores().size(), mostrados + 1);
            EXPECT_TRUE(errores().last().contains(QStringLiteral("El fichero 01.MDB no se puede importar: ") + c.motivo))
                << errores().last().toStdString();
            EXPECT_EQ(guion->textos().size(), textos + 1) << guion->textos().join('\n').toStdString();
            EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
        }
    }
}

// A source without the chosen table, or without a table whose rows follow it, is told in Spanish
// naming that table, whatever the overwrite choice, and nothing is imported.
TEST_F(ImportacionDatos, ASourceWithoutATableOfTheRunIsToldNamingItAndNothingIsImported)
{
    struct Caso {
        const char* tabla;     // imported
        const char* sin;       // dropped from the source
    };
    // The dropped table is either the one imported or one whose rows come along with it. Articles
    // need both their components and their sizes, and print formats need their elements.
    const Caso casos[] = {
        {"Articulos", "Articulos"},
        {"Articulos", "Articulos Compuestos"},
        {"Articulos", "Articulos por Tallas"},
        {"Zonas", "Zonas"},
        {"Tabla Descuentos", "Tabla Descuentos"},
        {"Formatos Impresion Documentos", "Campos Impresion Documentos"},
    };
    inserta(kDestino, "Zonas", {{{"Codigo", 1}, {"Nombre", "Centro"}}});
    for (const Caso& c : casos) {
        for (const Sobreescritura modo : {Sobreescritura::Si, Sobreescritura::No, Sobreescritura::Preguntar}) {
            SCOPED_TRACE(std::string(c.tabla) + " sin " + c.sin + " " + std::to_string(int(modo)));
            QFile::remove(carpeta.fichero(kOrigen));
            prueba::crea_empresa_prueba(kOrigen, {1, QStringLiteral("Origen")});
            // Zone 1 is also in the target under another name, so with Preguntar a check made too
            // late would show a question before the error.
            inserta(kOrigen, "Zonas", {{{"Codigo", 1}, {"Nombre", "Norte"}}, {{"Codigo", 2}, {"Nombre", "Sur"}}});
            inserta(kOrigen, "Articulos", {{{"Referencia", "A"}}});
            inserta(kOrigen, "Formatos Impresion Documentos", {{{"Codigo", 1}}});
            prueba::ejecuta_sql(kOrigen, {QStringLiteral("DROP TABLE \"%1\"").arg(QString::fromUtf8(c.sin))});
            const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
            const int mostrados = guion->mostrados.size();

            EXPECT_FALSE(importa(QString::fromUtf8(c.tabla), modo).has_value());

            ASSERT_EQ(guion->mostrados.size(), mostrados + 1) << "one box, no question first";
            const QString texto = guion->mostrados.last().texto;
            EXPECT_TRUE(texto.contains(QStringLiteral("La empresa de origen no tiene la tabla \"%1\".")
                                           .arg(QString::fromUtf8(c.sin))))
                << texto.toStdString();
            // The engine's own English wording must not reach the operator.
            EXPECT_FALSE(texto.contains(QStringLiteral("no such"))) << texto.toStdString();
            EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
            EXPECT_EQ(texto_panel(1), QString());
        }
    }
}

TEST_F(ImportacionDatos, AFailureHalfwayLeavesTheTargetAsItWas)
{
    // With 250 records and the refusal at the 200th, many rows have been written by the time the
    // run fails, among them the overwritten customer 1, which must be "Viejo" again afterwards.
    QList<QVariantMap> clientes;
    for (int c = 1; c <= 250; ++c)
        clientes << QVariantMap{{"Codigo", c}, {"Razon Social", QStringLiteral("Nuevo %1").arg(c)}};
    inserta(kOrigen, "Clientes", clientes);
    inserta(kDestino, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Viejo"}}});
    inserta(kOrigen, "Articulos", {{{"Referencia", "A"}}});
    inserta(kOrigen, "Articulos Compuestos", {{{"Articulo", "A"}, {"Linea", 1}}});
    inserta(kDestino, "Articulos", {{{"Referencia", "A"}, {"Descripcion", "Vieja"}}});
    // The two old lines are deleted before the source's line is inserted and refused, so they come
    // back only if the deletion is undone too.
    inserta(kDestino, "Articulos Compuestos", {{{"Articulo", "A"}, {"Linea", 1}, {"Referencia", "Q"}},
                                               {{"Articulo", "A"}, {"Linea", 2}, {"Referencia", "R"}}});
    const auto rechaza = [](const QString& tabla, const QString& condicion) {
        return "CREATE TRIGGER rechazo BEFORE INSERT ON \"" + tabla + "\" WHEN " + condicion +
               " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END";
    };
    struct Caso {
        const char* nombre;
        QString tabla;
        QString disparador;
    };
    const Caso casos[] = {
        // Rows of the chunks before it are written when the 200th is refused.
        {"una fila de las últimas", "Clientes", rechaza("Clientes", "NEW.\"Codigo\" = 200")},
        {"un componente, tras borrar los del artículo", "Articulos", rechaza("Articulos Compuestos", "1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The target is not built again between cases, so the trigger of the previous one has to
        // go before the next, which uses the same name, is created.
        prueba::ejecuta_sql(kDestino, {"DROP TRIGGER IF EXISTS rechazo", c.disparador});
        const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
        const int mostrados = errores().size();
        progreso.clear();

        EXPECT_FALSE(importa(c.tabla).has_value());

        EXPECT_EQ(errores().size(), mostrados + 1);
        EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
        EXPECT_EQ(texto_panel(1), QString());
    }
}

// A damaged source is named as the file at fault, in one box, whichever step meets the damage
// first (the reading of its company, its attaching, the reading of its rows before the overwrite
// questions or the run's own check); the target is not called damaged and is left as it was.
TEST_F(ImportacionDatos, ADamagedSourceIsNamedAndTheTargetIsLeftAsItWas)
{
    // Three of the expected messages give the full path of the source, while the run's own check
    // gives the bare file name.
    const QString origen = QFileInfo(carpeta.fichero(kOrigen)).absoluteFilePath();
    const struct {
        const char* nombre;
        prueba::Dano dano;
        Sobreescritura modo;
        QString texto;
    } casos[] = {
        {"its header", prueba::Dano::Cabecera, Sobreescritura::Si,
         QStringLiteral("El fichero %1 está dañado; recupere la empresa de una copia de seguridad.").arg(origen)},
        {"cut in half", prueba::Dano::Cortado, Sobreescritura::Si,
         QStringLiteral("El fichero %1 está incompleto: es más corto de lo que indica su cabecera.").arg(origen)},
        {"its customers' pages, asking", prueba::Dano::Tabla, Sobreescritura::Preguntar,
         QStringLiteral("El fichero %1 está dañado; recupere esa empresa de una copia de seguridad.").arg(origen)},
        {"its customers' pages, overwriting", prueba::Dano::Tabla, Sobreescritura::Si,
         QStringLiteral("El fichero 01.MDB no se puede importar: la comprobación de integridad ha fallado.")},
    };
    inserta(kDestino, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Viejo"}}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(carpeta.fichero(kOrigen));
        prueba::crea_empresa_prueba(kOrigen, {1, QStringLiteral("Origen")});
        inserta(kOrigen, "Clientes", {{{"Codigo", 1}, {"Razon Social", "Nuevo"}}});
        // The damage comes last, when the file is complete and its customer written; a damaged
        // file could not reliably take the row.
        prueba::dana_fichero(carpeta.fichero(kOrigen), c.dano, QStringLiteral("Clientes"));
        const prueba::DatosFichero antes = prueba::datos_fichero(kDestino);
        // Emptying the list lets the check below compare all the texts at once, which fails on a
        // second box as well as on a wrong text.
        guion->mostrados.clear();

        EXPECT_FALSE(importa("Clientes", c.modo).has_value());

        EXPECT_EQ(guion->textos(), QStringList{texto_error(nerror::BaseDatos, c.texto)});
        EXPECT_EQ(prueba::datos_fichero(kDestino), antes);
        // Opened only after the run, and closed at the end of each round with the block, before
        // the source is removed and rebuilt.
        ConexionPrivada destino(carpeta.fichero(kDestino));
        EXPECT_TRUE(comprueba_integridad(destino.db()));
    }
}

TEST_F(ImportacionDatos, ASourceFieldTheTargetLacksIsNamed)
{
    // Takes the field out of the target only, so the source has a value with nowhere to go.
    prueba::quita_campo(prueba::ruta_prueba(kDestino), "Zonas", "Nombre");
    inserta(kOrigen, "Zonas", {{{"Codigo", 4}, {"Nombre", "Sur"}}});

    const std::optional<ResultadoImportacion> r = importa("Zonas");

    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->importados, 1);
    // A field without a place does not stop the import: the record enters with the rest of its
    // fields, and the result names what was left out as field and table.
    EXPECT_EQ(r->camposSinDestino, QStringList({"\"Nombre\" de \"Zonas\""}));
    EXPECT_EQ(lee(kDestino, "SELECT count(*) FROM \"Zonas\" WHERE \"Codigo\" = 4").toInt(), 1);
}

TEST_F(ImportacionDatos, TheSourceCompanyIsReadWithoutWritingAnything)
{
    QFile::remove(carpeta.fichero(kOrigen));
    prueba::EmpresaPrueba empresa{12, QStringLiteral("Sucursal")};
    empresa.anyo = 2023;
    empresa.campos = {{"Razon Social", "Sucursal S.L."}};
    prueba::crea_empresa_prueba(kOrigen, empresa);
    // A picture of the whole folder and not just of the file, so that a side file left by the
    // reading would show as well.
    const QStringList foto = prueba::foto_carpeta(carpeta.ruta());

    const EmpresaOrigen e = lee_empresa_origen(kOrigen);

    EXPECT_EQ(e.codigo.toInt(), 12);
    EXPECT_EQ(e.nombre.toString(), "Sucursal");
    EXPECT_EQ(e.razonSocial.toString(), "Sucursal S.L.");
    EXPECT_EQ(e.anio.toInt(), 2023);
    // A company without a password gives an empty text here.
    EXPECT_EQ(e.contrasena, QString());
    EXPECT_EQ(prueba::foto_carpeta(carpeta.ruta()), foto);
    // Not a company file, or not there.
    QFile::copy(carpeta.fichero(kOrigen), carpeta.fichero("datos.db"));
    // The copy has the contents of a valid company, so its name alone is the reason for the
    // refusal; "09.MDB" has a good name but does not exist.
    EXPECT_THROW(lee_empresa_origen("datos.db"), ErrorTPV);
    EXPECT_THROW(lee_empresa_origen("09.MDB"), ErrorTPV);
}

TEST_F(ImportacionDatos, TheSourceMayNotBeTheTargetItself)
{
    inserta(kDestino, "Zonas", {{{"Codigo", 1}, {"Nombre", "Centro"}}});
    // The source is given by its full path and the target by its bare name. Comparing the two
    // texts would find them different, so the check has to recognise the file behind both.
    PeticionImportacion p{carpeta.fichero(kDestino), kDestino, "Zonas"};
    EXPECT_FALSE(importa_datos(p, {kTitulo, {}, {}}).has_value());
    ASSERT_EQ(errores().size(), 1);
    EXPECT_TRUE(errores().first().contains("son el mismo"));
}

}  // namespace
}  // namespace tpv
