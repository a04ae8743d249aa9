// The documents that still name a code: which tables of the catalogue count, the counts on a
// small file, each count a range of an index, and an older file that lacks a table.

#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/referencias.h"
#include "data/valores.h"
#include "support/entorno.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace tpv {
namespace {

QStringList nombres(const QList<const Tabla*>& tablas)
{
    QStringList r;
    for (const Tabla* t : tablas)
        r << t->nombre;
    return r;
}

TEST(TablasQueCitan, ThePartyFieldOfEveryHeaderAndTreasuryTableAndNothingElse)
{
    const struct {
        const char* campo;
        QStringList tablas;
    } casos[] = {
        {"Cliente",
         {"Cabecera Tickets de Venta", "Cabecera Facturas de Venta", "Cabecera Notas de Venta",
          "Cabecera Presupuestos de Venta", "Cabecera Facturas ProForma", "Cabecera Pedidos de Clientes",
          "Cabecera Albaranes de Venta", "Recibos de Clientes", "Cobros de Notas de Venta"}},
        {"Proveedor",
         {"Cabecera Pedidos a Proveedores", "Cabecera Albaranes de Compra", "Cabecera Facturas de Compra",
          "Cabecera Notas de Compra", "Pagos a Proveedores", "Pagos de Notas de Compra"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        QStringList esperadas = c.tablas;
        QStringList halladas = nombres(tablas_que_citan(catalogo(), QString::fromUtf8(c.campo)));
        esperadas.sort();
        halladas.sort();
        EXPECT_EQ(halladas, esperadas);
    }
    EXPECT_TRUE(tablas_que_citan(catalogo(), QStringLiteral("No Existe")).isEmpty());
}

class ReferenciasEmpresa : public ::testing::Test {
protected:
    prueba::CarpetaTemporal carpeta;
    std::unique_ptr<ConexionPrivada> con;

    void SetUp() override
    {
        const QString ruta = carpeta.fichero(QStringLiteral("01.MDB"));
        crea_fichero(ruta, catalogo());
        con = std::make_unique<ConexionPrivada>(ruta);
    }
    QSqlDatabase db() const { return con->db(); }
    void filas(const QString& tabla, const QString& numero, const QString& campo, const QList<int>& codigos)
    {
        int n = 0;
        for (int codigo : codigos)
            ejecuta(db(), QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                              .arg(nombre_sql(tabla), nombre_sql(numero), nombre_sql(campo)),
                    {++n, codigo});
    }
    static QMap<QString, qint64> mapa(const Referencias& r)
    {
        QMap<QString, qint64> m;
        for (const ReferenciasTabla& t : r.tablas)
            m.insert(t.tabla, t.filas);
        return m;
    }
};

TEST_F(ReferenciasEmpresa, CountsTheRowsOfEachTableThatHoldTheCode)
{
    filas("Cabecera Tickets de Venta", "Numero", "Cliente", {7, 7, 8, 7});
    filas("Cabecera Facturas de Venta", "Numero", "Cliente", {7, 7});
    filas("Recibos de Clientes", "Numero Recibo", "Cliente", {9, 7});
    // A supplier with the same code is another party.
    filas("Cabecera Facturas de Compra", "Numero", "Proveedor", {7});

    const Referencias r = cuenta_referencias(db(), QStringLiteral("Cliente"), 7);
    EXPECT_EQ(mapa(r), (QMap<QString, qint64>{{"Cabecera Tickets de Venta", 3},
                                               {"Cabecera Facturas de Venta", 2},
                                               {"Recibos de Clientes", 1}}));
    EXPECT_EQ(r.total(), 6);
    // The code as the window holds it (text) finds the same rows.
    EXPECT_EQ(cuenta_referencias(db(), QStringLiteral("Cliente"), QStringLiteral("7")).total(), 6);
    EXPECT_EQ(mapa(cuenta_referencias(db(), QStringLiteral("Proveedor"), 7)),
              (QMap<QString, qint64>{{"Cabecera Facturas de Compra", 1}}));
    EXPECT_TRUE(cuenta_referencias(db(), QStringLiteral("Cliente"), 10).tablas.isEmpty());
}

TEST_F(ReferenciasEmpresa, EveryCountIsARangeOfAnIndex)
{
    for (const char* campo : {"Cliente", "Proveedor", "Representante", "Articulo"}) {
        const QString nombre = QString::fromUtf8(campo);
        const QList<const Tabla*> tablas = tablas_que_citan(catalogo(), nombre);
        EXPECT_FALSE(tablas.isEmpty()) << campo;
        for (const Tabla* t : tablas) {
            SCOPED_TRACE((t->nombre + QLatin1Char('.') + nombre).toStdString());
            QSqlQuery q = ejecuta(db(), QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                            .arg(nombre_sql(t->nombre), nombre_sql(nombre)),
                                  {1});
            QString plan;
            while (q.next())
                plan += q.value(3).toString() + QLatin1Char('\n');
            EXPECT_TRUE(plan.contains(QLatin1String("INDEX"))) << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("SCAN"))) << plan.toStdString();
        }
    }
}

TEST_F(ReferenciasEmpresa, AnOlderFileWithoutATableCountsTheOthers)
{
    filas("Cabecera Tickets de Venta", "Numero", "Cliente", {4});
    filas("Recibos de Clientes", "Numero Recibo", "Cliente", {4, 4});
    ejecuta(db(), QStringLiteral("DROP TABLE \"Cabecera Facturas de Venta\""));
    olvida_columnas(db());
    const Referencias r = cuenta_referencias(db(), QStringLiteral("Cliente"), 4);
    EXPECT_EQ(mapa(r), (QMap<QString, qint64>{{"Cabecera Tickets de Venta", 1}, {"Recibos de Clientes", 2}}));
}

}  // namespace
}  // namespace tpv
