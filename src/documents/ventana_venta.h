#pragma once
// The sales window layer: what every sales document window with a customer header shares, on the
// document window base (ventana_documento.h), described by `descripcion_venta`
// (descripcion_venta.h). The invoices and notes (factura_venta.h) and the quotes, pro formas,
// orders and delivery notes (documentos_venta.h) are this and a small policy of their own.
//
// What it holds:
//  - the header-field controller (controlador_cabecera.h): the customer's data, agent and
//    payment method copied into the header, the customer's tariff, discount group and tax regime
//    given to line entry;
//  - the invoice's line entry (`EntradaFactura`, lineas_factura.h): prices without tax, offers
//    on the document's date, the grid's F4 pickers, the return to the code cell after an
//    article's quick creation;
//  - the bases grid, the line buttons, the currency names ("Opciones"/"TextoMonedaPrincipal",
//    "TextoMonedaSecundaria") and pictures, the screen totals (rules/totales_factura.h) with the
//    commission and their other-currency amounts;
//  - the boxes' leaving rules (dates completed, commission and prompt-payment percent, expenses
//    and carriage in the document's currency, each recomputing the totals), Enter in the last box
//    (offers to save), Esc in the date of a stored document (drops its changes), the dates
//    checked before a save and the deletion's first question, with the document's date;
//  - showing a stored document's lines as they are stored (a window that opens delivery notes
//    out shows its own rows), and the lines to store from the grid.
// Editing a stored document keeps its currency; a new one takes the company's principal one.

#include "documents/lineas_factura.h"
#include "documents/ventana_documento.h"
#include "rules/totales_factura.h"

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace tpv {

class CargadorLineas;
class ControladorCabecera;
class RejillaBases;

class VentanaVenta : public VentanaDocumento {
    Q_OBJECT

public:
    VentanaVenta(DescripcionesDocumento descripciones, const QString& nombre, QWidget* padre = nullptr);
    ~VentanaVenta() override;

    // ---- state
    // The customer's values line entry prices with (the header-field controller's).
    int TarifaCliente() const;
    int GrupoDescuentoCliente() const;
    QString ImpuestosCliente() const;
    // The name of the document's currency shown under "Moneda:".
    QString moneda_mostrada() const;

    // ---- controls
    RejillaBases* gridBases() const { return bases_; }
    QPushButton* btnArtNuevo() const { return btnNuevo_; }
    QPushButton* btnArtEliminar() const { return btnEliminar_; }
    QToolButton* btnBuscar(int i) const;

    // The totals and the commission recomputed from the screen (then `totales_calculados`).
    void calcula_totales();

protected:
    // ---- what a sales type adds
    // The delivery notes the document shown takes in, added up with its lines; none by default.
    virtual QList<AlbaranTotales> albaranes_incluidos() const { return {}; }
    // After the totals were recomputed, and after the payment-method box was left while
    // entering (the invoice lays its receipts out again).
    virtual void totales_calculados() {}
    // The rows of a stored document's lines (the invoice opens its delivery notes out).
    void muestra_filas(const std::vector<FilaFactura>& filas, int moneda, bool con_lineas);
    void pon_moneda(int moneda);
    bool en_pesetas() const;

    // ---- VentanaDocumento
    void construida() override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void completa_totales(QHBoxLayout* pie, QGridLayout* totales) override;
    void completa_bajo_rejilla(QVBoxLayout* capa) override;
    void prepara_documento() override;
    void muestra_documento(const Documento& documento) override;
    void documento_mostrado(const Documento& documento) override;
    void rellena_nuevo() override;
    void nuevo_empezado() override;
    Documento documento_de_pantalla() const override;
    bool comprueba_antes_de_guardar() override;
    bool casilla_dejada(int indice) override;
    bool tecla_propia(QObject* objeto, QKeyEvent* e) override;
    bool intro_en_casilla(int indice) override;
    bool confirma_eliminacion() override;
    CargadorLineas* cargador_lineas() const override { return entrada_->cargador(); }
    void quita_linea() override;
    bool carga_linea(int fila, const QString& codigo) override;
    void activada() override;
    void lineas_cargadas() override { calcula_totales(); }
    QList<QWidget*> controles_documento() const override;
    void limpia_propio() override;

    // A search button of the window's own, kept with the look-ups' (`btnBuscar`).
    void pon_boton(int i, QToolButton* b) { botones_.insert(i, b); }

private:
    // The customer's values given to the line loader.
    void pon_parte();
    void busqueda_rejilla(int fila, int columna);

    RejillaBases* bases_ = nullptr;
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QHash<int, QToolButton*> botones_;
    EntradaFactura* entrada_ = nullptr;
    bool altaArticuloPendiente_ = false;
    std::unique_ptr<ControladorCabecera> controlador_;
    QString monedaPrincipal_;
    QString monedaSecundaria_;
};

}  // namespace tpv
