#pragma once
// The party window layer: what every document window with a party header shares, whoever the
// party is (a customer on the sales side, a supplier on the purchase side), on the document
// window base (ventana_documento.h), described by `descripcion_tercero` (descripcion_tercero.h).
// The sales layer (ventana_venta.h) and the purchase layer (ventana_compra.h) are this and the
// party's own; the windows of each side are those and a small policy of their own.
//
// What it holds:
//  - the header-field controller (controlador_cabecera.h), configured by the side (its party
//    table, the notice's title, which of the agent and postal-code boxes it has): the party's
//    data and payment method copied into the header, the party's discount group and tax regime
//    given to line entry (`parte_linea`);
//  - the side's line entry (`crea_entrada`: the invoice's `EntradaFactura` or the purchase one),
//    the grid's F4 pickers, the return to the code cell after an article's quick creation;
//  - the bases grid, the line buttons, the currency names ("Opciones"/"TextoMonedaPrincipal",
//    "TextoMonedaSecundaria") and pictures, the screen totals (the side's rules,
//    `totales_pantalla`) with their other-currency amounts;
//  - the boxes' leaving rules both sides have (dates completed, the prompt-payment percent,
//    expenses and carriage in the document's currency, each recomputing the totals), Enter in
//    the last box (offers to save), Esc in the date of a stored document (drops its changes), the
//    dates checked before a save and the deletion's first question, with the document's date;
//  - showing a stored document's lines as they are stored (a window that opens delivery notes
//    out shows its own rows), and the lines to store from the grid (the empty rows left out).
// The line grid of both sides keeps the same columns at the same places (code, description,
// hidden cost, size, colour, quantity, price, discount, amount and the two rates), so the rows go
// to and from the grid through the invoice's mapping (lineas_factura.h).
// Editing a stored document keeps its currency; a new one takes the company's principal one.

#include "documents/controlador_cabecera.h"
#include "documents/ventana_documento.h"
#include "rules/maestros/linea_articulo.h"
#include "rules/documentos/totales_factura.h"

#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace tpv {

class CargadorLineas;
class ReglasLineas;
class RejillaBases;
struct ParteSelector;

class VentanaTercero : public VentanaDocumento {
    Q_OBJECT

public:
    // `lado`: the party box's table and notice, the side's boxes; its recomputing is the layer's.
    VentanaTercero(DescripcionesDocumento descripciones, const QString& nombre, ConfiguracionCabecera lado,
                   QWidget* padre = nullptr);
    ~VentanaTercero() override;

    // ---- state
    // The name of the document's currency shown under "Moneda:".
    QString moneda_mostrada() const;

    // ---- controls
    RejillaBases* gridBases() const { return bases_; }
    QPushButton* btnArtNuevo() const { return btnNuevo_; }
    QPushButton* btnArtEliminar() const { return btnEliminar_; }
    QToolButton* btnBuscar(int i) const;

    // The totals recomputed from the screen (then `totales_calculados`).
    void calcula_totales();

protected:
    // The line entry of a side: the rules the grid calls and its article loader.
    struct EntradaTercero {
        ReglasLineas* reglas = nullptr;
        CargadorLineas* cargador = nullptr;
    };

    // ---- what a side adds
    // Its line entry over the grid (`rejilla_`), made once when the window is built; `entrada_de`
    // connects its request for the totals.
    virtual EntradaTercero crea_entrada() = 0;
    template <class Entrada>
    EntradaTercero entrada_de(Entrada* entrada)
    {
        connect(entrada, &Entrada::totales_pedidos, this, &VentanaTercero::calcula_totales);
        return {entrada, entrada->cargador()};
    }
    // The side's screen totals of the grid's rows with the header's figures (currency,
    // prompt-payment, expenses, carriage already read), and what it shows of them beyond the
    // shared figures.
    virtual TotalesFactura totales_pantalla(CabeceraTotales cabecera, const std::vector<FilaFactura>& filas) const = 0;
    virtual void muestra_totales_propios(const TotalesFactura&) {}
    // The party's values line entry prices with; by default tariff 1 with the settled party's
    // discount group and tax regime.
    virtual ParteLinea parte_linea() const;
    // What the grid's price, discount and size pickers price with.
    virtual ParteSelector parte_selector() const;
    // The document's date, for line entry (a side whose offers run on it).
    virtual void fecha_lineas(const QDate&) {}
    // The delivery notes the document shown takes in, added up with its lines; none by default.
    virtual QList<AlbaranTotales> albaranes_incluidos() const { return {}; }
    // After the totals were recomputed, and after the payment-method box or the date was left
    // while entering (the invoice lays its receipts out again).
    virtual void totales_calculados() {}

    // The rows of a stored document's lines (the invoice opens its delivery notes out).
    void muestra_filas(const std::vector<FilaFactura>& filas, int moneda, bool con_lineas);
    void pon_moneda(int moneda);
    bool en_pesetas() const;
    // The party's values given to the line loader.
    void pon_parte();
    const ControladorCabecera& controlador() const { return *controlador_; }
    // A window of several types refuses, in its load, a `NombreDocumento` outside `tipos`: the
    // error is said and the window closes at its first activation, showing nothing.
    void admite_tipos(const QStringList& tipos) const;
    // The print's refusal in the fixed words of the windows that say it so, whatever the noun:
    // "No existe ningun Albaran de Compra activa.\nDebe de guardar la Albaran de Compra que se
    // está creando."
    QString sin_documento_fijo() const;
    CargadorLineas* cargador() const { return entrada_.cargador; }

    // The window's check box "Facturado" (the one that shows that field), when it has one: the
    // save writes the mark as ticked (the store's `marca_de_ventana`), so a document whose stored
    // mark is set stays locked while the box stays ticked and an unticked save releases it,
    // unless a document's line still takes it in or its type's box releases nothing (a
    // registered purchase delivery note): the store keeps those locks.
    QCheckBox* casilla_facturado() const;

    // ---- VentanaDocumento
    QString motivo_no_modificable(const AlmacenDocumentos& almacen) const override;
    ResultadoGuardado guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                       const std::optional<Documento>& leido) override;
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
    CargadorLineas* cargador_lineas() const override { return entrada_.cargador; }
    void quita_linea() override;
    bool carga_linea(int fila, const QString& codigo) override;
    void activada() override;
    void lineas_cargadas() override { calcula_totales(); }
    QList<QWidget*> controles_documento() const override;
    void limpia_propio() override;

    // A search button of the window's own, kept with the look-ups' (`btnBuscar`).
    void pon_boton(int i, QToolButton* b) { botones_.insert(i, b); }

private:
    void busqueda_rejilla(int fila, int columna);

    ConfiguracionCabecera lado_;
    RejillaBases* bases_ = nullptr;
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QHash<int, QToolButton*> botones_;
    EntradaTercero entrada_;
    bool altaArticuloPendiente_ = false;
    std::unique_ptr<ControladorCabecera> controlador_;
    QString monedaPrincipal_;
    QString monedaSecundaria_;
};

}  // namespace tpv
