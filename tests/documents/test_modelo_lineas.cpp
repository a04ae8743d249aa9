// The typed line model: what each column's form shows and gives, typed texts read in the
// column's form, empty cells, and the one mapping between stored lines and grid rows (values
// kept whole, never rounded through the shown text), with the totals reading the values.
#include "documents/lineas_ticket.h"
#include "documents/modelo_lineas.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"

#include <gtest/gtest.h>

namespace tpv {
namespace {

using F = ColumnaLinea::Forma;

// One column of each form, stored in fields of the line table (the last one by name only).
PoliticaLineas politica_formas()
{
    PoliticaLineas p;
    p.columna_codigo = 0;
    p.columna_descripcion = 0;
    auto columna = [](const char* campo, F forma) {
        ColumnaLinea c;
        c.campo = QString::fromLatin1(campo);
        c.forma = forma;
        return c;
    };
    // The order is that of Col below, whose enumerators are used as column indices, so a column
    // moved here has to move there too. The last one has no field name and belongs to no stored
    // field.
    p.columnas = {columna("Articulo", F::Texto),    columna("Cantidad", F::Cantidad), columna("Precio", F::Importe),
                  columna("Descuento", F::Descuento), columna("IVA", F::Numero),        columna("Obra", F::Texto),
                  columna("", F::Importe)};
    return p;
}

enum Col { Texto, Cantidad, Importe, Dto, Numero, Obra, Mostrada };

class ModeloLineasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest constructs the fixture, modelo included, before it calls SetUp, so the model
        // is built before these values are set. The expected texts depend on them: 2 decimals show
        // 0.125 as 0,13 and 1 decimal shows a discount of 12.25 as 12,3.
        VariablesPublicas& v = vp();
        v.MonedaPrincipal = Euros;
        v.DecimalesEuros = 2;
        v.DecimalesPesetas = 0;
        v.DecimalesCantidades = 2;
        v.DecimalesDescuento = 1;
    }
    ModeloLineas modelo{politica_formas()};
};

TEST_F(ModeloLineasTest, DisplayFormatsTheValueAndEditGivesIt)
{
    // Valor keeps the number whole and rounds only what is shown; Tecleado, in a column with fixed
    // decimals, keeps the rounded figure; Texto shows the text untouched and gives its number. So
    // 1.005 stays 1.005 as a value, but 1,005 typed becomes 1.01.
    enum class Como { Valor, Tecleado, Texto };
    struct Caso {
        const char* nombre;
        int columna;
        Como como;
        QVariant dado;
        int moneda;  // 0: the principal currency
        QString mostrado;
        QVariant valor;  // invalid: no value
    };
    // The double nearest to 1.005 is slightly less than it, so rounding its bare binary value to
    // two decimals would give 1,00; the cases ask for 1,01.
    const Caso casos[] = {
        {"stored amount keeps its decimals", Importe, Como::Valor, 0.125, 0, "0,13", 0.125},
        {"stored amount 1,005", Importe, Como::Valor, 1.005, 0, "1,01", 1.005},
        {"amount in pesetas", Importe, Como::Valor, 1000.4, Pesetas, "1.000", 1000.4},
        {"typed amount read as shown", Importe, Como::Tecleado, "1,005", 0, "1,01", 1.01},
        {"typed amount in pesetas", Importe, Como::Tecleado, "1.250,6", Pesetas, "1.251", 1251.0},
        {"typed quantity", Cantidad, Como::Tecleado, "-2,5", 0, "-2,50", -2.5},
        {"typed empty quantity is 0", Cantidad, Como::Tecleado, "", 0, "0,00", 0.0},
        {"typed discount", Dto, Como::Tecleado, "12,25", 0, "12,3", 12.3},
        {"typed rate as typed", Numero, Como::Tecleado, "7,5", 0, "7,5", 7.5},
        {"stored rate in general form", Numero, Como::Valor, 16.0, 0, "16", 16.0},
        {"typed text", Texto, Como::Tecleado, "ab1", 0, "ab1", "ab1"},
        {"typed empty text is no value", Texto, Como::Tecleado, "", 0, "", QVariant()},
        {"number given as a value of another type", Cantidad, Como::Valor, 3, 0, "3,00", 3.0},
        {"no value empties a number cell", Importe, Como::Valor, QVariant(), 0, "", QVariant()},
        {"a text put is shown as given", Cantidad, Como::Texto, "3", 0, "3", 3.0},
        {"a text put empty is no value", Cantidad, Como::Texto, "", 0, "", QVariant()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptying comes before the currency is set, because it puts the principal one back; the
        // other way round the peseta cases would be shown with two decimals.
        modelo.vacia_todo();
        if (c.moneda)
            modelo.pon_moneda(c.moneda);
        // The cell held something before: what is given replaces it whole.
        modelo.pon_texto(0, c.columna, "9");
        const QModelIndex i = modelo.index(0, c.columna);
        switch (c.como) {
        case Como::Valor: modelo.pon_valor(0, c.columna, c.dado); break;
        case Como::Tecleado: EXPECT_TRUE(modelo.setData(i, c.dado.toString())); break;
        case Como::Texto: modelo.pon_texto(0, c.columna, c.dado.toString()); break;
        }
        EXPECT_EQ(modelo.data(i, Qt::DisplayRole).toString(), c.mostrado);
        EXPECT_EQ(modelo.texto(0, c.columna), c.mostrado);
        const QVariant v = modelo.data(i, Qt::EditRole);
        EXPECT_EQ(v.isValid(), c.valor.isValid());
        if (c.valor.isValid()) {
            // The type is checked apart, since QVariant compares numbers across types: an int 3
            // equals 3.0, and the case that gives 3 must come out as a double.
            EXPECT_EQ(v.typeId(), c.valor.typeId());
            EXPECT_EQ(v, c.valor);
        }
        EXPECT_EQ(modelo.valor(0, c.columna), v);
    }
}

TEST_F(ModeloLineasTest, EmptyCellsAndTheCurrencyOfAmounts)
{
    modelo.inserta_linea(1);
    for (int c = 0; c < modelo.columnCount(); ++c) {
        EXPECT_FALSE(modelo.valor(1, c).isValid()) << c;
        EXPECT_EQ(modelo.texto(1, c), "") << c;
    }
    EXPECT_TRUE(modelo.vacia(1));
    // Amounts follow the model's currency until it is emptied; the values stay as they are.
    modelo.pon_valor(0, Importe, 1234.5);
    EXPECT_EQ(modelo.texto(0, Importe), "1.234,50");
    modelo.pon_moneda(Pesetas);
    EXPECT_EQ(modelo.texto(0, Importe), "1.235");
    EXPECT_EQ(modelo.numero(0, Importe), 1234.5);
    modelo.vacia_todo();
    EXPECT_EQ(modelo.moneda(), Euros);
    // Emptying leaves one blank line, not none, and the pesetas set above are gone; the rounding
    // below needs that, as 2.675 would become 3 without decimals.
    EXPECT_EQ(modelo.rowCount(), 1);
    EXPECT_FALSE(modelo.valor(0, Importe).isValid());
    // A computed figure is kept as its cell shows it.
    modelo.pon_valor_mostrado(0, Importe, 2.675);
    EXPECT_EQ(modelo.numero(0, Importe), 2.68);
    modelo.pon_valor_mostrado(0, Numero, 4.125);
    EXPECT_EQ(modelo.numero(0, Numero), 4.125);
}

TEST_F(ModeloLineasTest, StoredLinesRoundTripWithTheirValuesWhole)
{
    auto linea = [](int n, const char* art, double cantidad, double precio, double dto, double iva, const char* obra) {
        LineaDocumento l;
        l.linea = n;
        l.articulo = QString::fromLatin1(art);
        l.cantidad = cantidad;
        l.precio = precio;
        l.descuento = dto;
        l.iva = iva;
        // An empty Obra is left out rather than stored as an empty text, because an empty cell
        // gives no entry when read back and the comparison would then fail.
        if (*obra)
            l.otros.insert(QStringLiteral("Obra"), QString::fromLatin1(obra));
        return l;
    };
    // Amounts that a trip through their shown text would round: 0,125 and 1,005 at two decimals.
    const std::vector<LineaDocumento> lineas = {linea(1, "A1", 0.125, 0.125, 12.25, 7.5, "Nave 2"),
                                                linea(3, "B2", -1.005, 1.005, 0, 16, "")};
    modelo.pon_texto(0, Texto, "X");  // what the grid held goes
    pon_lineas_documento(modelo, lineas, Euros);
    // The row count follows the highest line number, 3, not the two lines given.
    ASSERT_EQ(modelo.rowCount(), 3);
    QStringList mostradas;
    for (int f = 0; f < modelo.rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < modelo.columnCount(); ++c)
            fila << modelo.texto(f, c);
        mostradas << fila.join('|');
    }
    // Seven cells make six bars, so the gap is six bars with nothing between, while a stored
    // discount of 0 shows as 0,0. The last column is blank in every row.
    EXPECT_EQ(mostradas, (QStringList{"A1|0,13|0,13|12,3|7,5|Nave 2|", "||||||", "B2|-1,01|1,01|0,0|16||"}));
    EXPECT_EQ(lineas_documento(modelo), lineas);

    // Rows typed on the grid go out as they show.
    modelo.setData(modelo.index(1, Texto), QStringLiteral("C3"));
    modelo.setData(modelo.index(1, Importe), QStringLiteral("2,675"));
    const std::vector<LineaDocumento> guardadas = lineas_documento(modelo);
    ASSERT_EQ(guardadas.size(), 3u);
    EXPECT_EQ(guardadas[1].linea, 2);
    EXPECT_EQ(guardadas[1].precio, 2.68);
    EXPECT_EQ(guardadas[1].cantidad, 0.0);
    EXPECT_TRUE(guardadas[1].otros.isEmpty());
}

TEST(TicketLines, TheTotalsReadTheGridsValues)
{
    // This test has no fixture, so it sets what it needs of the shared variables itself.
    vp().MonedaPrincipal = Euros;
    vp().DecimalesEuros = 2;
    // With three decimals 2.0005 cannot be shown whole, so the exact quantity expected below can
    // only come from the cell's value, not its text.
    vp().DecimalesCantidades = 3;
    BanderasLinea banderas;
    ModeloLineas modelo(politica_lineas_ticket(&banderas));
    LineaTicketGuardada l;
    l.linea = 1;
    l.articulo = QStringLiteral("A1");
    l.cantidad = 2.0005;
    l.precio = 1.005;
    l.descuento = 10;
    l.iva = 21;
    pon_lineas_guardadas(modelo, {l}, Euros);
    EXPECT_EQ(lineas_guardadas(modelo), std::vector<LineaTicketGuardada>{l});
    const QList<LineaTotales> totales = lineas_de_totales(modelo);
    ASSERT_EQ(totales.size(), 1);
    EXPECT_EQ(totales[0].cantidad, 2.0005);
    EXPECT_EQ(totales[0].precio, 1.005);
    EXPECT_EQ(totales[0].descuento, 10.0);
    EXPECT_EQ(totales[0].iva, 21.0);
}

}  // namespace
}  // namespace tpv
