// The content check of a company file from outside, for partial indexes: the program's own (the
// deferred tickets') is taken as it makes it, any other condition is refused, because the engine
// evaluates an index's condition on every write.
#include "companyfile/contenido.h"
#include "companyfile/plantilla.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"
#include "tools/generador.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

TEST(ContenidoEmpresa, OnlyTheProgramsOwnPartialIndexIsTakenAndOnlyAsTheProgramMakesIt)
{
    const QString Quita = QStringLiteral("DROP INDEX \"Cabecera Tickets de Venta.CTIV_APL\"");
    const struct {
        const char* nombre;
        QStringList sql;
        QString refusal;  // empty: the file is taken
    } casos[] = {
        {"the file as the program makes it", {}, {}},
        {"the deferred tickets' index with another condition",
         {Quita, QStringLiteral("CREATE INDEX \"Cabecera Tickets de Venta.CTIV_APL\" ON \"Cabecera Tickets de Venta\" "
                                "(\"Numero\") WHERE \"Aplazado\" = 0")},
         QStringLiteral("el índice \"Cabecera Tickets de Venta.CTIV_APL\" es parcial")},
        {"a declared index made partial",
         {QStringLiteral("DROP INDEX \"Cabecera Tickets de Venta.CTIV_CAJ\""),
          QStringLiteral("CREATE INDEX \"Cabecera Tickets de Venta.CTIV_CAJ\" ON \"Cabecera Tickets de Venta\" "
                         "(\"Caja\") WHERE redondea(\"Caja\", 0) > 0")},
         QStringLiteral("el índice \"Cabecera Tickets de Venta.CTIV_CAJ\" es parcial")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = prueba::crea_empresa_prueba(QStringLiteral("01.MDB"));
        ConexionPrivada con(ruta);
        for (const QString& sql : c.sql)
            ejecuta(con.db(), sql);
        EXPECT_EQ(diferencia_con_programa(con.db()), c.refusal);
    }
}

// A backup made by an earlier version lacks the tables, fields and indexes added since: it is
// taken, and opening it completes it. A field of another type is still refused.
TEST(ContenidoEmpresa, ABackupMadeByAnEarlierVersionIsTaken)
{
    const struct {
        const char* nombre;
        QStringList sql;
        bool tomada;
    } casos[] = {
        {"an index added later", {QStringLiteral("DROP INDEX \"Cabecera Tickets de Venta.CTIV_APL\"")}, true},
        {"a field added later",
         {QStringLiteral("DROP INDEX \"Cabecera Facturas de Venta.CFAV_TOT\""),
          QStringLiteral("ALTER TABLE \"Cabecera Facturas de Venta\" DROP COLUMN \"Total Documento\"")},
         true},
        {"a table added later", {QStringLiteral("DROP TABLE \"Tabla Descuentos\"")}, true},
        {"a field of another type",
         {QStringLiteral("DROP INDEX \"Cabecera Facturas de Venta.CFAV_TOT\""),
          QStringLiteral("ALTER TABLE \"Cabecera Facturas de Venta\" DROP COLUMN \"Total Documento\""),
          QStringLiteral("ALTER TABLE \"Cabecera Facturas de Venta\" ADD COLUMN \"Total Documento\" TEXT")},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = prueba::crea_empresa_prueba(QStringLiteral("01.MDB"));
        ConexionPrivada con(ruta);
        for (const QString& sql : c.sql)
            ejecuta(con.db(), sql);
        EXPECT_EQ(diferencia_con_programa(con.db()).isEmpty(), c.tomada) << diferencia_con_programa(con.db()).toStdString();
    }
}

// The value check of the copies between company files: each kind of value a field cannot hold
// is named with its table, record and field; what the value layer writes is taken.
TEST(ContenidoEmpresa, EachValueIsCheckedAgainstItsField)
{
    const QString Articulo = QStringLiteral("INSERT INTO \"Articulos\" (\"Referencia\", \"%1\") VALUES ('A1', %2)");
    const struct {
        const char* nombre;
        QString sql;
        QString refusal;  // empty: taken
    } casos[] = {
        {"a whole real in a whole-number field", Articulo.arg("Familia", "3.0"), {}},
        {"a date with its time", Articulo.arg("Fecha Alta", "'2024-02-29T10:15:00'"), {}},
        {"an empty date", Articulo.arg("Fecha Alta", "NULL"), {}},
        {"a Boolean of another program", Articulo.arg("Compuesto", "-1"), {}},
        {"a price beyond what a real keeps", Articulo.arg("PVP 2", "1e300"),
         QStringLiteral("el campo \"PVP 2\" del registro \"A1\" de la tabla \"Articulos\" tiene el número ")},
        {"a Boolean as text", Articulo.arg("Compuesto", "'Si'"),
         QStringLiteral("el campo \"Compuesto\" del registro \"A1\" de la tabla \"Articulos\" tiene el texto \"Si\", que no "
                        "es un número")},
        {"a binary remark", Articulo.arg("Observaciones", "X'41'"),
         QStringLiteral("el campo \"Observaciones\" del registro \"A1\" de la tabla \"Articulos\" tiene un valor binario")},
        {"a time that is none", Articulo.arg("Fecha Alta", "'2024-02-29T25:00:00'"),
         QStringLiteral("el campo \"Fecha Alta\" del registro \"A1\" de la tabla \"Articulos\" tiene el texto "
                        "\"2024-02-29T25:00:00\", que no es una fecha")},
        {"a byte beyond 255",
         QStringLiteral("INSERT INTO \"Campos Impresion Documentos\" (\"Codigo\", \"Ubicacion\", \"Linea\", \"Tamaño\") "
                        "VALUES (4, 'Pie', 2, 300)"),
         QStringLiteral("el campo \"Tamaño\" del registro \"4, Pie, 2\" de la tabla \"Campos Impresion Documentos\" tiene el "
                        "número 300, fuera de los límites del campo (entre 0 y 255)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::CarpetaTemporal carpeta;
        const QString ruta = prueba::crea_empresa_prueba(QStringLiteral("01.MDB"));
        ConexionPrivada con(ruta);
        ejecuta(con.db(), c.sql);
        const QString r = valor_sin_sitio(con.db());
        if (c.refusal.isEmpty())
            EXPECT_EQ(r, QString());
        else
            EXPECT_TRUE(r.startsWith(c.refusal)) << r.toStdString();
    }
}

// What the program itself writes is never refused: a generated company with every kind of
// document holds only values its fields take.
TEST(ContenidoEmpresa, AGeneratedCompanyHoldsOnlyValuesItsFieldsTake)
{
    prueba::CarpetaTemporal carpeta;
    VolumenesGenerador v = VolumenesGenerador::pequenos();
    v.articulos = 300;
    v.clientes = 60;
    v.tickets = 200;
    v.documentos_por_tipo = 20;
    v.hoy = QDate(2024, 6, 1);
    genera_empresa(carpeta.fichero(QStringLiteral("01.MDB")), v);
    ConexionPrivada con(carpeta.fichero(QStringLiteral("01.MDB")));
    EXPECT_EQ(valor_sin_sitio(con.db()).toStdString(), "");
}

// Nor is the template a new company is made from: its print formats name every data item in full
// ("Registro Mercantil Empresa"), so a new company can be backed up, restored and its formats
// imported.
TEST(ContenidoEmpresa, TheTemplateHoldsOnlyValuesItsFieldsTake)
{
    prueba::CarpetaTemporal carpeta;
    crea_modelo(carpeta.fichero(FicheroModelo));
    ConexionPrivada con(carpeta.fichero(FicheroModelo));
    EXPECT_EQ(valor_sin_sitio(con.db()).toStdString(), "");
}

}  // namespace
}  // namespace tpv
