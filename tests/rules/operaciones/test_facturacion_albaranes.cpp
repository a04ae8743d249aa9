// Invoicing a party's pending delivery notes: which notes are pending and what the list reads of
// them, the invoice they make (its lines, marks, receipts or payments, its kept total against the
// figure shown in memory), one invoice per article, the next party with pending notes, and the
// refusals and failures that leave nothing written.
#include "rules/operaciones/facturacion_albaranes.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"
#include "rules/documentos/totales_factura.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

const QDateTime Ahora(QDate(2025, 6, 3), QTime(11, 0));

// One side of the shop: its notes, the invoice they make, its treasury table, the till of its
// receipts and the marks the notes get.
struct Lado {
    QString albaran;
    QString factura;
    QString tesoreria;
    QString marca;
    QString palabra;  // the receipt's description begins with it
};

const Lado& ventas()
{
    static const Lado l{TipoAlbaranesVenta, TipoFacturasVenta, QStringLiteral("Recibos de Clientes"),
                        QStringLiteral("En Factura de Venta nº "), QStringLiteral("Cobro Factura nº ")};
    return l;
}
const Lado& compras()
{
    static const Lado l{TipoAlbaranesCompra, TipoFacturasCompra, QStringLiteral("Pagos a Proveedores"),
                        QStringLiteral("En Factura Compra nº "), QStringLiteral("Pago Factura Compra nº ")};
    return l;
}

// Serie B: sales notes and purchase notes made from delivery notes.
const Lado& notas_venta()
{
    static const Lado l{TipoAlbaranesVenta, TipoNotasVenta, QStringLiteral("Cobros de Notas de Venta"),
                        QStringLiteral("En Nota de Venta nº "), QStringLiteral("Cobro Nota nº ")};
    return l;
}
const Lado& notas_compra()
{
    static const Lado l{TipoAlbaranesCompra, TipoNotasCompra, QStringLiteral("Pagos de Notas de Compra"),
                        QStringLiteral("En Nota de Compra nº "), QStringLiteral("Pago Nota nº ")};
    return l;
}

struct LineaNota {
    QString articulo;
    double cantidad = 1;
    double precio = 0;
    double iva = 21;
    double re = 0;
    double descuento = 0;
};

// What a note holds besides its lines.
struct Nota {
    int moneda = 2;
    double descuento_pp = 0;
    double gastos = 0;
    double portes = 0;
};

class FacturacionAlbaranes : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().CajaRecibos = 2;
        vp().CajaPagos = 3;
        inserta(QStringLiteral("Formas de Pago"), {{QStringLiteral("Codigo"), 1},
                                                   {QStringLiteral("Nombre"), QStringLiteral("30 y 60 días")},
                                                   {QStringLiteral("Numero Pagos"), 2},
                                                   {QStringLiteral("Dias Pago 1"), 30},
                                                   {QStringLiteral("Porcentaje Pago 1"), 50},
                                                   {QStringLiteral("Dias Pago 2"), 60},
                                                   {QStringLiteral("Porcentaje Pago 2"), 50}});
    }

    // A note of `tipo` of party `tercero`, stored; its number.
    static std::int32_t nota(const QString& tipo, std::int32_t tercero, const QList<LineaNota>& lineas, Nota n = {})
    {
        prueba::DocumentoPrueba p(tipo, tercero);
        p.moneda(n.moneda).campo(QStringLiteral("Gastos"), n.gastos).campo(QStringLiteral("Portes"), n.portes);
        if (tipo == TipoAlbaranesCompra)
            p.campo(QStringLiteral("Su Albaran"), QStringLiteral("SA-%1").arg(tercero));
        for (const LineaNota& l : lineas)
            p.linea(l.articulo, l.cantidad, l.precio, l.iva);
        Documento d = p.documento();
        d.cabecera.descuento_pp = n.descuento_pp;
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            d.lineas[static_cast<std::size_t>(i)].re = lineas[i].re;
            d.lineas[static_cast<std::size_t>(i)].descuento = lineas[i].descuento;
        }
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, Ahora);
        return d.cabecera.numero;
    }
    static std::int32_t nota(const QString& tipo, std::int32_t tercero, double precio)
    {
        return nota(tipo, tercero, {{QStringLiteral("A"), 1, precio}});
    }

    static std::vector<std::int32_t> numeros(const std::vector<AlbaranPendiente>& v)
    {
        std::vector<std::int32_t> r;
        for (const AlbaranPendiente& a : v)
            r.push_back(a.numero);
        return r;
    }
    static QVariant campo_de(const QString& tipo, std::int32_t numero, const QString& campo)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Numero\" = ?").arg(campo, tipo_documento(tipo).cabecera),
                           {numero});
    }
    // The receipts or payments of invoice `factura`: amounts in order.
    static std::vector<double> importes(const Lado& lado, std::int32_t factura)
    {
        std::vector<double> r;
        Sentencia s(base_datos(), QStringLiteral("SELECT \"Importe\" FROM \"%1\" WHERE \"Factura\" = ? ORDER BY \"Orden\"")
                                      .arg(lado.tesoreria));
        s.enlaza(0, factura);
        while (s.siguiente())
            r.push_back(s.real(0));
        return r;
    }
    static CabeceraDocumento cabecera(std::int32_t tercero, std::int32_t numero = 0)
    {
        CabeceraDocumento c;
        c.numero = numero;
        c.fecha = QDate(2025, 6, 2);
        c.tercero = tercero;
        c.otros.insert(QStringLiteral("Forma de Pago"), 1);
        c.otros.insert(QStringLiteral("Observaciones"), QStringLiteral("Fin de mes"));
        return c;
    }
    static Facturacion facturacion(const Lado& lado, std::int32_t tercero, std::vector<std::int32_t> albaranes,
                                   ModoFacturacion modo = ModoFacturacion::PorAlbaranes)
    {
        Facturacion f;
        f.tipo_factura = lado.factura;
        f.cabecera = cabecera(tercero);
        f.albaranes = std::move(albaranes);
        f.modo = modo;
        f.marca = lado.marca;
        return f;
    }
    // The invoice's total as the window shows it: the invoice the chosen notes make, totalled in
    // memory with the notes as listed.
    static double total_en_memoria(const Lado& lado, const CabeceraDocumento& c, const std::vector<AlbaranPendiente>& elegidos)
    {
        const Documento d = factura_de_albaranes(lado.factura, c, elegidos);
        std::vector<FilaFactura> filas;
        QList<AlbaranTotales> notas;
        for (const AlbaranPendiente& a : elegidos) {
            FilaFactura f;
            f.tipo = TipoFilaFactura::CabeceraAlbaran;
            f.albaran = a.numero;
            f.linea.articulo = QStringLiteral("ALBARAN") + QString::number(a.numero);
            filas.push_back(f);
            notas.append(a.totales);
        }
        return calcula_totales_factura(lado.factura, filas, cabecera_totales(d.cabecera), notas).total;
    }
    // Everything an invoicing may touch on a side.
    static QStringList estado(const Lado& lado)
    {
        return prueba::estado_documentos(tipo_documento(lado.albaran)) +
               prueba::estado_documentos(tipo_documento(lado.factura));
    }
};

TEST_F(FacturacionAlbaranes, ThreeOfFivePendingNotesMakeOneInvoiceAndTheOtherTwoStayPending)
{
    for (const Lado* lado : {&ventas(), &compras()}) {
        SCOPED_TRACE(lado->factura.toStdString());
        const TipoDocumento& ta = tipo_documento(lado->albaran);
        std::vector<std::int32_t> n;
        for (int i = 1; i <= 5; ++i)
            n.push_back(nota(lado->albaran, 7, {{QStringLiteral("A"), 1, 10.0 * i}, {QStringLiteral("B"), 2, 1.5}}));
        // Not pending: another party's, one marked, one taken in by an invoice's line unmarked.
        const std::int32_t otro = nota(lado->albaran, 8, 1);
        const std::int32_t marcado = nota(lado->albaran, 7, 1);
        AlmacenDocumentos(base_datos(), ta).marca(marcado, QStringLiteral("A mano"), true);
        const std::int32_t tomado = nota(lado->albaran, 7, 1);
        prueba::DocumentoPrueba(lado->factura, 7).linea(QStringLiteral("ALBARAN%1").arg(tomado), 0, 0).guarda();

        // A note whose total was never kept (written by another program) is totalled by the engine.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Total Documento\" = NULL WHERE \"Numero\" = ?").arg(ta.cabecera),
                {n[2]});
        // A date that is no day (written by another program) is listed as it stands.
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Fecha\" = '10/03/2024' WHERE \"Numero\" = ?").arg(ta.cabecera),
                {n[3]});
        std::vector<AlbaranPendiente> lista = albaranes_pendientes(base_datos(), lado->albaran, 7);
        ASSERT_EQ(numeros(lista), n);
        EXPECT_DOUBLE_EQ(lista[2].importe, 39.93);
        EXPECT_EQ(lista[2].fecha, QStringLiteral("14-03-2025"));
        EXPECT_EQ(lista[3].fecha, QStringLiteral("10/03/2024"));
        EXPECT_EQ(lista[2].totales.lineas.size(), 2);
        EXPECT_EQ(lista[2].su_albaran, ta.lado == LadoDocumento::Compra ? QStringLiteral("SA-7") : QString());
        EXPECT_TRUE(albaranes_pendientes(base_datos(), lado->albaran, 9).empty());
        EXPECT_EQ(numeros(albaranes_pendientes(base_datos(), lado->albaran, 8)), (std::vector<std::int32_t>{otro}));

        const double stockA = valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = 'A'")).toDouble();
        // The third, the first and the fifth, in that order.
        Facturacion f = facturacion(*lado, 7, {n[2], n[0], n[4]});
        f.cabecera.numero = 40;
        f.cabecera.otros.insert(QStringLiteral("Su Factura"), QStringLiteral("FRA-77"));
        const double figura = total_en_memoria(*lado, f.cabecera, {lista[2], lista[0], lista[4]});
        const ResultadoFacturacion r = factura_albaranes(base_datos(), f, Ahora);
        EXPECT_FALSE(en_transaccion(base_datos()));
        ASSERT_EQ(r.documentos, (std::vector<std::int32_t>{40}));

        const Documento d = *AlmacenDocumentos(base_datos(), lado->factura).lee(40);
        EXPECT_EQ(d.cabecera.tercero, 7);
        EXPECT_EQ(d.cabecera.fecha, QDate(2025, 6, 2));
        EXPECT_EQ(d.cabecera.moneda, 2);
        EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Observaciones")).toString(), QStringLiteral("Fin de mes"));
        if (ta.lado == LadoDocumento::Compra)
            EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Su Factura")).toString(), QStringLiteral("FRA-77"));
        ASSERT_EQ(d.lineas.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(d.lineas[i].linea, static_cast<int>(i) + 1);
            EXPECT_EQ(d.lineas[i].cantidad, 0);
            EXPECT_EQ(d.lineas[i].precio, 0);
        }
        EXPECT_EQ(d.lineas[0].articulo, QStringLiteral("ALBARAN%1").arg(n[2]));
        EXPECT_EQ(d.lineas[1].articulo, QStringLiteral("ALBARAN%1").arg(n[0]));
        EXPECT_EQ(d.lineas[2].articulo, QStringLiteral("ALBARAN%1").arg(n[4]));
        // (30 + 10 + 50) + 3 × 3 of B, with 21 % IVA.
        EXPECT_DOUBLE_EQ(d.cabecera.total, 119.79);
        EXPECT_EQ(d.cabecera.total, figura);

        // Its receipts or payments: the payment method's two halves of the kept total, the till
        // of the side, described by the invoice.
        EXPECT_EQ(importes(*lado, 40), (std::vector<double>{59.90, 59.89}));
        const QVariantMap recibo = primera_fila(
            QStringLiteral("SELECT * FROM \"%1\" WHERE \"Factura\" = 40 ORDER BY \"Orden\"").arg(lado->tesoreria));
        EXPECT_EQ(recibo.value(QStringLiteral("Caja")).toInt(), ta.lado == LadoDocumento::Compra ? 3 : 2);
        EXPECT_EQ(recibo.value(QStringLiteral("Descripcion")).toString(), lado->palabra + QStringLiteral("40 del 02-06-2025"));
        EXPECT_EQ(momento_guardado(recibo.value(QStringLiteral("Vencimiento"))).date(), QDate(2025, 7, 2));

        for (std::int32_t x : {n[2], n[0], n[4]}) {
            EXPECT_TRUE(campo_de(lado->albaran, x, QStringLiteral("Facturado")).toBool());
            EXPECT_EQ(campo_de(lado->albaran, x, QStringLiteral("Documento")).toString(), lado->marca + QStringLiteral("40"));
        }
        // No stock moved: the notes had moved it.
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = 'A'")).toDouble(),
                  stockA);

        // The other two are listed again, as they were, their lines kept.
        const std::vector<AlbaranPendiente> resto = albaranes_pendientes(base_datos(), lado->albaran, 7);
        ASSERT_EQ(numeros(resto), (std::vector<std::int32_t>{n[1], n[3]}));
        ASSERT_EQ(resto[0].totales.lineas.size(), 2);
        EXPECT_EQ(resto[0].totales.lineas[0].precio, 20);
        EXPECT_EQ(resto[1].importe, lista[3].importe);
        EXPECT_EQ(AlmacenDocumentos(base_datos(), ta).lee(n[3])->lineas.size(), 2u);
        EXPECT_FALSE(campo_de(lado->albaran, n[1], QStringLiteral("Facturado")).toBool());
    }
}

TEST_F(FacturacionAlbaranes, OneInvoicePerArticleTakesOnlyTheChosenNotesLines)
{
    const Lado& lado = ventas();
    const std::int32_t n15 = nota(lado.albaran, 7, {{QStringLiteral("B2"), 1, 4}, {QStringLiteral("A1"), 2, 10}}, Nota{2, 0, 5});
    // Kept in pesetas: its prices and costs come into the euro invoice converted, and its 1.000
    // of expenses too.
    const std::int32_t n17 = nota(lado.albaran, 7, {{QStringLiteral("a1"), 3, 1580}}, Nota{1, 0, 1000});
    // Pending but not chosen: none of its lines is invoiced, and it stays pending.
    const std::int32_t n18 = nota(lado.albaran, 7, {{QStringLiteral("A1"), 9, 1}, {QStringLiteral("C3"), 1, 1}});
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Lineas Albaranes de Venta\" SET \"Coste\" = 830 WHERE \"Numero\" = ?"), {n17});
    prueba::DocumentoPrueba(lado.factura, 1).numero(39).linea(QStringLiteral("X"), 1, 1).guarda();

    const ResultadoFacturacion r =
        factura_albaranes(base_datos(), facturacion(lado, 7, {n15, n17}, ModoFacturacion::PorArticulo), Ahora);
    ASSERT_EQ(r.documentos, (std::vector<std::int32_t>{40, 41}));

    AlmacenDocumentos facturas(base_datos(), lado.factura);
    const Documento a1 = *facturas.lee(40);
    EXPECT_EQ(a1.cabecera.tercero, 7);
    EXPECT_EQ(a1.cabecera.moneda, 2);
    ASSERT_EQ(a1.lineas.size(), 3u);
    EXPECT_EQ(a1.lineas[0].articulo, QString());
    EXPECT_EQ(a1.lineas[0].descripcion, QStringLiteral("Referencia: A1"));
    EXPECT_EQ(a1.lineas[0].cantidad, 0);
    EXPECT_EQ(a1.lineas[0].precio, 0);
    EXPECT_EQ(a1.lineas[1].articulo, QStringLiteral("Alb. %1").arg(n15));
    EXPECT_EQ(a1.lineas[1].descripcion, QStringLiteral("Artículo A1"));
    EXPECT_EQ(a1.lineas[1].cantidad, 2);
    EXPECT_EQ(a1.lineas[1].precio, 10);
    EXPECT_EQ(a1.lineas[1].iva, 21);
    EXPECT_EQ(a1.lineas[1].talla, QString());
    EXPECT_EQ(a1.lineas[2].articulo, QStringLiteral("Alb. %1").arg(n17));
    EXPECT_EQ(a1.lineas[2].cantidad, 3);
    EXPECT_NEAR(a1.lineas[2].precio, 9.4960, 1e-4);  // 1.580 pesetas
    EXPECT_NEAR(a1.lineas[2].coste, 4.9884, 1e-4);   // 830 pesetas
    // 2 × 10 + 3 × 9,50 = 48,50 and its IVA; the notes' expenses (5 + 6,01) come with the first
    // invoice alone, so that they are invoiced once.
    EXPECT_DOUBLE_EQ(a1.cabecera.otros.value(QStringLiteral("Gastos")).toDouble(), 11.01);
    EXPECT_DOUBLE_EQ(a1.cabecera.total, 58.69 + 11.01);

    const Documento b2 = *facturas.lee(41);
    ASSERT_EQ(b2.lineas.size(), 2u);
    EXPECT_EQ(b2.lineas[0].descripcion, QStringLiteral("Referencia: B2"));
    EXPECT_EQ(b2.lineas[1].articulo, QStringLiteral("Alb. %1").arg(n15));
    EXPECT_EQ(b2.lineas[1].precio, 4);
    EXPECT_EQ(b2.cabecera.otros.value(QStringLiteral("Gastos")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(b2.cabecera.total, 4.84);
    EXPECT_FALSE(facturas.existe(42));

    // Each invoice its own receipts, on its own total.
    EXPECT_EQ(importes(lado, 40), (std::vector<double>{34.85, 34.85}));
    EXPECT_EQ(importes(lado, 41), (std::vector<double>{2.42, 2.42}));
    for (std::int32_t x : {n15, n17}) {
        EXPECT_TRUE(campo_de(lado.albaran, x, QStringLiteral("Facturado")).toBool());
        EXPECT_EQ(campo_de(lado.albaran, x, QStringLiteral("Documento")).toString(), QStringLiteral("FACTURADO"));
    }
    EXPECT_EQ(numeros(albaranes_pendientes(base_datos(), lado.albaran, 7)), (std::vector<std::int32_t>{n18}));
}

TEST_F(FacturacionAlbaranes, InstalmentsAreRoundedAndTheLastTakesTheRestInBothModes)
{
    for (const Lado* lado : {&ventas(), &notas_venta(), &compras(), &notas_compra()})
        for (ModoFacturacion modo : {ModoFacturacion::PorAlbaranes, ModoFacturacion::PorArticulo}) {
            SCOPED_TRACE(lado->factura.toStdString() + (modo == ModoFacturacion::PorArticulo ? " per article" : ""));
            const std::int32_t n = nota(lado->albaran, 7, {{QStringLiteral("A"), 1, 10.01, 0}});
            const std::int32_t f = factura_albaranes(base_datos(), facturacion(*lado, 7, {n}, modo), Ahora).documentos.at(0);
            EXPECT_DOUBLE_EQ(campo_de(lado->factura, f, QStringLiteral("Total Documento")).toDouble(), 10.01);
            EXPECT_EQ(importes(*lado, f), (std::vector<double>{5.01, 5.00}));
            EXPECT_EQ(primera_fila(QStringLiteral("SELECT \"Descripcion\" FROM \"%1\" WHERE \"Factura\" = ?").arg(lado->tesoreria), {f})
                          .value(QStringLiteral("Descripcion"))
                          .toString(),
                      lado->palabra + QStringLiteral("%1 del 02-06-2025").arg(f));
            EXPECT_EQ(campo_de(lado->albaran, n, QStringLiteral("Documento")).toString(),
                      modo == ModoFacturacion::PorArticulo ? QStringLiteral("FACTURADO") : lado->marca + QString::number(f));
        }
}

// The total the invoice keeps is the total the window shows for it from the notes as listed.
TEST_F(FacturacionAlbaranes, TheKeptTotalIsTheFigureShownInMemory)
{
    const struct {
        const char* caso;
        QList<QList<LineaNota>> lineas;
        QList<Nota> notas;
        double total;      // worked out by hand
        double gastos = 0;  // the invoice's own, in euros
        double portes = 0;
        double dto_pp = 0;  // the invoice's own prompt-payment discount, as the window gives it
    } casos[] = {
        {"plain", {{{"A", 2, 10}}, {{"B", 1, 5, 10}}}, {{}, {}}, 24.20 + 5.50},
        // A note in pesetas: 5.000 of goods are 30,0506 euros, its 1.000 of expenses 6,01.
        {"expenses and carriage",
         {{{"A", 1, 100}}, {{"B", 1, 5000}}},
         {{2, 0, 5, 3}, {1, 0, 1000, 0}},
         130.05 + 5 + 6.01 + 3 + 27.31,
         11.01,
         3},
        // 1.000 pesetas at 21 % with 4 % RE: a base of 6,0101 euros and its taxes, converted.
        {"a note in pesetas", {{{"A", 1, 1000, 21, 4}}, {{"B", 1, 10}}}, {{1}, {}}, 6.01 + 1.26 + 0.24 + 12.10},
        {"six tax rates",
         {{{"A", 1, 100, 21}, {"B", 1, 100, 10}, {"C", 1, 100, 4}}, {{"D", 1, 100, 7}, {"E", 1, 100, 16}, {"F", 1, 100, 5}}},
         {{}, {}},
         600 + 63},
        {"a prompt-payment discount", {{{"A", 1, 100}}, {{"B", 1, 100, 21, 0, 50}}}, {{2, 10}, {}}, 90 + 18.90 + 60.50},
        // The invoice's 2,5 % off notes that have none: 200 - 5 and its 21 %.
        {"the invoice's prompt-payment discount", {{{"A", 1, 100}}, {{"B", 1, 100}}}, {{}, {}}, 195 + 40.95, 0, 0, 2.5},
    };
    std::int32_t tercero = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++tercero;
        std::vector<std::int32_t> elegidos;
        for (qsizetype i = 0; i < c.lineas.size(); ++i)
            elegidos.push_back(nota(ventas().albaran, tercero, c.lineas[i], c.notas[i]));
        const std::vector<AlbaranPendiente> lista = albaranes_pendientes(base_datos(), ventas().albaran, tercero);
        ASSERT_EQ(numeros(lista), elegidos);
        Facturacion f = facturacion(ventas(), tercero, elegidos);
        f.cabecera.descuento_pp = c.dto_pp;
        const double figura = total_en_memoria(ventas(), f.cabecera, lista);
        EXPECT_DOUBLE_EQ(figura, c.total);

        const std::int32_t n = factura_albaranes(base_datos(), f, Ahora).documentos.at(0);
        const Documento d = *AlmacenDocumentos(base_datos(), ventas().factura).lee(n);
        EXPECT_EQ(d.cabecera.total, figura);
        EXPECT_DOUBLE_EQ(d.cabecera.otros.value(QStringLiteral("Gastos")).toDouble(), c.gastos);
        EXPECT_DOUBLE_EQ(d.cabecera.otros.value(QStringLiteral("Portes")).toDouble(), c.portes);
        EXPECT_EQ(calcula_totales_documento(base_datos(), ventas().factura, n).total, figura);
        EXPECT_DOUBLE_EQ(d.cabecera.descuento_pp, c.dto_pp);
        // Its receipts share out that same total.
        double recibos = 0;
        for (double x : importes(ventas(), n))
            recibos += x;
        EXPECT_NEAR(recibos, figura, 1e-9);
    }
}

TEST_F(FacturacionAlbaranes, ANoteInvoicedMeanwhileFromAnotherTillIsRefusedByName)
{
    const Lado& lado = ventas();
    const std::int32_t a = nota(lado.albaran, 7, 10), b = nota(lado.albaran, 7, 20);
    // Both tills list both notes; the other one invoices the second first.
    ConexionPrivada otro_puesto(base_datos().databaseName());
    ASSERT_EQ(numeros(albaranes_pendientes(otro_puesto, lado.albaran, 7)), (std::vector<std::int32_t>{a, b}));
    ASSERT_EQ(numeros(albaranes_pendientes(base_datos(), lado.albaran, 7)), (std::vector<std::int32_t>{a, b}));
    const std::int32_t suya = factura_albaranes(otro_puesto, facturacion(lado, 7, {b}), Ahora).documentos.at(0);

    for (ModoFacturacion modo : {ModoFacturacion::PorAlbaranes, ModoFacturacion::PorArticulo}) {
        SCOPED_TRACE(static_cast<int>(modo));
        const QStringList antes = estado(lado);
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { factura_albaranes(base_datos(), facturacion(lado, 7, {a, b}, modo), Ahora); }, &texto),
                  ErrorFacturacionNoPendiente);
        EXPECT_EQ(texto, QStringLiteral("El albarán de venta nº %1 ya está facturado.").arg(b));
        EXPECT_TRUE(es_rechazo_facturacion(ErrorFacturacionNoPendiente));
        EXPECT_EQ(estado(lado), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
    EXPECT_EQ(campo_de(lado.albaran, b, QStringLiteral("Documento")).toString(), lado.marca + QString::number(suya));
    EXPECT_EQ(numeros(albaranes_pendientes(base_datos(), lado.albaran, 7)), (std::vector<std::int32_t>{a}));
}

// The notes a window listed are handed over with the invoicing: taken as listed while nothing in
// the file has changed since, read again once anything may have (a note invoiced from another
// till, a note changed here), or when they are another party's.
TEST_F(FacturacionAlbaranes, TheNotesAsListedAreTakenOnlyWhileTheFileIsUnchanged)
{
    const Lado& lado = ventas();
    const TipoDocumento& ta = tipo_documento(lado.albaran);
    const std::int32_t a = nota(lado.albaran, 7, 10), b = nota(lado.albaran, 7, 20);
    const auto con_listado = [&](std::vector<std::int32_t> elegidos, const AlbaranesListados& l) {
        Facturacion f = facturacion(lado, 7, std::move(elegidos));
        f.listados = l;
        return f;
    };

    // Unchanged: what was listed is what is written (a listing altered in memory shows it).
    {
        AlbaranesListados l = lista_albaranes_pendientes(base_datos(), lado.albaran, 7);
        ASSERT_EQ(numeros(l.albaranes), (std::vector<std::int32_t>{a, b}));
        l.albaranes[0].totales.lineas[0].precio = 100;
        Transaccion deshecha(base_datos());
        const std::int32_t n = factura_albaranes(base_datos(), con_listado({a}, l), Ahora).documentos.at(0);
        EXPECT_DOUBLE_EQ(campo_de(lado.factura, n, QStringLiteral("Total Documento")).toDouble(), 121);
    }

    // A note changed here after the listing (in a transaction still open, then kept): read
    // again, the invoice takes the new figures.
    for (bool guardado : {false, true}) {
        SCOPED_TRACE(guardado);
        AlbaranesListados l = lista_albaranes_pendientes(base_datos(), lado.albaran, 7);
        l.albaranes[0].totales.lineas[0].precio = 100;
        std::optional<Transaccion> deshecha;
        if (!guardado)
            deshecha.emplace(base_datos());
        ejecuta(base_datos(), QStringLiteral("UPDATE \"%1\" SET \"Precio\" = 30 WHERE \"Numero\" = ?").arg(ta.lineas), {a});
        if (guardado)
            deshecha.emplace(base_datos());
        const std::int32_t n = factura_albaranes(base_datos(), con_listado({a}, l), Ahora).documentos.at(0);
        EXPECT_DOUBLE_EQ(campo_de(lado.factura, n, QStringLiteral("Total Documento")).toDouble(), 36.3);
    }

    // Another party's listing: the notes are read.
    {
        AlbaranesListados l = lista_albaranes_pendientes(base_datos(), lado.albaran, 7);
        l.tercero = 8;
        l.albaranes[0].totales.lineas[0].precio = 100;
        Transaccion deshecha(base_datos());
        const std::int32_t n = factura_albaranes(base_datos(), con_listado({a}, l), Ahora).documentos.at(0);
        EXPECT_DOUBLE_EQ(campo_de(lado.factura, n, QStringLiteral("Total Documento")).toDouble(), 36.3);
    }

    // Invoiced from another till after the listing: refused by name, as without it.
    const AlbaranesListados l = lista_albaranes_pendientes(base_datos(), lado.albaran, 7);
    ConexionPrivada otro_puesto(base_datos().databaseName());
    factura_albaranes(otro_puesto, facturacion(lado, 7, {b}), Ahora);
    const QStringList antes = estado(lado);
    QString texto;
    EXPECT_EQ(prueba::error_de([&] { factura_albaranes(base_datos(), con_listado({a, b}, l), Ahora); }, &texto),
              ErrorFacturacionNoPendiente);
    EXPECT_EQ(texto, QStringLiteral("El albarán de venta nº %1 ya está facturado.").arg(b));
    EXPECT_EQ(estado(lado), antes);
}

TEST_F(FacturacionAlbaranes, RefusalsSayWhyAndWriteNothing)
{
    const std::int32_t a = nota(ventas().albaran, 7, 10);
    const std::int32_t ajeno = nota(ventas().albaran, 8, 10);
    // Taken in by a sales note's line, never marked.
    const std::int32_t en_nota = nota(ventas().albaran, 7, 10);
    prueba::DocumentoPrueba(TipoNotasVenta, 7).linea(QStringLiteral("ALBARAN%1").arg(en_nota), 0, 0).guarda();
    prueba::DocumentoPrueba(ventas().factura, 1).numero(40).linea(QStringLiteral("X"), 1, 1).guarda();
    const std::int32_t compra = nota(compras().albaran, 7, 10);
    const struct {
        const char* caso;
        const Lado& lado;
        QString tipo;  // empty: the side's invoice
        std::vector<std::int32_t> albaranes;
        std::int32_t numero;
        ModoFacturacion modo;
        int error;
        QString texto;
    } casos[] = {
        {"a pro forma", ventas(), TipoFacturasProForma, {a}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionTipos,
         QStringLiteral("No se pueden hacer Facturas ProForma a partir de albaranes.")},
        {"notes into notes", ventas(), TipoAlbaranesVenta, {a}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionTipos,
         QStringLiteral("No se pueden hacer Albaranes de Venta a partir de albaranes.")},
        {"no note", ventas(), {}, {}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionSinAlbaranes,
         QStringLiteral("No hay ningún albarán seleccionado para facturar.")},
        {"no purchase note", compras(), {}, {}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionSinAlbaranes,
         QStringLiteral("No hay ningún albarán de compra seleccionado para registrar.")},
        {"a note no longer stored", ventas(), {}, {a, 999}, 0, ModoFacturacion::PorArticulo, ErrorFacturacionNoPendiente,
         QStringLiteral("El albarán de venta nº 999 ya no existe.")},
        {"a note taken into a sales note", ventas(), {}, {a, en_nota}, 0, ModoFacturacion::PorAlbaranes,
         ErrorFacturacionNoPendiente, QStringLiteral("El albarán de venta nº %1 ya está facturado.").arg(en_nota)},
        {"a note chosen twice", ventas(), {}, {a, a}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionNoPendiente,
         QStringLiteral("El albarán de venta nº %1 está elegido más de una vez.").arg(a)},
        {"another customer's", ventas(), {}, {ajeno}, 0, ModoFacturacion::PorAlbaranes, ErrorFacturacionOtroTercero,
         QStringLiteral("El albarán de venta nº %1 es de otro cliente.").arg(ajeno)},
        {"a sales note for a purchase", compras(), {}, {compra, en_nota}, 0, ModoFacturacion::PorAlbaranes,
         ErrorFacturacionNoPendiente, QStringLiteral("El albarán de compra nº %1 ya no existe.").arg(en_nota)},
        {"a number taken", ventas(), {}, {a}, 40, ModoFacturacion::PorAlbaranes, ErrorFacturacionNumero,
         QStringLiteral("Este número ya existe.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Facturacion f = facturacion(c.lado, 7, c.albaranes, c.modo);
        if (!c.tipo.isEmpty())
            f.tipo_factura = c.tipo;
        f.cabecera.numero = c.numero;
        const QStringList antes = estado(ventas()) + estado(compras());
        QString texto;
        EXPECT_EQ(prueba::error_de([&] { factura_albaranes(base_datos(), f, Ahora); }, &texto), c.error);
        EXPECT_EQ(texto, c.texto);
        EXPECT_TRUE(es_rechazo_facturacion(c.error));
        EXPECT_EQ(estado(ventas()) + estado(compras()), antes);
    }
    EXPECT_FALSE(es_rechazo_facturacion(ErrorDocumentoFacturado));
    EXPECT_EQ(numeros(albaranes_pendientes(base_datos(), ventas().albaran, 7)), (std::vector<std::int32_t>{a}));
}

TEST_F(FacturacionAlbaranes, AFailureHalfwayLeavesNothing)
{
    const struct {
        const Lado& lado;
        ModoFacturacion modo;
        const char* falla;
    } casos[] = {
        // The invoice's header written, its second line failing.
        {ventas(), ModoFacturacion::PorAlbaranes,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Facturas de Venta\" WHEN NEW.\"Linea\" = 2 "
         "BEGIN SELECT RAISE(ABORT, 'línea'); END"},
        // Everything but the second receipt.
        {ventas(), ModoFacturacion::PorAlbaranes,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Recibos de Clientes\" WHEN NEW.\"Orden\" = 2 "
         "BEGIN SELECT RAISE(ABORT, 'recibo'); END"},
        // The invoice whole, the first note marked, the second's mark failing.
        {ventas(), ModoFacturacion::PorAlbaranes,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Documento\" ON \"Cabecera Albaranes de Venta\" "
         "WHEN NEW.\"Numero\" = (SELECT MAX(\"Numero\") FROM \"Cabecera Albaranes de Venta\") "
         "BEGIN SELECT RAISE(ABORT, 'marca'); END"},
        // One invoice per article: the first written with its receipts, the second failing.
        {ventas(), ModoFacturacion::PorArticulo,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Cabecera Facturas de Venta\" WHEN EXISTS (SELECT 1 FROM "
         "\"Lineas Facturas de Venta\" WHERE \"Numero\" = NEW.\"Numero\" - 1 AND \"Descripcion\" = 'Referencia: A') "
         "BEGIN SELECT RAISE(ABORT, 'factura'); END"},
        {ventas(), ModoFacturacion::PorArticulo,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Documento\" ON \"Cabecera Albaranes de Venta\" "
         "BEGIN SELECT RAISE(ABORT, 'marca'); END"},
        {compras(), ModoFacturacion::PorAlbaranes,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Pagos a Proveedores\" WHEN NEW.\"Orden\" = 2 "
         "BEGIN SELECT RAISE(ABORT, 'pago'); END"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falla);
        const std::int32_t a = nota(c.lado.albaran, 7, {{QStringLiteral("A"), 1, 10}, {QStringLiteral("B"), 1, 5}});
        const std::int32_t b = nota(c.lado.albaran, 7, 20);
        ejecuta(base_datos(), QString::fromUtf8(c.falla));
        const QStringList antes = estado(c.lado);
        EXPECT_THROW(factura_albaranes(base_datos(), facturacion(c.lado, 7, {a, b}, c.modo), Ahora), ErrorTPV);
        EXPECT_EQ(estado(c.lado), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
        const std::vector<std::int32_t> pendientes = numeros(albaranes_pendientes(base_datos(), c.lado.albaran, 7));
        // Invoiced now, so that the next case starts from notes of its own.
        EXPECT_EQ(pendientes, (std::vector<std::int32_t>{a, b}));
        factura_albaranes(base_datos(), facturacion(c.lado, 7, pendientes, c.modo), Ahora);
    }
}

TEST_F(FacturacionAlbaranes, TheNextPartyWithPendingNotesSkipsThoseWithout)
{
    const Lado& lado = ventas();
    for (std::int32_t cliente : {12, 3, 7})
        nota(lado.albaran, cliente, 10);
    // Customer 5's notes are all invoiced, customer 9's is taken in by an invoice's line.
    AlmacenDocumentos(base_datos(), lado.albaran).marca(nota(lado.albaran, 5, 1), QStringLiteral("FACTURADO"), true);
    const std::int32_t tomado = nota(lado.albaran, 9, 1);
    prueba::DocumentoPrueba(lado.factura, 9).linea(QStringLiteral("ALBARAN%1").arg(tomado), 0, 0).guarda();
    // A supplier's note counts on the purchase side only.
    nota(compras().albaran, 4, 10);

    const struct {
        std::int32_t desde;
        std::optional<std::int32_t> siguiente;
    } casos[] = {{0, 3}, {3, 7}, {4, 7}, {7, 12}, {12, std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        EXPECT_EQ(siguiente_tercero_pendiente(base_datos(), lado.albaran, c.desde), c.siguiente);
    }
    EXPECT_EQ(siguiente_tercero_pendiente(base_datos(), compras().albaran, 0), 4);
    EXPECT_EQ(siguiente_tercero_pendiente(base_datos(), compras().albaran, 4), std::nullopt);

    // Invoicing the first leaves the run to start at the second.
    factura_albaranes(base_datos(), facturacion(lado, 3, numeros(albaranes_pendientes(base_datos(), lado.albaran, 3))), Ahora);
    EXPECT_EQ(siguiente_tercero_pendiente(base_datos(), lado.albaran, 0), 7);
    EXPECT_EQ(prueba::error_de([&] { siguiente_tercero_pendiente(base_datos(), TipoFacturasVenta, 0); }), ErrorFacturacionTipos);
}

}  // namespace
}  // namespace tpv
