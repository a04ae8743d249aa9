// What still names a code: which tables of the catalogue count (by the field and the kind of
// its value, never the record's own rows), the counts on a small file (documents, not their
// lines; the composites of a component by code), each count a range of an index, and an older
// file that lacks a table.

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

QStringList nombres(const QList<Cita>& citas)
{
    QStringList r;
    for (const Cita& c : citas)
        r << c.tabla->nombre;
    return r;
}

QStringList documentos(const char* prefijo, const QStringList& tipos)
{
    QStringList r;
    for (const QString& t : tipos)
        r << QString::fromUtf8(prefijo) + t;
    return r;
}

const QStringList Ventas{"Facturas de Venta", "Notas de Venta", "Presupuestos de Venta", "Facturas ProForma",
                         "Pedidos de Clientes", "Albaranes de Venta"};
const QStringList Compras{"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra", "Notas de Compra"};

// Every field by which a master is named, with the type of that master's code.
const struct {
    const char* campo;
    TipoCampo tipo;
} Citados[] = {
    {"Cliente", TipoCampo::Largo},      {"Proveedor", TipoCampo::Largo},     {"Representante", TipoCampo::Largo},
    {"Dependiente", TipoCampo::Largo},  {"Caja", TipoCampo::Largo},          {"Forma de Pago", TipoCampo::Largo},
    {"Familia", TipoCampo::Largo},      {"Zona", TipoCampo::Largo},          {"Oferta", TipoCampo::Largo},
    {"Tipo Impuesto", TipoCampo::Largo}, {"Articulo", TipoCampo::Texto},     {"Referencia", TipoCampo::Texto},
};

TEST(Citas, EveryTableThatNamesTheCodeByItsFieldAndNothingElse)
{
    const QStringList tesoreria{"Recibos de Clientes",     "Cobros de Notas de Venta", "Pagos a Proveedores",
                                "Pagos de Notas de Compra", "Pagos a Representantes",   "Pagos a Dependientes"};
    const struct {
        const char* campo;
        TipoCampo tipo;
        QStringList tablas;
    } casos[] = {
        {"Cliente",
         TipoCampo::Largo,
         QStringList{"Cabecera Tickets de Venta", "Recibos de Clientes", "Cobros de Notas de Venta"} +
             documentos("Cabecera ", Ventas)},
        {"Proveedor", TipoCampo::Largo,
         QStringList{"Pagos a Proveedores", "Pagos de Notas de Compra"} + documentos("Cabecera ", Compras)},
        // Customers and every sales header; the payments to agents.
        {"Representante", TipoCampo::Largo,
         QStringList{"Clientes", "Pagos a Representantes"} + documentos("Cabecera ", Ventas)},
        {"Dependiente", TipoCampo::Largo, {"Cabecera Tickets de Venta", "Pagos a Dependientes"}},
        {"Caja", TipoCampo::Largo, QStringList{"Cabecera Tickets de Venta", "Ingresos", "Gastos"} + tesoreria},
        // The tickets' "Forma de Pago" holds a text ("Efectivo"), no payment method's code.
        {"Forma de Pago", TipoCampo::Largo,
         QStringList{"Clientes", "Proveedores"} + documentos("Cabecera ", Ventas + Compras)},
        {"Forma de Pago", TipoCampo::Texto, {"Cabecera Tickets de Venta"}},
        {"Familia", TipoCampo::Largo, {"Articulos"}},
        {"Zona", TipoCampo::Largo, {"Clientes"}},
        {"Oferta", TipoCampo::Largo, {"Articulos"}},
        // The lines of every document type; not the article's own sizes, components and barcodes.
        {"Articulo", TipoCampo::Texto,
         documentos("Lineas ", QStringList{"Tickets de Venta"} + Ventas + Compras)},
        // The composites that hold the article as a component; not the article itself.
        {"Referencia", TipoCampo::Texto, {"Articulos Compuestos"}},
        {"Articulo", TipoCampo::Largo, {}},
        {"No Existe", TipoCampo::Largo, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        QStringList esperadas = c.tablas;
        QStringList halladas = nombres(citas(catalogo(), QString::fromUtf8(c.campo), c.tipo));
        esperadas.sort();
        halladas.sort();
        EXPECT_EQ(halladas, esperadas);
    }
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

    const Referencias r = cuenta_referencias(db(), QStringLiteral("Cliente"), TipoCampo::Largo, 7);
    EXPECT_EQ(mapa(r), (QMap<QString, qint64>{{"Cabecera Tickets de Venta", 3},
                                               {"Cabecera Facturas de Venta", 2},
                                               {"Recibos de Clientes", 1}}));
    EXPECT_EQ(r.total(), 6);
    // The code as the window holds it (text) finds the same rows.
    EXPECT_EQ(cuenta_referencias(db(), QStringLiteral("Cliente"), TipoCampo::Largo, QStringLiteral("7")).total(), 6);
    EXPECT_EQ(mapa(cuenta_referencias(db(), QStringLiteral("Proveedor"), TipoCampo::Largo, 7)),
              (QMap<QString, qint64>{{"Cabecera Facturas de Compra", 1}}));
    EXPECT_TRUE(cuenta_referencias(db(), QStringLiteral("Cliente"), TipoCampo::Largo, 10).tablas.isEmpty());
}

TEST_F(ReferenciasEmpresa, DocumentsAndCompositesAreCountedOnceAndTheCompositesByCode)
{
    // Three lines of two tickets, one of an invoice; "a" is the same article as "A".
    const struct {
        const char* tabla;
        int numero;
        int linea;
        const char* articulo;
    } lineas[] = {{"Lineas Tickets de Venta", 1, 1, "A"}, {"Lineas Tickets de Venta", 1, 2, "a"},
                  {"Lineas Tickets de Venta", 2, 1, "A"}, {"Lineas Tickets de Venta", 3, 1, "B"},
                  {"Lineas Facturas de Venta", 9, 4, "A"}};
    for (const auto& l : lineas)
        ejecuta(db(), QStringLiteral("INSERT INTO %1 (\"Numero\", \"Linea\", \"Articulo\") VALUES (?, ?, ?)")
                          .arg(nombre_sql(QString::fromUtf8(l.tabla))),
                {l.numero, l.linea, QString::fromUtf8(l.articulo)});
    // "A" is a component of LOTE2 (twice) and of caja1; LOTE2 lists B too.
    const struct {
        const char* compuesto;
        int linea;
        const char* componente;
    } componentes[] = {{"LOTE2", 1, "A"}, {"LOTE2", 2, "A"}, {"LOTE2", 3, "B"}, {"caja1", 1, "A"}};
    for (const auto& c : componentes)
        ejecuta(db(), QStringLiteral("INSERT INTO \"Articulos Compuestos\" (\"Articulo\", \"Linea\", \"Referencia\") "
                                     "VALUES (?, ?, ?)"),
                {QString::fromUtf8(c.compuesto), c.linea, QString::fromUtf8(c.componente)});

    QList<Cita> lugares = citas(catalogo(), QStringLiteral("Articulo"), TipoCampo::Texto);
    for (Cita c : citas(catalogo(), QStringLiteral("Referencia"), TipoCampo::Texto)) {
        c.lista = true;
        lugares << c;
    }
    const Referencias r = cuenta_referencias(db(), lugares, QStringLiteral("A"));
    EXPECT_EQ(mapa(r), (QMap<QString, qint64>{{"Lineas Tickets de Venta", 2},
                                               {"Lineas Facturas de Venta", 1},
                                               {"Articulos Compuestos", 2}}));
    ASSERT_EQ(r.tablas.size(), 3);
    EXPECT_EQ(r.tablas.last().tabla, "Articulos Compuestos");  // in the order asked
    EXPECT_EQ(r.tablas.last().claves, (QStringList{"caja1", "LOTE2"}));
    EXPECT_TRUE(r.tablas.first().claves.isEmpty());
    // Not asked to list them, the composites are only counted.
    const Referencias sinLista =
        cuenta_referencias(db(), QStringLiteral("Referencia"), TipoCampo::Texto, QStringLiteral("B"));
    ASSERT_EQ(sinLista.tablas.size(), 1);
    EXPECT_EQ(sinLista.tablas.first().filas, 1);
    EXPECT_TRUE(sinLista.tablas.first().claves.isEmpty());
    // The article's own components are no reference to it.
    EXPECT_TRUE(cuenta_referencias(db(), lugares, QStringLiteral("LOTE2")).tablas.isEmpty());
}

TEST_F(ReferenciasEmpresa, EveryCountIsARangeOfAnIndex)
{
    for (const auto& citado : Citados) {
        const QString nombre = QString::fromUtf8(citado.campo);
        const QList<Cita> lugares = citas(catalogo(), nombre, citado.tipo);
        EXPECT_FALSE(lugares.isEmpty()) << citado.campo;
        for (const Cita& c : lugares) {
            SCOPED_TRACE((c.tabla->nombre + QLatin1Char('.') + nombre).toStdString());
            // Counted as the count runs it: by the key's first field when the key has more.
            const QStringList clave = c.tabla->clave()->campos;
            const QString cuenta = clave.size() > 1
                                       ? QStringLiteral("COUNT(DISTINCT %1)").arg(nombre_sql(clave.first()))
                                       : QStringLiteral("COUNT(*)");
            QSqlQuery q = ejecuta(db(), QStringLiteral("EXPLAIN QUERY PLAN SELECT %1 FROM %2 WHERE %3 = ?")
                                            .arg(cuenta, nombre_sql(c.tabla->nombre), nombre_sql(nombre)),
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
    const Referencias r = cuenta_referencias(db(), QStringLiteral("Cliente"), TipoCampo::Largo, 4);
    EXPECT_EQ(mapa(r), (QMap<QString, qint64>{{"Cabecera Tickets de Venta", 1}, {"Recibos de Clientes", 2}}));
}

}  // namespace
}  // namespace tpv
