// Monthly accumulations: months, first month, "Suma", "Media Mensual" and the texts of the cells.
#include "rules/informes/acumulados.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/adjunto.h"
#include "data/conexion.h"
#include "support/empresa_prueba.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

// A company in euros with pesetas beside them, two decimals for quantities.
void empresa_en_euros(bool dual = false)
{
    // These settings are shared by the whole program and are read when amounts and quantities
    // become text, so a test that checks such cells sets them first. MonedaPrincipal 2 means
    // euros, 1 pesetas.
    vp().MonedaPrincipal = 2;
    vp().MonedaDual = dual;
    vp().DecimalesEuros = 2;
    vp().DecimalesPesetas = 0;
    vp().DecimalesCantidades = 2;
}

// Two small series that cover the three measures. The flag after the columns marks "Stock" as a
// serie B series. With both present the columns are numbered 0 to 3, and the amounts that the
// chart uses fall in 1 and 3.
const QList<SerieAcumulados> series_prueba = {
    {QStringLiteral("Ventas"),
     {{QStringLiteral("Nº Ventas"), 1100, MedidaAcumulados::Cuenta}, {QStringLiteral("Importe Ventas"), 2300, MedidaAcumulados::Importe}},
     false,
     {}},
    {QStringLiteral("Stock"),
     {{QStringLiteral("Stock B"), 1300, MedidaAcumulados::Cantidad}, {QStringLiteral("Importe B"), 2300, MedidaAcumulados::Importe}},
     true,
     {}},
};

TEST(Acumulados, MonthIndexesStepFromDecemberToJanuaryAndKnowTheCalendar)
{
    // A month is one running number, so the step from December to January is a plain + 1 and a
    // range of months can be walked without handling the year.
    const int diciembre = indice_mes(2023, 12);
    EXPECT_EQ(anyo_de_indice(diciembre + 1), 2024);
    EXPECT_EQ(mes_de_indice(diciembre + 1), 1);
    EXPECT_EQ(indice_mes(QDate(2024, 1, 31)), diciembre + 1);
    // leap years are the calendar's: 2024 and 2000 are, 2100 and 2023 are not
    EXPECT_EQ(ultimo_dia_mes(indice_mes(2024, 2)), QDate(2024, 2, 29));
    EXPECT_EQ(ultimo_dia_mes(indice_mes(2000, 2)), QDate(2000, 2, 29));
    EXPECT_EQ(ultimo_dia_mes(indice_mes(2100, 2)), QDate(2100, 2, 28));
    EXPECT_EQ(ultimo_dia_mes(indice_mes(2023, 2)), QDate(2023, 2, 28));
    EXPECT_EQ(ultimo_dia_mes(indice_mes(2023, 12)), QDate(2023, 12, 31));
    EXPECT_EQ(primer_dia_mes(indice_mes(2023, 4)), QDate(2023, 4, 1));
}

TEST(Acumulados, MonthRowsAreNamedInSpanishWithTheFourDigitYear)
{
    EXPECT_EQ(texto_mes(indice_mes(2004, 3)), QStringLiteral("marzo 2004"));
    EXPECT_EQ(texto_mes(indice_mes(2025, 1)), QStringLiteral("enero 2025"));
    EXPECT_EQ(texto_mes(indice_mes(1999, 12)), QStringLiteral("diciembre 1999"));
}

TEST(Acumulados, FirstMonthIsTheEarliestDateButNeverLaterThanToday)
{
    // Today is passed in, which keeps the result independent of the clock. The earliest valid date
    // wins whatever its place in the list, null dates are skipped, and with no usable date the
    // current month is the answer.
    const QDate hoy(2025, 2, 10);
    EXPECT_EQ(primer_mes(hoy, {}), indice_mes(2025, 2));
    EXPECT_EQ(primer_mes(hoy, {QDate(), QDate()}), indice_mes(2025, 2));
    EXPECT_EQ(primer_mes(hoy, {QDate(2024, 11, 15), QDate(2025, 1, 3)}), indice_mes(2024, 11));
    EXPECT_EQ(primer_mes(hoy, {QDate(2025, 1, 3), QDate(2024, 11, 15)}), indice_mes(2024, 11));
    // a document dated in a later month does not move the first month forward
    EXPECT_EQ(primer_mes(hoy, {QDate(2026, 5, 1)}), indice_mes(2025, 2));
}

TEST(Acumulados, SerieBSeriesExistOnlyWhileSerieBIsOn)
{
    // The layout is built before any figures are known. With serie B off, the marked series leaves
    // no trace: its columns, its name and its chart column are all absent, and the remaining
    // indexes start from 0 without a gap.
    const TablaAcumulados sin_b = disposicion_acumulados(series_prueba, false);
    EXPECT_EQ(sin_b.columnas.size(), 2);
    EXPECT_EQ(sin_b.series, QStringList{QStringLiteral("Ventas")});
    EXPECT_EQ(sin_b.columna_grafico, (QList<int>{1}));

    const TablaAcumulados con_b = disposicion_acumulados(series_prueba, true);
    ASSERT_EQ(con_b.columnas.size(), 4);
    EXPECT_EQ(con_b.columnas[2].titulo, QStringLiteral("Stock B"));
    EXPECT_EQ(con_b.series, (QStringList{QStringLiteral("Ventas"), QStringLiteral("Stock")}));
    // each series plots its amount column
    EXPECT_EQ(con_b.columna_grafico, (QList<int>{1, 3}));
    // The reverse of columna_grafico: for each column, the series that owns it. The two lists must
    // agree, because one leads from series to column and the other from column to series.
    EXPECT_EQ(con_b.serie_de_columna, (QList<int>{0, 0, 1, 1}));
}

TEST(Acumulados, MonthRowsSumAndMeanCountEveryMonthFromTheFirstToTheCurrentOne)
{
    empresa_en_euros();
    TablaAcumulados t = disposicion_acumulados(series_prueba, true);
    // Figures are keyed by month index, and each entry holds count, quantity and amount in that
    // order, whichever of them the series shows.
    CifrasSerie ventas, stock;
    ventas[indice_mes(2024, 11)] = {2, 0, 100};
    ventas[indice_mes(2025, 2)] = {5, 0, 20.5};
    ventas[indice_mes(2024, 10)] = {9, 0, 999};   // before the first month: nowhere
    ventas[indice_mes(2025, 3)] = {9, 0, 999};    // after the current month: nowhere
    stock[indice_mes(2024, 12)] = {1, 1.5, 30};
    // The figures go in the same order as the series of the layout, one entry per series. The last
    // two arguments are the first and last month, both included.
    rellena_acumulados(t, {ventas, stock}, indice_mes(2024, 11), indice_mes(2025, 2));

    ASSERT_EQ(t.filas_mes(), 4);  // November, December, January, February
    EXPECT_EQ(t.texto_fila(0), QStringLiteral("noviembre 2024"));
    EXPECT_EQ(t.texto_fila(1), QStringLiteral("diciembre 2024"));
    EXPECT_EQ(t.texto_fila(2), QStringLiteral("enero 2025"));
    EXPECT_EQ(t.texto_fila(3), QStringLiteral("febrero 2025"));
    // The two closing rows follow the months, so their row numbers depend on the length of the
    // range: with four months, the sum is row 4 and the mean row 5.
    EXPECT_EQ(t.texto_fila(4), TextoSuma);
    EXPECT_EQ(t.texto_fila(5), TextoMediaMensual);

    EXPECT_EQ(t.meses[0], (QList<double>{2, 100, 0, 0}));
    // A column picks the one figure that its measure names. The stock entry {1, 1.5, 30} therefore
    // shows 1.5 and 30, and its count of 1 appears nowhere.
    EXPECT_EQ(t.meses[1], (QList<double>{0, 0, 1.5, 30}));
    EXPECT_EQ(t.meses[2], (QList<double>{0, 0, 0, 0}));  // an empty month keeps its row
    EXPECT_EQ(t.meses[3], (QList<double>{5, 20.5, 0, 0}));
    EXPECT_EQ(t.suma, (QList<double>{7, 120.5, 1.5, 30}));
    // The divisor is the number of month rows, including January, which has no figures: 7 / 4 =
    // 1.75. The expected values are written as divisions because the lists are compared exactly.
    EXPECT_EQ(t.media, (QList<double>{7.0 / 4, 120.5 / 4, 1.5 / 4, 30.0 / 4}));

    // texts: counts plain, a mean that is no whole number in the general form, quantities with
    // their decimals, amounts with the currency's
    EXPECT_EQ(t.celda(0, 0), QStringLiteral("2"));
    EXPECT_EQ(t.celda(0, 1), QStringLiteral("100,00"));
    EXPECT_EQ(t.celda(1, 2), QStringLiteral("1,50"));
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("7"));
    EXPECT_EQ(t.celda(5, 0), QStringLiteral("1,75"));
    EXPECT_EQ(t.celda(5, 1), QStringLiteral("30,13"));  // 30,125 half away from zero
    // 1.5 / 4 = 0.375, rounded when the text is made; the stored mean keeps its full value.
    EXPECT_EQ(t.celda(5, 2), QStringLiteral("0,38"));

    // The values for the chart are those of the series' amount column over the months, without the
    // sum and the mean. An index with no series gives an empty list.
    EXPECT_EQ(t.valores_serie(0), (QList<double>{100, 0, 0, 20.5}));
    EXPECT_EQ(t.valores_serie(1), (QList<double>{0, 30, 0, 0}));
    EXPECT_TRUE(t.valores_serie(2).isEmpty());
}

TEST(Acumulados, ASingleMonthGivesASumAndAMeanEqualToIt)
{
    empresa_en_euros(true);
    TablaAcumulados t = disposicion_acumulados(series_prueba, false);
    // First and last month are the same, the smallest range there is. The series has no figures at
    // all and must still give one row of zeros, with the sum in row 1 and the mean in row 2.
    rellena_acumulados(t, {CifrasSerie{}}, indice_mes(2025, 2), indice_mes(2025, 2));
    ASSERT_EQ(t.filas_mes(), 1);
    EXPECT_EQ(t.celda(0, 0), QStringLiteral("0"));
    EXPECT_EQ(t.celda(1, 1), t.celda(0, 1));
    EXPECT_EQ(t.celda(2, 1), t.celda(0, 1));
    // the other currency in parentheses, two-currency mode
    EXPECT_EQ(t.celda(0, 1), QStringLiteral("0,00 (0 pts.)"));
}

TEST(Acumulados, SevenOverThreeMonthsShowsAllItsDigitsAndSixShowsTwo)
{
    TablaAcumulados t = disposicion_acumulados(series_prueba, false);
    CifrasSerie s;
    s[indice_mes(2025, 1)] = {7, 0, 0};
    rellena_acumulados(t, {s}, indice_mes(2025, 1), indice_mes(2025, 3));
    // A mean that is not whole is written with fifteen significant digits, 7 / 3 here, and not
    // with the decimals set for quantities.
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("2,33333333333333"));
    s[indice_mes(2025, 1)] = {6, 0, 0};
    // The same table is filled a second time, so filling must replace the earlier figures. If it
    // added to them, the mean would be 13 / 3 instead of 6 / 3 = 2.
    rellena_acumulados(t, {s}, indice_mes(2025, 1), indice_mes(2025, 3));
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("2"));
    // a count of thousands is grouped
    s[indice_mes(2025, 1)] = {1250, 0, 0};
    rellena_acumulados(t, {s}, indice_mes(2025, 1), indice_mes(2025, 1));
    EXPECT_EQ(t.celda(0, 0), QStringLiteral("1.250"));
}

TEST(Acumulados, EachSourcesQuantityIsBroughtToTheQuantityDecimalsBeforeItIsAdded)
{
    // With no decimals for quantities, the moment of rounding shows: 1.4 rounds to 1 in each
    // source, which gives 2, while adding first would give 2.8 and then 3.
    vp().DecimalesCantidades = 0;
    const int mes = indice_mes(2025, 1);
    CifrasSerie serie;
    // a sales invoice line of 1,4 units and a delivery note line of 1,4 units: 1 + 1
    anade_cifras(serie, CifrasSerie{{mes, {1, 1.4, 10.004}}});
    anade_cifras(serie, CifrasSerie{{mes, {1, 1.4, 10.004}}});
    EXPECT_EQ(serie[mes].cantidad, 2);
    EXPECT_EQ(serie[mes].cuenta, 2);
    EXPECT_DOUBLE_EQ(serie[mes].importe, 20.008);  // amounts keep their precision
    // negative quantities (refunds) subtract
    anade_cifras(serie, CifrasSerie{{mes, {1, -3, -5}}});
    // The earlier 2 less 3. The refund's document still adds one to the count, as counts are not
    // signed by the quantity.
    EXPECT_EQ(serie[mes].cantidad, -1);
}

// Each window's columns (title and width, serie B ones last) and series combo, and the title of
// its printout.
TEST(Acumulados, EveryWindowHasItsColumnsSeriesAndPrintTitle)
{
    // One window of the program. The columns and series are listed with serie B on; the two
    // numbers say how many remain with it off. Those of serie B stand last, so the shorter lists
    // are the beginning of the longer ones.
    struct Caso {
        const char* ventana;
        std::vector<std::pair<const char*, int>> columnas;  // with serie B on
        int columnas_sin_b;
        std::vector<const char*> series;
        int series_sin_b;
        const char* titulo;  // code "7", name "Nombre"
    };
    // Titles are compared character by character, including the trailing space in "Importe Recibos
    // " for customers and zones. The company's print title carries just the name, while the others
    // put the code before it.
    const Caso casos[] = {
        {"frmEmpresas",
         {{"Facturas de Venta", 2300}, {"Facturas de Compra", 2300}, {"Recibos", 2300}, {"Ingresos", 2300},
          {"Pagos a Proveedores", 2300}, {"Pagos a Representantes", 2300}, {"Pagos a Dependientes", 2300}, {"Gastos", 2300},
          {"Notas de Venta", 2300}, {"Notas de Compra", 2300}, {"Cobros de Notas Venta", 2300}, {"Pagos de Notas Compra", 2300}},
         8,
         {"Facturas de Venta", "Facturas de Compra", "Recibos", "Ingresos", "Pagos a Proveedores", "Pagos a Representantes",
          "Pagos a Dependientes", "Gastos", "Notas de Venta", "Notas de Compra", "Cobros de Notas Venta", "Pagos de Notas Compra"},
         8,
         "Acumulados de la empresa : Nombre"},
        {"frmArticulos",
         {{"Stock Ventas", 1200}, {"Importe Ventas", 2300}, {"Stock Compras", 1300}, {"Importe Compras", 2300},
          {"Stock N. Venta", 1300}, {"Importe Notas Venta", 2300}, {"Stock N. Compra", 1400}, {"Importe Notas Compra", 2300}},
         4,
         {"Importe Ventas", "Importe Compras", "Importe Notas Venta", "Importe Notas Compra"},
         2,
         "Acumulados del articulo : 7 - Nombre"},
        {"frmProveedores",
         {{"Nº Facturas", 1100}, {"Importe Facturas", 2300}, {"Nº Pagos", 1100}, {"Importe Pagos", 2300},
          {"Nº Notas Compra", 1100}, {"Importe Notas de Compra", 2300}, {"Nº Pagos de Notas", 1100}, {"Importe Pagos de Notas", 2300}},
         4,
         {"Facturas de Compra", "Pagos a Proveedores", "Notas de Compra", "Pagos de Notas"},
         2,
         "Acumulados del proveedor : 7 - Nombre"},
        {"frmClientes",
         {{"Nº Tickets", 1100}, {"Importe Tickets", 2300}, {"Nº Facturas", 1100}, {"Importe Facturas", 2300},
          {"Nº Recibos", 1100}, {"Importe Recibos ", 2300}, {"Nº Notas Venta", 1100}, {"Importe Notas de Venta", 2300},
          {"Nº Cobros de Notas", 1100}, {"Importe Cobros de Notas", 2300}},
         6,
         {"Tickets de Venta", "Facturas de Venta", "Recibos de Cliente", "Notas de Venta", "Cobros de Notas"},
         3,
         "Acumulados del cliente : 7 - Nombre"},
        {"frmFamilias",
         {{"Stock Ventas", 1200}, {"Importe Ventas", 2300}, {"Stock Compras", 1300}, {"Importe Compras", 2300},
          {"Stock N. Venta", 1300}, {"Importe Notas Venta", 2300}, {"Stock N. Compra", 1400}, {"Importe Notas Compra", 2300}},
         4,
         {"Importe Ventas", "Importe Compras", "Importe Notas Venta", "Importe Notas Compra"},
         2,
         "Acumulados de la familia : 7 - Nombre"},
        {"frmTiposImpuestos",
         {{"Stock Ventas", 1200}, {"Importe Ventas", 2300}, {"Stock Compras", 1300}, {"Importe Compras", 2300},
          {"Stock N. Venta", 1300}, {"Importe Notas Venta", 2300}, {"Stock N. Compra", 1400}, {"Importe Notas Compra", 2300}},
         4,
         {"Importe Ventas", "Importe Compras", "Importe Notas Venta", "Importe Notas Compra"},
         2,
         "Acumulados del tipo de impuesto : 7 - Nombre"},
        {"frmDependientes",
         {{"Nº Tickets", 1100}, {"Importe Tickets", 2300}, {"Nº Pagos", 1100}, {"Importe Pagos", 2300}},
         4,
         {"Tickets", "Pagos a Dependientes"},
         2,
         "Acumulados del dependiente : 7 - Nombre"},
        {"frmCajas",
         {{"Nº Tickets", 1100}, {"Importe Tickets", 2300}, {"Nº Recibos", 1100}, {"Importe Recibos", 2300}, {"Nº Ingresos", 1100}, {"Importe Ingresos", 2300}, {"Nº Pagos Proveedores", 1100}, {"Importe Pagos Proveedores", 2300}, {"Nº Pagos Representantes", 1100}, {"Importe Pagos Representantes", 2300}, {"Nº Pagos Dependientes", 1100}, {"Importe Pagos Dependientes", 2300}, {"Nº Gastos", 1100}, {"Importe Gastos", 2300}, {"Nº Cobros Notas Venta", 1100}, {"Importe Cobros Notas Venta", 2300}, {"Nº Pagos Notas Compra", 1100}, {"Importe Pagos Notas Compra", 2300}},
         14,
         {"Tickets", "Recibos", "Ingresos", "Pagos a Proveedores", "Pagos a Representantes", "Pagos a Dependientes", "Gastos",
          "Cobros Notas de Venta", "Pagos Notas de Compra"},
         7,
         "Acumulados de la caja : 7 - Nombre"},
        {"frmZonas",
         {{"Nº Facturas", 1100}, {"Importe Facturas", 2300}, {"Nº Recibos", 1100}, {"Importe Recibos ", 2300},
          {"Nº Notas Venta", 1100}, {"Importe Notas de Venta", 2300}, {"Nº Cobros de Notas", 1100}, {"Importe Cobros de Notas", 2300}},
         4,
         {"Facturas de Venta", "Recibos de Cliente", "Notas de Venta", "Cobros de Notas"},
         2,
         "Acumulados de la zona : 7 - Nombre"},
        {"frmRepresentantes",
         {{"Nº Facturas", 1100}, {"Importe Facturas", 2300}, {"Comision Facturas", 2300}, {"Nº Pagos", 1100},
          {"Importe Pagos", 2300}, {"Nº Notas Venta", 1100}, {"Importe Notas de Venta", 2300},
          {"Comision Notas de Venta", 2300}},
         5,
         {"Facturas de Venta", "Pagos a Representantes", "Notas de Venta"},
         2,
         "Acumulados del representante : 7 - Nombre"},
    };
    for (const Caso& c : casos) {
        const QString ventana = QString::fromLatin1(c.ventana);
        const DescripcionAcumulados* d = descripcion_acumulados(ventana);
        // A fatal check, because the pointer is dereferenced right below and a window without a
        // description gives null.
        ASSERT_NE(d, nullptr) << c.ventana;
        const TablaAcumulados con_b = disposicion_acumulados(d->series, true);
        // Sizes must match before the loop, which uses the positions of the expected list to index
        // the real one.
        ASSERT_EQ(con_b.columnas.size(), qsizetype(c.columnas.size())) << c.ventana;
        for (std::size_t i = 0; i < c.columnas.size(); ++i) {
            EXPECT_EQ(con_b.columnas[qsizetype(i)].titulo, QString::fromUtf8(c.columnas[i].first)) << c.ventana;
            EXPECT_EQ(con_b.columnas[qsizetype(i)].ancho, c.columnas[i].second) << c.columnas[i].first;
        }
        QStringList series;
        for (const char* s : c.series)
            series << QString::fromUtf8(s);
        EXPECT_EQ(con_b.series, series) << c.ventana;
        // every series plots an amount column of its own
        for (qsizetype s = 0; s < con_b.series.size(); ++s) {
            // The column number is checked before it is used as an index. The two checks after it
            // then require that the column holds an amount and belongs to this very series, not to
            // a neighbour.
            const int col = con_b.columna_grafico[s];
            ASSERT_GE(col, 0) << c.ventana;
            EXPECT_EQ(con_b.columnas[col].medida, MedidaAcumulados::Importe);
            EXPECT_EQ(con_b.serie_de_columna[col], s);
        }
        const TablaAcumulados sin_b = disposicion_acumulados(d->series, false);
        EXPECT_EQ(sin_b.columnas.size(), c.columnas_sin_b) << c.ventana;
        // Comparing with the first names of the full list also proves that serie B series stand at
        // the end.
        EXPECT_EQ(sin_b.series, series.mid(0, c.series_sin_b)) << c.ventana;
        EXPECT_EQ(titulo_acumulados(*d, QStringLiteral("7"), QStringLiteral("Nombre")), QString::fromUtf8(c.titulo));
    }
    // A window that has no accumulations is answered with null, so callers must check the pointer.
    EXPECT_EQ(descripcion_acumulados(QStringLiteral("frmOfertas")), nullptr);
}

}  // namespace

// ============================================================================ the windows' fills


namespace tpv {
namespace {

// A fixed current date, so that the expected rows do not change with the clock. It falls inside
// February on purpose: documents dated later in that month still count, those of March do not.
const QDate Hoy(2025, 2, 10);

// Two company files: the open company "01.MDB" and "02.MDB", reached attached read-only as the
// walk over the company files reaches it. Rows are written straight into the tables, each
// document with its kept total in its own currency.
class AcumuladosEmpresas : public prueba::EmpresaAbierta {
protected:
    void SetUp() override
    {
        // The base class prepares the open company first. The settings after it are shared state
        // that the fills read, and TearDown puts them back to their defaults so that no later test
        // inherits them.
        EmpresaAbierta::SetUp();
        vp().MonedaPrincipal = 2;
        vp().MonedaDual = false;
        vp().DecimalesEuros = 2;
        vp().DecimalesPesetas = 0;
        vp().DecimalesCantidades = 2;
        vp().DecimalesTotal = 2;
        vp().RelacionMonedas = 166.386f;
        vp().ModoBActivo = true;
        prueba::EmpresaPrueba otra;
        otra.codigo = 2;
        otra.nombre = QStringLiteral("Otra");
        // The second company is created as a file but not opened here; the member keeps its path,
        // and fill attaches it when both companies are asked for.
        segunda = prueba::crea_empresa_prueba(QStringLiteral("02.MDB"), otra);
        primera = prueba::ruta_prueba(QStringLiteral("01.MDB"));
    }
    void TearDown() override
    {
        vp() = {};
        EmpresaAbierta::TearDown();
    }

    // Writes just the header of a document, with the total given by the caller; nothing here works
    // it out from lines. `otros` is taken by value, so the caller's map is not changed, and the
    // fixed fields replace entries of the same name in it.
    static void cabecera(const QString& ruta, const QString& tipo, int numero, const QDate& fecha, double total,
                         int moneda = 2, QVariantMap otros = {})
    {
        otros.insert(QStringLiteral("Numero"), numero);
        otros.insert(QStringLiteral("Fecha"), fecha);
        otros.insert(QStringLiteral("Moneda"), moneda);
        otros.insert(QStringLiteral("Total Documento"), total);
        prueba::inserta_filas(ruta, QStringLiteral("Cabecera ") + tipo, {otros});
    }
    // Adds a line to a document whose header is written separately with cabecera, under the same
    // type and number. The price goes in as given: the article test reads a ticket's price as VAT
    // included and an invoice's as net.
    static void linea(const QString& ruta, const QString& tipo, int numero, int n, const QString& articulo, double cantidad,
                      double precio, double descuento = 0, double iva = 21)
    {
        prueba::inserta_filas(ruta, QStringLiteral("Lineas ") + tipo,
                              {{{QStringLiteral("Numero"), numero},
                                {QStringLiteral("Linea"), n},
                                {QStringLiteral("Articulo"), articulo},
                                {QStringLiteral("Cantidad"), cantidad},
                                {QStringLiteral("Precio"), precio},
                                {QStringLiteral("Descuento"), descuento},
                                {QStringLiteral("IVA"), iva}}});
    }
    // A receipt, payment or collection (by its due date) or an income or expense (by its date).
    static void tesoreria(const QString& ruta, const QString& tabla, const QString& numero, int n, const QString& campo_fecha,
                          const QDate& fecha, double importe, const QString& estado = QStringLiteral("Pagado"),
                          int moneda = 2, QVariantMap otros = {})
    {
        // The number and the date have different column names from table to table, so both names
        // come from the caller. The state is written for incomes and expenses too.
        otros.insert(numero, n);
        otros.insert(campo_fecha, fecha);
        otros.insert(QStringLiteral("Importe"), importe);
        otros.insert(QStringLiteral("Moneda"), moneda);
        otros.insert(QStringLiteral("Estado"), estado);
        prueba::inserta_filas(ruta, tabla, {otros});
    }
    // The article's own record. It is needed besides the lines, because an article is counted just
    // in the files that hold this record.
    static void articulo(const QString& ruta, const QString& referencia, int familia = 1)
    {
        prueba::inserta_filas(ruta, QStringLiteral("Articulos"),
                              {{{QStringLiteral("Referencia"), referencia},
                                {QStringLiteral("Descripcion"), QStringLiteral("Artículo ") + referencia},
                                {QStringLiteral("Familia"), familia}}});
    }

    // The fill of window `ventana` for `codigo`, over the open company alone or over both files.
    TablaAcumulados fill(const QString& ventana, const QVariant& codigo, bool ambas = false, const QDate& hoy = Hoy,
                         bool serie_b = true)
    {
        const DescripcionAcumulados* d = descripcion_acumulados(ventana);
        // A non-fatal check, because the fatal ASSERT macros of the test library return without a
        // value and cannot be used in a function that returns one.
        EXPECT_NE(d, nullptr) << qPrintable(ventana);
        CalculoAcumulados c(*d, codigo, hoy, serie_b);
        // The open company is read without an alias. The same calculation object then takes the
        // second file, so months and figures of both end up in one table.
        c.suma_fichero(base_datos());
        if (ambas) {
            // The attached file is held by this local object, so the alias is used while the
            // object is still alive. The table is asked for after the block, once each file has
            // been added.
            FicheroAdjunto otra(base_datos(), segunda, true);
            c.suma_fichero(base_datos(), otra.alias());
        }
        return c.tabla();
    }
    // The texts of every row: the row's text, then its cells.
    static QList<QStringList> textos(const TablaAcumulados& t)
    {
        QList<QStringList> r;
        // Two rows more than there are months, for the sum and the mean. As the row's text takes
        // place 0, column c of the table is found at 1 + c in these lists.
        for (int f = 0; f < t.filas_mes() + 2; ++f) {
            QStringList fila{t.texto_fila(f)};
            for (int c = 0; c < t.columnas.size(); ++c)
                fila << t.celda(f, c);
            r << fila;
        }
        return r;
    }
    static int columna(const TablaAcumulados& t, const QString& titulo)
    {
        for (int c = 0; c < t.columnas.size(); ++c)
            if (t.columnas[c].titulo == titulo)
                return c;
        // An unknown title marks the test as failed but still returns a valid index, so that the
        // test can run on without reading out of range.
        ADD_FAILURE() << "no column " << titulo.toStdString();
        return 0;
    }
    static QList<double> valores(const TablaAcumulados& t, const QString& titulo)
    {
        QList<double> r;
        const int c = columna(t, titulo);
        // Goes over the month rows alone; tests read the sum and the mean from t.suma and t.media.
        for (const QList<double>& f : t.meses)
            r << f[c];
        return r;
    }

    QString primera, segunda;
};

// These names serve twice: cabecera and linea add their prefix to form a table name, and some are
// also column titles in the company window. RC is a table name only; the company's column for it
// is called "Recibos".
const QString FV = QStringLiteral("Facturas de Venta");
const QString FC = QStringLiteral("Facturas de Compra");
const QString TV = QStringLiteral("Tickets de Venta");
const QString AV = QStringLiteral("Albaranes de Venta");
const QString NV = QStringLiteral("Notas de Venta");
const QString RC = QStringLiteral("Recibos de Clientes");
const QString NumeroRecibo = QStringLiteral("Numero Recibo");
const QString Vencimiento = QStringLiteral("Vencimiento");

TEST_F(AcumuladosEmpresas, CompanyMonthsRunFromTheFirstSalesInvoiceToTheCurrentMonth)
{
    // The earliest sales invoice fixes the first month, November. The purchase of October
    // therefore falls outside the range and is not added, although it is the older document.
    cabecera(primera, FV, 1, QDate(2024, 11, 15), 100);
    // kept in pesetas: 16.638,6 pts are 100,00 € once converted
    cabecera(primera, FV, 2, QDate(2025, 1, 20), 16638.6, 1);
    cabecera(primera, FV, 3, QDate(2025, 3, 1), 999);           // after the current month: nowhere
    cabecera(primera, FC, 1, QDate(2024, 10, 5), 40);            // before the first month: nowhere
    // The last day of a month still belongs to it: this purchase is expected in the December row.
    cabecera(primera, FC, 2, QDate(2024, 12, 31), 40);
    tesoreria(primera, RC, NumeroRecibo, 1, Vencimiento, QDate(2024, 12, 1), 50);
    // Still pending, so its 70 is left out and December shows just the 50 of the paid receipt.
    tesoreria(primera, RC, NumeroRecibo, 2, Vencimiento, QDate(2024, 12, 2), 70, QStringLiteral("Pendiente"));
    tesoreria(primera, QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, QStringLiteral("Fecha"),
              QDate(2025, 2, 28), 5);  // later this month: the current month's row
    tesoreria(primera, QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, QStringLiteral("Fecha"),
              QDate(2025, 3, 1), 8);

    // The company window has no record to choose, so the code is left null.
    const TablaAcumulados t = fill(QStringLiteral("frmEmpresas"), {});
    ASSERT_EQ(t.filas_mes(), 4);
    EXPECT_EQ(t.texto_fila(0), QStringLiteral("noviembre 2024"));
    EXPECT_EQ(t.texto_fila(3), QStringLiteral("febrero 2025"));
    // The second invoice is converted when it is read: 16638.6 / 166.386 = 100. The March invoice
    // of 999 appears in no row and not in the sum either.
    EXPECT_EQ(valores(t, FV), (QList<double>{100, 0, 100, 0}));
    EXPECT_EQ(valores(t, FC), (QList<double>{0, 40, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Recibos")), (QList<double>{0, 50, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Ingresos")), (QList<double>{0, 0, 0, 5}));
    EXPECT_EQ(valores(t, QStringLiteral("Gastos")), (QList<double>{0, 0, 0, 0}));
    const QList<QStringList> x = textos(t);
    EXPECT_EQ(x[4][0], TextoSuma);
    EXPECT_EQ(x[4][1 + columna(t, FV)], QStringLiteral("200,00"));
    EXPECT_EQ(x[5][0], TextoMediaMensual);
    // The mean divides by the four months shown: 200 / 4 = 50, and 40 / 4 = 10 for the purchases,
    // though both have months without documents.
    EXPECT_EQ(x[5][1 + columna(t, FV)], QStringLiteral("50,00"));
    EXPECT_EQ(x[5][1 + columna(t, FC)], QStringLiteral("10,00"));
    // the chart plots the amounts of the chosen series as numbers
    EXPECT_EQ(t.valores_serie(0), (QList<double>{100, 0, 100, 0}));
}

TEST_F(AcumuladosEmpresas, OtherCompaniesMoveTheFirstMonthAndAddUpMonthByMonth)
{
    cabecera(primera, FV, 1, QDate(2024, 12, 15), 100);
    cabecera(segunda, FV, 1, QDate(2024, 11, 30), 10);
    cabecera(segunda, FV, 2, QDate(2024, 12, 1), 1664, 1);  // 10,00 € kept in pesetas
    cabecera(segunda, FC, 1, QDate(2024, 11, 3), 7);

    const TablaAcumulados sola = fill(QStringLiteral("frmEmpresas"), {});
    // The open company alone starts in December. The second file's invoice of 30 November then
    // moves the start back by one month for the joint table.
    EXPECT_EQ(sola.primer, indice_mes(2024, 12));
    const TablaAcumulados t = fill(QStringLiteral("frmEmpresas"), {}, true);
    EXPECT_EQ(t.primer, indice_mes(2024, 11));
    // December adds 100 and the converted 1664 pts. The exact match with 110 shows that a
    // document's total is rounded to cents as it is converted: 1664 / 166.386 is 10.0008, not 10.
    EXPECT_EQ(valores(t, FV), (QList<double>{10, 110, 0, 0}));
    // This purchase counts because the joint range begins in November, a month that the sales set
    // and not the purchase itself.
    EXPECT_EQ(valores(t, FC), (QList<double>{7, 0, 0, 0}));
    EXPECT_EQ(t.suma[columna(t, FV)], 120);
}

TEST_F(AcumuladosEmpresas, WithoutSalesTheCurrentMonthAloneIsShown)
{
    // In the company window purchases and receipts do not set the first month. Without sales the
    // range falls back to the current month, so this November purchase stays out and its column
    // sums to 0.
    cabecera(primera, FC, 1, QDate(2024, 11, 15), 40);
    tesoreria(primera, RC, NumeroRecibo, 1, Vencimiento, QDate(2025, 2, 1), 50);
    const TablaAcumulados t = fill(QStringLiteral("frmEmpresas"), {});
    ASSERT_EQ(t.filas_mes(), 1);
    EXPECT_EQ(t.texto_fila(0), QStringLiteral("febrero 2025"));
    const int r = columna(t, QStringLiteral("Recibos"));
    EXPECT_EQ(t.meses[0][r], 50);
    EXPECT_EQ(t.suma[r], 50);
    // With a single month row the mean divides by 1 and equals the sum.
    EXPECT_EQ(t.media[r], 50);
    EXPECT_EQ(t.suma[columna(t, FC)], 0);
}

TEST_F(AcumuladosEmpresas, SerieBNotesExistAndMoveTheFirstMonthOnlyWhileSerieBIsOn)
{
    cabecera(primera, FV, 1, QDate(2025, 1, 15), 100);
    cabecera(primera, NV, 1, QDate(2024, 12, 15), 30);
    // The same data is filled twice, changing just the serie B argument. With it off, the December
    // note neither has a column nor counts as a first sale, so the table starts with the January
    // invoice.
    const TablaAcumulados sin_b = fill(QStringLiteral("frmEmpresas"), {}, false, Hoy, false);
    EXPECT_EQ(sin_b.columnas.size(), 8);
    EXPECT_EQ(sin_b.series.size(), 8);
    EXPECT_EQ(sin_b.primer, indice_mes(2025, 1));
    const TablaAcumulados con_b = fill(QStringLiteral("frmEmpresas"), {}, false, Hoy, true);
    EXPECT_EQ(con_b.columnas.size(), 12);
    EXPECT_EQ(con_b.primer, indice_mes(2024, 12));
    // Three rows now, December to February; the invoice's January row stays in place and the note
    // adds one month before it.
    EXPECT_EQ(valores(con_b, NV), (QList<double>{30, 0, 0}));
}

TEST_F(AcumuladosEmpresas, TheMonthOfFebruaryEndsWhereTheCalendarSays)
{
    // 2024 is a leap year: a document of the 29th is February's
    cabecera(primera, FV, 1, QDate(2024, 1, 15), 1);
    // The totals are powers of two, so a sum tells exactly which of the invoices went in.
    cabecera(primera, FV, 2, QDate(2024, 2, 29), 2);
    cabecera(primera, FV, 3, QDate(2024, 3, 1), 4);
    TablaAcumulados t = fill(QStringLiteral("frmEmpresas"), {}, false, QDate(2024, 2, 10));
    // Today is in February 2024, so the range has two rows and the invoice of 1 March, worth 4, is
    // outside it.
    EXPECT_EQ(valores(t, FV), (QList<double>{1, 2}));
    // 2100 is not: February ends on the 28th and the 1st of March is after the current month
    cabecera(primera, FV, 4, QDate(2100, 2, 28), 8);
    cabecera(primera, FV, 5, QDate(2100, 3, 1), 16);
    t = fill(QStringLiteral("frmEmpresas"), {}, false, QDate(2100, 2, 10));
    EXPECT_EQ(t.meses.constLast()[columna(t, FV)], 8);
    // The 4 is now inside the range and the 16 of 1 March 2100 is outside: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(t.suma[columna(t, FV)], 1 + 2 + 4 + 8);
    // Months without documents keep their rows even over a long range: 76 years x 12 gives January
    // 2024 to December 2099, and two more are January and February 2100.
    EXPECT_EQ(t.filas_mes(), (2100 - 2024) * 12 + 2);
}

TEST_F(AcumuladosEmpresas, ArticleLinesAddUnitsAndNetAmountsFromTheFirstSale)
{
    articulo(primera, QStringLiteral("A1"));
    articulo(primera, QStringLiteral("B2"));
    // a ticket line of 2 units at 11,60 with VAT 16: 20,00 net
    cabecera(primera, TV, 1, QDate(2024, 12, 3), 23.2);
    linea(primera, TV, 1, 1, QStringLiteral("A1"), 2, 11.6, 0, 16);
    // an invoice line of 3 at 10,00 less 10 %: 27,00; another article's line: nowhere
    cabecera(primera, FV, 1, QDate(2025, 1, 3), 0);
    linea(primera, FV, 1, 1, QStringLiteral("A1"), 3, 10, 10);
    linea(primera, FV, 1, 2, QStringLiteral("B2"), 5, 10);
    // kept in pesetas: 2 x 832 pts = 1.664 pts, converted (10,0008 €) before it is added
    cabecera(primera, FV, 2, QDate(2025, 1, 4), 0, 1);
    linea(primera, FV, 2, 1, QStringLiteral("A1"), 2, 832);
    // a refund subtracts
    cabecera(primera, AV, 1, QDate(2025, 2, 3), 0);
    linea(primera, AV, 1, 1, QStringLiteral("A1"), -1, 10);
    // a delivery note and a purchase before the first sale: nowhere
    cabecera(primera, AV, 2, QDate(2024, 11, 3), 0);
    linea(primera, AV, 2, 1, QStringLiteral("A1"), 7, 10);
    cabecera(primera, FC, 1, QDate(2024, 11, 3), 0);
    linea(primera, FC, 1, 1, QStringLiteral("A1"), 7, 10);
    cabecera(primera, FC, 2, QDate(2025, 2, 1), 0);
    linea(primera, FC, 2, 1, QStringLiteral("A1"), 4, 2.5);

    const TablaAcumulados t = fill(QStringLiteral("frmArticulos"), QStringLiteral("A1"));
    // The ticket of December is the first sale. The November delivery note does not move the start
    // back, and neither does the purchase of that month, so all their units are left out.
    ASSERT_EQ(t.filas_mes(), 3);  // December, January, February
    // January adds the 3 units of the euro invoice and the 2 of the peseta one. February is the
    // refund alone, so a month can be negative.
    EXPECT_EQ(valores(t, QStringLiteral("Stock Ventas")), (QList<double>{2, 5, -1}));
    const QList<double> ventas = valores(t, QStringLiteral("Importe Ventas"));
    ASSERT_EQ(ventas.size(), 3);
    EXPECT_NEAR(ventas[0], 20, 1e-9);
    // Line amounts keep their precision after conversion, unlike the document totals of the
    // company window, which are rounded to cents. Hence the near comparison and the division left
    // written out.
    EXPECT_NEAR(ventas[1], 27 + 1664 / 166.386, 1e-9);
    EXPECT_NEAR(ventas[2], -10, 1e-9);
    EXPECT_EQ(valores(t, QStringLiteral("Stock Compras")), (QList<double>{0, 0, 4}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Compras")), (QList<double>{0, 0, 10}));
    const QList<QStringList> x = textos(t);
    EXPECT_EQ(x[3][1], QStringLiteral("6,00"));      // "Suma" of the units
    // Row 3 is the sum, as there are three months: 20 + 37.0008 - 10 = 47.0008, shown as 47,00.
    // The mean, 47.0008 / 3, rounds to 15,67.
    EXPECT_EQ(x[3][2], QStringLiteral("47,00"));
    EXPECT_EQ(x[4][1], QStringLiteral("2,00"));      // "Media Mensual"
    EXPECT_EQ(x[4][2], QStringLiteral("15,67"));
}

TEST_F(AcumuladosEmpresas, AnArticleCountsOnlyInAFileThatHoldsIt)
{
    articulo(primera, QStringLiteral("A1"));
    cabecera(primera, FV, 1, QDate(2025, 1, 3), 0);
    linea(primera, FV, 1, 1, QStringLiteral("A1"), 1, 10);
    // the other file has lines of "A1" but no such article, and one of an article it has
    cabecera(segunda, FV, 1, QDate(2024, 12, 3), 0);
    linea(segunda, FV, 1, 1, QStringLiteral("A1"), 9, 10);
    // The second file has no record of "A1", so its nine units are not added and its December
    // invoice does not move the first month either. Both effects are checked, since each could
    // fail alone.
    const TablaAcumulados t = fill(QStringLiteral("frmArticulos"), QStringLiteral("A1"), true);
    EXPECT_EQ(t.primer, indice_mes(2025, 1));
    EXPECT_EQ(valores(t, QStringLiteral("Stock Ventas")), (QList<double>{1, 0}));
    // an empty code matches no article: one row of zeros
    const TablaAcumulados vacio = fill(QStringLiteral("frmArticulos"), QString());
    ASSERT_EQ(vacio.filas_mes(), 1);
    // mid(1, 2) skips the month's name and takes the first two cells, a quantity and an amount.
    EXPECT_EQ(textos(vacio)[0].mid(1, 2), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00")}));
}

TEST_F(AcumuladosEmpresas, SupplierCountsItsInvoicesAndPaidPayments)
{
    // Extra header and payment fields that tie a document to its supplier. Documents of supplier 6
    // are there to show that neither the figures nor the first month look beyond the code asked
    // for.
    const QVariantMap de5{{QStringLiteral("Proveedor"), 5}};
    const QVariantMap de6{{QStringLiteral("Proveedor"), 6}};
    cabecera(primera, FC, 1, QDate(2024, 12, 3), 100, 2, de5);
    cabecera(primera, FC, 2, QDate(2024, 12, 9), 50, 2, de5);
    cabecera(primera, FC, 3, QDate(2024, 11, 9), 50, 2, de6);  // another supplier
    const QString pagos = QStringLiteral("Pagos a Proveedores"), numero = QStringLiteral("Numero Pago");
    tesoreria(primera, pagos, numero, 1, Vencimiento, QDate(2025, 1, 5), 20, QStringLiteral("Pagado"), 2, de5);
    tesoreria(primera, pagos, numero, 2, Vencimiento, QDate(2025, 1, 6), 30, QStringLiteral("Pendiente"), 2, de5);
    // Paid and of the right supplier, but due in November. Payments do not set this window's first
    // month, so it falls before the December start and is left out.
    tesoreria(primera, pagos, numero, 3, Vencimiento, QDate(2024, 11, 6), 30, QStringLiteral("Pagado"), 2, de5);

    const TablaAcumulados t = fill(QStringLiteral("frmProveedores"), 5);
    EXPECT_EQ(t.primer, indice_mes(2024, 12));
    // Counts and amounts come from the same documents: two invoices of 100 and 50 in December,
    // then one paid payment in January, the pending one being skipped.
    EXPECT_EQ(valores(t, QStringLiteral("Nº Facturas")), (QList<double>{2, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Facturas")), (QList<double>{150, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Nº Pagos")), (QList<double>{0, 1, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Pagos")), (QList<double>{0, 20, 0}));
    const QList<QStringList> x = textos(t);
    // two invoices over three months: the mean in the general form
    EXPECT_EQ(x[4][1], QStringLiteral("0,666666666666667"));
}

TEST_F(AcumuladosEmpresas, CustomerTicketsInvoicesAndReceiptsInTheirMonths)
{
    const QVariantMap de1{{QStringLiteral("Cliente"), 1}};
    // seven tickets over three months: "Nº Tickets" averages seven thirds
    for (int n = 1; n <= 7; ++n)
        cabecera(primera, TV, n, QDate(2024, 12, n), 10, 2, de1);
    // Without the rounding at conversion this would be 10.0008 and the exact comparison with 10
    // below would fail.
    cabecera(primera, FV, 1, QDate(2025, 1, 20), 1664, 1, de1);  // 10,00 € in pesetas
    // a paid receipt counts in the month it falls due, whatever its invoice's date
    tesoreria(primera, RC, NumeroRecibo, 1, Vencimiento, QDate(2025, 2, 20), 10, QStringLiteral("Pagado"), 2,
              {{QStringLiteral("Cliente"), 1}, {QStringLiteral("Factura"), 1}});
    const TablaAcumulados t = fill(QStringLiteral("frmClientes"), 1);
    ASSERT_EQ(t.filas_mes(), 3);
    EXPECT_EQ(valores(t, QStringLiteral("Nº Tickets")), (QList<double>{7, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Tickets")), (QList<double>{70, 0, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Facturas")), (QList<double>{0, 10, 0}));
    // The title must be given with its trailing space, because columna compares whole titles.
    EXPECT_EQ(valores(t, QStringLiteral("Importe Recibos ")), (QList<double>{0, 0, 10}));
    EXPECT_EQ(textos(t)[4][1], QStringLiteral("2,33333333333333"));
}

TEST_F(AcumuladosEmpresas, ATillTakesWhatEachTicketCollectedUpToItsTotalFromItsFirstTicketOrReceipt)
{
    const QVariantMap caja{{QStringLiteral("Caja"), 3}};
    // 20,00 handed for a ticket of 10,00: the change handed back is no payment
    cabecera(primera, TV, 1, QDate(2025, 1, 10), 10, 2, {{QStringLiteral("Caja"), 3}, {QStringLiteral("Entrega"), 20.0}});
    // Just 5 of the 8 were collected, so the ticket adds what was handed over and not its total.
    // The month's amount is min(10, 20) + min(8, 5) = 15, for two tickets.
    cabecera(primera, TV, 2, QDate(2025, 1, 11), 8, 2, {{QStringLiteral("Caja"), 3}, {QStringLiteral("Entrega"), 5.0}});
    // a pending receipt of the till moves the first month back, though it counts nowhere
    tesoreria(primera, RC, NumeroRecibo, 1, Vencimiento, QDate(2024, 11, 2), 40, QStringLiteral("Pendiente"), 2, caja);
    tesoreria(primera, RC, NumeroRecibo, 2, Vencimiento, QDate(2024, 12, 2), 30, QStringLiteral("Pagado"), 2, caja);
    const TablaAcumulados t = fill(QStringLiteral("frmCajas"), 3);
    // The start comes from the pending receipt of November. Its row is nevertheless all zeros for
    // receipts, because the amounts take just the paid ones, here the 30 of December.
    EXPECT_EQ(t.primer, indice_mes(2024, 11));
    EXPECT_EQ(valores(t, QStringLiteral("Nº Tickets")), (QList<double>{0, 0, 2, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Tickets")), (QList<double>{0, 0, 15, 0}));
    EXPECT_EQ(valores(t, QStringLiteral("Importe Recibos")), (QList<double>{0, 30, 0, 0}));
}

// Agent 4: each invoice and note with the commission the totals engine works out from it (of
// the total or of the taxable base, in the document's currency, then converted), the paid
// payments by due date, the months from the first invoice or note.
TEST_F(AcumuladosEmpresas, AnAgentsMonthsHoldEachDocumentsCommissionAndThePaidPayments)
{
    // Writes a sale of an agent with its header and one line of a single unit. The line is needed
    // because the commission may be based on the taxable base, which the header's fields do not
    // hold. The caller must give a total that fits the price and the VAT: 100 plus 21 % is 121.
    const auto venta = [](const QString& ruta, const QString& tipo, int numero, const QDate& fecha, int moneda,
                          double comision, const char* aplicar, double precio, double iva, double total, int agente = 4) {
        cabecera(ruta, tipo, numero, fecha, total, moneda,
                 {{QStringLiteral("Representante"), agente},
                  {QStringLiteral("Comision"), comision},
                  {QStringLiteral("Aplicar Comision"), QString::fromLatin1(aplicar)}});
        linea(ruta, tipo, numero, 1, QStringLiteral("A"), 1, precio, 0, iva);
    };
    const QString pagos = QStringLiteral("Pagos a Representantes"), numero = QStringLiteral("Numero Pago");
    const QVariantMap de4{{QStringLiteral("Representante"), 4}};
    // 10 % of a total of 121,00 on the month's last day: 12,10.
    venta(primera, FV, 1, QDate(2024, 11, 30), 2, 10, "Total", 100, 21, 121);
    // In pesetas: a total of 20.133 pts. = 121,00 and 5 % of its base of 16.639 pts.: 832 pts. = 5,00.
    venta(primera, FV, 2, QDate(2024, 12, 5), 1, 5, "Base Imponible", 16639, 21, 20133);
    venta(primera, FV, 3, QDate(2025, 1, 10), 2, 0, "Total", 50, 0, 50);       // no commission
    venta(primera, FV, 4, QDate(2024, 10, 1), 2, 10, "Total", 70, 0, 70, 5);   // another agent
    venta(primera, FV, 5, QDate(2025, 3, 1), 2, 10, "Total", 90, 0, 90);       // after the current month
    // The earliest of this agent's documents in the open company, and of serie B. It decides
    // between an October and a November start in the fills below.
    venta(primera, NV, 1, QDate(2024, 10, 20), 2, 10, "Total", 40, 0, 40);     // serie B: 4,00
    tesoreria(primera, pagos, numero, 1, Vencimiento, QDate(2024, 12, 20), 20, QStringLiteral("Pagado"), 2, de4);
    tesoreria(primera, pagos, numero, 2, Vencimiento, QDate(2025, 1, 5), 9, QStringLiteral("Pendiente"), 2, de4);
    tesoreria(primera, pagos, numero, 3, Vencimiento, QDate(2024, 8, 1), 7, QStringLiteral("Pagado"), 2, de4);  // before every first month
    // The other file: an earlier invoice, 10 % of its base of 10,00.
    venta(segunda, FV, 1, QDate(2024, 9, 15), 2, 10, "Base Imponible", 10, 21, 12.1);

    // Serie B on: the note moves the first month to October.
    const TablaAcumulados t = fill(QStringLiteral("frmRepresentantes"), 4);
    // An agent's columns are count, amount and commission for invoices, count and amount for
    // payments, then the three for notes. The chart takes the amounts at 1, 4 and 6 and passes
    // over the commissions at 2 and 7.
    EXPECT_EQ(t.columna_grafico, (QList<int>{1, 4, 6}));
    const QList<QStringList> x = textos(t);
    // Five months from October to February, then the sum and the mean: 5 + 2 = 7 rows.
    ASSERT_EQ(x.size(), 7);
    EXPECT_EQ(x[0], QStringList({"octubre 2024", "0", "0,00", "0,00", "0", "0,00", "1", "40,00", "4,00"}));
    EXPECT_EQ(x[1], QStringList({"noviembre 2024", "1", "121,00", "12,10", "0", "0,00", "0", "0,00", "0,00"}));
    // Both figures are converted from pesetas: 20133 / 166.386 gives 121,00, and 832 / 166.386
    // gives 5,00. The commission is worked out and rounded in pesetas first, 5 % of 16639 being
    // 831.95.
    EXPECT_EQ(x[2], QStringList({"diciembre 2024", "1", "121,00", "5,00", "1", "20,00", "0", "0,00", "0,00"}));
    EXPECT_EQ(x[3], QStringList({"enero 2025", "1", "50,00", "0,00", "0", "0,00", "0", "0,00", "0,00"}));
    EXPECT_EQ(x[4], QStringList({"febrero 2025", "0", "0,00", "0,00", "0", "0,00", "0", "0,00", "0,00"}));
    // The invoices add 121 + 121 + 50 = 292, and their commissions 12.10 + 5.00 = 17.10. The
    // payment of August is absent, being due before the first month.
    EXPECT_EQ(x[5], QStringList({"Suma", "3", "292,00", "17,10", "1", "20,00", "1", "40,00", "4,00"}));
    // Divided by the five months: 3 / 5 = 0,6 for the count and 292 / 5 = 58,40 for the amount.
    // Counts drop needless zeros, amounts keep two decimals.
    EXPECT_EQ(x[6], QStringList({"Media Mensual", "0,6", "58,40", "3,42", "0,2", "4,00", "0,2", "8,00", "0,80"}));
    // each series charts its amounts, never its commissions
    EXPECT_EQ(t.valores_serie(0), (QList<double>{0, 121, 121, 50, 0}));
    EXPECT_EQ(t.valores_serie(1), (QList<double>{0, 0, 20, 0, 0}));
    EXPECT_EQ(t.valores_serie(2), (QList<double>{40, 0, 0, 0, 0}));

    // Serie B off: no note columns, and the note no longer starts the months.
    const TablaAcumulados sin_b = fill(QStringLiteral("frmRepresentantes"), 4, false, Hoy, false);
    EXPECT_EQ(sin_b.primer, indice_mes(2024, 11));
    // The range is now November to February, so the sum is row 4 instead of 5. The invoice figures
    // are unchanged, because October held just the note.
    EXPECT_EQ(textos(sin_b).at(4), QStringList({"Suma", "3", "292,00", "17,10", "1", "20,00"}));

    // Both files: the other file's invoice starts the months in September and adds its commission.
    const TablaAcumulados ambas = fill(QStringLiteral("frmRepresentantes"), 4, true);
    EXPECT_EQ(ambas.primer, indice_mes(2024, 9));
    EXPECT_EQ(valores(ambas, QStringLiteral("Importe Facturas")), (QList<double>{12.1, 0, 121, 121, 50, 0}));
    // Six months put the sum in row 6. The second file adds 12.10 to the 292 and a commission of
    // 1.00, 10 % of its base of 10, to the 17.10.
    EXPECT_EQ(textos(ambas).at(6), QStringList({"Suma", "4", "304,10", "18,10", "1", "20,00", "1", "40,00", "4,00"}));
}

TEST_F(AcumuladosEmpresas, AFailingQueryStopsTheFillKeepingWhatWasRead)
{
    cabecera(primera, FV, 1, QDate(2025, 1, 15), 100);
    // A missing table makes one of the queries on the second file fail, after the open company has
    // been read without trouble.
    prueba::quita_tabla(segunda, QStringLiteral("Gastos"));
    const DescripcionAcumulados* d = descripcion_acumulados(QStringLiteral("frmEmpresas"));
    // The calculation is built here and not through fill, because the object must outlive the
    // exception for its table to be examined afterwards.
    CalculoAcumulados c(*d, {}, Hoy, false);
    c.suma_fichero(base_datos());
    FicheroAdjunto otra(base_datos(), segunda, true);
    EXPECT_THROW(c.suma_fichero(base_datos(), otra.alias()), ErrorTPV);
    // what the open company gave stays
    EXPECT_EQ(c.tabla().suma[0], 100);
}

TEST_F(AcumuladosEmpresas, ACancelledFillStopsBeforeTheNextQuery)
{
    const DescripcionAcumulados* d = descripcion_acumulados(QStringLiteral("frmEmpresas"));
    CalculoAcumulados c(*d, {}, Hoy, false);
    // With serie B off the company has eight series, each with one query per file, and there is
    // one query more for the file. A progress display can take its total from this number.
    EXPECT_EQ(c.consultas_por_fichero(), 1 + 8);
    int hechas = 0;
    // The first function is called after each query and the second is asked before the next one.
    // Once three are done the answer is yes, so no fourth query runs, and the fill reports the
    // cancellation by returning false instead of throwing.
    EXPECT_FALSE(c.suma_fichero(base_datos(), {}, [&] { ++hechas; }, [&] { return hechas == 3; }));
    EXPECT_EQ(hechas, 3);
}

}  // namespace
}  // namespace tpv
