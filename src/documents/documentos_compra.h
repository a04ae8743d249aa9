#pragma once
// frmDocCompras: the supplier orders ("Pedidos a Proveedores") and purchase delivery notes
// ("Albaranes de Compra"), one window for both, the type chosen by `NombreDocumento` before it
// is shown (the menu's entries, `abre_ficha`, the conversion's "Nuevo Documento").
//
// The window is a purchase window (documents/ventana_compra.h) described by
// `descripcion_documentos_compra(tipo)`: the shared purchase header, lines and totals, with the
// check box "Facturado" and the box "Documento" (where the document went) on "Datos
// &Comerciales" and the tab "&Utiles". What stays here is the type's small policy:
//  - "Convertir a:": the targets the type converts into (`comConvertir`: an order into a
//    delivery note or an invoice, a delivery note into an invoice), the button reading
//    "Registrar" on delivery notes; the conversion is the base's (`convierte_registro`), refused
//    while a new document is entered, and the document shown is shown again with its new marks;
//  - the locks of a registered delivery note (its stored "Facturado"): not changed while the box
//    stays ticked ("Imposible modificar un albarán de compra ya registrado."), nor deleted
//    ("Imposible eliminar ..."), nor registered again ("Imposible registrar ..."); saving it
//    unticked releases it on purpose, unless an invoice's line still takes it in;
//  - help pages 5001 (orders) and 5002 (delivery notes).
// Only the delivery notes move stock and purchase prices (the store's type table says so).

#include "documents/ventana_compra.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tpv {

// The description of one of the two types (any other name gives the order's).
const DescripcionDocumento& descripcion_documentos_compra(const QString& tipo);

class frmDocCompras : public VentanaCompra {
    Q_OBJECT

public:
    explicit frmDocCompras(QWidget* padre = nullptr);
    ~frmDocCompras() override;

    // ---- commands
    // "Convertir" / "Registrar": the document shown into the type chosen in `comConvertir`.
    void convierte();

    // ---- controls
    QCheckBox* chkFacturado() const;
    QComboBox* comConvertir() const { return convertir_; }
    QPushButton* btnConvertir() const { return btnConvertir_; }

protected:
    void construida() override;
    void prepara_documento() override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void limpia_propio() override;
    QList<QWidget*> controles_documento() const override;
    QString texto_rechazo_conversion(const ErrorTPV& e) const override;

private:
    void pestana_elegida(int pestana);

    QComboBox* convertir_ = nullptr;
    QPushButton* btnConvertir_ = nullptr;
};

// Registers "frmDocCompras", which the main window's order and delivery note entries open.
void registra_ventana_documentos_compra();

}  // namespace tpv
