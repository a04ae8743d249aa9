#include "stats/grafico_acumulados.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>

namespace tpv {

QStringList entradas_tipo_grafico()
{
    return {QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"), QStringLiteral("Paso")};
}

GraficoAcumulados::GraficoAcumulados(QWidget* padre) : QChartView(padre)
{
    setObjectName(QStringLiteral("graAcumulados"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    setFocusPolicy(Qt::StrongFocus);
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

    auto* eje_x = new QBarCategoryAxis;
    eje_x->append(etiquetas_);
    // More months than fit side by side stand upright.
    if (n > 6)
        eje_x->setLabelsAngle(-90);
    c->addAxis(eje_x, Qt::AlignBottom);
    s->attachAxis(eje_x);

    auto* eje_y = new QValueAxis;
    eje_y->setRange(menor, mayor);
    eje_y->applyNiceNumbers();
    eje_y->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(eje_y, Qt::AlignLeft);
    s->attachAxis(eje_y);
}

}  // namespace tpv
