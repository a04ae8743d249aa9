// The sales-agent window's statistics and accumulations tabs, with serie B on: F5 fills the
// twelve statistics rows with the commission of each document worked out from it, and the month
// rows with their three series; the chart follows the series chosen; F8 prints under the
// agent's code and name; another agent empties both tabs.
#include "stats/grafico_acumulados.h"
#include "stats/pestana_acumulados.h"
#include "stats/pestana_estadisticas.h"
#include "stats/pestanas_estadisticas.h"

#include "base/variables.h"
#include "rules/informes/acumulados.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/contrasenas.h"
#include "pestanas_prueba.h"

#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace tpv {
namespace {

using prueba::mes_atras;

// All the documents belong to agent 4 and agent 5 has none, so moving from one to the other must
// turn filled tabs into empty ones. SetUp writes the rows before the window exists; each test then
// calls abre_tab, which also sets the v_ that the later steps use.
class PestanasRepresentante : public prueba::PestanasPrueba {
protected:
    void SetUp() override
    {
        PestanasPrueba::SetUp();
        registra_pestanas_estadisticas();
        euros_y_pesetas();
        vp().MonedaDual = false;
        vp().ModoBActivo = true;
        olvida_accesos();
        // The tests rely on 5 being the record that follows 4: mueve_siguiente goes from Luis Vega
        // to Ana Soler, who has no sales or payments.
        inserta_parte(QStringLiteral("Representantes"), 4, QStringLiteral("Luis Vega"));
        inserta_parte(QStringLiteral("Representantes"), 5, QStringLiteral("Ana Soler"));
        // Two months ago an invoice of 121,00 earning 10 % of its total; last month one in pesetas,
        // 20.133 pts. = 121,00, earning 5 % of its base of 16.639 pts. (832 pts. = 5,00), a paid
        // payment of 20,00, a pending one and a note of 40,00 earning 10 %.
        venta(TipoFacturasVenta, 1, mes_atras(2).addDays(4), 2, 10, "Total", 100, 21, 121);
        // Currency 1 is pesetas here. The day offset of 9 makes this the latest invoice, so it
        // feeds the three "Ultima Factura" rows; moving it before the other invoice would change
        // them.
        venta(TipoFacturasVenta, 2, mes_atras(1).addDays(9), 1, 5, "Base Imponible", 16639, 21, 20133);
        venta(TipoNotasVenta, 1, mes_atras(1).addDays(1), 2, 10, "Total", 40, 0, 40);
        pago(1, mes_atras(1).addDays(2), 20, "Pagado");
        // Must stay out of every total: counted, it would give two payments worth 29,00 and a
        // balance of -7,90.
        pago(2, mes_atras(1).addDays(3), 9, "Pendiente");
    }

    // Stores one document of agent 4 as a header and a single line of quantity 1. Nothing is
    // worked out here: the total is written as passed, so the caller must keep it in step with
    // price and tax, as in 100 plus 21 % = 121. `aplicar` names the amount the percentage is taken
    // on, "Total" or "Base Imponible".
    static void venta(const QString& tipo, int numero, const QDate& fecha, int moneda, double comision,
                      const char* aplicar, double precio, double iva, double total)
    {
        // The document type completes the table name, so invoices and notes go to separate tables
        // and may both use number 1.
        inserta(QStringLiteral("Cabecera ") + tipo, {{QStringLiteral("Numero"), numero},
                                                     {QStringLiteral("Fecha"), fecha},
                                                     {QStringLiteral("Moneda"), moneda},
                                                     {QStringLiteral("Representante"), 4},
                                                     {QStringLiteral("Comision"), comision},
                                                     {QStringLiteral("Aplicar Comision"), QString::fromLatin1(aplicar)},
                                                     {QStringLiteral("Total Documento"), total}});
        // Tied to its header by "Numero". The header has no field for the amount before tax, so
        // the 16639 of the peseta invoice is found only here, as the line's price.
        inserta(QStringLiteral("Lineas ") + tipo, {{QStringLiteral("Numero"), numero},
                                                   {QStringLiteral("Linea"), 1},
                                                   {QStringLiteral("Articulo"), QStringLiteral("A")},
                                                   {QStringLiteral("Cantidad"), 1},
                                                   {QStringLiteral("Precio"), precio},
                                                   {QStringLiteral("IVA"), iva}});
    }
    // Stores a payment to agent 4, with its amount in currency 2. `estado` decides whether the
    // tabs count it: "Pagado" is expected in the totals, "Pendiente" is not.
    static void pago(int numero, const QDate& vence, double importe, const char* estado)
    {
        inserta(QStringLiteral("Pagos a Representantes"), {{QStringLiteral("Numero Pago"), numero},
                                                           {QStringLiteral("Vencimiento"), vence},
                                                           {QStringLiteral("Representante"), 4},
                                                           {QStringLiteral("Importe"), importe},
                                                           {QStringLiteral("Moneda"), 2},
                                                           {QStringLiteral("Estado"), QString::fromLatin1(estado)}});
    }

    // The agent window on agent 4, showing the page of tab `T`.
    template <class T>
    T* abre_tab()
    {
        v_ = abre(QStringLiteral("frmRepresentantes"), {{QStringLiteral("CodigoBusqueda"), QStringLiteral("4")}});
        procesa();
        // May give a null pointer, so each test asserts on the result before using it.
        return muestra_pestana<T>(v_);
    }

    // Turns each row into one string with its cells joined by "=", so a label and its value read
    // "Saldo Actual=1,10" and a month reads as its name followed by eight figures.
    static QStringList filas(const MarcoEstadisticas* p) { return filas_lista(p->lista(), QLatin1Char('=')); }

    // Null until abre_tab runs. GoogleTest builds a new fixture for each test, so no window is
    // carried over from one to the next.
    FicheroMaestro* v_ = nullptr;
};

TEST_F(PestanasRepresentante, StatisticsShowTheCommissionsOfEachDocumentAndTheBalanceOwed)
{
    auto* p = abre_tab<PestanaEstadisticas>();
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    // Invoice commissions are 10 % of 121,00 = 12,10 plus 5,00, giving 17,10; the note adds 10 %
    // of 40,00 = 4,00. The balance is what was earned less what was paid: 17,10 + 4,00 - 20,00 =
    // 1,10. The peseta invoice enters the sums converted to euros, hence 121,00 + 121,00 = 242,00.
    EXPECT_EQ(filas(p),
              QStringList({"Saldo Actual=1,10", "Nº Total Facturas=2", "Importe Total Facturas=242,00",
                           "Importe Comisiones Facturas=17,10", "Nº Total Pagos=1", "Importe Total Pagos=20,00",
                           "Nº Total Notas=1", "Importe Total Notas=40,00", "Importe Comisiones Notas=4,00",
                           "Fecha Ultima Factura=" + mes_atras(1).addDays(9).toString(QStringLiteral("dd-MM-yyyy")),
                           "Importe Ultima Factura=121,00", "Comision Ultima Factura=5,00"}));
    // With serie B the label column is 2300 wide.
    EXPECT_EQ(p->lista()->columnas().at(0).ancho, 2300);
    // The printed text is optional: the checks on it run only when there is one.
    const std::optional<QString> texto = imprime_pdf(QStringLiteral("estadisticas_representante.pdf"));
    if (texto) {
        EXPECT_TRUE(texto->contains(QStringLiteral("Estadísticas del representante : 4 - Luis Vega")))
            << texto->toStdString();
        EXPECT_TRUE(texto->contains(QStringLiteral("Comision Ultima Factura")));
    }
    // Another agent empties the list; his fill finds nothing.
    v_->mueve_siguiente();
    procesa();
    // Stops the test if the window did not reach agent 5, since an empty list would then prove
    // nothing about the change of agent.
    ASSERT_EQ(v_->texto(0), "5");
    EXPECT_EQ(p->lista()->filas(), 0);
    p->pulsa(QStringLiteral("actualizar"));
    const QStringList r = filas(p);
    // Has to be an ASSERT: the at() calls below need all twelve rows to exist. With no documents
    // the rows are still listed, sums and counts as zero, while the last invoice's commission is
    // blank.
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r.at(0), "Saldo Actual=0,00");
    EXPECT_EQ(r.at(1), "Nº Total Facturas=0");
    EXPECT_EQ(r.at(11), "Comision Ultima Factura=");
}

TEST_F(PestanasRepresentante, AccumulationsListTheMonthsAndChartTheSeriesChosen)
{
    auto* p = abre_tab<PestanaAcumulados>();
    ASSERT_NE(p, nullptr);
    QStringList titulos;
    // Read before F5, so the headings must be there without any data.
    for (const ColumnaListado& c : p->lista()->columnas())
        titulos << c.titulo;
    EXPECT_EQ(titulos, QStringList({"Mes y Año", "Nº Facturas", "Importe Facturas", "Comision Facturas", "Nº Pagos",
                                    "Importe Pagos", "Nº Notas Venta", "Importe Notas de Venta",
                                    "Comision Notas de Venta"}));
    QStringList series;
    for (int i = 0; i < p->comAcumulados1()->count(); ++i)
        series << p->comAcumulados1()->itemText(i);
    EXPECT_EQ(series, QStringList({"Facturas de Venta", "Pagos a Representantes", "Notas de Venta"}));

    pulsa(Qt::Key_F5);
    // The rows run from the month of the first document to the current one, even though that one
    // has no documents. The averages divide by those three months: 2 / 3 invoices =
    // 0,666666666666667, 242,00 / 3 = 80,67 and 17,10 / 3 = 5,70. Averaged counts keep their
    // decimals, while amounts are rounded to two.
    EXPECT_EQ(filas(p), QStringList({texto_mes(indice_mes(mes_atras(2))) + "=1=121,00=12,10=0=0,00=0=0,00=0,00",
                                     texto_mes(indice_mes(mes_atras(1))) + "=1=121,00=5,00=1=20,00=1=40,00=4,00",
                                     texto_mes(indice_mes(mes_atras(0))) + "=0=0,00=0,00=0=0,00=0=0,00=0,00",
                                     "Suma=2=242,00=17,10=1=20,00=1=40,00=4,00",
                                     "Media Mensual=0,666666666666667=80,67=5,70=0,333333333333333=6,67="
                                     "0,333333333333333=13,33=1,33"}));
    // The chart: the invoices' amounts, then each series chosen.
    EXPECT_EQ(p->grafico()->valores(), (QList<double>{121, 121, 0}));
    pulsa(Qt::Key_F3);
    EXPECT_TRUE(p->vista_grafico());
    // Changing the selected text is enough to redraw the values; F5 is not pressed again. The
    // zeros keep one value per month, so the payment of 20 stays in the middle position.
    p->comAcumulados1()->setCurrentText(QStringLiteral("Pagos a Representantes"));
    EXPECT_EQ(p->grafico()->valores(), (QList<double>{0, 20, 0}));
    p->comAcumulados1()->setCurrentText(QStringLiteral("Notas de Venta"));
    EXPECT_EQ(p->grafico()->valores(), (QList<double>{0, 40, 0}));
    EXPECT_EQ(p->grafico()->etiquetas().constFirst(), texto_mes(indice_mes(mes_atras(2))));
    pulsa(Qt::Key_F2);

    const std::optional<QString> texto = imprime_pdf(QStringLiteral("acumulados_representante.pdf"));
    if (texto) {
        EXPECT_TRUE(texto->contains(QStringLiteral("Acumulados del representante : 4 - Luis Vega"))) << texto->toStdString();
        // 17,10 appears only in the "Suma" row, as the months show 12,10 and 5,00, so finding it
        // shows that the totals were printed too.
        EXPECT_TRUE(texto->contains(QStringLiteral("17,10")));
    }
    // Another agent: list and chart emptied, the columns stay.
    v_->mueve_siguiente();
    procesa();
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(p->grafico()->filas(), 0);
    EXPECT_EQ(p->lista()->columnas().size(), 9);
}

// Run by hand under Xvfb with TPV_CAPTURAS set to a folder, to look at the agent's tabs.
TEST_F(PestanasRepresentante, DISABLED_Screenshots)
{
    // Without a folder the test skips itself, even when disabled tests are run. The folder must
    // already exist, because saving a pixmap does not create it.
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    // a year of invoices, to give the chart something to show
    for (int m = 2; m < 13; ++m)
        venta(TipoFacturasVenta, 10 + m, mes_atras(m).addDays(m), 2, 10, "Total", 40 + 13 * ((m * 7) % 11), 21,
              (40 + 13 * ((m * 7) % 11)) * 1.21);
    // The invoices above take numbers 12 to 22, clear of the 1 and 2 from SetUp. The remainder by
    // 11 gives each of the eleven months a different price between 40 and 170: month 2 gives 14 %
    // 11 = 3, so 40 + 39 = 79.
    auto* e = abre_tab<PestanaEstadisticas>();
    ASSERT_NE(e, nullptr);
    v_->window()->resize(1100, 720);
    v_->window()->show();
    e->pulsa(QStringLiteral("actualizar"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/estadisticas_representante.png"));
    auto* a = v_->findChild<PestanaAcumulados*>();
    ASSERT_NE(a, nullptr);
    // The page sits inside a container, and it is the container that the tab widget holds;
    // setCurrentWidget accepts only a widget that is one of its tabs.
    v_->tabFichero()->setCurrentWidget(a->parentWidget());
    procesa();
    a->pulsa(QStringLiteral("actualizar"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/acumulados_representante_tabla.png"));
    // Comes after "actualizar", so the chart has the months just loaded to draw.
    a->pulsa(QStringLiteral("grafico"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/acumulados_representante_grafico.png"));
}

}  // namespace
}  // namespace tpv
