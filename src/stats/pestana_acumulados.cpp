/*
 * Turns the accumulation figures of one record into a list of month rows and a chart of one
 * series. A fill builds a fresh calculation, adds the company files to it inside the frame's walk,
 * and hands the resulting table to the list and, after a complete fill, to the chart. The last
 * table and its complete flag are the state that the list, the chart and the emptying depend on,
 * so the two change together. F2 and F3 take the same way as their buttons, through the frame's
 * key dispatch and back to this class, and switch the view without calculating.
 */
#include "stats/pestana_acumulados.h"

#include "base/variables.h"
#include "rules/informes/columnas_listado.h"
#include "rules/numeros/conversiones.h"
#include "shell/vista_listado.h"
#include "stats/grafico_acumulados.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace tpv {

namespace {

// The width of "Mes y Año": the longest month row ("septiembre 2004") and a margin.
constexpr int AnchoMes = 1900;

// The rows of the list from the fill's numbers: the month rows and, after a complete fill,
// "Suma" and "Media Mensual"; numbers sort as numbers and months in calendar order.
class FilasAcumulados : public OrigenFilas {
public:
    // Keeps a table of its own, so clearing or replacing the tab's `tabla_` later does not change
    // the rows the list is reading.
    FilasAcumulados(TablaAcumulados t, bool completa) : t_(std::move(t)), completa_(completa) {}
    // With 12 month rows a complete table has 14 rows: 0 to 11 the months, 12 the sum, 13 the
    // mean. An incomplete one ends at row 11, so no row index leads to a sum or mean of partial
    // figures.
    int filas() const override { return t_.filas_mes() + (completa_ ? 2 : 0); }
    QString celda(int fila, int columna) const override
    {
        // The caption takes column 0, so the figures are shifted by one: list column 3 reads
        // figure 2 of the table.
        return columna == 0 ? t_.texto_fila(fila) : t_.celda(fila, columna - 1);
    }
    QVariant valor_orden(int fila, int columna) const override
    {
        // Months sort by a number that grows with the row, since their names would sort
        // alphabetically. The sum and mean rows belong to no month and give an invalid value.
        if (columna == 0)
            return fila < t_.filas_mes() ? QVariant(t_.primer + fila) : QVariant();
        // `value` gives 0 for an index past the end, so a row with fewer figures than columns
        // sorts as zero instead of reading out of range.
        const QList<double>& v = fila < t_.filas_mes() ? t_.meses[fila] : (fila == t_.filas_mes() ? t_.suma : t_.media);
        return v.value(columna - 1);
    }

private:
    TablaAcumulados t_;
    bool completa_;
};

// The order must match `celda`: the month first, then the table's columns as they come.
QList<ColumnaListado> columnas_lista(const TablaAcumulados& t)
{
    QList<ColumnaListado> c{ColumnaListado{TextoMesAnyo, AnchoMes, false}};
    for (const ColumnaAcumulados& a : t.columnas)
        c.append(ColumnaListado{a.titulo, a.ancho, true});
    return c;
}

}  // namespace

QList<BotonMarco> botones_acumulados()
{
    // "tabla" and "grafico" are compared letter by letter in `boton_propio` and sent by
    // `tecla_propia`; a change here needs the same change there.
    return {{QStringLiteral("tabla"), QStringLiteral("Tabla (F2)"), QStringLiteral("view-list-details"), QStringLiteral("F2")},
            {QStringLiteral("grafico"), QStringLiteral("Gráfico (F3)"), QStringLiteral("office-chart-bar"), QStringLiteral("F3")},
            {QStringLiteral("actualizar"), QStringLiteral("Actualizar (F5)"), QStringLiteral("view-refresh"), QStringLiteral("F5")},
            {QStringLiteral("imprimir"), QStringLiteral("Imprimir (F8)"), QStringLiteral("document-print"), QStringLiteral("F8")},
            {QStringLiteral("imprimir seleccion"), QStringLiteral("Imprimir Selección (F9)"),
             QStringLiteral("document-print-preview"), QStringLiteral("F9")}};
}

// The descriptor is kept by reference, so it must outlive the tab.
PestanaAcumulados::PestanaAcumulados(FicheroMaestro& ventana, const DescripcionAcumulados& descripcion, QWidget* padre)
    : MarcoEstadisticas(ventana, false, 1, botones_acumulados(), padre), d_(descripcion)
{
    lista()->setObjectName(QStringLiteral("lvAcumulados"));
    barra()->setObjectName(QStringLiteral("toolAcumulados"));

    // The chart stands where the list does, the two combos to its right.
    ladoGrafico_ = new QWidget(this);
    auto* h = new QHBoxLayout(ladoGrafico_);
    h->setContentsMargins(0, 0, 0, 0);
    grafico_ = new GraficoAcumulados(ladoGrafico_);
    h->addWidget(grafico_, 1);
    auto* derecha = new QVBoxLayout;
    etiSeries_ = new QLabel(QStringLiteral("Datos a mostrar:"), ladoGrafico_);
    etiSeries_->setObjectName(QStringLiteral("etiAcumulados0"));
    series_ = new QComboBox(ladoGrafico_);
    series_->setObjectName(QStringLiteral("comAcumulados1"));
    etiTipos_ = new QLabel(QStringLiteral("Tipo de Gráfico:"), ladoGrafico_);
    etiTipos_->setObjectName(QStringLiteral("etiAcumulados1"));
    tipos_ = new QComboBox(ladoGrafico_);
    tipos_->setObjectName(QStringLiteral("comAcumulados2"));
    tipos_->addItems(entradas_tipo_grafico());
    for (QWidget* w : {static_cast<QWidget*>(etiSeries_), static_cast<QWidget*>(series_),
                       static_cast<QWidget*>(etiTipos_), static_cast<QWidget*>(tipos_)})
        derecha->addWidget(w);
    derecha->addStretch(1);
    h->addLayout(derecha);
    // List and chart area share this layout; `pon_vista` hides one of them and the other gets the
    // room.
    cuerpo()->addWidget(ladoGrafico_, 1);

    // The columns and the series are those of serie B as it is when the window loads.
    tabla_ = disposicion_acumulados(d_.series, vp().ModoBActivo);
    pon_series(tabla_.series);
    connect(series_, &QComboBox::currentIndexChanged, this, [this] { dibuja_grafico(); });
    connect(tipos_, &QComboBox::currentTextChanged, grafico_, [this](const QString& t) { grafico_->pon_tipo(t); });
    pon_vista(false);
    // Comes last because it needs the columns of `tabla_` and an existing chart.
    vacia();
}

// Refills the combo only when its captions differ, so a new fill with the same series keeps the
// user's choice: with index 2 chosen, F5 leaves it at 2. When the captions change, the choice goes
// back to the first.
void PestanaAcumulados::pon_series(const QStringList& series)
{
    QStringList actuales;
    for (int i = 0; i < series_->count(); ++i)
        actuales << series_->itemText(i);
    if (actuales == series)
        return;
    // Without the blocker, clearing and refilling would fire the index signal and redraw the chart
    // from `tabla_`, which during a fill still holds the previous table.
    const QSignalBlocker b(series_);
    series_->clear();
    series_->addItems(series);
    series_->setCurrentIndex(series.isEmpty() ? -1 : 0);
}

// `vistaGrafico_` remembers the view so that the end of a fill can give the focus back to it. A
// hidden tab changes view without taking the focus.
void PestanaAcumulados::pon_vista(bool grafico)
{
    vistaGrafico_ = grafico;
    lista()->setVisible(!grafico);
    ladoGrafico_->setVisible(grafico);
    // The keys go on reaching the window from the view shown.
    if (isVisible()) {
        if (grafico)
            grafico_->setFocus(Qt::OtherFocusReason);
        else
            lista()->setFocus(Qt::OtherFocusReason);
    }
}

void PestanaAcumulados::muestra_tabla()
{
    pon_vista(false);
}

void PestanaAcumulados::muestra_grafico()
{
    pon_vista(true);
}

void PestanaAcumulados::dibuja_grafico()
{
    const int serie = series_->currentIndex();
    // After a stopped fill the old chart stays until a series is chosen; that choice comes through
    // here and empties it, as the table is no longer complete.
    if (!completa_ || serie < 0) {
        grafico_->vacia();
        return;
    }
    QStringList etiquetas;
    for (int f = 0; f < tabla_.filas_mes(); ++f)
        etiquetas << tabla_.texto_fila(f);
    grafico_->pon_filas(etiquetas, tabla_.valores_serie(serie));
}

void PestanaAcumulados::pon_tabla(TablaAcumulados t, bool completa)
{
    tabla_ = std::move(t);
    completa_ = completa;
    FilasListado f;
    f.columnas = columnas_lista(tabla_);
    // The row source receives a copy of the table, made after `tabla_` has its new content.
    f.origen = std::make_shared<FilasAcumulados>(tabla_, completa);
    lista()->pon(std::move(f));
}

QVariant PestanaAcumulados::codigo_filtro() const
{
    return codigo_acumulados(d_, codigo());
}

void PestanaAcumulados::rellena()
{
    // Read once before the walk, so the files are all added up under the same setting.
    const bool serie_b = vp().ModoBActivo;
    CalculoAcumulados calculo(d_, codigo_filtro(), QDate::currentDate(), serie_b);
    const ResultadoRelleno r = ejecuta(calculo.consultas_por_fichero(), [&](const PasoRelleno& p) {
        calculo.suma_fichero(p.db, p.empresa.esquema, p.avance, p.cancelado);
    });
    // A refused guard means nothing was read: the rows and the chart of the previous fill stay.
    if (!r.acceso)
        return;
    // A fill that stopped shows the months with what was read, without "Suma" and "Media
    // Mensual" (the note under the list says the figures are incomplete), and leaves the chart.
    TablaAcumulados t = calculo.tabla();
    // Must come before the next line, which moves the table away together with its series.
    pon_series(t.series);
    pon_tabla(std::move(t), r.completo());
    if (r.completo())
        dibuja_grafico();
    if (vistaGrafico_)
        grafico_->setFocus(Qt::OtherFocusReason);
    else
        lista()->setFocus(Qt::OtherFocusReason);
}

void PestanaAcumulados::imprime(bool seleccion)
{
    imprime_lista(titulo_acumulados(d_, codigo(), nombre()), seleccion);
}

void PestanaAcumulados::vacia()
{
    // The columns and the series stay; the rows and the chart go.
    tabla_.meses.clear();
    tabla_.suma.clear();
    tabla_.media.clear();
    // Has to fall with the rows, or choosing a series would draw a table that has no months.
    completa_ = false;
    FilasListado f;
    f.columnas = columnas_lista(tabla_);
    lista()->pon(std::move(f));
    grafico_->vacia();
}

// Goes through `pulsa` so that key and button run the same command; false tells the caller that
// the key was not used.
bool PestanaAcumulados::tecla_propia(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2: pulsa(QStringLiteral("tabla")); return true;
    case Qt::Key_F3: pulsa(QStringLiteral("grafico")); return true;
    default: return false;
    }
}

void PestanaAcumulados::boton_propio(const QString& clave)
{
    if (clave == QLatin1String("tabla"))
        muestra_tabla();
    else if (clave == QLatin1String("grafico"))
        muestra_grafico();
}

}  // namespace tpv
