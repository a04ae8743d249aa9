#pragma once
// The sales window layer: what every sales document window with a customer header shares, on the
// party window layer (ventana_tercero.h), described by `descripcion_venta` (descripcion_venta.h).
// The invoices and notes (factura_venta.h) and the quotes, pro formas, orders and delivery notes
// (documentos_venta.h) are this and a small policy of their own.
//
// What the customer's side adds to the party layer:
//  - the header-field controller on "Clientes", with the agent box (its commission and base) and
//    the postal code (the province), the customer's tariff given to line entry with its discount
//    group and tax regime;
//  - the invoice's line entry (`EntradaFactura`, lineas_factura.h): prices without tax, offers
//    on the document's date;
//  - the screen totals (rules/documentos/totales_factura.h) with the commission and its amount in the other
//    currency, the commission box's leaving rule;
//  - the layout of the commercial and shipping tabs.

#include "documents/lineas_factura.h"
#include "documents/ventana_tercero.h"

namespace tpv {

class VentanaVenta : public VentanaTercero {
    Q_OBJECT

public:
    VentanaVenta(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre = nullptr);
    ~VentanaVenta() override;

    // ---- state
    // The customer's values line entry prices with (the header-field controller's).
    int TarifaCliente() const;
    int GrupoDescuentoCliente() const;
    QString ImpuestosCliente() const;

protected:
    // ---- VentanaTercero
    EntradaTercero crea_entrada() override;
    TotalesFactura totales_pantalla(CabeceraTotales cabecera, const std::vector<FilaFactura>& filas) const override;
    void muestra_totales_propios(const TotalesFactura& totales) override;
    ParteLinea parte_linea() const override;
    void fecha_lineas(const QDate& fecha) override;

    // ---- VentanaDocumento
    void completa_cabecera(QGridLayout* cabecera) override;
    void completa_totales(QHBoxLayout* pie, QGridLayout* totales) override;
    bool casilla_dejada(int indice) override;
};

}  // namespace tpv
