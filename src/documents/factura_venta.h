#pragma once
// frmFacVentas: the sales invoices ("Facturas de Venta") and, in serie B, the sales notes
// ("Notas de Venta"), one window for both, the type chosen by `NombreDocumento` before it is
// shown (the menu's "&Facturación Directa" and "&Notas de Venta", `abre_ficha`). A note window
// opens only while serie B is on.
//
// The window is the invoice's policy (documents/ventana_factura.h: delivery notes opened out,
// "NO FACTURADO", the receipts tab) on the sales layer (documents/ventana_venta.h), described by
// `descripcion_factura(tipo)`: the header in four tabs, the line grid, the tax bases, the totals
// block, the tickets an invoice of the cash close took in and the receipts (collections for a
// note) are data, and the customer's conditions for the lines, the screen totals and the boxes'
// rules are the sales layer's; what stays here is the sales invoice's own: the tickets list and
// the ticket opened from it (F7).
//
// Nothing typed is lost: leaving a new or a changed document (invoice or note) asks first, and a
// save that then refuses stops the leaving. Editing a stored document keeps its currency; only a
// new one takes the company's principal currency.

#include "documents/ventana_factura.h"
#include "documents/ventana_venta.h"

namespace tpv {

// The invoice's or the note's description (`TipoFacturasVenta`, `TipoNotasVenta`), from one
// definition; any other name gives the invoice's.
const DescripcionDocumento& descripcion_factura(const QString& tipo);

class frmFacVentas : public VentanaFactura<VentanaVenta> {
    Q_OBJECT

public:
    explicit frmFacVentas(QWidget* padre = nullptr);
    ~frmFacVentas() override;

    // Opens the ticket chosen in its list (F7).
    void abre_ticket();

protected:
    bool disponible() const override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void vista_mostrada(const VistaFactura& vista) override;
    bool tecla_propia(QObject* objeto, QKeyEvent* e) override;
    void abre_fila(int indice, const QString& clave) override;
};

// Registers "frmFacVentas", which the main window's invoice and note entries open.
void registra_ventana_facturas();

}  // namespace tpv
