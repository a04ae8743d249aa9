#pragma once
// The monthly accumulations tab of a record window: the frame (marco_estadisticas.h) with the
// month rows of the window's descriptor (rules/informes/acumulados.h), "Suma" and "Media Mensual", and
// the chart of one series. F5 fills the table over the open company or every company file; F2
// shows the table and F3 the chart with its two combos ("Datos a mostrar:", "Tipo de Gráfico:");
// F8 and F9 print the table. Switching the view neither fills nor redraws; the chart is drawn at
// the end of a fill and on every choice of series, from the fill's numbers.

#include "rules/informes/acumulados.h"
#include "stats/marco_estadisticas.h"

#include <QList>

class QComboBox;
class QLabel;

namespace tpv {

class GraficoAcumulados;

// The tab's toolbar: "tabla" ("Tabla (F2)"), "grafico" ("Gráfico (F3)"), "actualizar",
// "imprimir" and "imprimir seleccion" ("Imprimir Selección (F9)").
QList<BotonMarco> botones_acumulados();

class PestanaAcumulados : public MarcoEstadisticas {
    Q_OBJECT
public:
    PestanaAcumulados(FicheroMaestro& ventana, const DescripcionAcumulados& descripcion, QWidget* padre = nullptr);

    const DescripcionAcumulados& descripcion() const { return d_; }
    // The figures of the last fill (no month rows after the tab was emptied).
    const TablaAcumulados& tabla() const { return tabla_; }
    GraficoAcumulados* grafico() const { return grafico_; }
    QComboBox* comAcumulados1() const { return series_; }
    QComboBox* comAcumulados2() const { return tipos_; }
    bool vista_grafico() const { return vistaGrafico_; }

    void muestra_tabla();
    void muestra_grafico();
    // The chart of the series chosen, from the month rows of the last complete fill.
    void dibuja_grafico();

protected:
    void rellena() override;
    void imprime(bool seleccion) override;
    void vacia() override;
    bool tecla_propia(int tecla) override;
    void boton_propio(const QString& clave) override;

private:
    void pon_tabla(TablaAcumulados t, bool completa);
    void pon_series(const QStringList& series);
    void pon_vista(bool grafico);
    QVariant codigo_filtro() const;

    const DescripcionAcumulados& d_;
    TablaAcumulados tabla_;
    bool completa_ = false;
    bool vistaGrafico_ = false;
    GraficoAcumulados* grafico_;
    QWidget* ladoGrafico_;
    QComboBox* series_;
    QComboBox* tipos_;
    QLabel* etiSeries_;
    QLabel* etiTipos_;
};

}  // namespace tpv
