#pragma once
// The invoice's policy both invoice windows share, on their side's layer (`Lado`: the sales
// layer of frmFacVentas, the purchase layer of frmFacCompras): a stored invoice or note shown
// through rules/operaciones/vista_factura.h (the delivery notes it takes in opened out among its lines and
// added to its totals), the label of a document taken into another ("NO FACTURADO" or its
// "Documento"), and its receipts tab (pestana_recibos.h): the stored receipts listed, a new
// document's schedule shown from what its save will write (`RecibosGuardado::Plazos`: an edited
// one lays its unpaid receipts out again when saved, the paid kept), F6 and F8, the double click,
// and the deletion's second question, whose answer says whether the receipts go with it.
//
// A stored document that is being changed keeps its stored receipts listed, their sums against
// the total as it now stands: what the save writes for it is laid out around the paid ones, not
// a fresh schedule.
//
// Defined in ventana_factura.cpp for the two sides' layers.

#include "documents/pestana_recibos.h"
#include "rules/operaciones/almacen_documentos.h"
#include "rules/operaciones/vista_factura.h"

#include <memory>

class QLabel;

namespace tpv {

template <class Lado>
class VentanaFactura : public Lado {
public:
    using Lado::Lado;
    ~VentanaFactura() override;

    // ---- receipts
    // Prints the receipt chosen in the receipts list through the first print format of the
    // treasury table (F8).
    void imprime_recibo();
    // Opens the receipt chosen in its list (F6).
    void abre_recibo();

    // ---- controls
    QLabel* etiFacturado() const { return facturado_; }

protected:
    // The receipts list is the list of rows 0.
    static constexpr int ListaRecibos = 0;

    // Builds the label "etiFacturado" at row `fila`, column `columna` (two columns wide) of the
    // tab `comerciales`, and the receipts' buttons under the list of the tab `recibos`, the list
    // summed by `suma`. The window calls it from its `completa_cabecera`.
    void pon_pestanas_factura(int comerciales, int fila, int columna, int recibos, SumaDeRecibos suma);
    // What the window shows of a stored invoice beyond its lines and receipts (the tickets).
    virtual void vista_mostrada(const VistaFactura&) {}

    void muestra_documento(const Documento& documento) override;
    void rellena_nuevo() override;
    bool tecla_propia(QObject* objeto, QKeyEvent* e) override;
    bool confirma_eliminacion() override;
    std::optional<std::int32_t> elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero) override;
    ResultadoGuardado guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                       const std::optional<Documento>& leido) override;
    void abre_fila(int indice, const QString& clave) override;
    void limpia_propio() override;
    QList<AlbaranTotales> albaranes_incluidos() const override { return albaranes_; }
    void totales_calculados() override;

private:
    double total() const;
    int moneda() const;

    QLabel* facturado_ = nullptr;
    QList<AlbaranTotales> albaranes_;  // the delivery notes the document shown takes in
    std::unique_ptr<PestanaRecibos> recibos_;
    // The stored receipts of the document shown, as read: a deletion with its receipts deletes
    // them only while they are still these. None when they could not be read.
    std::optional<std::vector<MovimientoTesoreria>> recibos_leidos_;
};

}  // namespace tpv
