#pragma once
// frmFacCompras: the purchase invoices ("Facturas de Compra") and the serie B purchase notes
// ("Notas de Compra"), one window for both, the type chosen by `NombreDocumento` before it is
// shown (the menu's "&Facturas de Compra" and "&Notas de Compra", `abre_ficha`, the conversion's
// "Nuevo Documento"). A note window works the same whether serie B is on or off: only the menu
// entry follows it.
//
// The window is the invoice's policy (documents/ventana_factura.h: the delivery notes it takes in
// opened out in its currency, "NO FACTURADO", the payments tab "&Pagos") on the purchase layer
// (documents/ventana_compra.h: the supplier's data, its discount group and tax regime for the
// lines, the purchase line entry and totals), described by `descripcion_factura_compra(tipo)`.
// What it stores goes through the one store: stock, last purchase price, average cost and, with
// `ActualizarPVP`, the sale prices; the payments of a new document from the totals as they are
// when it is saved, an edited one's unpaid payments laid out again and the paid kept.
//
// "Pte. Pago:" is what the paid payments leave of the total. Leaving a new or a changed document
// (invoice or note) asks first, and a save that then refuses stops the leaving.

#include "documents/ventana_compra.h"
#include "documents/ventana_factura.h"

namespace tpv {

// The invoice's or the note's description (`TipoFacturasCompra`, `TipoNotasCompra`), from one
// definition; any other name gives the invoice's.
const DescripcionDocumento& descripcion_factura_compra(const QString& tipo);

class frmFacCompras : public VentanaFactura<VentanaCompra> {
    Q_OBJECT

public:
    explicit frmFacCompras(QWidget* padre = nullptr);
    ~frmFacCompras() override;

protected:
    void completa_cabecera(QGridLayout* cabecera) override;
};

// Registers "frmFacCompras", which the main window's purchase invoice and note entries open.
void registra_ventana_facturas_compra();

}  // namespace tpv
