// Serving a customer order and receiving a supplier order in several runs: what each line had
// and has pending after each run (a repeated article, a line served beyond its order, sizes,
// rounding), the document a run writes (header from the order, the window's amounts, the link,
// the lines served, stock, receipts, marks), receiving with the purchase prices of a delivery
// note saved by hand, the refusals and a failure that write nothing.
#include "rules/operaciones/servir_pedido.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/documentos/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// The moment passed to every run and save, so the dates of the documents written can be compared
// exactly.
const QDateTime Ahora(QDate(2025, 6, 3), QTime(11, 0));

// One side of the shop: its order, the two documents it is served into, the link and the
// treasury table of the invoice, and which way the stock goes.
struct Lado {
    QString pedido;
    QString albaran;
    QString factura;
    // Column in the header of the delivery note or invoice that holds the number of the order it
    // serves. What has been served is found through it.
    QString enlace;
    QString tesoreria;
    // Multiplies a served quantity into a stock change: serving 2 units gives 2 x -1 when selling
    // and 2 x +1 when receiving.
    double sentido;
    QString texto_albaran, texto_factura;  // the targets as the window's list names them
};

const Lado& ventas()
{
    // A function static lives until the program ends, so the tests may keep its address or a
    // reference to it, as the loops and the failure table do.
    static const Lado l{TipoPedidosClientes, TipoAlbaranesVenta, TipoFacturasVenta,
                        QStringLiteral("Pedido Servido"), QStringLiteral("Recibos de Clientes"), -1,
                        QStringLiteral("Albaran de Venta"), QStringLiteral("Factura de Venta")};
    return l;
}
const Lado& compras()
{
    static const Lado l{TipoPedidosProveedores, TipoAlbaranesCompra, TipoFacturasCompra,
                        QStringLiteral("Pedido Recibido"), QStringLiteral("Pagos a Proveedores"), +1,
                        QStringLiteral("Albaran de Compra"), QStringLiteral("Factura de Compra")};
    return l;
}

// Fixture with two articles, two sizes of A and one payment method. Most tests run the same steps
// over both sides of the shop through Lado.
class ServirPedido : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        prueba::asegura_articulo(QStringLiteral("A"), 10);
        prueba::asegura_articulo(QStringLiteral("B"), 10);
        // Two sizes of the same article, needed to tell serving by size from serving by article as
        // a whole.
        prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("Rojo"), 4, 1);
        prueba::inserta_talla(QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("Azul"), 4, 2);
        // One payment of 100 % after 30 days, so the receipts or payments of an invoice add up to
        // its total.
        inserta(QStringLiteral("Formas de Pago"), {{QStringLiteral("Codigo"), 1},
                                                   {QStringLiteral("Nombre"), QStringLiteral("A 30 días")},
                                                   {QStringLiteral("Numero Pagos"), 1},
                                                   {QStringLiteral("Dias Pago 1"), 30},
                                                   {QStringLiteral("Porcentaje Pago 1"), 100}});
    }

    static double stock(const QString& ref)
    {
        return valor_unico(base_datos(), QStringLiteral("SELECT \"Stock\" FROM \"Articulos\" WHERE \"Referencia\" = ?"), {ref})
            .toDouble();
    }
    // Table and column names are placed in the text because identifiers cannot be bound. The table
    // comes from the document type, so one helper reads orders, delivery notes and invoices alike.
    static QVariant campo_de(const QString& tipo, std::int32_t numero, const QString& campo)
    {
        return valor_unico(base_datos(),
                           QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Numero\" = ?").arg(campo, tipo_documento(tipo).cabecera),
                           {numero});
    }
    // An order of `tipo` paid by method 1 with lines of A and B, stored.
    static Documento pedido(const QString& tipo, double a, double b)
    {
        // Gastos is 50 on the order on purpose: a run writes the amount given to it, and a
        // delivery note showing 50 would have copied the order's.
        return prueba::DocumentoPrueba(tipo)
            .campo(QStringLiteral("Forma de Pago"), 1)
            .campo(QStringLiteral("Gastos"), 50.0)
            .campo(QStringLiteral("Observaciones"), QStringLiteral("Urgente"))
            .linea(QStringLiteral("A"), a, 10)
            .linea(QStringLiteral("B"), b, 20)
            .guarda();
    }
    // Throws on a missing order so that the test stops there instead of reading an empty optional.
    // An ASSERT would not compile here, since Google Test allows it only in functions returning
    // void.
    static PedidoServido leido(const QString& tipo, std::int32_t numero)
    {
        const std::optional<PedidoServido> p = lee_pedido_servido(base_datos(), tipo, numero);
        if (!p)
            throw ErrorTPV(0, QStringLiteral("no order"));
        return *p;
    }
    // One figure for each order line, in the order's own sequence, to be compared as a whole list.
    static std::vector<double> servidas(const PedidoServido& p)
    {
        std::vector<double> r;
        for (const LineaServida& l : p.lineas)
            r.push_back(l.servida);
        return r;
    }
    static std::vector<double> pendientes(const PedidoServido& p)
    {
        std::vector<double> r;
        for (const LineaServida& l : p.lineas)
            r.push_back(l.pendiente);
        return r;
    }
    // What a run may touch: stock, sizes, prices, the order's rows and the target's.
    static QStringList estado(const QString& pedido, const QString& destino)
    {
        return prueba::estado_documentos(tipo_documento(pedido)) + prueba::estado_documentos(tipo_documento(destino)) +
               prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Ultimo Precio Compra\", \"Precio Medio Compra\", "
                                                  "\"PVP 1\" FROM \"Articulos\" ORDER BY 1"));
    }
};

// Serves 2 of 5 A into a delivery note and the rest into an invoice, then tries a third time.
// After each run it reads the order again, as the served quantities must follow from the documents
// written.
TEST_F(ServirPedido, AnOrderServedInTwoRunsShowsWhatIsPendingAfterEachAndIsMarkedByEach)
{
    for (const Lado* lado : {&ventas(), &compras()}) {
        SCOPED_TRACE(lado->pedido.toStdString());
        const Documento p = pedido(lado->pedido, 5, 3);
        const std::int32_t n = p.cabecera.numero;
        // Stock is read anew for each side because the sales pass has already moved it; the
        // expectations are differences from these values.
        const double a = stock(QStringLiteral("A")), b = stock(QStringLiteral("B"));

        // Nothing served yet: everything pending, proposed as it was ordered.
        PedidoServido s = leido(lado->pedido, n);
        // The order must come back exactly as it was stored, header and lines, beside the served
        // quantities.
        EXPECT_EQ(s.pedido, p);
        EXPECT_EQ(servidas(s), (std::vector<double>{0, 0}));
        EXPECT_EQ(pendientes(s), (std::vector<double>{5, 3}));
        EXPECT_EQ(s.lineas[0].pedida, 5);

        // First run: 2 of A into a delivery note, B left for later.
        std::vector<LineaDocumento> lineas = propuesta_servicio(s);
        lineas[0].cantidad = 2;
        // A zero means not in this run. The line is left out of the delivery note but stays
        // pending on the order.
        lineas[1].cantidad = 0;
        // The three amounts are, in order, the prompt-payment discount, Gastos and Portes, as the
        // checks on the note show.
        const std::int32_t albaran =
            sirve_pedido(base_datos(), lado->pedido, n, lado->albaran, lineas, {5, 2, 3}, Ahora);
        EXPECT_FALSE(en_transaccion(base_datos()));
        const Documento d = *AlmacenDocumentos(base_datos(), lado->albaran).lee(albaran);
        EXPECT_EQ(d.cabecera.fecha, Ahora.date());
        EXPECT_EQ(d.cabecera.tercero, p.cabecera.tercero);
        EXPECT_EQ(d.cabecera.moneda, p.cabecera.moneda);
        EXPECT_EQ(d.cabecera.descuento_pp, 5);
        // The run's 2 replaces the 50 of the order, while remarks and payment method below are
        // carried over from it.
        EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Gastos")).toDouble(), 2);
        EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Portes")).toDouble(), 3);
        EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Observaciones")).toString(), QStringLiteral("Urgente"));
        EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Forma de Pago")).toInt(), 1);
        EXPECT_EQ(d.cabecera.otros.value(lado->enlace).toInt(), n);
        EXPECT_FALSE(d.cabecera.facturado);
        // Only A was served, so the note has a single line. ASSERT is used because the lines below
        // index into it.
        ASSERT_EQ(d.lineas.size(), 1u);
        EXPECT_EQ(d.lineas[0].linea, 1);
        EXPECT_EQ(d.lineas[0].articulo, QStringLiteral("A"));
        EXPECT_EQ(d.lineas[0].cantidad, 2);
        EXPECT_EQ(d.lineas[0].precio, 10);
        EXPECT_GT(d.cabecera.total, 0);
        EXPECT_EQ(stock(QStringLiteral("A")), a + lado->sentido * 2);
        EXPECT_EQ(stock(QStringLiteral("B")), b);
        // The order is marked from the first run although 3 A and 3 B are still pending. The mark
        // therefore does not mean served in full, and it must not stop the next run.
        EXPECT_TRUE(campo_de(lado->pedido, n, QStringLiteral("Facturado")).toBool());
        EXPECT_EQ(campo_de(lado->pedido, n, QStringLiteral("Documento")).toString(),
                  QStringLiteral("En %1 nº %2").arg(lado->texto_albaran).arg(albaran));

        s = leido(lado->pedido, n);
        // From 5 and 3 ordered, 2 and 0 were served, which leaves 3 and 3.
        EXPECT_EQ(servidas(s), (std::vector<double>{2, 0}));
        EXPECT_EQ(pendientes(s), (std::vector<double>{3, 3}));

        // Second run, marked as it is: the rest into an invoice, with its receipts or payments.
        const std::int32_t factura =
            sirve_pedido(base_datos(), lado->pedido, n, lado->factura, propuesta_servicio(s), {}, Ahora);
        const Documento f = *AlmacenDocumentos(base_datos(), lado->factura).lee(factura);
        ASSERT_EQ(f.lineas.size(), 2u);
        EXPECT_EQ(f.lineas[1].cantidad, 3);
        EXPECT_EQ(f.cabecera.otros.value(lado->enlace).toInt(), n);
        // The treasury rows of the invoice must add up to its total, whether they are receipts
        // from customers or payments to suppliers.
        EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT SUM(\"Importe\") FROM \"%1\" WHERE \"Factura\" = ?")
                                                 .arg(lado->tesoreria),
                              {factura})
                      .toDouble(),
                  f.cabecera.total);
        // Counted from before both runs: 2 of A in the note plus 3 in the invoice make 5.
        EXPECT_EQ(stock(QStringLiteral("A")), a + lado->sentido * 5);
        EXPECT_EQ(stock(QStringLiteral("B")), b + lado->sentido * 3);
        // The mark names the latest document only; the invoice has replaced the delivery note in
        // it.
        EXPECT_EQ(campo_de(lado->pedido, n, QStringLiteral("Documento")).toString(),
                  QStringLiteral("En %1 nº %2").arg(lado->texto_factura).arg(factura));

        // Served in full: nothing pending, nothing left to serve.
        s = leido(lado->pedido, n);
        // The delivery note and the invoice are added together: 2 + 3 of A, and 0 + 3 of B.
        EXPECT_EQ(servidas(s), (std::vector<double>{5, 3}));
        EXPECT_EQ(pendientes(s), (std::vector<double>{0, 0}));
        const QStringList antes = estado(lado->pedido, lado->albaran);
        // The proposal still has both lines, now with quantity 0, and a run without any quantity
        // is refused before anything is written.
        EXPECT_EQ(prueba::error_de([&] {
                      sirve_pedido(base_datos(), lado->pedido, n, lado->albaran, propuesta_servicio(s), {}, Ahora);
                  }),
                  ErrorServirSinLineas);
        EXPECT_EQ(estado(lado->pedido, lado->albaran), antes);
    }
}

// A conversion copies a whole order without going through sirve_pedido, yet it must count the
// same. Otherwise the next proposal would offer goods already delivered.
TEST_F(ServirPedido, AnOrderConvertedWholeCountsAsServed)
{
    for (const Lado* lado : {&ventas(), &compras()}) {
        for (const QString* destino : {&lado->albaran, &lado->factura}) {
            SCOPED_TRACE(destino->toStdString());
            const std::int32_t n = pedido(lado->pedido, 5, 3).cabecera.numero;
            const std::int32_t hecho = convierte_documento(base_datos(), lado->pedido, n, *destino, 0, Ahora);
            // This column is what makes the conversion count: conversion and serving both write
            // the order's number in it.
            EXPECT_EQ(campo_de(*destino, hecho, lado->enlace).toInt(), n);
            const PedidoServido s = leido(lado->pedido, n);
            EXPECT_EQ(servidas(s), (std::vector<double>{5, 3}));
            EXPECT_EQ(pendientes(s), (std::vector<double>{0, 0})) << "nothing proposed a second time";
        }
    }
    // A duplicate of an order is no serving of it.
    const std::int32_t n = pedido(TipoPedidosClientes, 5, 3).cabecera.numero;
    convierte_documento(base_datos(), TipoPedidosClientes, n, TipoPedidosClientes, 0, Ahora);
    EXPECT_EQ(pendientes(leido(TipoPedidosClientes, n)), (std::vector<double>{5, 3}));
}

// Served quantities are known per article and not per order line, so they have to be shared out.
// Each line takes up to what it ordered, in line order, and the last line of the article takes
// whatever is left, even beyond its order.
TEST_F(ServirPedido, WhatAnArticleHadIsGivenToItsLinesInLineOrder)
{
    struct L {
        // Articles and sizes are plain UTF-8 texts to keep the table short; an empty size or
        // colour stands for a line without one.
        const char* articulo;
        double cantidad;
        const char* talla = "";
        const char* color = "";
    };
    // Tells how a served document refers to the order: by its number, by another number, or with
    // the link left unset. Only the first kind may count.
    enum Enlace { EstePedido, OtroPedido, Ninguno };
    struct Servido {
        bool factura;
        L linea;
        Enlace enlace = EstePedido;
    };
    // With 4 served, lines of 5 and 3 get 4 and 0. With 6 + 4 = 10 they get 5 and 5: the second
    // takes the excess and its pending stops at 0, not -2. Without sizes, 3 + 2 = 5 served fill
    // the first line's 4 and leave 1 for the second; with sizes each line keeps its own 3 and 2.
    // Without decimals, 1.4 on a note and 1.4 on an invoice count as 1 + 1 = 2, where rounding the
    // sum 2.8 would give 3.
    const struct {
        const char* caso;
        std::vector<L> pedido;
        std::vector<Servido> servido;
        // Value for PreguntarTalla: whether size and colour separate the served quantities or the
        // article is counted as a whole.
        bool tallas;
        int decimales;
        std::vector<double> servida;
        std::vector<double> pendiente;
    } casos[] = {
        {"repeated article", {{"A", 5}, {"A", 3}}, {{false, {"A", 4}}}, false, 2, {4, 0}, {1, 3}},
        {"repeated article served beyond its order",
         {{"A", 5}, {"A", 3}}, {{false, {"A", 6}}, {true, {"A", 4}}}, false, 2, {5, 5}, {0, 0}},
        {"line served beyond its order proposes 0", {{"B", 3}}, {{false, {"B", 5}}}, false, 2, {5}, {0}},
        {"notes and invoices of this order count, another article or order or none does not",
         {{"A", 5}, {"B", 2}},
         {{false, {"A", 1}}, {true, {"A", 2}}, {false, {"A", 9}, OtroPedido}, {true, {"B", 9}, Ninguno}},
         false, 2, {3, 0}, {2, 2}},
        {"sizes asked: per size and colour",
         {{"A", 4, "M", "Rojo"}, {"A", 4, "L", "Azul"}},
         {{false, {"A", 3, "M", "Rojo"}}, {true, {"A", 2, "L", "Azul"}}}, true, 2, {3, 2}, {1, 2}},
        {"sizes not asked: the article's sizes together",
         {{"A", 4, "M", "Rojo"}, {"A", 4, "L", "Azul"}},
         {{false, {"A", 3, "M", "Rojo"}}, {true, {"A", 2, "L", "Azul"}}}, false, 2, {4, 1}, {0, 3}},
        {"each sum rounded before they are added",
         {{"A", 3}}, {{false, {"A", 1.4}}, {true, {"A", 1.4}}}, false, 0, {2}, {1}},
        {"an apostrophe in the article", {{"O'B", 2}}, {{false, {"O'B", 1}}}, false, 2, {1}, {1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // These settings are global to the program, so every case sets both and none depends on
        // what the case before it left.
        vp().PreguntarTalla = c.tallas;
        vp().DecimalesCantidades = static_cast<std::uint8_t>(c.decimales);
        prueba::DocumentoPrueba p(TipoPedidosClientes);
        for (const L& l : c.pedido)
            p.linea(QString::fromUtf8(l.articulo), l.cantidad, 10, 21, QString::fromUtf8(l.talla), QString::fromUtf8(l.color));
        const std::int32_t n = p.guarda().cabecera.numero;
        for (const Servido& s : c.servido) {
            prueba::DocumentoPrueba d(s.factura ? TipoFacturasVenta : TipoAlbaranesVenta);
            // The other order's number is n + 1000, far from any number used in this test. For
            // Ninguno the field is not set at all.
            if (s.enlace != Ninguno)
                d.campo(QStringLiteral("Pedido Servido"), s.enlace == EstePedido ? n : n + 1000);
            d.linea(QString::fromUtf8(s.linea.articulo), s.linea.cantidad, 10, 21, QString::fromUtf8(s.linea.talla),
                    QString::fromUtf8(s.linea.color))
                .guarda();
        }
        const PedidoServido r = leido(TipoPedidosClientes, n);
        EXPECT_EQ(servidas(r), c.servida);
        EXPECT_EQ(pendientes(r), c.pendiente);
        // What a window proposes is what is pending.
        const std::vector<LineaDocumento> propuesta = propuesta_servicio(r);
        // The proposal keeps lines that have nothing pending, with quantity 0, so its positions
        // match the order's and the indexes below are valid.
        ASSERT_EQ(propuesta.size(), c.pendiente.size());
        for (std::size_t i = 0; i < propuesta.size(); ++i) {
            EXPECT_EQ(propuesta[i].cantidad, c.pendiente[i]);
            // The size stays on the proposed line even when sizes are not asked for and only the
            // counting joins them.
            EXPECT_EQ(propuesta[i].talla, QString::fromUtf8(c.pedido[i].talla));
        }
    }
    // An order that does not exist gives an empty result and no error.
    EXPECT_FALSE(lee_pedido_servido(base_datos(), TipoPedidosClientes, 999).has_value());
}

// Receiving sets the prices a purchase delivery note typed by hand sets, carries the job and
// the supplier's reference, and can go on in later runs where a conversion refuses the order.
TEST_F(ServirPedido, ReceivingSetsPricesAsADeliveryNoteSavedByHandAndGoesOnInLaterRuns)
{
    vp().MonedaPrincipal = 2;
    // Lets receiving recalculate the sale price as well, so PVP 1 has to move from 1 to 13.5
    // below.
    vp().ActualizarPVP = true;
    for (const QString& ref : {QStringLiteral("R1"), QStringLiteral("R2")})
        prueba::asegura_articulo(ref, 10);
    // Known starting prices for both articles. The sale price of 1 fits neither the cost nor the
    // 50 % margin, so a price that was not recalculated stands out.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Precio Medio Compra\" = 5, \"Ultimo Precio Compra\" = 4, "
                                         "\"Beneficio PVP 1\" = 50, \"PVP 1\" = 1 WHERE \"Referencia\" IN ('R1', 'R2')"));
    // Puts the same 10 % discount and the same job on the first line of either document. The
    // discount brings the price from 10 to 9 net, the figure that must reach the purchase prices.
    const auto con_descuento = [](prueba::DocumentoPrueba p) {
        Documento d = p.documento();
        d.lineas[0].descuento = 10;
        d.lineas[0].otros.insert(QStringLiteral("Obra"), 77);
        return d;
    };
    Documento orden = con_descuento(prueba::DocumentoPrueba(TipoPedidosProveedores)
                                        .campo(QStringLiteral("Su Pedido"), QStringLiteral("SP-9"))
                                        .campo(QStringLiteral("Forma de Pago"), 1)
                                        .linea(QStringLiteral("R1"), 6, 10));
    AlmacenDocumentos(base_datos(), TipoPedidosProveedores).guarda(orden, true, Ahora);
    const std::int32_t n = orden.cabecera.numero;
    // Four units, the amount received below from the order of 6. The quantity has to be equal
    // because it weighs in the average price.
    Documento a_mano = con_descuento(prueba::DocumentoPrueba(TipoAlbaranesCompra).linea(QStringLiteral("R2"), 4, 10));
    AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).guarda(a_mano, true, Ahora);

    std::vector<LineaDocumento> lineas = propuesta_servicio(leido(TipoPedidosProveedores, n));
    // The job is kept on the proposed line, from where the run takes it to the delivery note.
    EXPECT_EQ(lineas[0].otros.value(QStringLiteral("Obra")).toInt(), 77);
    lineas[0].cantidad = 4;
    const std::int32_t albaran = sirve_pedido(base_datos(), TipoPedidosProveedores, n, TipoAlbaranesCompra, lineas, {}, Ahora);
    const QString precios = QStringLiteral("SELECT \"Stock\", \"Ultimo Precio Compra\", \"Precio Medio Compra\", \"PVP 1\" "
                                           "FROM \"Articulos\" WHERE \"Referencia\" = ?");
    // filas_texto takes finished SQL, so the placeholder is replaced by a literal here.
    // QString::replace changes the string itself, hence the copy that keeps the query usable for
    // the bound call below.
    const QStringList r1 = prueba::filas_texto(QString(precios).replace(QStringLiteral("?"), QStringLiteral("'R1'")));
    EXPECT_EQ(r1, prueba::filas_texto(QString(precios).replace(QStringLiteral("?"), QStringLiteral("'R2'"))));
    // Net 9; average (10 × 5 + 4 × 9) / 14; sale price 9 + 50 %.
    const QVariantMap r = primera_fila(precios, {QStringLiteral("R1")});
    EXPECT_EQ(r.value(QStringLiteral("Stock")).toDouble(), 14);
    EXPECT_EQ(r.value(QStringLiteral("Ultimo Precio Compra")).toDouble(), 9);
    // 10 units at 5 and 4 at 9 make 86 over 14, about 6.142857; the tolerance allows for the
    // decimals lost in that division.
    EXPECT_NEAR(r.value(QStringLiteral("Precio Medio Compra")).toDouble(), 86.0 / 14, 1e-5);
    EXPECT_EQ(r.value(QStringLiteral("PVP 1")).toDouble(), 13.5);
    const Documento d = *AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).lee(albaran);
    // The supplier's reference changes column with the document: Su Pedido on the order, Su
    // Albaran on the note and Su Factura on the invoice checked below.
    EXPECT_EQ(d.cabecera.otros.value(QStringLiteral("Su Albaran")).toString(), QStringLiteral("SP-9"));
    EXPECT_EQ(d.lineas.at(0).otros.value(QStringLiteral("Obra")).toInt(), 77);
    EXPECT_EQ(d.lineas.at(0).descuento, 10);

    // Received in part, the order is marked: a conversion would take all of it in again and is
    // refused, while receiving goes on with what is pending.
    EXPECT_EQ(prueba::error_de([&] {
                  convierte_documento(base_datos(), TipoPedidosProveedores, n, TipoAlbaranesCompra, 0, Ahora);
              }),
              ErrorConversionPedidoRecibido);
    const PedidoServido resto = leido(TipoPedidosProveedores, n);
    // Six ordered less four received.
    EXPECT_EQ(pendientes(resto), std::vector<double>{2});
    const std::int32_t factura =
        sirve_pedido(base_datos(), TipoPedidosProveedores, n, TipoFacturasCompra, propuesta_servicio(resto), {}, Ahora);
    // The 10 at the start plus 4 and 2 from the two runs; the refused conversion added nothing.
    EXPECT_EQ(stock(QStringLiteral("R1")), 16);
    const Documento f = *AlmacenDocumentos(base_datos(), TipoFacturasCompra).lee(factura);
    EXPECT_EQ(f.cabecera.otros.value(QStringLiteral("Su Factura")).toString(), QStringLiteral("SP-9"));
    EXPECT_EQ(f.lineas.at(0).otros.value(QStringLiteral("Obra")).toInt(), 77);
    EXPECT_EQ(pendientes(leido(TipoPedidosProveedores, n)), std::vector<double>{0});
}

// Two tills (or two windows) read the same order and serve everything pending at once: the run
// that takes the write lock second finds what it read served meanwhile and writes nothing.
TEST_F(ServirPedido, TwoTillsServingOneOrderAtOnceServeItOnce)
{
    // Opens a second connection to the same database, as another till would have.
    ConexionPrivada otro_puesto(base_datos().databaseName());
    // Another till has a connection of its own; another window of this one shares its connection.
    const std::pair<const char*, QSqlDatabase> otros[] = {{"another till", otro_puesto.db()},
                                                          {"another window", base_datos()}};
    for (const auto& [quien, alli_db] : otros) {
        for (const Lado* lado : {&ventas(), &compras()}) {
            SCOPED_TRACE(std::string(quien) + " " + lado->pedido.toStdString());
            const std::int32_t n = pedido(lado->pedido, 12, 3).cabecera.numero;
            const double a = stock(QStringLiteral("A"));
            // This read and the next must both come before the first run; read later, the proposal
            // would be up to date and there would be no conflict to test.
            const PedidoServido aqui = leido(lado->pedido, n);
            const std::optional<PedidoServido> alli = lee_pedido_servido(alli_db, lado->pedido, n);
            ASSERT_TRUE(alli.has_value());

            // The last argument hands back the order as it was read. The run compares it with the
            // current one, and here nothing has changed, so it goes through.
            const std::int32_t primero =
                sirve_pedido(alli_db, lado->pedido, n, lado->albaran, propuesta_servicio(*alli), {}, Ahora, alli);
            // Taken after the first run, since the second must leave that run's work untouched as
            // well as add none of its own.
            const QStringList antes = estado(lado->pedido, lado->albaran);
            QString texto;
            // The outdated copy reaches the comparison and the run ends with
            // ErrorDocumentoCambiado. The order's own lines are the same as before; what changed
            // is what had been served of it.
            EXPECT_EQ(prueba::error_de(
                          [&] {
                              sirve_pedido(base_datos(), lado->pedido, n, lado->albaran, propuesta_servicio(aqui), {},
                                           Ahora, aqui);
                          },
                          &texto),
                      ErrorDocumentoCambiado);
            EXPECT_EQ(texto, texto_documento_cambiado(tipo_documento(lado->pedido), n));
            EXPECT_TRUE(texto.contains(QStringLiteral("ha sido modificado en otro puesto"))) << texto.toStdString();
            EXPECT_EQ(estado(lado->pedido, lado->albaran), antes);
            // One run of 12, not 24.
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), a + lado->sentido * 12);
            // Counts the delivery notes linked to this order; a second one would mean it was
            // served twice.
            EXPECT_EQ(valor_unico(base_datos(), QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?")
                                                    .arg(tipo_documento(lado->albaran).cabecera, lado->enlace),
                                  {n})
                          .toInt(),
                      1);
            // The mark still names the note of the run that won.
            EXPECT_TRUE(campo_de(lado->pedido, n, QStringLiteral("Documento")).toString().contains(QString::number(primero)));

            // Read again, nothing is pending; what is served beyond it now is the operator's choice.
            const PedidoServido otra_vez = leido(lado->pedido, n);
            EXPECT_EQ(pendientes(otra_vez), (std::vector<double>{0, 0}));
            std::vector<LineaDocumento> mas = propuesta_servicio(otra_vez);
            // One unit more than pending is accepted because the order was read again just before.
            // The check guards against outdated data and sets no limit on the quantity, so the
            // total becomes 12 + 1 = 13.
            mas[0].cantidad = 1;
            sirve_pedido(base_datos(), lado->pedido, n, lado->albaran, mas, {}, Ahora, otra_vez);
            EXPECT_DOUBLE_EQ(stock(QStringLiteral("A")), a + lado->sentido * 13);
        }
    }
}

// Goes through the refusals with the number and exact text of each. One stored order serves all
// cases, since none of them may change it.
TEST_F(ServirPedido, ARefusalWritesNothing)
{
    const Documento p = pedido(TipoPedidosClientes, 5, 3);
    const std::int32_t n = p.cabecera.numero;
    std::vector<LineaDocumento> negativa = propuesta_servicio(leido(TipoPedidosClientes, n));
    // The first line keeps a valid 5. A single negative line must refuse the whole run and not
    // just be skipped.
    negativa[1].cantidad = -1;
    // Copied from the negative list but with both quantities set to 0, so it meets the refusal for
    // having nothing to serve and not the one for negatives.
    std::vector<LineaDocumento> ceros = negativa;
    ceros[0].cantidad = 0;
    ceros[1].cantidad = 0;
    const std::vector<LineaDocumento> todas = propuesta_servicio(leido(TipoPedidosClientes, n));
    // An empty list and a list of zeros are refused alike. The wrong pairs cover a target that is
    // not a delivery note or invoice, a target from the other side of the shop, and a source that
    // is not an order. No delivery note exists yet, so the last case also shows that types are
    // checked before the document is looked up.
    const struct {
        QString pedido;
        std::int32_t numero;
        QString destino;
        std::vector<LineaDocumento> lineas;
        int error;
        QString texto;
    } casos[] = {
        {TipoPedidosClientes, 999, TipoAlbaranesVenta, todas, ErrorServirSinPedido,
         QStringLiteral("No existe el pedido de cliente nº 999.")},
        {TipoPedidosClientes, n, TipoAlbaranesVenta, negativa, ErrorServirCantidadNegativa,
         QStringLiteral("La línea 2 (B) tiene una cantidad negativa: al servir un pedido no se devuelve mercancía.")},
        {TipoPedidosClientes, n, TipoFacturasVenta, ceros, ErrorServirSinLineas,
         QStringLiteral("No hay ninguna línea con cantidad que servir.")},
        {TipoPedidosClientes, n, TipoFacturasVenta, {}, ErrorServirSinLineas,
         QStringLiteral("No hay ninguna línea con cantidad que servir.")},
        {TipoPedidosClientes, n, TipoNotasVenta, todas, ErrorServirTipos,
         QStringLiteral("No se puede servir un documento de Pedidos de Clientes en Notas de Venta.")},
        {TipoPedidosClientes, n, TipoAlbaranesCompra, todas, ErrorServirTipos,
         QStringLiteral("No se puede servir un documento de Pedidos de Clientes en Albaranes de Compra.")},
        {TipoAlbaranesVenta, n, TipoFacturasVenta, todas, ErrorServirTipos,
         QStringLiteral("No se puede servir un documento de Albaranes de Venta en Facturas de Venta.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // Both sales targets are read because the cases switch between them.
        const QStringList antes = estado(TipoPedidosClientes, TipoFacturasVenta) + estado(TipoPedidosClientes, TipoAlbaranesVenta);
        QString texto;
        const int error = prueba::error_de(
            [&] { sirve_pedido(base_datos(), c.pedido, c.numero, c.destino, c.lineas, {}, Ahora); }, &texto);
        EXPECT_EQ(error, c.error);
        // Every refusal in the table must be recognised by es_rechazo_servicio, whatever its
        // number.
        EXPECT_TRUE(es_rechazo_servicio(error));
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(estado(TipoPedidosClientes, TipoFacturasVenta) + estado(TipoPedidosClientes, TipoAlbaranesVenta), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
    }
    // Reading throws for a type that is not an order, whereas an unknown order number only gives
    // an empty result.
    EXPECT_EQ(prueba::error_de([] { lee_pedido_servido(base_datos(), TipoAlbaranesVenta, 1); }), ErrorServirTipos);
}

// Breaks the run at a different write in each case, on both sides of the shop, and expects the
// order, stock, prices and target documents to be as before.
TEST_F(ServirPedido, AFailureDuringTheRunLeavesNothingBehind)
{
    const struct {
        // A reference to one of the two statics above, which outlive the table.
        const Lado& lado;
        bool factura;
        // The triggers abort one statement only, and SQLite keeps the writes made earlier in the
        // transaction, so a clean state afterwards depends on the run rolling back.
        const char* falla;  // SQL that makes one step fail
    } casos[] = {
        // The header and the first line written when the second fails.
        {ventas(), false,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Lineas Albaranes de Venta\" WHEN NEW.\"Articulo\" = 'B' "
         "BEGIN SELECT RAISE(ABORT, 'línea'); END"},
        // "A" has taken its stock when "B" fails.
        {ventas(), true,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Stock\" ON \"Articulos\" WHEN NEW.\"Referencia\" = 'B' "
         "BEGIN SELECT RAISE(ABORT, 'stock'); END"},
        // Everything but the receipts.
        {ventas(), true,
         "CREATE TRIGGER falla BEFORE INSERT ON \"Recibos de Clientes\" BEGIN SELECT RAISE(ABORT, 'recibo'); END"},
        // The stock in, the prices failing.
        {compras(), false,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Ultimo Precio Compra\" ON \"Articulos\" "
         "BEGIN SELECT RAISE(ABORT, 'precio'); END"},
        // Everything written but the mark on the order.
        {compras(), true,
         "CREATE TRIGGER falla BEFORE UPDATE OF \"Documento\" ON \"Cabecera Pedidos a Proveedores\" "
         "BEGIN SELECT RAISE(ABORT, 'marca'); END"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falla);
        const QString& destino = c.factura ? c.lado.factura : c.lado.albaran;
        // Each case has an order of its own, and the proposal is read before the trigger exists so
        // that only the run can meet it.
        const std::int32_t n = pedido(c.lado.pedido, 5, 3).cabecera.numero;
        const std::vector<LineaDocumento> lineas = propuesta_servicio(leido(c.lado.pedido, n));
        ejecuta(base_datos(), QString::fromUtf8(c.falla));
        const QStringList antes = estado(c.lado.pedido, destino);
        // The database's failure must arrive as ErrorTPV, the type the callers of these rules
        // handle.
        EXPECT_THROW(sirve_pedido(base_datos(), c.lado.pedido, n, destino, lineas, {}, Ahora), ErrorTPV);
        EXPECT_EQ(estado(c.lado.pedido, destino), antes);
        EXPECT_FALSE(en_transaccion(base_datos()));
        // The name is shared by all the triggers, so it must be free again before the next case
        // creates its own.
        ejecuta(base_datos(), QStringLiteral("DROP TRIGGER falla"));
        // Nothing counts as served after the failure, so the same order could be served again from
        // the start.
        EXPECT_EQ(pendientes(leido(c.lado.pedido, n)), (std::vector<double>{5, 3}));
    }
}

// A plain TEST without the fixture: these functions answer from the document type alone and need
// no open company.
TEST(ServirPedidoTextos, TargetsLinksAndTheClosingMessage)
{
    // Delivery note first and invoice second; the comparison also fixes that order.
    EXPECT_EQ(destinos_servicio(TipoPedidosClientes), (QStringList{TipoAlbaranesVenta, TipoFacturasVenta}));
    EXPECT_EQ(destinos_servicio(TipoPedidosProveedores), (QStringList{TipoAlbaranesCompra, TipoFacturasCompra}));
    // A type that is not an order has no targets.
    EXPECT_TRUE(destinos_servicio(TipoAlbaranesVenta).isEmpty());
    // Each target by the name the window's list shows, in the message as in the order's mark.
    const struct {
        QString destino;
        QString enlace;
        QString texto;
        QString generado;
    } casos[] = {
        {TipoAlbaranesVenta, QStringLiteral("Pedido Servido"), QStringLiteral("Albaran de Venta"),
         QStringLiteral("Se ha generado el Albaran de Venta con número 12.")},
        {TipoFacturasVenta, QStringLiteral("Pedido Servido"), QStringLiteral("Factura de Venta"),
         QStringLiteral("Se ha generado la Factura de Venta con número 12.")},
        {TipoAlbaranesCompra, QStringLiteral("Pedido Recibido"), QStringLiteral("Albaran de Compra"),
         QStringLiteral("Se ha generado el Albaran de Compra con número 12.")},
        {TipoFacturasCompra, QStringLiteral("Pedido Recibido"), QStringLiteral("Factura de Compra"),
         QStringLiteral("Se ha generado la Factura de Compra con número 12.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino.toStdString());
        EXPECT_EQ(campo_pedido_servido(c.destino), c.enlace);
        EXPECT_EQ(texto_servicio(c.destino), c.texto);
        // The article agrees with the target, el Albaran but la Factura. By default the message
        // ends with a question that offers to open the document.
        EXPECT_EQ(mensaje_servicio(c.destino, 12),
                  QStringLiteral("Proceso terminado con éxito.\n") + c.generado + QStringLiteral("\n¿Desea comprobarlo ahora?"));
        // With false the question is left out and the rest of the text stays the same.
        EXPECT_EQ(mensaje_servicio(c.destino, 12, false), QStringLiteral("Proceso terminado con éxito.\n") + c.generado);
    }
    // For a type that cannot be a target both functions return an empty text and do not throw.
    EXPECT_TRUE(campo_pedido_servido(TipoNotasVenta).isEmpty());
    EXPECT_TRUE(texto_servicio(TipoNotasVenta).isEmpty());
    // A conversion keeps naming its target by the type.
    EXPECT_EQ(mensaje_conversion(TipoFacturasVenta, 12, false),
              QStringLiteral("Proceso terminado con éxito.\nSe ha generado la Facturas de Venta con número 12."));
}

}  // namespace
}  // namespace tpv
