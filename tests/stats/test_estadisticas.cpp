// The statistics engine over its descriptors, on two company files with documents in both
// currencies: the rows and captions of each window, serie B rows, date ranges, the latest and
// earliest documents, balances, conversions, tickets collecting up to their total, companies left
// out for their password, and a failing query that stops the fill with what was read before it.
#include "rules/estadisticas.h"
#include "rules/fuentes_estadistica.h"

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/recorrido_empresas.h"
#include "data/conexion.h"
#include "rules/tipos_documento.h"
#include "rules/totales.h"
#include "rules/verificador.h"
#include "support/empresa_prueba.h"
#include "support/movimientos_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::cabecera_documento;
using prueba::inserta_filas;
using prueba::linea_documento;
using prueba::plazo_tesoreria;
using prueba::ruta_prueba;

const QString Tickets = QString::fromLatin1(TipoTickets);

class Estadisticas : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        prueba::opciones_estadisticas();
    }

    // Customer 7 in both files: in 01 a ticket of 10,00 handed 20,00, an invoice of 1.664 pts. on
    // 15-03-2025 and one of 25,50 on 01-02-2025, a paid receipt and a pending one; in 02 an
    // invoice of 30,00 on 20-03-2025.
    static void dos_empresas(const QString& contrasena = {})
    {
        prueba::EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        otra.contrasena = contrasena;
        prueba::crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
        const QVariantMap cli{{QStringLiteral("Cliente"), 7}};
        cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 3, 1), 2, 10.0,
                 {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Entrega"), 20.0}});
        cabecera_documento(QStringLiteral("01.MDB"), Tickets, 2, QDate(2025, 3, 2), 2, 8.0,
                 {{QStringLiteral("Cliente"), 7}, {QStringLiteral("Entrega"), 5.0}});
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 1, QDate(2025, 3, 15), 1, 1664.0, cli);
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 2, QDate(2025, 2, 1), 2, 25.5, cli);
        cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 3, QDate(2025, 2, 1), 2, 99.0, {{QStringLiteral("Cliente"), 8}});
        plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1,
              QStringLiteral("Cliente"), 7, QDate(2025, 4, 1), 1664, 1, QStringLiteral("Pagado"));
        plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2,
              QStringLiteral("Cliente"), 7, QDate(2025, 4, 1), 25.5, 2, QStringLiteral("Pendiente"));
        cabecera_documento(QStringLiteral("02.MDB"), TipoFacturasVenta, 1, QDate(2025, 3, 20), 2, 30.0, cli);
    }

    // The fill of window `ventana` for `codigo`: each row as "caption=value".
    static QStringList filas(const QString& ventana, const QVariant& codigo, bool otras = false,
                             FiltroEstadistica filtro = {}, ResultadoRecorrido* recorrido = nullptr)
    {
        const DescripcionEstadisticas* d = descripcion_estadisticas(ventana);
        EXPECT_NE(d, nullptr);
        CalculoEstadisticas c(*d, vp().ModoBActivo);
        filtro.codigo = codigo;
        QString fallo;
        try {
            const ResultadoRecorrido r = recorre_empresas(base_datos(), otras, [&](const EmpresaRecorrida& e) {
                c.suma_fichero(base_datos(), filtro, e.esquema);
            });
            if (recorrido)
                *recorrido = r;
        } catch (const ErrorTPV& e) {
            fallo = e.descripcion();
        }
        QStringList r;
        const QList<ValorEstadistica> v = c.valores();
        for (int i = 0; i < v.size(); ++i)
            r << d->filas.at(c.filas().at(i)).titulo + QLatin1Char('=') + texto_valor(v.at(i));
        if (!fallo.isEmpty())
            r << QStringLiteral("fallo");
        return r;
    }
};

TEST_F(Estadisticas, CustomerFiguresConvertCurrenciesCollectTicketsUpToTheirTotalAndAddTheOtherFile)
{
    dos_empresas();
    // Tickets 18,00, collected 10,00 + 5,00 (the 10,00 handed back is no payment); invoices
    // 1.664 pts. = 10,00 and 25,50; the paid receipt 1.664 pts. = 10,00.
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7),
              QStringList({"Saldo Actual=28,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                           "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=2", "Importe Total Facturas=35,50",
                           "Nº Total Recibos=1", "Importe Total Recibos=10,00", "Fecha Ultima Factura=15-03-2025",
                           "Importe Ultima Factura=10,00", "Fecha Primera Factura=01-02-2025",
                           "Importe Primera Factura=25,50"}));
    // With the other company: its later invoice is the latest, the sums take it in.
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7, true),
              QStringList({"Saldo Actual=58,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                           "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=3", "Importe Total Facturas=65,50",
                           "Nº Total Recibos=1", "Importe Total Recibos=10,00", "Fecha Ultima Factura=20-03-2025",
                           "Importe Ultima Factura=30,00", "Fecha Primera Factura=01-02-2025",
                           "Importe Primera Factura=25,50"}));
}

TEST_F(Estadisticas, SerieBRowsExistOnlyInSerieBAndEnterTheBalance)
{
    dos_empresas();
    cabecera_documento(QStringLiteral("01.MDB"), TipoNotasVenta, 1, QDate(2025, 3, 3), 2, 4.0, {{QStringLiteral("Cliente"), 7}});
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1,
          QStringLiteral("Cliente"), 7, QDate(2025, 3, 3), 1.5, 2, QStringLiteral("Pagado"));
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7).size(), 12);
    vp().ModoBActivo = true;
    const QStringList r = filas(QStringLiteral("frmClientes"), 7);
    ASSERT_EQ(r.size(), 16);
    EXPECT_EQ(r.at(0), "Saldo Actual=31,00");
    EXPECT_EQ(r.mid(8, 5), QStringList({"Nº Total Notas=1", "Importe Total Notas=4,00", "Nº Total Cobros de Notas=1",
                                        "Importe Total Cobros de Notas=1,50", "Fecha Ultima Factura=15-03-2025"}));
}

TEST_F(Estadisticas, ADateRangeSelectsDocumentsByDateAndReceiptsByDueDateBothDaysIncluded)
{
    dos_empresas();
    FiltroEstadistica f;
    f.con_fechas = true;
    f.desde = QDate(2025, 3, 2);
    f.hasta = QDate(2025, 3, 15);
    EXPECT_EQ(filas(QStringLiteral("frmClientes"), 7, false, f),
              QStringList({"Saldo Actual=13,00", "Nº Total Tickets=1", "Importe Total Tickets=8,00",
                           "Importe Cobrado en Tickets=5,00", "Nº Total Facturas=1", "Importe Total Facturas=10,00",
                           "Nº Total Recibos=0", "Importe Total Recibos=0,00", "Fecha Ultima Factura=15-03-2025",
                           "Importe Ultima Factura=10,00", "Fecha Primera Factura=15-03-2025",
                           "Importe Primera Factura=10,00"}));
    // A range that holds nothing: zeros, and the four invoice rows empty.
    f.desde = QDate(2026, 1, 1);
    f.hasta = QDate(2025, 12, 31);
    const QStringList r = filas(QStringLiteral("frmClientes"), 7, false, f);
    EXPECT_EQ(r.at(1), "Nº Total Tickets=0");
    EXPECT_EQ(r.mid(8), QStringList({"Fecha Ultima Factura=", "Importe Ultima Factura=", "Fecha Primera Factura=",
                                     "Importe Primera Factura="}));
}

TEST_F(Estadisticas, ACompanyWithItsOwnPasswordIsReadOnlyWhenGivenInTheRunAndIsNamedOtherwise)
{
    const QString guardada = crea_verificador(QStringLiteral("clave"));
    dos_empresas(guardada);
    ResultadoRecorrido r;
    const QStringList sin = filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(sin.at(4), "Nº Total Facturas=2");
    EXPECT_EQ(r.leidas, QStringList({"01.MDB"}));
    EXPECT_EQ(r.omitidas, QStringList({"2 - Otra (02.MDB)"}));
    EXPECT_EQ(texto_empresas_omitidas(r.omitidas),
              "No se han incluido las empresas con contraseña: 2 - Otra (02.MDB)");

    recuerda_contrasena_empresa(QStringLiteral("02.mdb"), guardada);
    const QStringList con = filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(con.at(4), "Nº Total Facturas=3");
    EXPECT_TRUE(r.omitidas.isEmpty());
    // A password changed since it was given counts as not given.
    recuerda_contrasena_empresa(QStringLiteral("02.MDB"), crea_verificador(QStringLiteral("vieja")));
    filas(QStringLiteral("frmClientes"), 7, true, {}, &r);
    EXPECT_EQ(r.omitidas.size(), 1);
}

TEST_F(Estadisticas, AFailingQueryStopsTheFillAndKeepsWhatWasReadBeforeIt)
{
    dos_empresas();
    prueba::quita_tabla(ruta_prueba(QStringLiteral("02.MDB")), QStringLiteral("Recibos de Clientes"));
    const QStringList r = filas(QStringLiteral("frmClientes"), 7, true);
    ASSERT_EQ(r.last(), "fallo");
    // The second file's tickets and invoices were read before its receipts failed; its invoice
    // extremes never were. The balance matches the rows shown.
    EXPECT_EQ(r.mid(0, 8), QStringList({"Saldo Actual=58,50", "Nº Total Tickets=2", "Importe Total Tickets=18,00",
                                        "Importe Cobrado en Tickets=15,00", "Nº Total Facturas=3",
                                        "Importe Total Facturas=65,50", "Nº Total Recibos=1", "Importe Total Recibos=10,00"}));
    EXPECT_EQ(r.at(8), "Fecha Ultima Factura=15-03-2025");
}

TEST_F(Estadisticas, AHeaderThatKeepsNoTotalIsTotalledByTheEngine)
{
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 1, 10), 2, QVariant(),
             {{QStringLiteral("Proveedor"), 3}});
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, 1, QStringLiteral("A"), 2, 10, 0, 21);
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1,
          QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 5, 2, QStringLiteral("Pagado"));
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2,
          QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 9, 2, QStringLiteral("Pendiente"));
    EXPECT_EQ(filas(QStringLiteral("frmProveedores"), 3),
              QStringList({"Saldo Actual=19,20", "Nº Total Facturas=1", "Importe Total Facturas=24,20", "Nº Total Pagos=1",
                           "Importe Total Pagos=5,00", "Fecha Ultima Factura=10-01-2025", "Importe Ultima Factura=24,20",
                           "Fecha Primera Factura=10-01-2025", "Importe Primera Factura=24,20"}));
}

TEST_F(Estadisticas, ArticleLinesAddNetAmountsWithoutTaxConvertedByTheirHeaderAndKeepTheLatestPrice)
{
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Articulos"), {{{QStringLiteral("Referencia"), "A"}}});
    // A ticket line of 2 at 11,60 with 16 % VAT adds 20,00; an invoice line of 3 at 10,00 less
    // 10 % adds 27,00; a delivery note in pesetas of 1 at 1.664 pts. adds 10,00.
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 5, 2), 2, 23.2);
    linea_documento(QStringLiteral("01.MDB"), Tickets, 1, 1, QStringLiteral("A"), 2, 11.6, 0, 16);
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 1, QDate(2025, 5, 2), 2, 27.0);
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 1, 1, QStringLiteral("A"), 3, 10, 10);
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasVenta, 1, 2, QStringLiteral("B"), 5, 10);
    cabecera_documento(QStringLiteral("01.MDB"), TipoAlbaranesVenta, 1, QDate(2025, 4, 1), 1, 1664.0);
    linea_documento(QStringLiteral("01.MDB"), TipoAlbaranesVenta, 1, 1, QStringLiteral("A"), 1, 1664);
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 3, 1), 2, 12.0);
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, 1, QStringLiteral("A"), 2.5, 4);
    // The invoice and the ticket share the latest date: the invoice, read first, gives the price.
    EXPECT_EQ(filas(QStringLiteral("frmArticulos"), QStringLiteral("A")),
              QStringList({"Beneficio Actual=47,00", "Stock Vendido=6,00", "Importe Total Ventas=57,00",
                           "Stock Comprado=2,50", "Importe Total Compras=10,00", "Fecha Ultima Venta=02-05-2025",
                           "Ultimo Precio Venta=10,00", "Fecha Ultima Compra=01-03-2025", "Ultimo Precio Compra=4,00"}));
    // A later ticket gives its price without tax.
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 2, QDate(2025, 6, 1), 2, 11.6);
    linea_documento(QStringLiteral("01.MDB"), Tickets, 2, 1, QStringLiteral("A"), 1, 11.6, 0, 16);
    const QStringList r = filas(QStringLiteral("frmArticulos"), QStringLiteral("A"));
    EXPECT_EQ(r.at(5), "Fecha Ultima Venta=01-06-2025");
    EXPECT_EQ(r.at(6), "Ultimo Precio Venta=10,00");
    // An article the file does not hold counts nothing, even with lines of its code.
    const QStringList b = filas(QStringLiteral("frmArticulos"), QStringLiteral("B"));
    EXPECT_EQ(b.at(1), "Stock Vendido=0,00");
    EXPECT_EQ(b.at(5), "Fecha Ultima Venta=");
}

TEST_F(Estadisticas, CompanyFiguresCoverEveryDocumentAndTreasuryTableWithTwoBalances)
{
    dos_empresas();
    cabecera_documento(QStringLiteral("01.MDB"), TipoPresupuestosVenta, 1, QDate(2025, 1, 1), 2, 50.0);
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 1, 1), 2, 12.0);
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Ingresos"),
                  {{{QStringLiteral("Numero Ingreso"), 1}, {QStringLiteral("Fecha"), QDate(2025, 1, 1)},
                    {QStringLiteral("Importe"), 3.0}, {QStringLiteral("Moneda"), 2}}});
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Gastos"),
                  {{{QStringLiteral("Numero Gasto"), 1}, {QStringLiteral("Fecha"), QDate(2025, 1, 1)},
                    {QStringLiteral("Importe"), 832.0}, {QStringLiteral("Moneda"), 1}}});
    const QStringList r = filas(QStringLiteral("frmEmpresas"), QVariant());
    ASSERT_EQ(r.size(), 22);
    // Sales invoices 10,00 + 25,50 + 99,00 less purchases 12,00; receipts 10,00 and income 3,00
    // less expenses 832 pts. = 5,00.
    EXPECT_EQ(r.mid(0, 10), QStringList({"Saldo Actual=122,50", "Saldo Tesoreria=8,00", "Fecha Ultima Factura=15-03-2025",
                                         "Importe Ultima Factura=10,00", "Nº Total Presupuestos=1",
                                         "Importe Total Presupuestos=50,00", "Nº Total Facturas Venta=3",
                                         "Importe Total Facturas Venta=134,50", "Nº Total Facturas Compra=1",
                                         "Importe Total Facturas Compra=12,00"}));
    EXPECT_EQ(r.at(21), "Importe Total Gastos=5,00");
    vp().ModoBActivo = true;
    EXPECT_EQ(filas(QStringLiteral("frmEmpresas"), QVariant()).size(), 30);
}

TEST_F(Estadisticas, MonthlyFiguresComeFromOneGroupedQueryPerSource)
{
    dos_empresas();
    const FuenteEstadistica f{OrigenFuente::Cabeceras, TipoFacturasVenta, QStringLiteral("Fecha"), false,
                              SeleccionFuente::Tercero, QStringLiteral("Cliente"), MedidaFuente::TotalDocumento};
    FiltroEstadistica filtro;
    filtro.codigo = 7;
    const QList<AgregadoMes> m = agrega_fuente_por_mes(base_datos(), f, filtro);
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m.at(0).anyo, 2025);
    EXPECT_EQ(m.at(0).mes, 2);
    EXPECT_EQ(m.at(0).valor.cuenta, 1);
    EXPECT_DOUBLE_EQ(m.at(0).valor.importe, 25.5);
    EXPECT_EQ(m.at(1).mes, 3);
    EXPECT_DOUBLE_EQ(m.at(1).valor.importe, 10.0);
    EXPECT_EQ(primera_fecha_fuente(base_datos(), f, filtro), QDate(2025, 2, 1));
}

// An agent's commission is worked out from each document by the totals engine: its percentage
// of the total or of the taxable base, rounded to the document's currency and converted; in
// sums, in months and for the latest document, from the file each document is in.
TEST_F(Estadisticas, CommissionsAreWorkedOutFromEachDocumentInItsOwnFile)
{
    prueba::crea_empresa_prueba(QStringLiteral("02.MDB"));
    const auto factura = [](const QString& fichero, int numero, const QDate& fecha, int moneda, const char* aplicar,
                            double precio, int representante = 4) {
        cabecera_documento(fichero, TipoFacturasVenta, numero, fecha, moneda, QVariant(),
                 {{QStringLiteral("Representante"), representante},
                  {QStringLiteral("Comision"), 10},
                  {QStringLiteral("Aplicar Comision"), QString::fromLatin1(aplicar)}});
        linea_documento(fichero, TipoFacturasVenta, numero, 1, QStringLiteral("A"), 1, precio, 0, 21);
        linea_documento(fichero, TipoFacturasVenta, numero, 2, QStringLiteral("B"), 1, precio, 0, 0);  // tax-free
    };
    // 10 % of a base of 100,00 (the tax-free line is outside it): 10,00.
    factura(QStringLiteral("01.MDB"), 1, QDate(2025, 2, 3), 2, "Base Imponible", 100);
    // 10 % of the total 16.639 + 3.494 + 16.639 pts. = 36.772 pts.: 3.677 pts. = 22,10.
    factura(QStringLiteral("01.MDB"), 2, QDate(2025, 3, 9), 1, "Total", 16639);
    factura(QStringLiteral("01.MDB"), 3, QDate(2025, 3, 9), 2, "Total", 1000, 5);  // another agent
    factura(QStringLiteral("02.MDB"), 1, QDate(2025, 3, 20), 2, "Base Imponible", 50);
    const FuenteEstadistica f{OrigenFuente::Cabeceras, TipoFacturasVenta, QStringLiteral("Fecha"), false,
                              SeleccionFuente::Tercero, QStringLiteral("Representante"), MedidaFuente::Comision};
    FiltroEstadistica filtro;
    filtro.codigo = 4;
    const AgregadoFuente a = agrega_fuente(base_datos(), f, filtro);
    EXPECT_EQ(a.cuenta, 2);
    EXPECT_DOUBLE_EQ(a.importe, 10.0 + 22.10);
    const QList<AgregadoMes> m = agrega_fuente_por_mes(base_datos(), f, filtro);
    ASSERT_EQ(m.size(), 2);
    EXPECT_DOUBLE_EQ(m.at(0).valor.importe, 10.0);
    EXPECT_DOUBLE_EQ(m.at(1).valor.importe, 22.10);
    const ExtremoFuente e = extremo_fuente(base_datos(), f, filtro, true);
    EXPECT_EQ(e.numero, 2);
    EXPECT_DOUBLE_EQ(e.valor, 22.10);
    EXPECT_DOUBLE_EQ(comision_documento(base_datos(), TipoFacturasVenta, 3), 221.0);

    filtro.con_fechas = true;
    filtro.desde = QDate(2025, 3, 1);
    filtro.hasta = QDate(2025, 3, 31);
    double otra = 0;
    recorre_empresas(base_datos(), true, [&](const EmpresaRecorrida& r) {
        if (!r.esquema.isEmpty())
            otra = agrega_fuente(base_datos(), f, filtro, r.esquema).importe;
    });
    EXPECT_DOUBLE_EQ(otra, 5.0);
    EXPECT_DOUBLE_EQ(agrega_fuente(base_datos(), f, filtro).importe, 22.10);
}

TEST_F(Estadisticas, AFamilyCountsTheLinesOfItsArticlesAndATillWhatWasBookedOnIt)
{
    inserta_filas(ruta_prueba(QStringLiteral("01.MDB")), QStringLiteral("Articulos"),
                  {{{QStringLiteral("Referencia"), "A"}, {QStringLiteral("Familia"), 4}},
                   {{QStringLiteral("Referencia"), "B"}, {QStringLiteral("Familia"), 4}},
                   {{QStringLiteral("Referencia"), "C"}, {QStringLiteral("Familia"), 5}}});
    cabecera_documento(QStringLiteral("01.MDB"), Tickets, 1, QDate(2025, 5, 2), 2, 23.2,
             {{QStringLiteral("Caja"), 2}, {QStringLiteral("Entrega"), 50.0}});
    linea_documento(QStringLiteral("01.MDB"), Tickets, 1, 1, QStringLiteral("A"), 2, 11.6, 0, 16);
    linea_documento(QStringLiteral("01.MDB"), Tickets, 1, 2, QStringLiteral("C"), 1, 11.6, 0, 16);
    cabecera_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, QDate(2025, 3, 1), 2, 12.0);
    linea_documento(QStringLiteral("01.MDB"), TipoFacturasCompra, 1, 1, QStringLiteral("B"), 3, 4);
    EXPECT_EQ(filas(QStringLiteral("frmFamilias"), 4),
              QStringList({"Saldo Actual=8,00", "Stock Vendido=2,00", "Importe Vendido=20,00", "Stock Comprado=3,00",
                           "Importe Comprado=12,00", "Fecha Ultima Venta=02-05-2025", "Fecha Ultima Compra=01-03-2025"}));

    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1,
          QStringLiteral("Caja"), 2, QDate(2025, 4, 1), 6, 2, QStringLiteral("Pagado"));
    plazo_tesoreria(QStringLiteral("01.MDB"), QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1,
          QStringLiteral("Caja"), 2, QDate(2025, 4, 1), 2.5, 2, QStringLiteral("Pagado"));
    // The ticket collected its total (23,20), not the 50,00 handed over; it takes no part in the
    // balance, which is the treasury's.
    const QStringList r = filas(QStringLiteral("frmCajas"), 2);
    ASSERT_EQ(r.size(), 15);
    EXPECT_EQ(r.mid(0, 5), QStringList({"Saldo Actual=3,50", "Nº Total Tickets=1", "Importe Total Tickets=23,20",
                                        "Nº Total Recibos=1", "Importe Total Recibos=6,00"}));
}

TEST_F(Estadisticas, PrintTitlesNameTheRecordWithTheWindowsWords)
{
    EXPECT_EQ(titulo_estadisticas(*descripcion_estadisticas(QStringLiteral("frmClientes")), "12", "Pérez"),
              "Estadísticas del cliente : 12 - Pérez");
    EXPECT_EQ(titulo_estadisticas(*descripcion_estadisticas(QStringLiteral("frmEmpresas")), "1", "Mi Empresa"),
              "Estadísticas de la empresa : Mi Empresa");
    EXPECT_EQ(subtitulo_fechas(true, "01-01-2004", "31-12-2004"), "Desde 01-01-2004 Hasta 31-12-2004");
    EXPECT_EQ(subtitulo_fechas(false, "01-01-2004", "31-12-2004"), "");
}

}  // namespace
}  // namespace tpv
