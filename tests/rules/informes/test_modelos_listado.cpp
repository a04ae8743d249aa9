// The report models' presets: what each model ticks, which selection rows it switches on with
// which bounds, its order and sums, and the bounds computed from the day and the company.
#include "rules/informes/modelos_listado.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

// A fixed day keeps the computed bounds repeatable. The expected "17-03-2026" texts of models 8803
// and 8804 are this date written out, so moving it means changing them too.
const QDate Hoy(2026, 3, 17);

// Unwraps the optional for the tests. When a number has no presets, the EXPECT records a failure
// that carries the number, and value_or hands back an empty model, so the caller goes on to its
// own checks instead of reading an empty optional.
ModeloInforme modelo(int numero, QDate hoy = Hoy, std::int32_t tarjeta = 0)
{
    const auto m = modelo_informe(numero, hoy, tarjeta);
    EXPECT_TRUE(m) << numero;
    return m.value_or(ModeloInforme{});
}

// Builds the expected field names from UTF-8 literals, which matters for names outside ASCII such
// as "Nº Total Facturas".
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList l;
    for (const char* t : textos)
        l << QString::fromUtf8(t);
    return l;
}

// Compares the whole list, so a missing, extra, repeated or out-of-order number fails. A new model
// needs its number added to the ranges here.
TEST(ModelosListado, TheMenuNumbersAreExactlyTheModelsWithPresets)
{
    QList<int> esperados;
    // Both ends of each pair are included: {8110, 8112} gives 8110, 8111 and 8112. Only the first
    // pair spells out std::pair, because it fixes the element type that the bare braces after it
    // are converted to.
    for (auto [desde, hasta] : {std::pair{8101, 8108}, {8110, 8112}, {8201, 8208}, {8301, 8304}, {8402, 8402},
                                {8501, 8510}, {8601, 8605}, {8701, 8705}, {8801, 8805}, {8901, 8904}})
        for (int n = desde; n <= hasta; ++n)
            esperados << n;
    EXPECT_EQ(modelos_informe(), esperados);
    for (int n : esperados)
        EXPECT_TRUE(modelo_informe(n, Hoy, 0)) << n;
    // Numbers without presets open as the plain listing.
    for (int n : {0, 8109, 8401, 8511, 9001, -1})
        EXPECT_FALSE(modelo_informe(n, Hoy, 0)) << n;
}

// Checks a sample of the models field by field against literal values. The last test of the file
// covers the rules that hold for all the models.
TEST(ModelosListado, EachModelPresetsItsTableTitleFieldsRowsOrderAndSums)
{
    struct Caso {
        int numero;
        const char* tabla;
        // Empty for models that read a single table. In the cases below, a "Cabecera ..." table is
        // paired with the table of the same name without that prefix.
        const char* tabla2;
        const char* titulo;
        QStringList marcados;
        // Each entry is filled in the order fila, campo, desde, hasta, largo. {3, "Importe Total
        // Facturas", "3005", "999999999", 9} presets row 3 on that field, with those two bounds
        // and a length of 9. The list holds only the rows that are switched on, so {} means none.
        QList<RangoInforme> rangos;
        const char* orden;
        bool sumas;
    };
    // A range may use a field that is not ticked: 8805 selects on "Cierre Caja", which is missing
    // from its marcados. In these cases largo is never shorter than the bound texts, though it may
    // be longer, as with "Pendiente" and 15.
    const Caso casos[] = {
        {8101, "Articulos", "", "Inventario valorado por coste promedio",
         lista({"Referencia", "Descripcion", "Ubicacion", "Stock", "Coste Promedio", "Valor Promedio"}), {},
         "Referencia", true},
        {8103, "Articulos", "", "Ubicación de Artículos",
         lista({"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "Ultimo Precio Compra"}), {},
         "Ubicacion", false},
        {8106, "Articulos", "", "Artículos bajo mínimo por Proveedor",
         lista({"Referencia", "Descripcion", "Proveedor 1", "Stock", "Stock Minimo", "Ultimo Precio Compra"}),
         {{0, "Proveedor 1", "0", "999999", 6}}, "Referencia", false},
        {8112, "Articulos por Tallas", "", "Detalle de Artículos por Talla y Color",
         lista({"Articulo", "Talla", "Color", "Cantidad", "Notas"}), {}, "Articulo", false},
        {8203, "Clientes", "", "Grandes Clientes",
         lista({"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Saldo Actual", "Importe Total Facturas"}),
         {{3, "Importe Total Facturas", "3005", "999999999", 9}}, "Codigo", false},
        {8204, "Clientes", "", "Tarifas de Clientes",
         lista({"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Tarifa"}), {{0, "Tarifa", "1", "9", 1}},
         "Tarifa", false},
        {8302, "Proveedores", "", "Proveedores que hemos superado su Riesgo",
         lista({"Codigo", "Razon Social", "Poblacion", "Telefono 1", "Riesgo", "Saldo Actual"}), {}, "Codigo", false},
        {8402, "Dependientes", "", "Situación de Dependientes",
         lista({"Codigo", "Nombre", "Saldo Actual", "Importe Total Tickets", "Importe Total Pagos"}), {}, "Codigo",
         true},
        {8505, "Cabecera Albaranes de Venta", "Albaranes de Venta", "Albaranes de Venta Pendientes",
         lista({"Numero", "Fecha", "Cliente", "Facturado", "Total"}), {{0, "Facturado", "No", "No", 2}}, "Numero",
         true},
        {8506, "Cabecera Facturas de Venta", "Facturas de Venta", "Facturas Pendientes de Cobro",
         lista({"Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro"}),
         {{3, "Pendiente Cobro", "1", "999999999", 9}}, "Numero", true},
        {8510, "Cabecera Facturas de Venta", "Facturas de Venta", "Facturas Emitidas con desglose de IVA y RE",
         lista({"Numero", "Fecha", "Cliente", "Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 7%", "IVA 16%",
                "RE 0.5%", "RE 1%", "RE 4%", "Total"}),
         {}, "Numero", true},
        {8603, "Cabecera Albaranes de Compra", "Albaranes de Compra", "Albaranes de Compra Pendientes",
         lista({"Numero", "Fecha", "Proveedor", "Facturado", "Total"}), {{0, "Facturado", "No", "No", 2}}, "Numero",
         true},
        {8605, "Cabecera Facturas de Compra", "Facturas de Compra", "Facturas Recibidas con desglose de IVA y RE",
         lista({"Numero", "Fecha", "Proveedor", "Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 7%", "IVA 16%",
                "RE 0.5%", "RE 1%", "RE 4%", "Total"}),
         {}, "Numero", true},
        {8703, "Recibos de Clientes", "", "Recibos de Clientes Pendientes",
         lista({"Numero Recibo", "Importe", "Cliente", "Factura", "Vencimiento", "Estado"}),
         {{0, "Estado", "Pendiente", "Pendiente", 15}}, "Vencimiento", true},
        {8803, "Cabecera Tickets de Venta", "Tickets de Venta", "Tickets por Caja",
         lista({"Numero", "Fecha", "Hora", "Cliente", "Caja", "Total"}),
         {{0, "Fecha", "17-03-2026", "17-03-2026", 10}, {1, "Caja", "0", "99", 2}}, "Numero", true},
        {8804, "Cabecera Tickets de Venta", "Tickets de Venta", "Tickets de Tarjeta",
         lista({"Numero", "Fecha", "Hora", "Cliente", "Forma de Pago", "Total", "Pendiente Cobro"}),
         {{0, "Fecha", "17-03-2026", "17-03-2026", 10}, {1, "Forma de Pago", "Tarjeta", "Tarjeta", 10}}, "Numero",
         true},
        {8805, "Cabecera Facturas de Venta", "Facturas de Venta", "Histórico de Cierres de Caja",
         lista({"Numero", "Fecha", "Cliente", "Total", "Tickets Incluidos"}), {{0, "Cierre Caja", "-1", "-1", 2}},
         "Numero", true},
        {8901, "Articulos", "", "Artículos más Vendidos",
         lista({"Referencia", "Descripcion", "Stock", "Stock Vendido", "Importe Total Ventas"}),
         {{3, "Stock Vendido", "1", "999999999", 9}}, "", true},
        {8903, "Proveedores", "", "Proveedores a los que más se compra",
         lista({"Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas"}),
         {{3, "Importe Total Facturas", "1", "999999999", 9}}, "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // Uses the default arguments, Hoy and card customer 0, which the date bounds in the table
        // rely on.
        const ModeloInforme m = modelo(c.numero);
        EXPECT_EQ(m.numero, c.numero);
        EXPECT_EQ(m.tabla, QString::fromUtf8(c.tabla));
        EXPECT_EQ(m.tabla2, QString::fromUtf8(c.tabla2));
        EXPECT_EQ(m.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(m.marcados, c.marcados);
        // Must be an ASSERT: the loop below indexes m.rangos by the expected size, so a shorter
        // list would be read past its end. A mismatch ends the whole test, and the later cases do
        // not run.
        ASSERT_EQ(m.rangos.size(), c.rangos.size());
        for (qsizetype i = 0; i < c.rangos.size(); ++i) {
            EXPECT_EQ(m.rangos[i].fila, c.rangos[i].fila);
            EXPECT_EQ(m.rangos[i].campo, c.rangos[i].campo);
            EXPECT_EQ(m.rangos[i].desde, c.rangos[i].desde);
            EXPECT_EQ(m.rangos[i].hasta, c.rangos[i].hasta);
            EXPECT_EQ(m.rangos[i].largo, c.rangos[i].largo);
        }
        EXPECT_EQ(m.orden, QString::fromUtf8(c.orden));
        EXPECT_EQ(m.sumas, c.sumas);
    }
}

// Looks only at the first preset row of each model, with the day and the card customer varied from
// case to case.
TEST(ModelosListado, BoundsFollowTheDayTheMonthAndTheCardCustomer)
{
    struct Caso {
        int numero;
        QDate hoy;
        // Only the 8207 cases vary it. The lower bound is one more than this number: 2 gives "3"
        // and 0 gives "1".
        std::int32_t tarjeta;
        // Bounds are compared as text, so the padding counts: 8702 expects "01-3-2026" with a bare
        // month, while 8801 expects "05-01-2026" with two digits.
        const char* desde;
        const char* hasta;
    } const casos[] = {
        // expired articles: up to yesterday, across the end of a month and of a leap February
        {8110, QDate(2026, 3, 1), 0, "01-01-1990", "28-02-2026"},
        {8110, QDate(2024, 3, 1), 0, "01-01-1990", "29-02-2024"},
        {8110, QDate(2026, 1, 1), 0, "01-01-1990", "31-12-2025"},
        // the month's receipts and payments, month and day in plain digits
        {8702, QDate(2026, 3, 17), 0, "01-3-2026", "31-3-2026"},
        {8702, QDate(2024, 2, 10), 0, "01-2-2024", "29-2-2024"},
        {8702, QDate(2026, 2, 28), 0, "01-2-2026", "28-2-2026"},
        {8704, QDate(2026, 12, 31), 0, "01-12-2026", "31-12-2026"},
        {8704, QDate(2026, 4, 1), 0, "01-4-2026", "30-4-2026"},
        // the customers after the card customer
        {8207, Hoy, 2, "3", "999999"},
        {8207, Hoy, 0, "1", "999999"},
        // today's tickets
        {8801, QDate(2026, 1, 5), 0, "05-01-2026", "05-01-2026"},
        {8802, QDate(2026, 1, 5), 0, "05-01-2026", "05-01-2026"},
    };
    for (const Caso& c : casos) {
        // The same model appears with several dates, so the trace shows the date beside the
        // number.
        SCOPED_TRACE(testing::Message() << c.numero << " " << c.hoy.toString(Qt::ISODate).toStdString());
        const ModeloInforme m = modelo(c.numero, c.hoy, c.tarjeta);
        // Stops before rangos[0] is read from an empty list.
        ASSERT_FALSE(m.rangos.isEmpty());
        EXPECT_EQ(m.rangos[0].fila, 0);
        EXPECT_EQ(m.rangos[0].desde, QString::fromUtf8(c.desde));
        EXPECT_EQ(m.rangos[0].hasta, QString::fromUtf8(c.hasta));
    }
}

// The table goes through the call without a document type, so it pins the type each model falls
// back on. The last check passes a type explicitly: 8502 then drops "Presupuestos de Venta" and
// builds its title from "Pedidos de Clientes".
TEST(ModelosListado, TitlesMadeFromTheDocumentTypeOfTheWindow)
{
    struct Caso {
        int numero;
        const char* titulo;
    } const casos[] = {
        {8502, "Presupuestos de Venta Pendientes"}, {8503, "Facturas ProForma Pendientes"},
        {8504, "Pedidos de Clientes Pendientes"},   {8602, "Pedidos a Proveedores Pendientes"},
        {8507, "Beneficio obtenido en Albaranes"},  {8508, "Beneficio obtenido en Facturas"},
        {8509, "Beneficio obtenido en Notas"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(modelo(c.numero).titulo, QString::fromUtf8(c.titulo)) << c.numero;
    // The window's own document type is the one the title names.
    EXPECT_EQ(modelo_informe(8502, QStringLiteral("Pedidos de Clientes"), Hoy, 0)->titulo,
              QStringLiteral("Pedidos de Clientes Pendientes"));
}

// Walks the list given by modelos_informe(), so a newly added model is held to these rules without
// a new case here.
TEST(ModelosListado, OnlyRankingsLockTheOrderAndOnlyTheSizeDetailHidesTheFields)
{
    for (int n : modelos_informe()) {
        SCOPED_TRACE(n);
        const ModeloInforme m = modelo(n);
        // The same flag is expected of both the locked order and the empty order field, so the two
        // must change together.
        const bool ranking = n >= 8901 && n <= 8904;
        EXPECT_EQ(m.orden_bloqueado, ranking);
        // Every other model sets an order; a ranking leaves the plain set-up's first field.
        EXPECT_EQ(m.orden.isEmpty(), ranking);
        EXPECT_EQ(m.campos_ocultos, n == 8112);
        // The selection title is set for 8112 alone; its exact text is checked after the loop.
        EXPECT_EQ(m.titulo_seleccion.isEmpty(), n != 8112);
        EXPECT_FALSE(m.titulo.isEmpty());
        EXPECT_FALSE(m.marcados.isEmpty());
        // Row 2 is never preset; rows come in increasing order.
        int anterior = -1;
        // A model without preset rows passes through here unchecked, which is allowed.
        for (const RangoInforme& r : m.rangos) {
            EXPECT_NE(r.fila, 2);
            // Strictly greater, so a repeated row fails as well. Starting from -1 lets row 0 come
            // first: rows 0 and 1 pass, while 1 and 0, or 0 twice, do not.
            EXPECT_GT(r.fila, anterior);
            EXPECT_GT(r.largo, 0);
            anterior = r.fila;
        }
    }
    EXPECT_EQ(modelo(8112).titulo_seleccion, QStringLiteral("Selección de Artículos por Talla y Color"));
}

}  // namespace
