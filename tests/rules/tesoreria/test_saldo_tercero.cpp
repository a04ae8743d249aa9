// The balance of a customer or supplier from the kept totals and the paid treasury rows, beside
// the calculated field over the whole table (which totals each document on its own): both agree
// whether the headers keep their totals, keep none, or some keep them and some do not.
#include "rules/tesoreria/saldo_tercero.h"

#include "rules/maestros/campos_calculados.h"
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

#include <functional>

namespace tpv {
namespace {

const QString Ticket = QString::fromLatin1(TipoTickets);
const QString& Factura = TipoFacturasVenta;
const QString& Nota = TipoNotasVenta;
const QString& FacturaCompra = TipoFacturasCompra;

class SaldoTercero : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        VariablesPublicas& v = vp();
        v.MonedaPrincipal = 2;
        v.DecimalesEuros = 2;
        v.DecimalesPesetas = 0;
        v.DecimalesTotal = 2;
        v.RelacionMonedas = 166.386f;
        for (int c : {1, 2, 3})
            inserta_parte(QStringLiteral("Clientes"), c, QStringLiteral("Cliente"));
        inserta_parte(QStringLiteral("Proveedores"), 1, QStringLiteral("Proveedor"));
    }

    // A document of one tax-free line of `precio`, of party `parte` in currency `moneda`.
    static void documento(const QString& tipo, int numero, const char* parte, int codigo, double precio, int moneda = 2,
                          QVariantMap cabecera = {})
    {
        cabecera.insert(QStringLiteral("Numero"), numero);
        cabecera.insert(QString::fromUtf8(parte), codigo);
        cabecera.insert(QStringLiteral("Moneda"), moneda);
        inserta(QStringLiteral("Cabecera ") + tipo, cabecera);
        inserta(QStringLiteral("Lineas ") + tipo, {{QStringLiteral("Numero"), numero},
                                                   {QStringLiteral("Linea"), 1},
                                                   {QStringLiteral("Articulo"), QStringLiteral("A")},
                                                   {QStringLiteral("Cantidad"), 1},
                                                   {QStringLiteral("Precio"), precio}});
    }

    static void plazo(const char* tabla, const char* clave, const char* parte, int numero, int codigo, double importe,
                      int moneda, const char* estado)
    {
        inserta(QString::fromUtf8(tabla), {{QString::fromUtf8(clave), numero},
                                           {QString::fromUtf8(parte), codigo},
                                           {QStringLiteral("Importe"), importe},
                                           {QStringLiteral("Moneda"), moneda},
                                           {QStringLiteral("Estado"), QString::fromUtf8(estado)}});
    }

    // Customer 1: tickets of 7,50 paid with 10,00 (no change counts), of 1.664 pesetas paid with
    // 1.000 (10,00 and 6,01 €) and of 20,00 on account with nothing handed over: 37,50 - 13,51.
    // Invoices of 100,00 and of 16.639 pesetas (100,00 €), 60,00 and 16.639 pesetas paid, 40,00
    // pending: 200,00 - 160,00. A note of 30,00 with 5,00 collected. 23,99 + 40,00 + 25,00.
    // Customer 2: one ticket of 12,34 paid with 5,00. Supplier 1: an invoice of 50,00, 20,00 paid.
    static void rellena()
    {
        documento(Ticket, 1, "Cliente", 1, 7.5, 2, {{QStringLiteral("Entrega"), 10}});
        documento(Ticket, 2, "Cliente", 1, 1664, 1, {{QStringLiteral("Entrega"), 1000}});
        documento(Ticket, 3, "Cliente", 1, 20, 2, {{QStringLiteral("Cuenta"), true}});
        documento(Ticket, 4, "Cliente", 2, 12.34, 2, {{QStringLiteral("Entrega"), 5}});
        documento(Factura, 1, "Cliente", 1, 100);
        documento(Factura, 2, "Cliente", 1, 16639, 1);
        documento(Nota, 1, "Cliente", 1, 30);
        plazo("Recibos de Clientes", "Numero Recibo", "Cliente", 1, 1, 60, 2, "Pagado");
        plazo("Recibos de Clientes", "Numero Recibo", "Cliente", 2, 1, 40, 2, "Pendiente");
        plazo("Recibos de Clientes", "Numero Recibo", "Cliente", 3, 1, 16639, 1, "Pagado");
        plazo("Cobros de Notas de Venta", "Numero Cobro", "Cliente", 1, 1, 5, 2, "Pagado");
        plazo("Cobros de Notas de Venta", "Numero Cobro", "Cliente", 2, 1, 25, 2, "Pendiente");
        documento(FacturaCompra, 1, "Proveedor", 1, 50);
        plazo("Pagos a Proveedores", "Numero Pago", "Proveedor", 1, 1, 20, 2, "Pagado");
    }

    // The field over the whole table, record by record.
    static QString del_campo(const QString& tabla, int codigo)
    {
        for (const ValorCalculado& v : valores_campo_calculado(base_datos(), tabla, QStringLiteral("Saldo Actual")))
            if (v.clave.toInt() == codigo)
                return v.valor;
        return {};
    }
};

TEST_F(SaldoTercero, AgreesWithTheFieldWhetherTotalsAreKeptOrNot)
{
    rellena();
    struct Caso {
        const char* estado;
        std::function<void()> prepara;
    };
    const Caso estados[] = {
        {"no header keeps its total", [] {}},
        {"every header keeps its total", [] { guarda_totales_todos(base_datos()); }},
        // Headers another program wrote keep none: the engine totals those alone.
        {"some keep one, some do not",
         [] {
             ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Tickets de Venta\" SET \"Total Documento\" = NULL "
                                                  "WHERE \"Numero\" IN (2, 4)"));
             ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Facturas de Venta\" SET \"Total Documento\" = NULL "
                                                  "WHERE \"Numero\" = 2"));
         }},
    };
    struct Esperado {
        const char* tabla;
        int codigo;
        double saldo;
    };
    const Esperado esperados[] = {
        {"Clientes", 1, 88.99}, {"Clientes", 2, 7.34}, {"Clientes", 3, 0}, {"Clientes", 99, 0}, {"Proveedores", 1, 30},
    };
    for (const Caso& e : estados) {
        SCOPED_TRACE(e.estado);
        e.prepara();
        for (const Esperado& x : esperados) {
            const QString tabla = QString::fromUtf8(x.tabla);
            const double saldo = saldo_tercero(base_datos(), tabla, x.codigo);
            EXPECT_DOUBLE_EQ(saldo, x.saldo) << x.tabla << " " << x.codigo;
            if (x.codigo != 99)
                EXPECT_EQ(del_campo(tabla, x.codigo), formatea(QVariant(saldo), Euros)) << x.tabla << " " << x.codigo;
            EXPECT_EQ(valor_campo_calculado(base_datos(), tabla, x.codigo, QStringLiteral("Saldo Actual")),
                      formatea(QVariant(x.saldo), Euros))
                << x.tabla << " " << x.codigo;
        }
    }
}

TEST_F(SaldoTercero, ReadsTheKeptTotalNotTheLines)
{
    rellena();
    guarda_totales_todos(base_datos());
    // Another program changed a line without keeping the total again: the kept one still counts.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Facturas de Venta\" SET \"Precio\" = 1000 WHERE \"Numero\" = 1"));
    EXPECT_DOUBLE_EQ(saldo_tercero(base_datos(), QStringLiteral("Clientes"), 1), 88.99);
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Cabecera Facturas de Venta\" SET \"Total Documento\" = 150 WHERE \"Numero\" = 1"));
    EXPECT_DOUBLE_EQ(saldo_tercero(base_datos(), QStringLiteral("Clientes"), 1), 138.99);
}

TEST_F(SaldoTercero, InPesetasEachGroupRoundsToWholePesetas)
{
    rellena();
    vp().MonedaPrincipal = 1;
    guarda_totales_todos(base_datos());
    // Tickets 1.248 + 1.664 + 3.328 less 1.248 (10,00 € handed over, capped at the total) and
    // 1.000 collected; invoices 16.639 + 16.639 less 9.983 + 16.639; the note 4.992 less 832.
    EXPECT_DOUBLE_EQ(saldo_tercero(base_datos(), QStringLiteral("Clientes"), 1), 3992 + 6656 + 4160);
    EXPECT_EQ(valor_campo_calculado(base_datos(), QStringLiteral("Clientes"), 1, QStringLiteral("Saldo Actual")),
              del_campo(QStringLiteral("Clientes"), 1));
}

TEST_F(SaldoTercero, RefusesATableThatIsNoParty)
{
    for (const char* tabla : {"Zonas", "Representantes", "Articulos"})
        EXPECT_THROW(saldo_tercero(base_datos(), QString::fromUtf8(tabla), 1), ErrorTPV) << tabla;
}

}  // namespace
}  // namespace tpv
