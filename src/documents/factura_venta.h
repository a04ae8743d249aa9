#pragma once
// frmFacVentas: the sales invoices ("Facturas de Venta") and, in serie B, the sales notes
// ("Notas de Venta"), one window for both, the type chosen by `NombreDocumento` before it is
// shown (the menu's "&Facturación Directa" and "&Notas de Venta", `abre_ficha`). A note window
// opens only while serie B is on.
//
// The window is a document window (documents/ventana_documento.h) described by
// `descripcion_factura(tipo)`: the header in four tabs, the line grid, the tax bases, the totals
// block, the tickets an invoice of the cash close took in and the receipts (collections for a
// note) are data; what stays here is the invoice's own policy: the customer's conditions for the
// lines entered, the totals and the receipt schedule shown from what the rules compute, the
// receipts written with a new document and asked about when it is deleted, the receipt print
// (F8), the receipt and ticket opened from their lists (F6, F7) and the save question of Enter in
// the last box.
//
// Nothing typed is lost: leaving a new or a changed document (invoice or note) asks first, and a
// save that then refuses stops the leaving. Editing a stored document keeps its currency; only a
// new one takes the company's principal currency.

#include "documents/lineas_factura.h"
#include "documents/ventana_documento.h"
#include "rules/totales_factura.h"
#include "rules/vista_factura.h"

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace tpv {

class CargadorLineas;
class ControladorCabecera;
class RejillaBases;

// The invoice's or the note's description (`TipoFacturasVenta`, `TipoNotasVenta`), from one
// definition; any other name gives the invoice's.
const DescripcionDocumento& descripcion_factura(const QString& tipo);

class frmFacVentas : public VentanaDocumento {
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
    QLabel* etiFacturado() const { return facturado_; }
    QToolButton* btnBuscar(int i) const;

    // The totals, the commission and the receipt schedule recomputed from the screen.
    void calcula_totales();

protected:
    void construida() override;
    bool disponible() const override;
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
    std::optional<std::int32_t> elimina_documento(AlmacenDocumentos& almacen, std::int32_t numero) override;
    ResultadoGuardado guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                       const std::optional<Documento>& leido) override;
    void abre_fila(int indice, const QString& clave) override;
    CargadorLineas* cargador_lineas() const override { return entrada_->cargador(); }
    void quita_linea() override;
    bool carga_linea(int fila, const QString& codigo) override;
    void activada() override;
    void lineas_cargadas() override { calcula_totales(); }
    QList<QWidget*> controles_documento() const override;
    void limpia_propio() override;

private:
    bool es_nota() const;
    bool en_pesetas() const;
    void pon_moneda(int moneda);
    // The customer's values given to the line loader.
    void pon_parte();
    // The receipts list: the stored receipts of a document, or the schedule of one being written.
    void pon_recibos(std::vector<FilaReciboFactura> recibos);
    void suma_recibos();
    // The receipts list of a new document: the schedule its save will write.
    void calcula_vencimientos();
    void busqueda_rejilla(int fila, int columna);

    // controls
    RejillaBases* bases_ = nullptr;
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QLabel* facturado_ = nullptr;
    QHash<int, QToolButton*> botones_;

    // state
    EntradaFactura* entrada_ = nullptr;
    bool altaArticuloPendiente_ = false;
    bool eliminarRecibos_ = false;
    QList<AlbaranTotales> albaranes_;        // the delivery notes the document shown takes in
    std::vector<FilaReciboFactura> recibos_;  // what the receipts list shows  // the answer to the deletion's second question
    std::unique_ptr<ControladorCabecera> controlador_;
    QString monedaPrincipal_;
    QString monedaSecundaria_;
};

// Registers "frmFacVentas", which the main window's invoice and note entries open.
void registra_ventana_facturas();

}  // namespace tpv
