#pragma once
// The statistics tab of a record window: the frame (marco_estadisticas.h) with the rows of the
// window's descriptor (rules/informes/estadisticas.h). F5 fills the list over the open company or every
// company file; F8 and F9 print it.

#include "rules/informes/columnas_listado.h"
#include "rules/informes/estadisticas.h"
#include "stats/marco_estadisticas.h"

#include <QList>

namespace tpv {

class PestanaEstadisticas : public MarcoEstadisticas {
    Q_OBJECT
public:
    PestanaEstadisticas(FicheroMaestro& ventana, const DescripcionEstadisticas& descripcion, QWidget* padre = nullptr);

    const DescripcionEstadisticas& descripcion() const { return d_; }
    // The values of the last fill, one per row shown (empty after the list was emptied).
    const QList<ValorEstadistica>& valores() const { return valores_; }

protected:
    void rellena() override;
    void imprime(bool seleccion) override;
    void vacia() override;

private:
    void muestra(const CalculoEstadisticas& c);
    QList<ColumnaListado> columnas() const;
    // The record's code as the sources compare it: a whole number for a party, a zone or a
    // family, the text for an article, nothing for the company.
    QVariant codigo_filtro() const;

    const DescripcionEstadisticas& d_;
    QList<ValorEstadistica> valores_;
};

}  // namespace tpv
