#pragma once
// The documents tab of a record window: the frame (marco_estadisticas.h) with the rows of the
// window's descriptor (rules/informes/documentos_ficha.h), the window's combo "Mostrar Documentos:"
// (`comTipDocumentos`, made by the master base) before the filters, and under the list the
// figure of the selected rows and of all rows, each in the principal currency and, while the
// company works in two currencies, in the other one (an article's figures are quantities).
//
// F5 fills the list over the open company or every company file; F6, a double click or Enter
// open the selected row in the window that keeps its kind (a row read from another company's
// file is not opened: the operator is told which company holds it); F8 and F9 print. Choosing a
// kind, the date range or the other companies' box empties the list; the captions of the figures
// follow the combo. The figures are numbers held beside the rows, the rows are the fill's
// compact rows (the list's source), never texts carried from one place to another.

#include "rules/informes/documentos_ficha.h"
#include "stats/marco_estadisticas.h"

#include <QList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;

namespace tpv {

// The tab's toolbar: "actualizar" ("Actualizar (F5)"), "ver" ("Ver Documento (F6)"), "imprimir"
// ("Imprimir  (F8)") and "imprimir seleccion" ("Imprimir Selección (F9)").
QList<BotonMarco> botones_documentos();

class PestanaDocumentos : public MarcoEstadisticas {
    Q_OBJECT
public:
    PestanaDocumentos(FicheroMaestro& ventana, const DescripcionDocumentos& descripcion, QWidget* padre = nullptr);

    const DescripcionDocumentos& descripcion() const { return d_; }
    QComboBox* comTipDocumentos() const { return combo_; }
    // The figure of all rows and of the selected rows: each caption (it follows the combo), the
    // figure, and the figure in the other currency (shown while the company works in two).
    QLabel* rotuloTotal() const { return rotuloTotal_; }
    QLabel* etiTotal() const { return total_; }
    QLabel* etiTotalOtra() const { return totalOtra_; }
    QLabel* rotuloSeleccion() const { return rotuloSeleccion_; }
    QLabel* etiSeleccion() const { return seleccion_; }
    QLabel* etiSeleccionOtra() const { return seleccionOtra_; }

    // The rows of the last fill (null once the list was emptied).
    const TablaDocumentos* tabla() const { return tabla_.get(); }
    // The figures shown, as numbers; none while their labels are empty.
    std::optional<double> cifra_total() const { return cifraTotal_; }
    std::optional<double> cifra_seleccion() const { return cifraSeleccion_; }

    // Opens the selected row's document or movement in its window.
    void abre_documento();

protected:
    void rellena() override;
    void imprime(bool seleccion) override;
    void vacia() override;
    bool tecla_propia(int tecla) override;
    void boton_propio(const QString& clave) override;

private:
    void muestra(std::shared_ptr<TablaDocumentos> t);
    void ajusta_anchos();
    void pon_rotulos();
    void pon_cifra(QLabel* principal, QLabel* otra, const std::optional<double>& x);
    void pon_seleccion();
    bool todos() const;

    const DescripcionDocumentos& d_;
    std::shared_ptr<TablaDocumentos> tabla_;
    std::optional<double> cifraTotal_;
    std::optional<double> cifraSeleccion_;
    QComboBox* combo_ = nullptr;
    QLabel* rotuloTotal_;
    QLabel* total_;
    QLabel* totalOtra_;
    QLabel* rotuloSeleccion_;
    QLabel* seleccion_;
    QLabel* seleccionOtra_;
};

}  // namespace tpv
