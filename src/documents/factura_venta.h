#pragma once
// frmFacVentas: the sales invoices ("Facturas de Venta") and, in serie B, the sales notes
// ("Notas de Venta"), one window for both, the type chosen by `NombreDocumento` before it is
// shown (the menu's "&Facturación Directa" and "&Notas de Venta", `abre_ficha`). A note window
// opens only while serie B is on.
//
// The window is a sales window (documents/ventana_venta.h) described by
// `descripcion_factura(tipo)`: the header in four tabs, the line grid, the tax bases, the totals
// block, the tickets an invoice of the cash close took in and the receipts (collections for a
// note) are data, and the customer's conditions for the lines, the screen totals and the boxes'
// rules are the sales layer's; what stays here is the invoice's own policy: the delivery notes it
// takes in opened out among its lines and added to its totals, the "NO FACTURADO" label, the
// receipt schedule shown from what the rules compute, the receipts written with a new document
// and asked about when it is deleted, the receipt print (F8), and the receipt and ticket opened
// from their lists (F6, F7).
//
// Nothing typed is lost: leaving a new or a changed document (invoice or note) asks first, and a
// save that then refuses stops the leaving. Editing a stored document keeps its currency; only a
// new one takes the company's principal currency.

#include "documents/ventana_venta.h"
#include "rules/vista_factura.h"

#include <memory>

class QLabel;

namespace tpv {

class PestanaRecibos;

// The invoice's or the note's description (`TipoFacturasVenta`, `TipoNotasVenta`), from one
// definition; any other name gives the invoice's.
const DescripcionDocumento& descripcion_factura(const QString& tipo);

class frmFacVentas : public VentanaVenta {
    Q_OBJECT

public:
    explicit frmFacVentas(QWidget* padre = nullptr);
    ~frmFacVentas() override;

    // ---- receipts and tickets
    // Prints the receipt chosen in the receipts list through the first print format of the
    // treasury table (F8).
    void imprime_recibo();
    // Opens the receipt, or the ticket, chosen in its list (F6, F7).
    void abre_recibo();
    void abre_ticket();

    // ---- controls
    QLabel* etiFacturado() const { return facturado_; }

protected:
    bool disponible() const override;
    void completa_cabecera(QGridLayout* cabecera) override;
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
    void totales_calculados() override { calcula_vencimientos(); }

private:
    double total() const;
    int moneda_pantalla() const;
    // The receipts list of a new document: the schedule its save will write.
    void calcula_vencimientos();

    QLabel* facturado_ = nullptr;
    QList<AlbaranTotales> albaranes_;  // the delivery notes the document shown takes in
    std::unique_ptr<PestanaRecibos> recibos_;
};

// Registers "frmFacVentas", which the main window's invoice and note entries open.
void registra_ventana_facturas();

}  // namespace tpv
