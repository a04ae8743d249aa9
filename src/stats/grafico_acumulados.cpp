#include "stats/grafico_acumulados.h"

#include "rules/numeros/conversiones.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tpv {

namespace {

// The value axis from `menor` to `mayor` at Qt's own round steps, each step written by
// `formatea`: a value axis of Qt writes its numbers by a locale ("5000" beside "15.000" in
// Spanish), so the steps are the boundaries of a category axis that carries the program's
// texts, the lowest one on a first category of no width.
void pon_valores(QCategoryAxis* eje, double menor, double mayor)
{
    QValueAxis redondo;
    redondo.setRange(menor, mayor);
    redondo.applyNiceNumbers();
    const double desde = redondo.min();
    const double hasta = redondo.max();
    const int marcas = std::max(2, redondo.tickCount());
    eje->setRange(desde, hasta);
    eje->setStartValue(desde);
    eje->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < marcas; ++i) {
        const double v = desde + (hasta - desde) * i / (marcas - 1);
        eje->append(formatea(v), v);
    }
}

}  // namespace

QStringList entradas_tipo_grafico()
{
    return {QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"), QStringLiteral("Paso")};
}

GraficoAcumulados::GraficoAcumulados(QWidget* padre) : QChartView(padre)
{
    setObjectName(QStringLiteral("graAcumulados"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    setFocusPolicy(Qt::StrongFocus);
    connect(chart(), &QChart::plotAreaChanged, this, [this] { pon_etiquetas_mes(); });
    dibuja();
}

void GraficoAcumulados::pon_filas(const QStringList& etiquetas, const QList<double>& valores)
{
    const qsizetype n = std::min(etiquetas.size(), valores.size());
    etiquetas_ = etiquetas.mid(0, n);
    valores_ = valores.mid(0, n);
    dibuja();
}

bool GraficoAcumulados::pon_tipo(const QString& entrada)
{
    static const TipoGrafico tipos[] = {TipoGrafico::Barras, TipoGrafico::Lineas, TipoGrafico::Area, TipoGrafico::Paso};
    const qsizetype i = entradas_tipo_grafico().indexOf(entrada);
    if (i < 0)
        return false;
    pon_tipo(tipos[i]);
    return true;
}

void GraficoAcumulados::pon_tipo(TipoGrafico tipo)
{
    if (tipo == tipo_)
        return;
    tipo_ = tipo;
    dibuja();
}

QAbstractSeries* GraficoAcumulados::serie() const
{
    const QList<QAbstractSeries*> s = chart()->series();
    return s.isEmpty() ? nullptr : s.constFirst();
}

void GraficoAcumulados::dibuja()
{
    QChart* c = chart();
    c->removeAllSeries();  // deletes them, and the lines of an area with it (below)
    ejeMeses_ = nullptr;
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;  // the chart gives a removed axis back
    }
    if (valores_.isEmpty())
        return;

    const int n = int(valores_.size());
    double menor = 0, mayor = 0;  // the axis always holds zero
    for (double v : valores_) {
        menor = std::min(menor, v);
        mayor = std::max(mayor, v);
    }
    if (menor == mayor)
        mayor = 1;

    QAbstractSeries* s = nullptr;
    switch (tipo_) {
    case TipoGrafico::Barras: {
        auto* barras = new QBarSeries;
        auto* conjunto = new QBarSet(QString());
        for (double v : valores_)
            conjunto->append(v);
        barras->append(conjunto);
        s = barras;
        break;
    }
    case TipoGrafico::Lineas: {
        auto* linea = new QLineSeries;
        for (int i = 0; i < n; ++i)
            linea->append(i, valores_[i]);
        s = linea;
        break;
    }
    case TipoGrafico::Area: {
        // Between the line of the values and the line of zero, so that a negative month hangs
        // below the axis as a bar would.
        auto* arriba = new QLineSeries;
        auto* abajo = new QLineSeries;
        for (int i = 0; i < n; ++i) {
            arriba->append(i, valores_[i]);
            abajo->append(i, 0);
        }
        // An area series does not own its lines: they go with it as its children.
        auto* area = new QAreaSeries(arriba, abajo);
        arriba->setParent(area);
        abajo->setParent(area);
        s = area;
        break;
    }
    case TipoGrafico::Paso: {
        // Each month's value held across the month's width, a vertical step between months.
        auto* paso = new QLineSeries;
        for (int i = 0; i < n; ++i) {
            paso->append(i - 0.5, valores_[i]);
            paso->append(i + 0.5, valores_[i]);
        }
        s = paso;
        break;
    }
    }
    c->addSeries(s);

    // Month i stands at i, each month one unit wide, as on a bar chart's own category axis.
    ejeMeses_ = new QCategoryAxis;
    ejeMeses_->setRange(-0.5, n - 0.5);
    ejeMeses_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    c->addAxis(ejeMeses_, Qt::AlignBottom);
    s->attachAxis(ejeMeses_);
    mesesDerechos_ = false;
    pasoMeses_ = 0;
    pon_etiquetas_mes();

    auto* eje_y = new QCategoryAxis;
    pon_valores(eje_y, menor, mayor);
    c->addAxis(eje_y, Qt::AlignLeft);
    s->attachAxis(eje_y);
}

void GraficoAcumulados::pon_etiquetas_mes()
{
    if (!ejeMeses_)
        return;
    const int n = int(etiquetas_.size());
    const QFontMetricsF letra(ejeMeses_->labelsFont());
    qreal ancho = 0;
    for (const QString& e : etiquetas_)
        ancho = std::max(ancho, letra.horizontalAdvance(e));
    const qreal alto = letra.lineSpacing();
    const qreal plano = chart()->plotArea().width();
    // Flat when every text fits beside the next with a gap of a line's height. Flat texts take
    // more room at the plot's ends than upright ones, so going back to flat asks for that room
    // too: the choice never swings between two layouts. Upright, a text is a line's height wide
    // and asks twice that, the axis's own margins around it included.
    const bool desde_derechos = mesesDerechos_ || pasoMeses_ == 0;
    const bool derechos = n * (ancho + alto) > plano - (desde_derechos ? ancho : 0);
    const qreal porMes = plano / n;
    const int paso = !derechos ? 1 : porMes > 0 ? int(std::min<qreal>(n, std::ceil(2 * alto / porMes))) : n;
    if (derechos == mesesDerechos_ && paso == pasoMeses_)
        return;
    mesesDerechos_ = derechos;
    pasoMeses_ = std::max(1, paso);
    for (const QString& e : ejeMeses_->categoriesLabels())
        ejeMeses_->remove(e);
    ejeMeses_->setStartValue(-0.5);
    for (int i = 0; i < n; i += pasoMeses_)
        ejeMeses_->append(etiquetas_[i], i);
    ejeMeses_->setLabelsAngle(derechos ? -90 : 0);
}

}  // namespace tpv
