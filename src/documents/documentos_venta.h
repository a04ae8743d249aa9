#pragma once
// frmDocVentas: the quotes ("Presupuestos de Venta"), pro formas ("Facturas ProForma"), customer
// orders ("Pedidos de Clientes") and sales delivery notes ("Albaranes de Venta"), one window for
// the four, the type chosen by `NombreDocumento` before it is shown (the menu's entries,
// `abre_ficha`).
//
// The window is a sales window (documents/ventana_venta.h) described by
// `descripcion_documentos_venta(tipo)`: the shared sales header, lines and totals, with the
// check box "Facturado" and the box "Documento" (where the document went) on "Datos
// &Comerciales" and the tab "&Utiles". What stays here is the type's small policy:
//  - "Convertir a:": the targets the type converts into (`comConvertir`; "Notas de Venta" only
//    in serie B), the button reading "Facturar" on delivery notes; the conversion is the base's
//    (`convierte_registro`), refused while a new document is entered;
//  - "Modificar Tarifa": every line whose article exists priced again at the tariff chosen
//    (1 to 9), the document then changed and its totals recomputed;
//  - "Servir Pedido" on orders only: it opens the order-fulfilment window on the order shown
//    when that window exists, and is disabled, saying so, until then;
//  - the check box is the operator's: the save writes it as it is ticked. A delivery note whose
//    stored mark is set is not changed while it stays ticked, nor deleted, nor converted into an
//    invoice or a note; saving it unticked releases it on purpose, unless an invoice's or note's
//    line still takes it in (the store keeps that lock).
// Only the delivery notes move stock (the store's type table says so).

#include "documents/ventana_venta.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tpv {

// The description of one of the four types (any other name gives the quote's).
const DescripcionDocumento& descripcion_documentos_venta(const QString& tipo);

class frmDocVentas : public VentanaVenta {
    Q_OBJECT

public:
    explicit frmDocVentas(QWidget* padre = nullptr);
    ~frmDocVentas() override;

    // ---- commands
    // "Convertir" / "Facturar": the document shown into the type chosen in `comConvertir`.
    void convierte();
    // "Procesar": the lines priced again at the tariff of `texTarifa`.
    void cambia_tarifa();
    // "Servir Pedido": the order shown in the order-fulfilment window.
    void sirve_pedido();

    // ---- controls
    QCheckBox* chkFacturado() const;
    QComboBox* comConvertir() const { return convertir_; }
    QPushButton* btnConvertir() const { return btnConvertir_; }
    QLineEdit* texTarifa() const { return texTarifa_; }
    QSpinBox* updownTarifa() const { return updownTarifa_; }
    QPushButton* btnTarifa() const { return btnTarifa_; }
    QPushButton* btnServir() const { return btnServir_; }

protected:
    void construida() override;
    void prepara_documento() override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void documento_mostrado(const Documento& documento) override;
    void sin_documento() override;
    void nuevo_empezado() override;
    void limpia_propio() override;
    QList<QWidget*> controles_documento() const override;
    QString texto_sin_documento() const override;

private:
    bool es_pedido() const;
    // "Servir Pedido" enabled only with an order shown and the order-fulfilment window there.
    void pon_servir();
    void pestana_elegida(int pestana);

    QComboBox* convertir_ = nullptr;
    QPushButton* btnConvertir_ = nullptr;
    QLineEdit* texTarifa_ = nullptr;
    QSpinBox* updownTarifa_ = nullptr;
    QPushButton* btnTarifa_ = nullptr;
    QPushButton* btnServir_ = nullptr;
};

// Registers "frmDocVentas", which the main window's quote, pro forma, order and delivery note
// entries open.
void registra_ventana_documentos_venta();

}  // namespace tpv
