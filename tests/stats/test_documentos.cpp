// The documents engine over its descriptors, on two company files with documents in both
// currencies: every window's kinds (as the record windows' combos list them), columns and
// captions; the rows of each kind in number order, dated by "Fecha" or "Vencimiento"; each
// balance rule; the agents' commission columns; tickets collected up to their total; the other
// company's party names; hostile codes; a failing query.
#include "rules/informes/documentos_ficha.h"

#include "base/error.h"
#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/empresas.h"
#include "companyfile/recorrido_empresas.h"
#include "data/conexion.h"
#include "masters/descripcion_articulos.h"
#include "masters/descripcion_personal.h"
#include "masters/descripcion_terceros.h"
#include "rules/informes/estadisticas.h"
#include "rules/documentos/tipos_documento.h"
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
const QString Uno = QStringLiteral("01.MDB");
const QString Dos = QStringLiteral("02.MDB");

QVariantMap campos(std::initializer_list<std::pair<const char*, QVariant>> c)
{
    QVariantMap r;
    for (const auto& [k, v] : c)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

struct Lista {
    QStringList filas;  // cells joined by "|"
    QString total;
    QString otra;       // the total in the other currency
    bool fallo = false;
    std::shared_ptr<TablaDocumentos> tabla;
};

class Documentos : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        prueba::opciones_estadisticas();
    }

    // Two company files. In 01 customer 7 "Bar Central" has three tickets (one handed more than
    // its total, one in pesetas handed nothing), a quote, a delivery note, two invoices (one in
    // pesetas) and two receipts (one paid, in pesetas; one pending); supplier 3 an order, a
    // delivery note, two invoices (one kept without total, one in pesetas) and two payments;
    // agent 4 two invoices worked out from their lines and two payments; assistant 5 and till 2
    // the first two tickets, treasury rows and more. Article "A" is on lines of six types. In 02
    // customer 7 is "Bar Otro", with one invoice.
    static void empresas()
    {
        prueba::EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        prueba::crea_empresa_prueba(Dos, otra);
        inserta_filas(ruta_prueba(Uno), QStringLiteral("Datos Empresa"),
                      {campos({{"Codigo", 1}, {"Nombre", QStringLiteral("Tienda Uno")}})});
        for (const QString& f : {Uno, Dos})
            inserta_filas(ruta_prueba(f), QStringLiteral("Articulos"), {campos({{"Referencia", QStringLiteral("A")}})});
        inserta_filas(ruta_prueba(Uno), QStringLiteral("Clientes"),
                      {campos({{"Codigo", 7}, {"Razon Social", QStringLiteral("Bar Central")}})});
        inserta_filas(ruta_prueba(Dos), QStringLiteral("Clientes"),
                      {campos({{"Codigo", 7}, {"Razon Social", QStringLiteral("Bar Otro")}})});
        inserta_filas(ruta_prueba(Uno), QStringLiteral("Proveedores"),
                      {campos({{"Codigo", 3}, {"Razon Social", QStringLiteral("Almacenes Sur")}})});

        const QVariantMap cli{{QStringLiteral("Cliente"), 7}};
        cabecera_documento(Uno, Tickets, 1, QDate(2025, 3, 1), 2, 10.0,
                           campos({{"Cliente", 7}, {"Entrega", 20.0}, {"Caja", 2}, {"Dependiente", 5}}));
        cabecera_documento(Uno, Tickets, 2, QDate(2025, 3, 2), 2, 8.0,
                           campos({{"Cliente", 7}, {"Entrega", 5.0}, {"Caja", 2}, {"Dependiente", 5}}));
        cabecera_documento(Uno, Tickets, 3, QDate(2025, 3, 3), 1, 1664.0, campos({{"Cliente", 7}, {"Caja", 3}}));
        linea_documento(Uno, Tickets, 1, 1, QStringLiteral("A"), 2, 11.6, 0, 16);
        cabecera_documento(Uno, TipoPresupuestosVenta, 1, QDate(2025, 3, 5), 2, 50.0, cli);
        linea_documento(Uno, TipoPresupuestosVenta, 1, 1, QStringLiteral("A"), 7, 5);
        cabecera_documento(Uno, TipoAlbaranesVenta, 1, QDate(2025, 3, 6), 1, 6656.0, campos({{"Cliente", 9}}));
        linea_documento(Uno, TipoAlbaranesVenta, 1, 1, QStringLiteral("A"), 1, 1664);
        cabecera_documento(Uno, TipoAlbaranesVenta, 2, QDate(2025, 3, 6), 2, 40.0, cli);
        cabecera_documento(Uno, TipoFacturasVenta, 1, QDate(2025, 3, 15), 1, 1664.0, cli);
        cabecera_documento(Uno, TipoFacturasVenta, 2, QDate(2025, 2, 1), 2, 25.5, cli);
        linea_documento(Uno, TipoFacturasVenta, 2, 1, QStringLiteral("A"), 3, 10, 10);
        linea_documento(Uno, TipoFacturasVenta, 2, 2, QStringLiteral("A"), 0.004, 10);
        cabecera_documento(Uno, TipoFacturasVenta, 3, QDate(2025, 2, 1), 2, 99.0, campos({{"Cliente", 8}}));
        plazo_tesoreria(Uno, QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1,
                        QStringLiteral("Cliente"), 7, QDate(2025, 4, 1), 1664, 1, QStringLiteral("Pagado"),
                        campos({{"Caja", 2}}));
        plazo_tesoreria(Uno, QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2,
                        QStringLiteral("Cliente"), 7, QDate(2025, 3, 31), 25.5, 2, QStringLiteral("Pendiente"));
        cabecera_documento(Dos, TipoFacturasVenta, 1, QDate(2025, 3, 20), 2, 30.0, cli);
        linea_documento(Dos, TipoFacturasVenta, 1, 1, QStringLiteral("A"), 1, 30);

        // Supplier 3.
        const QVariantMap pro{{QStringLiteral("Proveedor"), 3}};
        cabecera_documento(Uno, TipoPedidosProveedores, 1, QDate(2025, 1, 5), 2, 20.0, pro);
        cabecera_documento(Uno, TipoAlbaranesCompra, 1, QDate(2025, 1, 8), 2, 15.0, pro);
        linea_documento(Uno, TipoAlbaranesCompra, 1, 1, QStringLiteral("A"), 2.5, 4);
        cabecera_documento(Uno, TipoFacturasCompra, 1, QDate(2025, 1, 10), 2, QVariant(), pro);
        linea_documento(Uno, TipoFacturasCompra, 1, 1, QStringLiteral("B"), 2, 10, 0, 21);
        cabecera_documento(Uno, TipoFacturasCompra, 2, QDate(2025, 1, 12), 1, 832.0, pro);
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1,
                        QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 5, 2, QStringLiteral("Pagado"),
                        campos({{"Caja", 2}}));
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2,
                        QStringLiteral("Proveedor"), 3, QDate(2025, 2, 1), 9, 2, QStringLiteral("Pendiente"),
                        campos({{"Caja", 2}}));

        // Agent 4: 10 % of a base of 100,00 (the tax-free line is outside it), and 10 % of a
        // total of 16.639 pts. (1.664 pts., 10,00); another agent's invoice.
        const auto factura = [](int numero, int moneda, const char* aplicar, double precio, int agente) {
            cabecera_documento(Uno, TipoFacturasVenta, numero, QDate(2025, 2, numero), moneda, QVariant(),
                               campos({{"Cliente", 9},
                                       {"Representante", agente},
                                       {"Comision", 10},
                                       {"Aplicar Comision", QString::fromLatin1(aplicar)}}));
            linea_documento(Uno, TipoFacturasVenta, numero, 1, QStringLiteral("X"), 1, precio, 0,
                            moneda == 2 ? 21 : 0);
            if (moneda == 2)
                linea_documento(Uno, TipoFacturasVenta, numero, 2, QStringLiteral("Y"), 1, precio);
        };
        factura(4, 2, "Base Imponible", 100, 4);
        factura(5, 1, "Total", 16639, 4);
        factura(6, 2, "Total", 1000, 6);
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Representantes"), QStringLiteral("Numero Pago"), 1,
                        QStringLiteral("Representante"), 4, QDate(2025, 3, 1), 15, 2, QStringLiteral("Pagado"),
                        campos({{"Caja", 2}}));
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Representantes"), QStringLiteral("Numero Pago"), 2,
                        QStringLiteral("Representante"), 4, QDate(2025, 3, 1), 3, 2, QStringLiteral("Pendiente"));

        // Assistant 5 and till 2.
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Dependientes"), QStringLiteral("Numero Pago"), 1,
                        QStringLiteral("Dependiente"), 5, QDate(2025, 3, 9), 4, 2, QStringLiteral("Pagado"));
        plazo_tesoreria(Uno, QStringLiteral("Pagos a Dependientes"), QStringLiteral("Numero Pago"), 2,
                        QStringLiteral("Dependiente"), 5, QDate(2025, 3, 9), 2, 2, QStringLiteral("Pendiente"));
        inserta_filas(ruta_prueba(Uno), QStringLiteral("Ingresos"),
                      {campos({{"Numero Ingreso", 1}, {"Fecha", QDate(2025, 3, 4)}, {"Caja", 2}, {"Importe", 3.0},
                               {"Moneda", 2}})});
        inserta_filas(ruta_prueba(Uno), QStringLiteral("Gastos"),
                      {campos({{"Numero Gasto", 1}, {"Fecha", QDate(2025, 3, 4)}, {"Caja", 2}, {"Importe", 832.0},
                               {"Moneda", 1}})});
    }

    // The fill of window `ventana` for `codigo` with the combo on `entrada`.
    static Lista lista(const QString& ventana, const QString& codigo, const QString& entrada = EntradaTodos,
                       bool otras = false, FiltroEstadistica filtro = {})
    {
        const DescripcionDocumentos* d = descripcion_documentos(ventana);
        EXPECT_NE(d, nullptr) << ventana.toStdString();
        Lista r;
        if (!d)
            return r;
        CalculoDocumentos c(*d, entrada, vp().ModoBActivo, otras);
        filtro.codigo = codigo_documentos(*d, codigo);
        try {
            recorre_empresas(base_datos(), otras, [&](const EmpresaRecorrida& e) {
                EmpresaDocumentos empresa;
                empresa.propia = e.esquema.isEmpty();
                if (otras)
                    empresa.texto = datos_empresa(base_datos(), e.esquema, e.fichero, 0);
                c.suma_fichero(base_datos(), filtro, e.esquema, empresa);
            });
        } catch (const ErrorTPV&) {
            r.fallo = true;
        }
        r.tabla = c.toma();
        r.tabla->pon_ninguno(!r.fallo && r.tabla->registros().empty());
        const int columnas = static_cast<int>(r.tabla->columnas(false).size());
        for (int f = 0; f < r.tabla->filas(); ++f)
            r.filas << celdas_de(*r.tabla, f, columnas).join(QLatin1Char('|'));
        r.total = r.tabla->texto_cifra(r.tabla->total());
        r.otra = r.tabla->texto_otra_moneda(r.tabla->total());
        return r;
    }

    static FiltroEstadistica fechas(const QDate& desde, const QDate& hasta)
    {
        FiltroEstadistica f;
        f.con_fechas = true;
        f.desde = desde;
        f.hasta = hasta;
        return f;
    }

    // The statistics tab's "Saldo Actual" of the same record, as a number.
    static double saldo_estadisticas(const QString& ventana, const QVariant& codigo)
    {
        const DescripcionEstadisticas* d = descripcion_estadisticas(ventana);
        CalculoEstadisticas c(*d, vp().ModoBActivo);
        FiltroEstadistica f;
        f.codigo = codigo;
        c.suma_fichero(base_datos(), f);
        const QList<ValorEstadistica> v = c.valores();
        for (int i = 0; i < v.size(); ++i)
            if (d->filas.at(c.filas().at(i)).titulo == QLatin1String("Saldo Actual"))
                return v.at(i).numero;
        ADD_FAILURE() << "no Saldo Actual in " << ventana.toStdString();
        return 0;
    }
};

TEST_F(Documentos, EveryWindowsKindsAreTheEntriesItsRecordWindowOffersWithAndWithoutSerieB)
{
    const struct {
        const char* ventana;
        DescripcionFicha (*ficha)();
    } casos[] = {{"frmArticulos", descripcion_articulos},           {"frmClientes", descripcion_clientes},
                 {"frmProveedores", descripcion_proveedores},       {"frmRepresentantes", descripcion_representantes},
                 {"frmDependientes", descripcion_dependientes},     {"frmCajas", descripcion_cajas}};
    EXPECT_EQ(static_cast<std::size_t>(ventanas_con_documentos().size()), std::size(casos));
    for (const auto& c : casos) {
        const DescripcionDocumentos* d = descripcion_documentos(QString::fromLatin1(c.ventana));
        ASSERT_NE(d, nullptr) << c.ventana;
        const DescripcionFicha f = c.ficha();
        EXPECT_EQ(entradas_documentos(*d, false), f.documentos) << c.ventana;
        EXPECT_EQ(entradas_documentos(*d, true), f.documentos + f.documentos_b) << c.ventana;
    }
    EXPECT_EQ(descripcion_documentos(QStringLiteral("frmZonas")), nullptr);
}

TEST_F(Documentos, ColumnsCaptionsAndTitlesFollowTheWindowTheCurrenciesAndTheOtherCompanies)
{
    const struct {
        const char* ventana;
        const char* columnas;  // titles and widths with one currency
        const char* duales;    // the widths with two
        const char* todos;
        const char* uno;
        const char* titulo;
    } casos[] = {
        {"frmArticulos", "Documento 1800|Numero 800|Fecha 1050|Cliente/Proveedor 2100|Cantidad 850|Precio 1000",
         "1800|800|1050|2100|850|1750", "Cantidad:/Cantidad Seleccionada:", "Suma:/Suma Seleccionados:",
         "Documentos del Artículo: A - Tornillo"},
        {"frmClientes", "Documento 1800|Numero 850|Fecha 1050|Importe 1100|Entrega 1100", "1800|850|1050|2100|2100",
         "Saldo:/Saldo Seleccionados:", "Suma:/Suma Seleccionados:", "Documentos del Cliente: A - Tornillo"},
        {"frmProveedores", "Documento 1800|Numero 850|Fecha 1050|Importe 1100", "1800|850|1050|2100",
         "Saldo:/Saldo Seleccionados:", "Suma:/Suma Seleccionados:", "Documentos del Proveedor: A - Tornillo"},
        {"frmRepresentantes", "Documento 1800|Numero 850|Fecha 1050|% Comisión 1000|Importe 1100|Imp. Total 1100",
         "1800|850|1050|1000|2100|2100", "Saldo:/Saldo Seleccionados:", "Suma:/Suma Seleccionados:",
         "Documentos del representante : A - Tornillo"},
        {"frmDependientes", "Documento 1800|Numero 850|Fecha 1050|Importe 1100", "1800|850|1050|2100",
         "Saldo:/Saldo Seleccionados:", "Suma:/Suma Seleccionados:", "Documentos del dependiente : A - Tornillo"},
        {"frmCajas", "Documento 1800|Numero 850|Fecha/Vencimiento 1600|Importe 1100", "1800|850|1600|2100",
         "Saldo:/Saldo Seleccionados:", "Suma:/Suma Seleccionados:", "Documentos de la caja : A - Tornillo"},
    };
    for (const auto& c : casos) {
        const DescripcionDocumentos& d = *descripcion_documentos(QString::fromLatin1(c.ventana));
        QStringList una, dos;
        for (const ColumnaListado& col : TablaDocumentos(d, true, false).columnas(false))
            una << col.titulo + QLatin1Char(' ') + QString::number(col.ancho);
        for (const ColumnaListado& col : TablaDocumentos(d, true, false).columnas(true))
            dos << QString::number(col.ancho);
        EXPECT_EQ(una.join(QLatin1Char('|')), QString::fromUtf8(c.columnas)) << c.ventana;
        EXPECT_EQ(dos.join(QLatin1Char('|')), QString::fromUtf8(c.duales)) << c.ventana;
        const QList<ColumnaListado> otras = TablaDocumentos(d, true, true).columnas(false);
        EXPECT_EQ(otras.last().titulo, "Empresa") << c.ventana;
        EXPECT_EQ(otras.last().ancho, 3000) << c.ventana;
        EXPECT_EQ(rotulo_total(d, true) + QLatin1Char('/') + rotulo_seleccion(d, true), QString::fromUtf8(c.todos));
        EXPECT_EQ(rotulo_total(d, false) + QLatin1Char('/') + rotulo_seleccion(d, false), QString::fromUtf8(c.uno));
        EXPECT_EQ(titulo_documentos(d, QStringLiteral("A"), QStringLiteral("Tornillo")), QString::fromUtf8(c.titulo));
    }
}

// Each window's rows and figure over the fixture: the balance rules case by case.
TEST_F(Documentos, EachWindowListsItsRowsNewestFirstAndCountsThemByItsBalanceRule)
{
    empresas();
    const struct {
        const char* ventana;
        const char* codigo;
        const char* entrada;
        QStringList filas;
        const char* total;
    } casos[] = {
        // Tickets add their total less what they collected (the 10,00 handed back is no
        // payment); invoices add; the paid receipt subtracts, the pending one is listed only;
        // quotes and delivery notes count nothing.
        {"frmClientes", "7", "[Todos]",
         {"Tickets de Venta|3|03-03-2025|10,00|0,00", "Tickets de Venta|2|02-03-2025|8,00|5,00",
          "Tickets de Venta|1|01-03-2025|10,00|20,00", "Presupuestos de Venta|1|05-03-2025|50,00|",
          "Albaranes de Venta|2|06-03-2025|40,00|", "Facturas de Venta|2|01-02-2025|25,50|",
          "Facturas de Venta|1|15-03-2025|10,00|", "Recibos de Clientes|2|31-03-2025|25,50|",
          "Recibos de Clientes|1|01-04-2025|10,00|"},
         "38,50"},
        {"frmClientes", "7", "Tickets de Venta",
         {"Tickets de Venta|3|03-03-2025|10,00|0,00", "Tickets de Venta|2|02-03-2025|8,00|5,00",
          "Tickets de Venta|1|01-03-2025|10,00|20,00"},
         "13,00"},
        // Under one kind every row adds, pending receipts too.
        {"frmClientes", "7", "Recibos de Clientes",
         {"Recibos de Clientes|2|31-03-2025|25,50|", "Recibos de Clientes|1|01-04-2025|10,00|"}, "35,50"},
        {"frmClientes", "7", "Presupuestos de Venta", {"Presupuestos de Venta|1|05-03-2025|50,00|"}, "50,00"},
        // A header that keeps no total is totalled by the engine (24,20); orders and delivery
        // notes count nothing, the pending payment neither.
        {"frmProveedores", "3", "[Todos]",
         {"Pedidos a Proveedores|1|05-01-2025|20,00", "Albaranes de Compra|1|08-01-2025|15,00",
          "Facturas de Compra|2|12-01-2025|5,00", "Facturas de Compra|1|10-01-2025|24,20",
          "Pagos a Proveedores|2|01-02-2025|9,00", "Pagos a Proveedores|1|01-02-2025|5,00"},
         "24,20"},
        // Commissions add, the paid payment subtracts; a payment shows no percentage and its
        // amount as its total.
        {"frmRepresentantes", "4", "[Todos]",
         {"Facturas de Venta|5|05-02-2025|10|10,00|100,00", "Facturas de Venta|4|04-02-2025|10|10,00|221,00",
          "Pagos a Representantes|2|01-03-2025||3,00|3,00", "Pagos a Representantes|1|01-03-2025||15,00|15,00"},
         "5,00"},
        {"frmRepresentantes", "4", "Pagos a Representantes",
         {"Pagos a Representantes|2|01-03-2025||3,00|3,00", "Pagos a Representantes|1|01-03-2025||15,00|15,00"},
         "18,00"},
        {"frmDependientes", "5", "[Todos]",
         {"Tickets de Venta|2|02-03-2025|8,00", "Tickets de Venta|1|01-03-2025|10,00",
          "Pagos a Dependientes|2|09-03-2025|2,00", "Pagos a Dependientes|1|09-03-2025|4,00"},
         "14,00"},
        // A till's tickets show what they collected, never more than their total, and count
        // nothing in the balance (the till statistics' "Saldo Actual" is the treasury alone);
        // receipts and income add; payments (the pending one aside) and expenses subtract.
        {"frmCajas", "2", "[Todos]",
         {"Tickets de Venta|2|02-03-2025|5,00", "Tickets de Venta|1|01-03-2025|10,00",
          "Recibos de Clientes|1|01-04-2025|10,00", "Ingresos|1|04-03-2025|3,00",
          "Pagos a Proveedores|2|01-02-2025|9,00", "Pagos a Proveedores|1|01-02-2025|5,00",
          "Pagos a Representantes|1|01-03-2025|15,00", "Gastos|1|04-03-2025|5,00"},
         "-12,00"},
        {"frmCajas", "2", "Tickets de Venta",
         {"Tickets de Venta|2|02-03-2025|5,00", "Tickets de Venta|1|01-03-2025|10,00"}, "15,00"},
        // An article's lines: every sales line adds, the quote's too, and every purchase line
        // subtracts; a ticket's price without tax, a peseta note's converted; a party the file
        // lacks is told.
        {"frmArticulos", "A", "[Todos]",
         {"Tickets de Venta|1|01-03-2025|7 - Bar Central|2,00|10,00", "Presupuestos de Venta|1|05-03-2025|7 - Bar Central|7,00|5,00",
          "Albaranes de Venta|1|06-03-2025|9 -  ¡¡ NO EXISTE !! |1,00|10,00",
          "Facturas de Venta|2|01-02-2025|7 - Bar Central|3,00|10,00",
          "Facturas de Venta|2|01-02-2025|7 - Bar Central|0,00|10,00",
          "Albaranes de Compra|1|08-01-2025|3 - Almacenes Sur|2,50|4,00"},
         "10,50"},
        {"frmArticulos", "A", "Presupuestos de Venta",
         {"Presupuestos de Venta|1|05-03-2025|7 - Bar Central|7,00|5,00"}, "7,00"},
    };
    for (const auto& c : casos) {
        const Lista l = lista(QString::fromLatin1(c.ventana), QString::fromLatin1(c.codigo), QString::fromUtf8(c.entrada));
        EXPECT_FALSE(l.fallo) << c.ventana << " " << c.entrada;
        EXPECT_EQ(l.filas, c.filas) << c.ventana << " " << c.entrada;
        EXPECT_EQ(l.total, QString::fromLatin1(c.total)) << c.ventana << " " << c.entrada;
    }
    // The balances agree with the statistics tabs' "Saldo Actual" of the same record.
    EXPECT_DOUBLE_EQ(lista(QStringLiteral("frmClientes"), QStringLiteral("7")).tabla->total(),
                     saldo_estadisticas(QStringLiteral("frmClientes"), 7));
    EXPECT_DOUBLE_EQ(lista(QStringLiteral("frmProveedores"), QStringLiteral("3")).tabla->total(),
                     saldo_estadisticas(QStringLiteral("frmProveedores"), 3));
    EXPECT_DOUBLE_EQ(lista(QStringLiteral("frmCajas"), QStringLiteral("2")).tabla->total(),
                     saldo_estadisticas(QStringLiteral("frmCajas"), 2));
    EXPECT_DOUBLE_EQ(lista(QStringLiteral("frmRepresentantes"), QStringLiteral("4")).tabla->total(),
                     saldo_estadisticas(QStringLiteral("frmRepresentantes"), 4));
}

TEST_F(Documentos, SelectingEveryRowGivesTheFigureOfAllRowsAndEachRowCountsByItsKind)
{
    empresas();
    const Lista l = lista(QStringLiteral("frmClientes"), QStringLiteral("7"));
    QList<QVariant> todas;
    for (int f = 0; f < l.tabla->filas(); ++f)
        todas << l.tabla->clave(f);
    EXPECT_DOUBLE_EQ(l.tabla->suma(todas), l.tabla->total());
    // A ticket counts its total less what it collected; the pending receipt nothing; the paid
    // one is subtracted; "[Ninguno]" or no key counts nothing.
    EXPECT_DOUBLE_EQ(l.tabla->suma({1}), 3.0);
    EXPECT_DOUBLE_EQ(l.tabla->suma({7, 8}), -10.0);
    EXPECT_DOUBLE_EQ(l.tabla->suma({QVariant(), 99}), 0.0);
    const Lista r = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), QStringLiteral("Recibos de Clientes"));
    EXPECT_DOUBLE_EQ(r.tabla->suma({0}), 25.5);
}

// Under "[Todos]" an article's figure is what its sales lines carry less what its purchase lines
// carry, whatever the kind: quotes, pro formas and orders count as the notes and invoices do.
TEST_F(Documentos, UnderTodosEverySalesKindOfAnArticleAddsAndEveryPurchaseKindSubtracts)
{
    inserta_filas(ruta_prueba(Uno), QStringLiteral("Articulos"), {campos({{"Referencia", QStringLiteral("T")}})});
    const struct {
        QString tipo;
        double cantidad;
        int signo;
    } casos[] = {{Tickets, 1, 1},           {TipoPresupuestosVenta, 10, 1}, {TipoFacturasProForma, 20, 1},
                 {TipoPedidosClientes, 40, 1},  {TipoAlbaranesVenta, 10, 1},    {TipoFacturasVenta, 1, 1},
                 {TipoPedidosProveedores, 80, -1}, {TipoAlbaranesCompra, 5, -1}, {TipoFacturasCompra, 160, -1}};
    double esperado = 0;
    for (const auto& c : casos) {
        const QString& tipo = c.tipo;
        cabecera_documento(Uno, tipo, 1, QDate(2025, 3, 1), 2, 0.0);
        linea_documento(Uno, tipo, 1, 1, QStringLiteral("T"), c.cantidad, 1);
        esperado += c.signo * c.cantidad;
        // One kind alone is the plain sum of its lines.
        EXPECT_DOUBLE_EQ(lista(QStringLiteral("frmArticulos"), QStringLiteral("T"), tipo).tabla->total(), c.cantidad)
            << tipo.toStdString();
    }
    const Lista l = lista(QStringLiteral("frmArticulos"), QStringLiteral("T"));
    ASSERT_EQ(l.filas.size(), int(std::size(casos)));
    EXPECT_DOUBLE_EQ(l.tabla->total(), esperado);
    EXPECT_EQ(l.total, "-163,00");
    // Each row by its own sign, so that selecting every row gives the figure of all rows.
    for (int f = 0; f < int(std::size(casos)); ++f)
        EXPECT_DOUBLE_EQ(l.tabla->suma({f}), casos[f].signo * casos[f].cantidad) << casos[f].tipo.toStdString();
}

// A customer and a supplier of the same code are two parties: each line is named from its own
// side's table, whichever was read first.
TEST_F(Documentos, ACustomerAndASupplierOfTheSameCodeKeepTheirOwnNames)
{
    inserta_filas(ruta_prueba(Uno), QStringLiteral("Articulos"), {campos({{"Referencia", QStringLiteral("H")}})});
    inserta_filas(ruta_prueba(Uno), QStringLiteral("Clientes"),
                  {campos({{"Codigo", 1}, {"Razon Social", QStringLiteral("CLIENTES VARIOS")}})});
    inserta_filas(ruta_prueba(Uno), QStringLiteral("Proveedores"),
                  {campos({{"Codigo", 1}, {"Razon Social", QStringLiteral("Hilaturas del Norte S.A.")}}),
                   campos({{"Codigo", 2}, {"Razon Social", QStringLiteral("Tintes Sur")}})});
    cabecera_documento(Uno, Tickets, 1, QDate(2025, 3, 1), 2, 1.0, campos({{"Cliente", 1}}));
    linea_documento(Uno, Tickets, 1, 1, QStringLiteral("H"), 1, 1);
    cabecera_documento(Uno, TipoFacturasCompra, 1, QDate(2025, 3, 2), 2, 5.0, campos({{"Proveedor", 1}}));
    linea_documento(Uno, TipoFacturasCompra, 1, 1, QStringLiteral("H"), 5, 1);
    // Customer 2 does not exist; supplier 2 does.
    cabecera_documento(Uno, TipoFacturasVenta, 1, QDate(2025, 3, 3), 2, 1.0, campos({{"Cliente", 2}}));
    linea_documento(Uno, TipoFacturasVenta, 1, 1, QStringLiteral("H"), 1, 1);
    cabecera_documento(Uno, TipoAlbaranesCompra, 1, QDate(2025, 3, 4), 2, 1.0, campos({{"Proveedor", 2}}));
    linea_documento(Uno, TipoAlbaranesCompra, 1, 1, QStringLiteral("H"), 1, 1);
    EXPECT_EQ(lista(QStringLiteral("frmArticulos"), QStringLiteral("H")).filas,
              QStringList({"Tickets de Venta|1|01-03-2025|1 - CLIENTES VARIOS|1,00|1,00",
                           "Facturas de Venta|1|03-03-2025|2 -  ¡¡ NO EXISTE !! |1,00|1,00",
                           "Albaranes de Compra|1|04-03-2025|2 - Tintes Sur|1,00|1,00",
                           "Facturas de Compra|1|02-03-2025|1 - Hilaturas del Norte S.A.|5,00|1,00"}));
}

TEST_F(Documentos, ADateRangeTakesDocumentsByDateAndReceiptsByDueDateBothDaysIncluded)
{
    empresas();
    const Lista l = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), EntradaTodos, false,
                          fechas(QDate(2025, 3, 2), QDate(2025, 3, 31)));
    EXPECT_EQ(l.filas, QStringList({"Tickets de Venta|3|03-03-2025|10,00|0,00", "Tickets de Venta|2|02-03-2025|8,00|5,00",
                                    "Presupuestos de Venta|1|05-03-2025|50,00|", "Albaranes de Venta|2|06-03-2025|40,00|",
                                    "Facturas de Venta|1|15-03-2025|10,00|", "Recibos de Clientes|2|31-03-2025|25,50|"}));
    EXPECT_EQ(l.total, "23,00");
    // An article's lines by their header's date.
    const Lista a = lista(QStringLiteral("frmArticulos"), QStringLiteral("A"), EntradaTodos, false,
                          fechas(QDate(2025, 3, 6), QDate(2025, 3, 6)));
    EXPECT_EQ(a.filas, QStringList({"Albaranes de Venta|1|06-03-2025|9 -  ¡¡ NO EXISTE !! |1,00|10,00"}));
    // "Desde" after "Hasta": nothing, and only then "[Ninguno]".
    const Lista n = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), EntradaTodos, false,
                          fechas(QDate(2025, 4, 2), QDate(2025, 4, 1)));
    EXPECT_EQ(n.filas, QStringList({"[Ninguno]||||"}));
    EXPECT_EQ(n.total, "0,00");
    EXPECT_FALSE(n.tabla->clave(0).isValid());
}

TEST_F(Documentos, SerieBKindsAreReadOnlyWithSerieB)
{
    empresas();
    cabecera_documento(Uno, TipoNotasVenta, 1, QDate(2025, 3, 3), 2, 4.0, campos({{"Cliente", 7}}));
    plazo_tesoreria(Uno, QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1,
                    QStringLiteral("Cliente"), 7, QDate(2025, 3, 3), 1.5, 2, QStringLiteral("Pagado"));
    EXPECT_EQ(lista(QStringLiteral("frmClientes"), QStringLiteral("7")).filas.size(), 9);
    vp().ModoBActivo = true;
    const Lista l = lista(QStringLiteral("frmClientes"), QStringLiteral("7"));
    ASSERT_EQ(l.filas.size(), 11);
    EXPECT_EQ(l.filas.mid(9), QStringList({"Notas de Venta|1|03-03-2025|4,00|", "Cobros de Notas de Venta|1|03-03-2025|1,50|"}));
    EXPECT_EQ(l.total, "41,00");
    EXPECT_DOUBLE_EQ(l.tabla->total(), saldo_estadisticas(QStringLiteral("frmClientes"), 7));
}

TEST_F(Documentos, OtherCompaniesAddTheirRowsWithTheirCompanyAndTheirOwnPartyNames)
{
    empresas();
    const Lista c = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), TipoFacturasVenta, true);
    EXPECT_EQ(c.filas, QStringList({"Facturas de Venta|2|01-02-2025|25,50||1 - Tienda Uno (01.MDB)",
                                    "Facturas de Venta|1|15-03-2025|10,00||1 - Tienda Uno (01.MDB)",
                                    "Facturas de Venta|1|20-03-2025|30,00||2 - Otra (02.MDB)"}));
    EXPECT_EQ(c.total, "65,50");
    EXPECT_TRUE(c.tabla->empresa(c.tabla->registros().front()).propia);
    EXPECT_FALSE(c.tabla->empresa(c.tabla->registros().back()).propia);
    // The other file's customer 7 is named from that file.
    const Lista a = lista(QStringLiteral("frmArticulos"), QStringLiteral("A"), TipoFacturasVenta, true);
    ASSERT_EQ(a.filas.size(), 3);
    EXPECT_EQ(a.filas.at(2), "Facturas de Venta|1|20-03-2025|7 - Bar Otro|1,00|30,00|2 - Otra (02.MDB)");
}

TEST_F(Documentos, AmountsInTheOtherCurrencyAndTheFigureInBothAreConverted)
{
    empresas();
    vp().MonedaDual = true;
    const Lista l = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), TipoFacturasVenta);
    EXPECT_EQ(l.filas.at(1), "Facturas de Venta|1|15-03-2025|10,00 (1.664 pts.)|");
    EXPECT_EQ(l.total, "35,50");
    EXPECT_EQ(l.otra, "5.907");
    // A peseta company: a euro document converted into pesetas.
    vp().MonedaPrincipal = 1;
    const Lista p = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), TipoFacturasVenta);
    EXPECT_EQ(p.filas.at(0), "Facturas de Venta|2|01-02-2025|4.243 (25,50 euros)|");
    EXPECT_EQ(p.otra, "35,50");
    // An article's figures are quantities: no other currency.
    EXPECT_EQ(lista(QStringLiteral("frmArticulos"), QStringLiteral("A")).otra, "");
}

TEST_F(Documentos, HostileCodesAreBoundAsValuesAndMatchNothing)
{
    empresas();
    const struct {
        const char* ventana;
        const char* codigo;
    } casos[] = {{"frmClientes", "7 OR 1=1"},      {"frmClientes", "7; DELETE FROM \"Clientes\""},
                 {"frmClientes", "7,5"},           {"frmClientes", ""},
                 {"frmArticulos", "A' OR '1'='1"}, {"frmArticulos", "%"},
                 {"frmArticulos", "*"},            {"frmCajas", "2) OR (1=1"}};
    for (const auto& c : casos) {
        const Lista l = lista(QString::fromLatin1(c.ventana), QString::fromUtf8(c.codigo));
        EXPECT_FALSE(l.fallo) << c.codigo;
        ASSERT_EQ(l.filas.size(), 1) << c.codigo;
        EXPECT_TRUE(l.filas.at(0).startsWith(QStringLiteral("[Ninguno]"))) << c.codigo;
    }
    EXPECT_EQ(filas(QStringLiteral("Clientes")), 1);
    // A code with blanks around it is the record's code.
    EXPECT_EQ(lista(QStringLiteral("frmDependientes"), QStringLiteral(" 5 ")).filas.size(), 4);
}

TEST_F(Documentos, AFailingQueryStopsTheFillAndTheFigureCoversTheRowsReadBeforeIt)
{
    empresas();
    prueba::quita_tabla(ruta_prueba(Dos), QStringLiteral("Recibos de Clientes"));
    const Lista l = lista(QStringLiteral("frmClientes"), QStringLiteral("7"), EntradaTodos, true);
    EXPECT_TRUE(l.fallo);
    // The whole first file and the second one's kinds before its receipts.
    ASSERT_EQ(l.filas.size(), 10);
    EXPECT_TRUE(l.filas.last().startsWith(QStringLiteral("Facturas de Venta|1|20-03-2025|30,00")));
    EXPECT_EQ(l.total, "68,50");
}

}  // namespace
}  // namespace tpv
