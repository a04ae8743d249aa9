// The tax-bases grid under a document's lines with more distinct rates than ten: every rate the
// totals give has its row, in order, with its recargo on it, and the last row can be scrolled
// into view in a grid as low as the windows keep it.
#include "documents/rejilla_bases.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/medidas.h"
#include "support/textos_cortados.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace tpv {
namespace {

// `tipos` lines of 100 at rates 1, 2, ... (recargo a tenth of the rate), an invoice's or a
// ticket's, shown in the grid: the text of every row, cells joined by "|".
QStringList filas_mostradas(RejillaBases& rejilla, bool ticket, int tipos)
{
    if (ticket) {
        std::vector<LineaTicket> lineas;
        for (int i = 1; i <= tipos; ++i)
            lineas.push_back({QStringLiteral("1"), QString::number(100 + i), QString(), QString::number(i)});
        rejilla.muestra(calcula_totales_ticket(lineas, QString(), false).bases);
    } else {
        std::vector<FilaFactura> filas;
        for (int i = 1; i <= tipos; ++i) {
            FilaFactura f;
            f.linea.articulo = QStringLiteral("A");
            f.linea.cantidad = 1;
            f.linea.precio = 100;
            f.linea.iva = i;
            f.linea.re = i / 10.0;
            filas.push_back(f);
        }
        CabeceraTotales c;
        c.moneda = Euros;
        rejilla.muestra(calcula_totales_factura(TipoFacturasVenta, filas, c).bases);
    }
    QStringList r;
    for (int f = 0; f < rejilla.filas(); ++f) {
        QStringList celdas;
        for (int c = 0; c < (ticket ? 3 : 5); ++c)
            celdas << rejilla.texto(f, c);
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

// A base at 21 % with a recargo of 5,2 %, as the totals write its amounts.
BaseFactura base_factura(const char* base, const char* cuota_iva, const char* cuota_re)
{
    BaseFactura b;
    b.texto_base = QString::fromUtf8(base);
    b.texto_iva = QStringLiteral("21");
    b.texto_cuota_iva = QString::fromUtf8(cuota_iva);
    b.texto_re = QStringLiteral("5,2");
    b.texto_cuota_re = QString::fromUtf8(cuota_re);
    return b;
}

TEST(RejillaBases, EveryRateBeyondTheTenthHasItsRowAndCanBeScrolledTo)
{
    vp().MonedaPrincipal = Euros;
    const struct {
        bool ticket;
        int tipos;
    } casos[] = {{false, 11}, {false, 12}, {true, 11}, {true, 12}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ticket ? "ticket " : "invoice ") + std::to_string(c.tipos));
        RejillaBases rejilla;
        rejilla.resize(px(3400), px(1500));
        rejilla.show();
        const QStringList filas = filas_mostradas(rejilla, c.ticket, c.tipos);
        ASSERT_EQ(filas.size(), c.tipos);
        for (int i = 1; i <= c.tipos; ++i) {
            const QString iva = formatea(QVariant(double(i)), Euros);
            // A ticket's price includes the tax: 100 + i at i % is a base of 100 and i of tax.
            const QString esperada =
                c.ticket ? QStringLiteral("100,00|%1|%2").arg(i).arg(iva)
                         : QStringLiteral("100,00|%1|%2|%3|%4")
                               .arg(i)
                               .arg(iva, formatea_simple(QVariant(i / 10.0)), formatea(QVariant(i / 10.0), Euros));
            EXPECT_EQ(filas[i - 1], esperada) << i;
        }
        // The grid is lower than its rows: the last one is reached by scrolling.
        QCoreApplication::processEvents();
        const QModelIndex ultima = rejilla.model()->index(c.tipos - 1, 0);
        EXPECT_GT(rejilla.verticalScrollBar()->maximum(), 0);
        rejilla.scrollTo(ultima);
        EXPECT_TRUE(rejilla.viewport()->rect().contains(rejilla.visualRect(ultima)));
        // Shown again with fewer rates, the rows beyond them go.
        EXPECT_EQ(filas_mostradas(rejilla, c.ticket, 2).size(), 2);
    }
}

// A purchase of thousands shows its base and quota whole: the columns grow to the widest amount.
TEST(RejillaBases, AQuotaOfThousandsShowsWhole)
{
    vp().MonedaPrincipal = Euros;
    RejillaBases rejilla;
    rejilla.resize(640, 100);
    rejilla.show();
    rejilla.muestra(std::vector<BaseFactura>{base_factura("31.250,00", "6.562,50", "1.625,00")});
    QCoreApplication::processEvents();
    EXPECT_EQ(prueba::textos_cortados(&rejilla), QStringList());
}

// Squeezed by its neighbours to the least its layout allows, the grid keeps every column in sight:
// as it opens, once a column grows to an amount of thousands, and with more rates than its height
// shows, beside its vertical scroll bar.
TEST(RejillaBases, SqueezedByItsLayoutItKeepsEveryColumnInSight)
{
    vp().MonedaPrincipal = Euros;
    const BaseFactura miles = base_factura("1.231.250,00", "258.562,50", "64.025,00");
    const struct {
        const char* caso;
        std::function<void(RejillaBases&)> muestra;
    } casos[] = {
        {"empty", [](RejillaBases&) {}},
        {"amounts of thousands", [&](RejillaBases& r) { r.muestra(std::vector<BaseFactura>{miles}); }},
        {"twelve rates", [](RejillaBases& r) { filas_mostradas(r, false, 12); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget ventana;
        auto* capa = new QHBoxLayout(&ventana);
        auto* rejilla = new RejillaBases(&ventana);
        rejilla->setMaximumHeight(px(1500));
        capa->addWidget(rejilla, 1);
        capa->addWidget(new QLabel(QString(60, QLatin1Char('M')), &ventana));
        ventana.resize(ventana.minimumSizeHint());
        ventana.show();
        QCoreApplication::processEvents();
        c.muestra(*rejilla);
        QCoreApplication::processEvents();
        ventana.resize(ventana.minimumSizeHint());
        QCoreApplication::processEvents();
        EXPECT_EQ(rejilla->horizontalScrollBar()->maximum(), 0) << rejilla->width();
        const int ultima = rejilla->model()->columnCount() - 1;
        EXPECT_LE(rejilla->columnViewportPosition(ultima) + rejilla->columnWidth(ultima), rejilla->viewport()->width());
        EXPECT_EQ(prueba::textos_cortados(rejilla), QStringList());
    }
}

}  // namespace
}  // namespace tpv
