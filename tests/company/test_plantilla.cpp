// The template company file and the agenda file made from the catalogue: what they hold, and
// when an existing one is left, made again or completed.

#include "companyfile/actualizacion.h"
#include "companyfile/datos_iniciales.h"
#include "companyfile/plantilla.h"
#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "fichero_antiguo.h"
#include "platform/errores.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

namespace tpv {
namespace {

// Checks the files that escribe_modelo and escribe_agenda write into a folder: their structure
// against the catalogue, their rows, and the state each call returns. Each test gets a new
// temporary folder, usually writes a file there, sometimes damages it with plain SQL, and then
// calls the writer again. With false as second argument an existing outdated file is only
// reported; with true the template is made again, while the agenda is completed and keeps its
// rows. Companies are checked as copies of the template or as files that stand beside it.
class Plantilla : public ::testing::Test {
protected:
    QString ruta(const QString& nombre) const { return carpeta_.fichero(nombre); }

    // The folder holds only what it should: no temporary file left behind.
    QStringList ficheros() const
    {
        // Hidden files are listed too, so a leftover with a hidden name would also show. Sorting
        // by name lets two listings be compared directly.
        return QDir(carpeta_.ruta()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    prueba::CarpetaTemporal carpeta_;
};

// The template is checked through a copy under a company's name, which is how a company starts,
// first for its structure and then table by table for its rows.
TEST_F(Plantilla, ACompanyMadeFromTheTemplateIsLikeTheCatalogue)
{
    // False does not stop a first creation; it matters once a template is already there. The
    // ASSERT stops the test here because everything below reads this file.
    ASSERT_EQ(escribe_modelo(carpeta_.ruta(), false), EstadoPlantilla::Creada);
    ASSERT_TRUE(QFile::copy(ruta(FicheroModelo), ruta("01.MDB")));

    ConexionPrivada con(ruta("01.MDB"));
    const DiferenciasFichero d = compara_con_catalogo(con.db(), catalogo());
    EXPECT_TRUE(d.vacia()) << d.texto().toStdString();

    // One row in the discount table, every field 0; the day-one rows; every other table empty.
    const Tabla& descuentos = *catalogo().tabla("Tabla Descuentos");
    // No ORDER BY is needed, since the test demands exactly one row: the first next() must succeed
    // and the second must fail.
    QSqlQuery fila = ejecuta(con.db(), "SELECT * FROM \"Tabla Descuentos\"");
    ASSERT_TRUE(fila.next());
    for (const Campo& c : descuentos.campos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QVariant v = fila.value(c.nombre);
        // A null value converts to 0.0 as well, so without this check a field left unset would
        // pass the comparison below.
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toDouble(), 0.0);
    }
    EXPECT_FALSE(fila.next());
    // Ends the SELECT so that it is no longer active on this connection while the counts below
    // run.
    fila.finish();
    QHash<QString, int> iniciales;
    for (const FilasIniciales& f : datos_iniciales())
        iniciales.insert(f.tabla, int(f.filas.size()));
    // The hash is keyed by table name, so 7 means seven different tables; a table listed twice
    // would count once.
    EXPECT_EQ(iniciales.size(), 7);
    for (const Tabla* t : catalogo().del_fichero(QString())) {
        // The discount table has had its single row checked above, so it is left out of the count
        // against the day-one rows.
        if (t->nombre != QLatin1String("Tabla Descuentos")) {
            // value() gives 0 for a table without day-one rows, so the same comparison also
            // demands that every such table is empty.
            EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM " + nombre_sql(t->nombre)).toInt(),
                      iniciales.value(t->nombre))
                << t->nombre.toStdString();
        }
    }
    EXPECT_TRUE(datos_iniciales_al_dia(con.db()));
}

// What a shop needs on day one: the IVA rates with their recargo, cash and card, the counter
// customers, a till, a shop assistant, and print formats that use only items the designer offers
// for their kind and band.
TEST_F(Plantilla, TheTemplateHoldsWhatAShopNeedsOnItsFirstDay)
{
    escribe_modelo(carpeta_.ruta(), false);
    ConexionPrivada con(ruta(FicheroModelo));
    // Turns each row into one text, its fields passed through formatea and joined by " | ". A
    // recargo of 5.2 comes out with a decimal comma, as in "1 | IVA General | 21 | 5,2", so the
    // expected lists must be written that way.
    auto filas = [&](const QString& sql) {
        QStringList r;
        QSqlQuery q = ejecuta(con.db(), sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << formatea(q.value(i));
            r << campos.join(" | ");
        }
        return r;
    };
    EXPECT_EQ(filas("SELECT Codigo, Nombre, IVA, Recargo FROM \"Tipos de Impuestos\" ORDER BY Codigo"),
              QStringList({"1 | IVA General | 21 | 5,2", "2 | IVA Reducido | 10 | 1,4", "3 | IVA Superreducido | 4 | 0,5",
                           "4 | Exento | 0 | 0"}));
    EXPECT_EQ(filas("SELECT Codigo, Nombre, \"Numero Pagos\", \"Dias Pago 1\", \"Porcentaje Pago 1\" "
                    "FROM \"Formas de Pago\" ORDER BY Codigo"),
              QStringList({"1 | Efectivo | 1 | 0 | 100", "2 | Tarjeta | 1 | 0 | 100", "3 | Domiciliación 30 Días | 1 | 30 | 100"}));
    // The last field refers to the payment methods checked just above: customer 1 pays with 1,
    // Efectivo, and customer 2 with 2, Tarjeta. Renumbering one table means changing the other.
    EXPECT_EQ(filas("SELECT Codigo, \"Razon Social\", Impuestos, Tarifa, Copias, \"Forma de Pago\" FROM Clientes ORDER BY Codigo"),
              QStringList({"1 | CLIENTES VARIOS | I | 1 | 1 | 1", "2 | CLIENTES TARJETA | I | 1 | 1 | 2"}));
    EXPECT_EQ(filas("SELECT Codigo, Nombre FROM Cajas"), QStringList{"1 | Caja 1"});
    EXPECT_EQ(filas("SELECT Codigo, Nombre FROM Dependientes"), QStringList{"1 | Dependiente 1"});
    EXPECT_EQ(filas("SELECT Codigo, Descripcion, Fichero, Ticket FROM \"Formatos Impresion Documentos\" ORDER BY Codigo"),
              QStringList({"1 | Ticket 40 columnas | Tickets de Venta | 1", "2 | Ticket 58 mm | Tickets de Venta | 1",
                           "3 | Factura A4 | Facturas de Venta | 0", "4 | Albarán A4 | Albaranes de Venta | 0",
                           "5 | Presupuesto A4 | Presupuestos de Venta | 0", "6 | Pedido A4 | Pedidos de Clientes | 0",
                           "7 | Recibo A4 | Recibos de Clientes | 0"}));

    // Every element names an item its kind and band offer; a receipt's elements keep within its
    // columns, and a format's lines run 1, 2, 3 ... in each band.
    QSqlQuery e = ejecuta(con.db(), "SELECT f.Fichero, f.Ticket, f.Descripcion, e.Ubicacion, e.Linea, e.Campo, "
                                    "e.Horizontal, e.Texto, e.Alineacion FROM \"Campos Impresion Documentos\" e "
                                    "JOIN \"Formatos Impresion Documentos\" f ON f.Codigo = e.Codigo "
                                    "ORDER BY e.Codigo, e.Ubicacion, e.Linea");
    QHash<QString, int> lineas;
    int elementos = 0;
    while (e.next()) {
        ++elementos;
        const QString fichero = e.value(0).toString();
        const QString banda = e.value(3).toString();
        // Whatever is neither Cabecera nor Detalle is taken as Pie, so a misspelt band would be
        // checked against what the foot offers.
        const Banda b = banda == "Cabecera" ? Banda::Cabecera : banda == "Detalle" ? Banda::Detalle : Banda::Pie;
        const QString campo = e.value(5).toString();
        const QString donde = e.value(2).toString() + " " + banda + " " + e.value(4).toString() + " " + campo;
        SCOPED_TRACE(donde.toStdString());
        EXPECT_TRUE(oferta_campos(con.db(), fichero, b).contains(campo));
        EXPECT_EQ(e.value(4).toInt(), ++lineas[e.value(2).toString() + banda]);
        if (e.value(1).toBool()) {
            // The width comes from the description: a text containing "40" means 40 columns, and
            // the other receipt, "Ticket 58 mm", gets 32. A new receipt format of another width
            // needs its own case here.
            const int columnas = e.value(2).toString().contains("40") ? 40 : 32;
            const double h = e.value(6).toDouble();
            EXPECT_LE(h, columnas);
            if (campo == "Texto Fijo") {
                // Right-aligned text ends at its position; other text starts there. From column 1,
                // a text of 32 characters ends at 1 + 32 - 1 = 32, which just fits the narrow
                // receipt.
                const int fin = e.value(8).toString() == "Derecha" ? int(h) : int(h) + int(e.value(7).toString().size()) - 1;
                EXPECT_LE(fin, columnas);
            }
        }
    }
    // Guards against a query that returns few or no rows, with which the loop above would pass
    // without checking much.
    EXPECT_GT(elementos, 200);
}

// Running the upgrade on a fresh copy must succeed and leave the structure exactly as it was,
// compared by a snapshot from before and one from after.
TEST_F(Plantilla, ACompanyMadeFromTheTemplateNeedsNoUpgrade)
{
    prueba::GuionInstalado guion;
    escribe_modelo(carpeta_.ruta(), false);
    ASSERT_TRUE(QFile::copy(ruta(FicheroModelo), ruta("01.MDB")));
    const QStringList estructura = prueba::estructura_fichero(ruta("01.MDB"));
    // The upgrade is given the bare name while the snapshots use the full path, so the test relies
    // on both leading to the same file in the temporary folder.
    EXPECT_TRUE(actualiza_estructura("01.MDB"));
    EXPECT_EQ(prueba::estructura_fichero(ruta("01.MDB")), estructura);
}

// Companies made before the day-one rows keep their own data: renewing the template beside them
// and opening them (the structure upgrade) add none of those rows and change none of theirs.
TEST_F(Plantilla, CompaniesMadeBeforeGainNoDayOneRow)
{
    prueba::GuionInstalado guion;
    prueba::crea_fichero_actual(ruta("01.MDB"));
    prueba::crea_fichero_antiguo(ruta("02.MDB"));
    // Both snapshots are taken before the template is written, so a change made by either later
    // step would show.
    const prueba::DatosFichero antes[] = {prueba::datos_fichero(ruta("01.MDB")), prueba::datos_fichero(ruta("02.MDB"))};

    // True still gives Creada, not Rehecha, because the folder holds two companies but no template
    // yet.
    EXPECT_EQ(escribe_modelo(carpeta_.ruta(), true), EstadoPlantilla::Creada);
    EXPECT_TRUE(actualiza_estructura("01.MDB"));
    EXPECT_TRUE(actualiza_estructura("02.MDB"));

    const QString ficheros[] = {"01.MDB", "02.MDB"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ficheros[i].toStdString());
        const prueba::DatosFichero despues = prueba::datos_fichero(ruta(ficheros[i]));
        EXPECT_TRUE(prueba::datos_perdidos(antes[i], despues).isEmpty());
        // Comparing the row keys of the day-one tables catches added rows, which a check for lost
        // data alone need not notice.
        for (const FilasIniciales& f : datos_iniciales())
            EXPECT_EQ(despues.value(f.tabla).keys(), antes[i].value(f.tabla).keys()) << f.tabla.toStdString();
    }
}

TEST_F(Plantilla, TheAgendaHasItsTablesEmpty)
{
    ASSERT_EQ(escribe_agenda(carpeta_.ruta(), false), EstadoPlantilla::Creada);
    ConexionPrivada con(ruta(FicheroAgenda));
    // The third argument names the agenda file, whose tables are a different part of the catalogue
    // from those of a company.
    const DiferenciasFichero d = compara_con_catalogo(con.db(), catalogo(), FicheroAgenda);
    EXPECT_TRUE(d.vacia()) << d.texto().toStdString();
    for (const Tabla* t : catalogo().del_fichero(FicheroAgenda))
        EXPECT_EQ(valor_unico(con.db(), "SELECT count(*) FROM " + nombre_sql(t->nombre)).toInt(), 0);
}

TEST_F(Plantilla, AnUpToDateTemplateIsLeftAlone)
{
    escribe_modelo(carpeta_.ruta(), true);
    escribe_agenda(carpeta_.ruta(), true);
    // A row of the user's own does not make the agenda outdated. The template differs here: one
    // customer too many is enough to rebuild it, as the cases further down show.
    prueba::ejecuta_sql(ruta(FicheroAgenda), {"INSERT INTO \"Telefonos\" (\"Letra\", \"Linea\", \"Nombre\") "
                                              "VALUES ('0', 1, 'Fontanero')"});
    const QStringList antes = ficheros();
    const prueba::DatosFichero agenda = prueba::datos_fichero(ruta(FicheroAgenda));

    EXPECT_EQ(escribe_modelo(carpeta_.ruta(), true), EstadoPlantilla::AlDia);
    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), true), EstadoPlantilla::AlDia);

    EXPECT_EQ(ficheros(), antes);
    EXPECT_EQ(prueba::datos_fichero(ruta(FicheroAgenda)), agenda);
    // Unlike escribe_modelo, crea_modelo refuses when the template is already there, even an
    // up-to-date one.
    EXPECT_THROW(crea_modelo(ruta(FicheroModelo)), ErrorTPV);
}

TEST_F(Plantilla, AnOutdatedTemplateIsRebuiltOnlyWhenAsked)
{
    // Each case is one way of spoiling a good template, given its full path: structure, extra
    // rows, missing rows, changed values, or a file that is no database at all.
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
        {"hecho antes de los datos del primer día",
         [](const QString& r) {
             // One DELETE for each day-one table leaves the structure whole and the rows missing,
             // so only a check of the rows can find this template outdated.
             QStringList vacia;
             for (const FilasIniciales& f : datos_iniciales())
                 vacia << "DELETE FROM " + nombre_sql(f.tabla);
             prueba::ejecuta_sql(r, vacia);
         }},
        {"un tipo de IVA de antes",
         [](const QString& r) { prueba::ejecuta_sql(r, {"UPDATE \"Tipos de Impuestos\" SET IVA = 16 WHERE Codigo = 1"}); }},
        {"un cliente de más", [](const QString& r) { prueba::ejecuta_sql(r, {"INSERT INTO Clientes (Codigo) VALUES (3)"}); }},
        {"no es una base de datos",
         [](const QString& r) {
             // The template is replaced by a plain text file of the same name. It is closed, and
             // so written out, when the lambda ends; a failed ASSERT in here leaves the lambda,
             // not the test.
             QFile::remove(r);
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no soy una base de datos");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removed first so that the call with false creates a good template for this case instead
        // of finding the one from the case before.
        QFile::remove(ruta(FicheroModelo));
        escribe_modelo(carpeta_.ruta(), false);
        c.estropea(ruta(FicheroModelo));
        // Makes sure the damage counts as such; otherwise the states expected below would prove
        // nothing.
        ASSERT_FALSE(modelo_al_dia(ruta(FicheroModelo)));
        const QStringList antes = ficheros();

        EXPECT_EQ(escribe_modelo(carpeta_.ruta(), false), EstadoPlantilla::Desfasada);
        // Still outdated after the call with false, which reports the problem and does not repair
        // it.
        EXPECT_FALSE(modelo_al_dia(ruta(FicheroModelo)));

        EXPECT_EQ(escribe_modelo(carpeta_.ruta(), true), EstadoPlantilla::Rehecha);
        EXPECT_TRUE(modelo_al_dia(ruta(FicheroModelo)));
        // The rebuilt template takes the old one's place under the same name, with no copy or
        // temporary file beside it.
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
    // Taken after the index is dropped and both rows are in, so it holds the very rows that
    // completing the agenda must keep.
    const prueba::DatosFichero antes = prueba::datos_fichero(ruta(FicheroAgenda));

    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), false), EstadoPlantilla::Desfasada);
    // Completada and not Rehecha: the missing index is put back in the existing file, because the
    // agenda holds the user's rows while the template can be made again from nothing.
    EXPECT_EQ(escribe_agenda(carpeta_.ruta(), true), EstadoPlantilla::Completada);

    EXPECT_TRUE(agenda_al_dia(ruta(FicheroAgenda)));
    EXPECT_EQ(prueba::datos_fichero(ruta(FicheroAgenda)), antes);
}

}  // namespace
}  // namespace tpv
