// The accumulations tab in the company and customer windows: F5 fills the month rows with "Suma"
// and "Media Mensual" on a worker, F3 and F2 switch to the chart and back, the series and chart
// type chosen reach the chart's own series, F8 prints with the record in the title, and another
// record empties the list and the chart. The chart is drawn from the fill's numbers.
#include "stats/grafico_acumulados.h"
#include "stats/pestana_acumulados.h"
#include "stats/pestanas_estadisticas.h"

#include "base/variables.h"
#include "companyfile/apertura.h"
#include "companyfile/registro_empresa.h"
#include "masters/registro_empresas.h"
#include "platform/impresoras.h"
#include "rules/documentos/tipos_documento.h"
#include "rules/maestros/verificador.h"
#include "shell/contrasenas.h"
#include "shell/vista_listado.h"
#include "support/entorno.h"
#include "support/ficha_prueba.h"
#include "support/textos_cortados.h"
#include "pestanas_prueba.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace tpv {
namespace {

using prueba::mes_atras;

class PestanaAcumuladosPrueba : public prueba::PestanasPrueba {
protected:
    void SetUp() override
    {
        PestanasPrueba::SetUp();
        registra_ventana_empresas(principal.get());
        prepara_pestanas();
        inserta(TablaDatosEmpresa, {{QStringLiteral("Codigo"), 1}, {QStringLiteral("Nombre"), QStringLiteral("Tienda Uno")}});
        // Two months ago an invoice of 100,00; last month one of 1.664 pts. (10,00 €) and a
        // ticket; this month nothing.
        factura(1, mes_atras(2).addDays(4), 100, 2);
        factura(2, mes_atras(1).addDays(9), 1664, 1);
        inserta(QStringLiteral("Cabecera ") + QString::fromLatin1(TipoTickets),
                {{QStringLiteral("Numero"), 1},
                 {QStringLiteral("Fecha"), mes_atras(1)},
                 {QStringLiteral("Moneda"), 2},
                 {QStringLiteral("Cliente"), 7},
                 {QStringLiteral("Total Documento"), 12.5}});
    }

    static void factura(int numero, const QDate& fecha, double total, int moneda)
    {
        inserta(QStringLiteral("Cabecera ") + TipoFacturasVenta, {{QStringLiteral("Numero"), numero},
                                                                  {QStringLiteral("Fecha"), fecha},
                                                                  {QStringLiteral("Moneda"), moneda},
                                                                  {QStringLiteral("Cliente"), 7},
                                                                  {QStringLiteral("Total Documento"), total}});
    }

    // The window `ventana` (on record `codigo`), its accumulations tab shown.
    PestanaAcumulados* abre_tab(const QString& ventana, const QString& codigo = {})
    {
        if (ventana == QLatin1String("frmEmpresas")) {
            principal->abre_ventana(ventana);
            procesa();
            QMdiSubWindow* s = principal->area()->activeSubWindow();
            v_ = s ? qobject_cast<FicheroMaestro*>(s->widget()) : nullptr;
            return muestra_pestana<PestanaAcumulados>(v_);
        }
        return abre_pestana<PestanaAcumulados>(ventana, {{QStringLiteral("CodigoBusqueda"), codigo}}, v_);
    }

    static QStringList filas(const PestanaAcumulados* p) { return filas_lista(p->lista(), QLatin1Char('=')); }
    // The values the chart's own series holds, whatever its type.
    static QList<double> valores_grafico(const GraficoAcumulados* g)
    {
        QList<double> r;
        QAbstractSeries* s = g->serie();
        if (auto* b = qobject_cast<QBarSeries*>(s)) {
            if (!b->barSets().isEmpty())
                for (int i = 0; i < b->barSets().constFirst()->count(); ++i)
                    r << b->barSets().constFirst()->at(i);
        } else if (auto* a = qobject_cast<QAreaSeries*>(s)) {
            for (const QPointF& q : a->upperSeries()->points())
                r << q.y();
        } else if (auto* l = qobject_cast<QLineSeries*>(s)) {
            for (const QPointF& q : l->points())
                r << q.y();
        }
        return r;
    }

    FicheroMaestro* v_ = nullptr;
};

TEST_F(PestanaAcumuladosPrueba, F5FillsTheCompanyMonthsWithSumAndMeanAndDrawsTheChart)
{
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lista()->objectName(), "lvAcumulados");
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(p->grafico()->filas(), 0);
    // the toolbar's five buttons, in order
    QStringList claves;
    for (QAction* a : p->barra()->actions())
        claves << a->objectName();
    EXPECT_EQ(claves, QStringList({"tabla", "grafico", "actualizar", "imprimir", "imprimir seleccion"}));
    ASSERT_EQ(p->lista()->columnas().size(), 9);
    EXPECT_EQ(p->lista()->columnas().at(0).titulo, "Mes y Año");
    EXPECT_EQ(p->lista()->columnas().at(1).titulo, "Facturas de Venta");

    pulsa(Qt::Key_F5);
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r.at(0).startsWith(texto_mes(indice_mes(mes_atras(2))) + QStringLiteral("=100,00=0,00")));
    EXPECT_TRUE(r.at(1).startsWith(texto_mes(indice_mes(mes_atras(1))) + QStringLiteral("=10,00=")));
    EXPECT_TRUE(r.at(2).startsWith(texto_mes(indice_mes(mes_atras(0))) + QStringLiteral("=0,00=")));
    EXPECT_TRUE(r.at(3).startsWith(QStringLiteral("Suma=110,00=")));
    EXPECT_TRUE(r.at(4).startsWith(QStringLiteral("Media Mensual=36,67=")));
    // the chart of the first series, drawn as bars from the numbers
    EXPECT_TRUE(p->lista()->isVisibleTo(p));
    EXPECT_EQ(p->grafico()->filas(), 3);
    EXPECT_NE(qobject_cast<QBarSeries*>(p->grafico()->serie()), nullptr);
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{100, 10, 0}));
}

TEST_F(PestanaAcumuladosPrueba, F3ShowsTheChartWithItsCombosAndTheChoicesReachTheChart)
{
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    pulsa(Qt::Key_F3);
    EXPECT_TRUE(p->vista_grafico());
    EXPECT_FALSE(p->lista()->isVisibleTo(p));
    EXPECT_TRUE(p->grafico()->isVisibleTo(p));
    EXPECT_TRUE(p->comAcumulados1()->isVisibleTo(p));
    EXPECT_TRUE(p->comAcumulados2()->isVisibleTo(p));
    EXPECT_EQ(p->comAcumulados1()->count(), 8);
    EXPECT_EQ(p->comAcumulados2()->count(), 4);
    EXPECT_EQ(p->comAcumulados2()->currentText(), "B. Verticales");

    // the chart type changes the drawing only
    p->comAcumulados2()->setCurrentText(QStringLiteral("Líneas"));
    EXPECT_EQ(p->grafico()->tipo(), TipoGrafico::Lineas);
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{100, 10, 0}));
    p->comAcumulados2()->setCurrentText(QStringLiteral("Area"));
    EXPECT_NE(qobject_cast<QAreaSeries*>(p->grafico()->serie()), nullptr);
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{100, 10, 0}));
    // steps hold each month's value across its width
    p->comAcumulados2()->setCurrentText(QStringLiteral("Paso"));
    EXPECT_EQ(p->grafico()->tipo(), TipoGrafico::Paso);
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{100, 100, 10, 10, 0, 0}));
    EXPECT_EQ(p->grafico()->filas(), 3);

    // another series: "Facturas de Compra", nothing bought
    p->comAcumulados1()->setCurrentIndex(1);
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{0, 0, 0, 0, 0, 0}));
    p->comAcumulados1()->setCurrentIndex(0);
    EXPECT_EQ(p->grafico()->etiquetas().constFirst(), texto_mes(indice_mes(mes_atras(2))));

    // F2 back to the table; neither view change fills or redraws
    pulsa(Qt::Key_F2);
    EXPECT_FALSE(p->vista_grafico());
    EXPECT_TRUE(p->lista()->isVisibleTo(p));
    EXPECT_FALSE(p->grafico()->isVisibleTo(p));
    EXPECT_EQ(p->lista()->filas(), 5);

    // the box "Incluir otras empresas" empties list and chart, the view and the choices stay
    pulsa(Qt::Key_F3);
    p->chkIncluir()->click();
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(p->grafico()->filas(), 0);
    EXPECT_EQ(p->grafico()->serie(), nullptr);
    EXPECT_TRUE(p->vista_grafico());
    EXPECT_EQ(p->comAcumulados2()->currentText(), "Paso");
    // choosing a series with the list empty leaves the chart without rows
    p->comAcumulados1()->setCurrentIndex(2);
    EXPECT_EQ(p->grafico()->filas(), 0);
}

TEST_F(PestanaAcumuladosPrueba, AnotherCustomerEmptiesTheListAndTheChart)
{
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmClientes"), QStringLiteral("7"));
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 5);
    // "Nº Tickets", "Importe Tickets", "Nº Facturas", "Importe Facturas", "Nº Recibos", ...
    EXPECT_EQ(r.at(1), texto_mes(indice_mes(mes_atras(1))) + QStringLiteral("=1=12,50=1=10,00=0=0,00"));
    EXPECT_EQ(r.at(4), QStringLiteral("Media Mensual=0,333333333333333=4,17=0,666666666666667=36,67=0=0,00"));
    EXPECT_EQ(valores_grafico(p->grafico()), (QList<double>{0, 12.5, 0}));
    v_->mueve_siguiente();
    procesa();
    EXPECT_EQ(v_->texto(0), "8");
    EXPECT_EQ(p->lista()->filas(), 0);
    EXPECT_EQ(p->grafico()->filas(), 0);
    EXPECT_EQ(p->lista()->columnas().at(0).titulo, "Mes y Año");
    // customer 8 has nothing: the current month alone, then "Suma" and "Media Mensual"
    pulsa(Qt::Key_F5);
    EXPECT_EQ(filas(p), QStringList({texto_mes(indice_mes(QDate::currentDate())) + QStringLiteral("=0=0,00=0=0,00=0=0,00"),
                                     QStringLiteral("Suma=0=0,00=0=0,00=0=0,00"),
                                     QStringLiteral("Media Mensual=0=0,00=0=0,00=0=0,00")}));
}

TEST_F(PestanaAcumuladosPrueba, F8PrintsTheTableWithTheCompanyInTheTitleToPdf)
{
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    const std::optional<QString> texto = imprime_pdf(QStringLiteral("acumulados.pdf"));
    if (!texto)
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(texto->contains(QStringLiteral("Acumulados de la empresa : Tienda Uno"))) << texto->toStdString();
    EXPECT_TRUE(texto->contains(QStringLiteral("Media Mensual")));
    EXPECT_TRUE(texto->contains(QStringLiteral("110,00")));
}

TEST_F(PestanaAcumuladosPrueba, OtherCompaniesAddUpAndThoseWithAnUnknownPasswordAreNamed)
{
    prueba::EmpresaPrueba dos;
    dos.codigo = 2;
    dos.nombre = QStringLiteral("Otra");
    prueba::crea_empresa_prueba(QStringLiteral("02.MDB"), dos);
    // an earlier invoice in the other file moves the first month back
    prueba::inserta_filas(prueba::ruta_prueba(QStringLiteral("02.MDB")), QStringLiteral("Cabecera ") + TipoFacturasVenta,
                          {{{QStringLiteral("Numero"), 1},
                            {QStringLiteral("Fecha"), mes_atras(3)},
                            {QStringLiteral("Moneda"), 2},
                            {QStringLiteral("Total Documento"), 5.0}}});
    prueba::EmpresaPrueba tres;
    tres.codigo = 3;
    tres.nombre = QStringLiteral("Con Clave");
    tres.contrasena = crea_verificador(QStringLiteral("clave"));
    prueba::crea_empresa_prueba(QStringLiteral("03.MDB"), tres);
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    p->chkIncluir()->click();
    p->pulsa(QStringLiteral("actualizar"));
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 6);
    EXPECT_TRUE(r.at(0).startsWith(texto_mes(indice_mes(mes_atras(3))) + QStringLiteral("=5,00=")));
    EXPECT_TRUE(r.at(4).startsWith(QStringLiteral("Suma=115,00=")));
    EXPECT_FALSE(p->etiAviso()->isHidden());
    EXPECT_EQ(p->etiAviso()->text(), "No se han incluido las empresas con contraseña: 3 - Con Clave (03.MDB)");
}

TEST_F(PestanaAcumuladosPrueba, AFailingQueryIsReportedAndTheMonthsStandWithoutSumMeanOrANewChart)
{
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    pulsa(Qt::Key_F5);
    ASSERT_EQ(p->grafico()->filas(), 3);
    // another company whose file lacks a table the fill reads
    prueba::EmpresaPrueba dos;
    dos.codigo = 2;
    dos.nombre = QStringLiteral("Otra");
    prueba::quita_tabla(prueba::crea_empresa_prueba(QStringLiteral("02.MDB"), dos), QStringLiteral("Gastos"));
    p->chkIncluir()->click();
    EXPECT_EQ(p->grafico()->filas(), 0);
    p->pulsa(QStringLiteral("actualizar"));
    const QStringList r = filas(p);
    ASSERT_EQ(r.size(), 3);  // the months, with what was read
    EXPECT_TRUE(r.at(0).startsWith(texto_mes(indice_mes(mes_atras(2))) + QStringLiteral("=100,00=")));
    EXPECT_FALSE(p->etiAviso()->isHidden());
    EXPECT_TRUE(p->etiAviso()->text().startsWith(QStringLiteral("Las cifras están incompletas: ")))
        << p->etiAviso()->text().toStdString();
    EXPECT_TRUE(mostrados().join(QLatin1Char('|')).contains(QStringLiteral("Gastos")))
        << mostrados().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(p->grafico()->filas(), 0);
    // a series chosen now draws nothing from incomplete figures
    p->comAcumulados1()->setCurrentIndex(1);
    EXPECT_EQ(p->grafico()->filas(), 0);
}

TEST_F(PestanaAcumuladosPrueba, EveryWindowWithADescriptorGetsTheTabOnItsAccumulationsPage)
{
    principal->resize(1280, 800);
    for (const QString& ventana : ventanas_con_acumulados()) {
        PestanaAcumulados* p = abre_tab(ventana);
        ASSERT_NE(p, nullptr) << qPrintable(ventana);
        EXPECT_EQ(&p->descripcion(), descripcion_acumulados(ventana));
        const int pagina = v_->tabFichero()->indexOf(p->parentWidget());
        EXPECT_EQ(v_->tabFichero()->tabText(pagina), "&Acumulados") << qPrintable(ventana);
        EXPECT_EQ(p->comAcumulados1()->count(), p->tabla().series.size());
        // Every column's caption whole with the default font ("Stock N. Compra").
        EXPECT_EQ(prueba::textos_cortados(p->lista()), QStringList()) << qPrintable(ventana);
        if (ventana == QLatin1String("frmArticulos"))
            prueba::captura_pantalla(QStringLiteral("52-acumulados-articulo.png"));
        v_->close();
        procesa();
    }
}

TEST(GraficoAcumulados, TakesOneRowPerLabelAndValueAndKeepsItsTypeOnAnUnknownEntry)
{
    GraficoAcumulados g;
    EXPECT_EQ(g.filas(), 0);
    EXPECT_EQ(g.serie(), nullptr);
    // the shorter list decides; negative months hang below the axis
    g.pon_filas({QStringLiteral("enero 2025"), QStringLiteral("febrero 2025"), QStringLiteral("marzo 2025")}, {5, -2});
    EXPECT_EQ(g.filas(), 2);
    EXPECT_EQ(g.etiquetas(), QStringList({"enero 2025", "febrero 2025"}));
    auto* barras = qobject_cast<QBarSeries*>(g.serie());
    ASSERT_NE(barras, nullptr);
    EXPECT_EQ(barras->barSets().constFirst()->at(1), -2);
    EXPECT_TRUE(g.pon_tipo(QStringLiteral("Area")));
    auto* area = qobject_cast<QAreaSeries*>(g.serie());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->lowerSeries()->points(), QList<QPointF>({{0, 0}, {1, 0}}));
    EXPECT_FALSE(g.pon_tipo(QStringLiteral("Tarta")));
    EXPECT_EQ(g.tipo(), TipoGrafico::Area);
    g.vacia();
    EXPECT_EQ(g.filas(), 0);
    EXPECT_EQ(g.serie(), nullptr);
    EXPECT_EQ(entradas_tipo_grafico(), QStringList({"B. Verticales", "Líneas", "Area", "Paso"}));
}

// The texts the chart draws along its axes, as the scene holds them once it is painted: those
// under the plot (left to right) and those left of it (top to bottom).
struct TextosEjes {
    QStringList meses;
    QList<QRectF> sitios;  // where each month text lies
    QStringList valores;
};

TextosEjes textos_ejes(GraficoAcumulados* g)
{
    g->grab();
    const QRectF plano = g->chart()->plotArea();
    QList<QGraphicsTextItem*> abajo, izquierda;
    for (QGraphicsItem* i : g->chart()->scene()->items()) {
        auto* t = dynamic_cast<QGraphicsTextItem*>(i);
        if (!t || !t->isVisible() || t->toPlainText().isEmpty())
            continue;
        const QRectF r = t->sceneBoundingRect();
        if (r.top() >= plano.bottom() - 1)
            abajo << t;
        else if (r.right() <= plano.left() + 1)
            izquierda << t;
    }
    std::sort(abajo.begin(), abajo.end(), [](auto* a, auto* b) { return a->sceneBoundingRect().x() < b->sceneBoundingRect().x(); });
    std::sort(izquierda.begin(), izquierda.end(), [](auto* a, auto* b) { return a->sceneBoundingRect().y() < b->sceneBoundingRect().y(); });
    TextosEjes r;
    for (QGraphicsTextItem* t : abajo) {
        r.meses << t->toPlainText();
        r.sitios << t->sceneBoundingRect();
    }
    for (QGraphicsTextItem* t : izquierda)
        r.valores << t->toPlainText();
    return r;
}

// The month texts of the chart on its first drawing, and after every change of type: each one
// whole (no "..." of a text cut to its room), none over another, every month or every n-th from
// the first; the values in the program's number format ("5.000" as "15.000").
TEST_F(PestanaAcumuladosPrueba, TheChartDrawsWholeMonthTextsAndValuesInTheProgramsFormatAtFirstSight)
{
    // Two years and a month of tickets of customer 7, up to 16.600,00 a month.
    for (int m = 0; m < 25; ++m)
        inserta(QStringLiteral("Cabecera ") + QString::fromLatin1(TipoTickets),
                {{QStringLiteral("Numero"), 100 + m},
                 {QStringLiteral("Fecha"), mes_atras(m).addDays(3)},
                 {QStringLiteral("Moneda"), 2},
                 {QStringLiteral("Cliente"), 7},
                 {QStringLiteral("Total Documento"), 1000.0 + 650.0 * ((m * 7) % 25)}});
    struct Caso {
        const char* ventana;
        bool rellena_en_grafico;  // F3 before F5, else F5 in the table and then F3
        QSize principal;          // empty: as the test's main window opens
        bool maximizada;
        int meses;
    };
    const Caso casos[] = {
        {"frmClientes", false, {}, false, 25},
        {"frmClientes", true, {}, false, 25},
        {"frmEmpresas", true, {}, false, 3},  // few months: flat texts
        {"frmClientes", false, {1280, 800}, true, 25},
    };
    const QRegularExpression formato(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*(,[0-9]+)?$"));
    for (const Caso& c : casos) {
        const QString nombre = QString::fromLatin1(c.ventana);
        if (!c.principal.isEmpty())
            principal->resize(c.principal);
        PestanaAcumulados* p = abre_tab(nombre, QStringLiteral("7"));
        ASSERT_NE(p, nullptr);
        if (c.maximizada)
            v_->parentWidget()->showMaximized();
        procesa();
        pulsa(c.rellena_en_grafico ? Qt::Key_F3 : Qt::Key_F5);
        pulsa(c.rellena_en_grafico ? Qt::Key_F5 : Qt::Key_F3);
        procesa();
        GraficoAcumulados* g = p->grafico();
        ASSERT_EQ(g->filas(), c.meses);
        for (const QString& tipo : entradas_tipo_grafico()) {
            p->comAcumulados2()->setCurrentText(tipo);
            procesa();
            const QString caso = nombre + QLatin1Char(' ') + tipo + QStringLiteral(" at ") +
                                 QString::number(g->width()) + QLatin1Char('x') + QString::number(g->height());
            const TextosEjes t = textos_ejes(g);
            ASSERT_FALSE(t.meses.isEmpty()) << qPrintable(caso);
            const qsizetype paso = t.meses.size() > 1 ? g->etiquetas().indexOf(t.meses.at(1)) : 1;
            EXPECT_GE(paso, 1) << qPrintable(caso + QStringLiteral(": ") + t.meses.join(QLatin1Char('|')));
            QStringList esperados;
            for (qsizetype i = 0; paso >= 1 && i < g->etiquetas().size(); i += paso)
                esperados << g->etiquetas().at(i);
            EXPECT_EQ(t.meses, esperados) << qPrintable(caso);
            for (qsizetype i = 1; i < t.sitios.size(); ++i)
                EXPECT_FALSE(t.sitios.at(i).intersects(t.sitios.at(i - 1)))
                    << qPrintable(caso + QStringLiteral(": ") + t.meses.at(i - 1) + QStringLiteral(" over ") + t.meses.at(i));
            EXPECT_GE(t.valores.size(), 2) << qPrintable(caso);
            for (const QString& v : t.valores)
                EXPECT_TRUE(formato.match(v).hasMatch()) << qPrintable(caso + QStringLiteral(": ") + t.valores.join(QLatin1Char('|')));
            if (c.meses == 25) {
                EXPECT_TRUE(t.valores.contains(QStringLiteral("5.000"))) << qPrintable(caso + QStringLiteral(": ") + t.valores.join(QLatin1Char('|')));
                EXPECT_TRUE(t.valores.contains(QStringLiteral("15.000"))) << qPrintable(caso);
            }
        }
        p->comAcumulados2()->setCurrentText(QStringLiteral("B. Verticales"));
        v_->close();
        procesa();
    }
}

// Run by hand with TPV_CAPTURAS set to a folder, to look at the tab and its chart.
TEST_F(PestanaAcumuladosPrueba, DISABLED_Screenshots)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        GTEST_SKIP();
    // a year of sales, to give the chart something to show
    for (int m = 3; m < 14; ++m)
        factura(10 + m, mes_atras(m).addDays(m), 40 + 13 * ((m * 7) % 11), 2);
    PestanaAcumulados* p = abre_tab(QStringLiteral("frmEmpresas"));
    ASSERT_NE(p, nullptr);
    v_->window()->resize(1100, 720);
    v_->window()->show();
    p->pulsa(QStringLiteral("actualizar"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/acumulados_empresa_tabla.png"));
    p->pulsa(QStringLiteral("grafico"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/acumulados_empresa_grafico.png"));
    p->comAcumulados2()->setCurrentText(QStringLiteral("Paso"));
    procesa();
    v_->window()->grab().save(carpeta + QStringLiteral("/acumulados_empresa_paso.png"));
}

}  // namespace
}  // namespace tpv
