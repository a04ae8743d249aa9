/*
 * Fills, prints and empties a record window's list of concepts and their values. A fill reads the
 * frame's filter, lets ejecuta call the calculation for the company files it visits, and passes
 * the sums to muestra, which keeps the values and builds the list's row source from them. The rows
 * shown and valores_ therefore come from one calculation and share their order. Emptying clears
 * valores_ and leaves the captions of the columns.
 */
#include "stats/pestana_estadisticas.h"

#include "base/error.h"
#include "base/variables.h"
#include "platform/errores.h"
#include "rules/informes/columnas_listado.h"
#include "rules/numeros/conversiones.h"
#include "shell/vista_listado.h"

#include <QToolBar>

#include <memory>

namespace tpv {

namespace {

// The rows of the list: each row's texts, and the values numbers and dates sort by.
class FilasEstadisticas : public OrigenFilas {
public:
    FilasEstadisticas(QStringList titulos, QList<ValorEstadistica> valores)
        : titulos_(std::move(titulos)), valores_(std::move(valores))
    {
    }
    int filas() const override { return static_cast<int>(titulos_.size()); }
    QString celda(int fila, int columna) const override
    {
        return columna == 0 ? titulos_.at(fila) : texto_valor(valores_.at(fila));
    }
    // A null QVariant for captions and for rows without a value means there is no typed key to
    // sort by; counts, dates and numbers keep their own type, so 9 comes before 10, which texts
    // would not give.
    QVariant valor_orden(int fila, int columna) const override
    {
        const ValorEstadistica& v = valores_.at(fila);
        if (columna == 0 || v.vacio)
            return {};
        switch (v.clase) {
        case ClaseFila::Cuenta: return QVariant(v.cuenta);
        case ClaseFila::Fecha: return QVariant(v.fecha);
        default: return QVariant(v.numero);
        }
    }

private:
    QStringList titulos_;
    QList<ValorEstadistica> valores_;
};

}  // namespace

PestanaEstadisticas::PestanaEstadisticas(FicheroMaestro& ventana, const DescripcionEstadisticas& descripcion,
                                         QWidget* padre)
    : MarcoEstadisticas(ventana, true, 0, botones_estadisticas(), padre), d_(descripcion)
{
    lista()->setObjectName(QStringLiteral("lvEstadisticas"));
    barra()->setObjectName(QStringLiteral("toolEstadisticas"));
    // Puts the column captions in place before the first fill; inside a constructor the call
    // reaches this class's own vacia.
    vacia();
}

QVariant PestanaEstadisticas::codigo_filtro() const
{
    // An article's sources compare its code as text; any other record's, as a number.
    SeleccionFuente seleccion = SeleccionFuente::Todas;
    // An article source wins wherever it stands; otherwise the first source that is not Todas
    // decides. Todas, then Articulo, gives Articulo.
    for (const FuenteEstadistica& f : d_.fuentes)
        if (f.seleccion == SeleccionFuente::Articulo || seleccion == SeleccionFuente::Todas)
            seleccion = f.seleccion;
    return codigo_fuente(seleccion, codigo());
}

QList<ColumnaListado> PestanaEstadisticas::columnas() const
{
    // With serie B the longest concepts need a wider first column.
    const bool serieB = vp().ModoBActivo;
    return {ColumnaListado{d_.titulo_concepto, serieB ? d_.ancho_concepto_b : d_.ancho_concepto, false},
            ColumnaListado{d_.titulo_valor, d_.ancho_valor, true}};
}

void PestanaEstadisticas::muestra(const CalculoEstadisticas& c)
{
    valores_ = c.valores();
    QStringList titulos;
    for (int i : c.filas())
        titulos << d_.filas.at(i).titulo;
    FilasListado f;
    f.columnas = columnas();
    f.origen = std::make_shared<FilasEstadisticas>(titulos, valores_);
    lista()->pon(std::move(f));
    // The concepts are never cut: the column is widened to the longest in the list's font.
    const int ancho = lista()->columnWidth(0);
    // Fitting to the contents can also narrow the column, so the width set by the descriptor is
    // restored as the minimum.
    lista()->resizeColumnToContents(0);
    if (lista()->columnWidth(0) < ancho)
        lista()->setColumnWidth(0, ancho);
}

void PestanaEstadisticas::rellena()
{
    CalculoEstadisticas calculo(d_, vp().ModoBActivo);
    FiltroEstadistica filtro;
    try {
        filtro = this->filtro();
    } catch (const ErrorTPV& e) {
        // The rows stand with their captions and no value.
        muestra(calculo);
        informa_error(e);
        return;
    }
    filtro.codigo = codigo_filtro();
    const ResultadoRelleno r = ejecuta(calculo.consultas_por_fichero(), [&](const PasoRelleno& p) {
        calculo.suma_fichero(p.db, filtro, p.empresa.esquema, p.avance, p.cancelado);
    });
    // Without access the sums are dropped and valores_ is not replaced, since muestra is not
    // reached.
    if (!r.acceso)
        return;
    muestra(calculo);
    lista()->setFocus(Qt::OtherFocusReason);
}

void PestanaEstadisticas::imprime(bool seleccion)
{
    imprime_lista(titulo_estadisticas(d_, codigo(), nombre()), seleccion);
}

void PestanaEstadisticas::vacia()
{
    valores_.clear();
    FilasListado f;
    f.columnas = columnas();
    lista()->pon(std::move(f));
}

}  // namespace tpv
