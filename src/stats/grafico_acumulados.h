#pragma once
// The chart of the accumulations tabs: one series of numbers over the month rows, drawn as
// vertical bars, lines, an area or steps (a line that holds each month's value across its
// width), with the month texts along the bottom. It is given the numbers themselves, never
// texts to read back, and its row count is never below zero: emptied, it has no rows.
// The month texts are always whole: they lie flat where they fit side by side, stand upright
// where they do not, and where even upright they would not fit only every n-th month is
// written; that is decided again whenever the room for the plot changes. The values along the
// left are written as the program writes numbers (`formatea`).

#include <QChartView>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractSeries;
class QCategoryAxis;

namespace tpv {

// The chart types of the chart-type combo, by their codes.
enum class TipoGrafico { Barras = 1, Lineas = 3, Area = 5, Paso = 7 };

// The combo's entries in order: "B. Verticales", "Líneas", "Area", "Paso".
QStringList entradas_tipo_grafico();

class GraficoAcumulados : public QChartView {
    Q_OBJECT
public:
    explicit GraficoAcumulados(QWidget* padre = nullptr);

    // One row per label and value (the shorter list decides), drawn in the current type.
    void pon_filas(const QStringList& etiquetas, const QList<double>& valores);
    void vacia() { pon_filas({}, {}); }
    int filas() const { return int(valores_.size()); }
    const QList<double>& valores() const { return valores_; }
    const QStringList& etiquetas() const { return etiquetas_; }

    // The type of a combo entry; an entry that is none of the four changes nothing (false).
    bool pon_tipo(const QString& entrada);
    void pon_tipo(TipoGrafico tipo);
    TipoGrafico tipo() const { return tipo_; }

    // The series drawn (null without rows).
    QAbstractSeries* serie() const;

private:
    void dibuja();
    // The month texts for the room the plot has now: flat or upright, and which of them.
    void pon_etiquetas_mes();

    QStringList etiquetas_;
    QList<double> valores_;
    TipoGrafico tipo_ = TipoGrafico::Barras;
    QCategoryAxis* ejeMeses_ = nullptr;  // null without rows
    bool mesesDerechos_ = false;
    int pasoMeses_ = 0;  // every how many months a text is written; 0 before the first
};

}  // namespace tpv
