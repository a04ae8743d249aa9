// The purchase-price service through the one store: a received line sets its article's last
// purchase price, average cost and sale prices; a document saved again or deleted first takes
// back what it did to the average, so that re-saves do not drift it; the types and paths that
// set no prices; a failure rolls the prices back with the stock; "Obra" travels with a line.
#include "rules/existencias/precios_compra.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "rules/existencias/existencias.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/conversion.h"
#include "rules/documentos/tipos_documento.h"
#include "support/documento_prueba.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

// A fixed moment for every save, so no result depends on the clock.
const QDateTime Ahora(QDate(2025, 5, 2), QTime(9, 0));

// A purchase line: article, quantity, price, discount.
struct Compra {
    const char* articulo;
    double cantidad;
    double precio;
    // A percentage taken off the price: 10 with a discount of 10 is bought at 9.
    double descuento = 0;
};

// What a purchase writes on an article.
struct Precios {
    // The order of these fields is the order of the columns in the query of precios() and of the
    // figures in the tables of cases.
    double stock;
    double ultimo;  // "Ultimo Precio Compra"
    double medio;   // "Precio Medio Compra"
    double pvp1;    // "PVP 1"
    // Compares the four figures exactly. Expected averages such as 4.666667 match because the
    // stored average is rounded to six decimals.
    bool operator==(const Precios&) const = default;
};

// GoogleTest finds this function by the type of its argument and uses it to show readable figures
// when a comparison fails.
void PrintTo(const Precios& p, std::ostream* os)
{
    *os << "stock " << p.stock << ", ultimo " << p.ultimo << ", medio " << p.medio << ", pvp1 " << p.pvp1;
}

// Fixture for tests that save through the document store, the way prices are set in use. Prices
// are read back from the article row, never from the document.
class PreciosCompra : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        EmpresaAbierta::SetUp();
        // Documents are made in currency 2 unless a case says otherwise, so their prices need no
        // conversion. Currency 1 is the case that does.
        vp().MonedaPrincipal = 2;
        vp().ActualizarPVP = true;
    }

    // Article `ref` with that stock and average, last price 1, "PVP 1" 99 and margin 50.
    static void articulo(const QString& ref, double stock, double medio, bool fuera_de_stock = false)
    {
        // Creates the article only if needed and then overwrites its figures, so a loop can call
        // this for each case and start afresh. Last price 1 and "PVP 1" 99 are easy to recognise:
        // finding them afterwards means that no price was written. The margin of 50 makes a sale
        // price 1.5 times the purchase price.
        prueba::asegura_articulo(ref);
        ejecuta(base_datos(),
                QStringLiteral("UPDATE \"Articulos\" SET \"Stock\" = ?, \"Precio Medio Compra\" = ?, "
                               "\"Ultimo Precio Compra\" = 1, \"PVP 1\" = 99, \"Beneficio PVP 1\" = 50, "
                               "\"No Actualizar Stock\" = ? WHERE \"Referencia\" = ?"),
                {stock, medio, fuera_de_stock, ref});
    }
    static Precios precios(const QString& ref)
    {
        Sentencia s(base_datos(), QStringLiteral("SELECT \"Stock\", \"Ultimo Precio Compra\", \"Precio Medio Compra\", "
                                                 "\"PVP 1\" FROM \"Articulos\" WHERE \"Referencia\" = ?"));
        s.enlaza(0, ref);
        EXPECT_TRUE(s.siguiente());
        // Columns are numbered from 0 and must stay in the order of the fields of Precios.
        return {s.real(0), s.real(1), s.real(2), s.real(3)};
    }
    static double medio(const QString& ref) { return precios(ref).medio; }

    // Builds a document in memory without saving it. The discounts are filled in afterwards
    // because the builder's line call is given only article, quantity and price.
    static Documento documento(const QString& tipo, const std::vector<Compra>& lineas, int moneda = 2)
    {
        prueba::DocumentoPrueba p(tipo);
        p.moneda(moneda);
        for (const Compra& c : lineas)
            p.linea(QString::fromUtf8(c.articulo), c.cantidad, c.precio);
        Documento d = p.documento();
        for (std::size_t i = 0; i < lineas.size(); ++i)
            d.lineas[i].descuento = lineas[i].descuento;
        return d;
    }
    // Saves the document as a new one and returns it, so that the caller can save it again or
    // delete it by its number.
    static Documento guarda_nuevo(const QString& tipo, const std::vector<Compra>& lineas, int moneda = 2)
    {
        Documento d = documento(tipo, lineas, moneda);
        AlmacenDocumentos(base_datos(), tipo).guarda(d, true, Ahora);
        return d;
    }
    // The stored document saved again with these lines.
    static void guarda_otra_vez(Documento& d, const std::vector<Compra>& lineas)
    {
        const Documento nuevo = documento(d.tipo, lineas, d.cabecera.moneda);
        // Only the lines are replaced. The header keeps its number, so the save below, marked as
        // not new, replaces the stored document and does not add another.
        d.lineas = nuevo.lineas;
        AlmacenDocumentos(base_datos(), d.tipo).guarda(d, false, Ahora);
    }
};

TEST_F(PreciosCompra, AReceivedLineSetsTheLastPriceTheAverageCostAndTheSalePrices)
{
    // Onto 10 units at 4, 5 units at 6 give (40 + 30) / 15 = 4.666667, and the sale price is 6 ×
    // 1.5 = 9. When the stock ends at 0 there are no units to average over and the average becomes
    // 0. An article kept out of stock gets its last and sale prices, but its stock and average
    // stay.
    const struct {
        const char* caso;
        double stock;  // of "A" before
        double medio;
        bool fuera_de_stock;
        bool actualizar_pvp;
        int moneda;
        std::vector<Compra> lineas;
        Precios despues;
    } casos[] = {
        // Each line sees what the one before left: 10 at 5 gives 5, then 10 at 7 over 20 gives 6.
        {"two lines of one article", 0, 0, false, true, 2, {{"A", 10, 5}, {"A", 10, 7}}, {20, 7, 6, 10.5}},
        {"onto stock and average", 10, 4, false, true, 2, {{"A", 5, 6}}, {15, 6, 4.666667, 9}},
        {"stock back to zero", -5, 4, false, true, 2, {{"A", 5, 6}}, {0, 6, 0, 9}},
        {"the net price", 0, 0, false, true, 2, {{"A", 1, 10, 10}}, {1, 9, 9, 13.5}},
        {"no sale prices without the option", 0, 0, false, false, 2, {{"A", 1, 10, 10}}, {1, 9, 9, 99}},
        {"kept out of stock: prices, no average", 3, 2, true, true, 2, {{"A", 4, 8}}, {3, 8, 2, 12}},
        // 1.663,86 pesetas are 10 euros.
        {"a document in pesetas", 0, 0, false, true, 1, {{"A", 2, 1663.86}}, {2, 10, 10, 15}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set before each save, since the option decides whether "PVP 1" is rewritten or stays at
        // 99.
        vp().ActualizarPVP = c.actualizar_pvp;
        articulo(QStringLiteral("A"), c.stock, c.medio, c.fuera_de_stock);
        guarda_nuevo(TipoAlbaranesCompra, c.lineas, c.moneda);
        EXPECT_EQ(precios(QStringLiteral("A")), c.despues);
    }
}

TEST_F(PreciosCompra, ACompositeGetsPricesForItselfAndItsComponentsOnlyStock)
{
    articulo(QStringLiteral("KIT"), 0, 0);
    articulo(QStringLiteral("X"), 1, 3);
    // The article helper does not mark composites, so the flag is set here. Without it the
    // component X would not move.
    ejecuta(base_datos(), QStringLiteral("UPDATE \"Articulos\" SET \"Compuesto\" = 1 WHERE \"Referencia\" = 'KIT'"));
    inserta(QStringLiteral("Articulos Compuestos"), {{QStringLiteral("Articulo"), QStringLiteral("KIT")},
                                                     {QStringLiteral("Linea"), 1},
                                                     {QStringLiteral("Referencia"), QStringLiteral("X")},
                                                     {QStringLiteral("Cantidad"), 2}});
    guarda_nuevo(TipoFacturasCompra, {{"KIT", 3, 4}});
    // Three units at 4 onto an empty stock give 3 units, an average of 4 and a sale price of 4 ×
    // 1.5 = 6.
    EXPECT_EQ(precios(QStringLiteral("KIT")), (Precios{3, 4, 4, 6}));
    // Two X per KIT add 3 × 2 = 6 to the 1 in stock. Its last price, average and sale price are
    // the ones it had, because nobody bought X at a price of its own.
    EXPECT_EQ(precios(QStringLiteral("X")), (Precios{7, 1, 3, 99}));
}

TEST_F(PreciosCompra, OnlyTheTypesThatTakeStockInSetPrices)
{
    const struct {
        QString tipo;
        bool precios;
        double stock;  // of "A" after 2 entered onto 10
    } casos[] = {
        {TipoAlbaranesCompra, true, 12}, {TipoFacturasCompra, true, 12}, {TipoNotasCompra, true, 12},
        {TipoPedidosProveedores, false, 10}, {TipoAlbaranesVenta, false, 8}, {TipoPresupuestosVenta, false, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        articulo(QStringLiteral("A"), 10, 4);
        // The second line stands for a delivery note and has a price far from the others, so it
        // would be noticed if it reached an article.
        Documento d = documento(c.tipo, {{"A", 2, 7}, {"ALBARAN5", 1, 100}});
        LineaDocumento ninguno;  // a code that is no article
        ninguno.articulo = QStringLiteral("NOEXISTE");
        ninguno.cantidad = 1;
        ninguno.precio = 3;
        d.lineas.push_back(ninguno);
        AlmacenDocumentos(base_datos(), c.tipo).guarda(d, true, Ahora);
        // Where prices are set, the average is (10 × 4 + 2 × 7) / 12 = 4.5 and the sale price 7 ×
        // 1.5 = 10.5. The other types may move stock, but they leave all three prices untouched.
        const Precios esperado = c.precios ? Precios{12, 7, 4.5, 10.5} : Precios{c.stock, 1, 4, 99};
        EXPECT_EQ(precios(QStringLiteral("A")), esperado);
        // Deleting takes the purchase out of the average again: (12 × 4.5 - 2 × 7) / 10 = 4. For
        // the types that set no prices it must change nothing but the stock.
        AlmacenDocumentos(base_datos(), c.tipo).elimina(d.cabecera.numero);
        EXPECT_EQ(precios(QStringLiteral("A")).stock, 10);
        EXPECT_EQ(medio(QStringLiteral("A")), 4);
    }
}

// Saving again first takes back what the stored lines did to the average: ten saves of the same
// lines leave it where one put it, whatever the numbers.
TEST_F(PreciosCompra, SavingADeliveryNoteAgainDoesNotDriftTheAverage)
{
    const struct {
        double stock;
        double medio;
        std::vector<Compra> lineas;
    } casos[] = {
        {0, 0, {{"A", 10, 5}, {"A", 10, 7}}},
        {7, 5.17, {{"A", 3, 7.33}, {"A", 2, 6.11, 15}}},
        {1, 12.345, {{"A", 99, 0.37}}},
        {2.5, 3.1, {{"A", 0.75, 9.99}, {"B", 4, 2}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.medio);
        articulo(QStringLiteral("A"), c.stock, c.medio);
        articulo(QStringLiteral("B"), 0, 0);
        Documento d = guarda_nuevo(TipoAlbaranesCompra, c.lineas);
        // The figures after a single save. The ten saves that follow must end on exactly these,
        // with no tolerance.
        const Precios una = precios(QStringLiteral("A"));
        for (int i = 0; i < 10; ++i)
            guarda_otra_vez(d, c.lineas);
        EXPECT_EQ(precios(QStringLiteral("A")), una);
        AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).elimina(d.cabecera.numero);
        EXPECT_DOUBLE_EQ(precios(QStringLiteral("A")).stock, c.stock);
        // A tolerance is allowed because the average is stored rounded, and undoing a purchase
        // starts from that rounded figure. The last price is not compared, since deleting does not
        // bring it back.
        EXPECT_NEAR(medio(QStringLiteral("A")), c.medio, 1e-5);
    }
}

TEST_F(PreciosCompra, AnEditFrom3To5UnitsGivesTheAverageOfOneSaveOf5AndDeletingGivesItBack)
{
    articulo(QStringLiteral("A"), 10, 4);
    Documento d = guarda_nuevo(TipoAlbaranesCompra, {{"A", 3, 6}});
    // (10 × 4 + 3 × 6) / 13 = 4.461538.
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{13, 6, 4.461538, 9}));
    // The 3 units are taken out first, which brings the article back to 10 units at 4. Adding 5
    // units on top of the 13 would count the same goods twice.
    guarda_otra_vez(d, {{"A", 5, 6}});
    // (10 × 4 + 5 × 6) / 15
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{15, 6, 4.666667, 9}));
    // The last price and the sale prices are the last purchase's: they stay.
    AlmacenDocumentos(base_datos(), TipoAlbaranesCompra).elimina(d.cabecera.numero);
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{10, 6, 4, 9}));
}

TEST_F(PreciosCompra, AFailureInsideTheSaveRollsThePricesBackWithTheStock)
{
    articulo(QStringLiteral("A"), 10, 4);
    articulo(QStringLiteral("B"), 10, 4);
    Documento d = guarda_nuevo(TipoAlbaranesCompra, {{"A", 3, 6}, {"B", 1, 2}});
    // The trigger is created after the first save, and it would have let that one through: (10 × 4
    // + 1 × 2) / 11 is under 5. The second save takes B to (10 × 4 + 1 × 50) / 11, about 8.18, and
    // fails there. A comes before B in the document, so there is already work to undo.
    ejecuta(base_datos(), QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE OF \"Precio Medio Compra\" ON \"Articulos\" "
                                         "WHEN NEW.\"Referencia\" = 'B' AND NEW.\"Precio Medio Compra\" > 5 "
                                         "BEGIN SELECT RAISE(ABORT, 'medio'); END"));
    // The stored document and the article prices together, because a failed save must leave
    // neither of them half changed.
    const QStringList antes =
        prueba::estado_documentos(tipo_documento(TipoAlbaranesCompra)) +
        prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Ultimo Precio Compra\", \"Precio Medio Compra\", "
                                           "\"PVP 1\" FROM \"Articulos\" ORDER BY 1"));
    EXPECT_THROW(guarda_otra_vez(d, {{"A", 5, 8}, {"B", 1, 50}}), ErrorTPV);
    EXPECT_EQ(prueba::estado_documentos(tipo_documento(TipoAlbaranesCompra)) +
                  prueba::filas_texto(QStringLiteral("SELECT \"Referencia\", \"Ultimo Precio Compra\", "
                                                     "\"Precio Medio Compra\", \"PVP 1\" FROM \"Articulos\" ORDER BY 1")),
              antes);
    // The failed save must not leave its transaction open.
    EXPECT_FALSE(en_transaccion(base_datos()));
}

// The conversion is one more path through the same service: the received order sets the prices
// and the average, and the delivery note saved again takes its own average back first.
TEST_F(PreciosCompra, AConvertedOrderPricesLikeASaveAndKeepsTheJobOfItsLines)
{
    articulo(QStringLiteral("A"), 10, 4);
    Documento pedido = documento(TipoPedidosProveedores, {{"A", 5, 6, 0}});
    // A field that the line structure has no member for, so it travels in the map of other fields.
    // The conversion and the saves below must carry it along.
    pedido.lineas[0].otros.insert(QStringLiteral("Obra"), 77);
    AlmacenDocumentos(base_datos(), TipoPedidosProveedores).guarda(pedido, true, Ahora);
    // An order receives no goods yet: stock, average and prices are as the helper left them.
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{10, 1, 4, 99}));

    // The result is the number of the new delivery note, which is used below to read it back and
    // to convert it again.
    const std::int32_t n =
        convierte_documento(base_datos(), TipoPedidosProveedores, pedido.cabecera.numero, TipoAlbaranesCompra, 0, Ahora);
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{15, 6, 4.666667, 9}));
    AlmacenDocumentos albaranes(base_datos(), TipoAlbaranesCompra);
    // Works on the note as stored, not on the order, so the check covers what the conversion
    // really wrote.
    Documento albaran = *albaranes.lee(n);
    EXPECT_EQ(albaran.lineas.at(0).otros.value(QStringLiteral("Obra")).toInt(), 77);
    for (int i = 0; i < 3; ++i)
        albaranes.guarda(albaran, false, Ahora);
    // Saving must not strip the extra fields from the document in memory either, or the next save
    // would lose them.
    EXPECT_EQ(albaran.lineas.at(0).otros.value(QStringLiteral("Obra")).toInt(), 77);
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{15, 6, 4.666667, 9}));
    // Into an invoice the note becomes one line that moves nothing.
    convierte_documento(base_datos(), TipoAlbaranesCompra, n, TipoFacturasCompra, 0, Ahora);
    EXPECT_EQ(precios(QStringLiteral("A")), (Precios{15, 6, 4.666667, 9}));
}

TEST(PoliticaPreciosCompra, TheAverageFollowsWhereverStockEntersAndTheLastPriceWhereGoodsAreReceived)
{
    // This test has no fixture to set the option, and the function reads it from the global
    // variables.
    vp().ActualizarPVP = true;
    using C = CaminoCompra;
    // An empty expectation means that no price follows. Converting into a purchase note and
    // invoicing a supplier move only the average: stock enters, so the cost must follow it, but
    // the last price and the sale prices stay.
    const struct {
        C camino;
        QString tipo;
        PreciosQueSiguen esperado;
    } casos[] = {
        {C::GuardadoDocumento, TipoAlbaranesCompra, {true, true, true}},
        {C::GuardadoDocumento, TipoNotasCompra, {true, true, true}},
        {C::GuardadoDocumento, TipoPedidosProveedores, {}},
        {C::GuardadoDocumento, TipoFacturasVenta, {}},
        {C::Conversion, TipoFacturasCompra, {true, true, true}},
        {C::Conversion, TipoNotasCompra, {false, true, false}},
        {C::RecepcionPedido, TipoAlbaranesCompra, {true, true, true}},
        {C::FacturacionProveedor, TipoFacturasCompra, {false, true, false}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        const PreciosQueSiguen p = precios_que_siguen(c.camino, c.tipo);
        EXPECT_EQ(p.ultimo, c.esperado.ultimo);
        EXPECT_EQ(p.medio, c.esperado.medio);
        EXPECT_EQ(p.venta, c.esperado.venta);
    }
    // Whatever the path, the average follows exactly where stock enters.
    for (C camino : {C::GuardadoDocumento, C::Conversion, C::RecepcionPedido, C::FacturacionProveedor})
        for (const TipoDocumento& t : tabla_tipos_documento())
            EXPECT_EQ(precios_que_siguen(camino, t.nombre).medio, sentido_documento(t.nombre) == Sentido::Mas) << t.nombre.toStdString();
    // With the option off the sale prices do not follow, even on a path and type where they
    // otherwise would.
    vp().ActualizarPVP = false;
    EXPECT_FALSE(precios_que_siguen(C::GuardadoDocumento, TipoAlbaranesCompra).venta);
}

}  // namespace
}  // namespace tpv
