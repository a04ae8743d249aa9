#pragma once
// The purchase window layer: what both purchase windows share (the documents window
// documentos_compra.h, the invoices and notes window factura_compra.h), on the party window
// layer (ventana_tercero.h), described by `descripcion_compra` (descripcion_compra.h).
//
// What the supplier's side adds to the party layer:
//  - the header-field controller on "Proveedores": leaving the supplier box with a code that
//    changed copies its carriage, prompt-payment discount and payment method, shows its notice
//    and the risk warning ("Riesgo máximo del proveedor: "), and keeps its discount group and
//    tax regime for line entry (`GrupoDescuento`, `ImpuestosProveedor`). Showing a stored
//    document takes its own supplier's group and regime for new lines, not those of the supplier
//    last typed;
//  - the purchase line entry: the article's last purchase price, the minimum purchase, no
//    tariff and no offers;
//  - the screen totals without commission;
//  - the labels of the document ("etiquetas"): the article-label window on the stored lines;
//  - the print's refusal while adding in the fixed words of these windows.

#include "documents/ventana_tercero.h"

namespace tpv {

class VentanaCompra : public VentanaTercero {
    Q_OBJECT

public:
    VentanaCompra(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre = nullptr);
    ~VentanaCompra() override;

    // ---- state
    // The supplier's values line entry prices with (the header-field controller's).
    int GrupoDescuento() const;
    QString ImpuestosProveedor() const;

    // ---- commands
    // "etiquetas": the article-label window on the stored document shown.
    void etiquetas_documento();

protected:
    // ---- VentanaTercero
    EntradaTercero crea_entrada() override;
    TotalesFactura totales_pantalla(CabeceraTotales cabecera, const std::vector<FilaFactura>& filas) const override;
    ParteSelector parte_selector() const override;

    // ---- VentanaDocumento
    void completa_cabecera(QGridLayout* cabecera) override;
    QString texto_sin_documento() const override { return sin_documento_fijo(); }
};

// The window of the article labels, which the "etiquetas" command opens when it exists.
inline const QString VentanaEtiquetasArticulos = QStringLiteral("frmEtiquetasArticulos");

}  // namespace tpv
