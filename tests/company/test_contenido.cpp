// The content check of a company file from outside, for partial indexes: the program's own (the
// deferred tickets') is taken as it makes it, any other condition is refused, because the engine
// evaluates an index's condition on every write.
#include "companyfile/contenido.h"

#include "data/conexion.h"
#include "data/consulta.h"
#include "support/empresa_prueba.h"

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

}  // namespace
}  // namespace tpv
