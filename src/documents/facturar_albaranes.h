#pragma once
// The invoicing runs: frmFacturarCliente (a customer's delivery notes chosen into one sales
// invoice or, in serie B, one sales note, or into one invoice per article), frmFacturarTodo (every
// customer with notes pending, one after another, each into one invoice) and frmFacturarProveedor
// (a supplier's delivery notes registered as one purchase invoice with its payments). One window
// template, `VentanaFacturacion`, on the invoice's policy over the side's layer
// (`VentanaFactura<VentanaVenta>`, `VentanaFactura<VentanaCompra>`), over the invoice's own
// description of its side with only "guardar", "cancelar", "añadir", "ayuda" and "salir"
// (descripcion_facturar_albaranes.cpp).
//
// What the policy is:
//  - the window only makes new invoices: it opens with none, "añadir" proposes the next number
//    and today's date, and after each invoicing it is back to none. Nothing stored is shown: a
//    number typed that is taken is said so ("La factura de venta nº N ya existe.") and the save
//    refuses it too;
//  - the party box, left with another party, looks it up as every party window does (notice,
//    risk warning, its data into the header) and reads its delivery notes still pending
//    (rules/operaciones/facturacion_albaranes.h, with their figures). Left with the same party it keeps
//    what was chosen;
//  - in place of the line grid, the notes available ("Albaranes Disponibles" with their sum) and
//    the notes chosen ("Albaranes Seleccionados"), moved by "Agregar  >", "Agregar todos  >>",
//    "<  Quitar" and "<<  Quitar todos" without reading the company again. The chosen notes are
//    the invoice's heading rows, one per note, with their figures as the notes it takes in, so
//    that the totals, the bases, the commission and the receipts preview are those of the
//    invoice window, and the total shown is the one the stored invoice keeps; the notes'
//    expenses and carriage show in "Gastos:" and "Portes:" (the invoice carries them). A batch
//    of notes moved is added up once;
//  - the save is the base's (its required boxes and the leaving question's Yes included), which
//    writes through `factura_albaranes`: the header on screen, the notes in the order chosen,
//    the mode ("&Hacer una Factura por cada Artículo") and the window's mark. What the invoicing
//    refuses is said as it stands and the prepared invoice stays; once committed, each invoice
//    is announced and printed as "Imprimir tras facturar:" says (impresion_facturacion.h), the
//    copies the customer's "Copias" (a registered purchase invoice is only announced), and the
//    window is back to none.

#include "documents/impresion_facturacion.h"
#include "documents/ventana_compra.h"
#include "documents/ventana_factura.h"
#include "documents/ventana_venta.h"
#include "rules/operaciones/facturacion_albaranes.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace tpv {

// What tells the three windows apart.
struct LadoFacturacion {
    QString ventana;       // "frmFacturarCliente"
    QString tipo_albaran;  // the notes invoiced: TipoAlbaranesVenta
    bool general = false;  // every pending note of the party goes in: no notes to choose from
    bool por_articulo = false;  // offers one invoice per article
    bool imprime = false;       // offers printing after invoicing
    QString rotulo_disponibles;    // "Albaranes Disponibles"
    QString rotulo_seleccionados;  // "Albaranes Seleccionados"
    QString su_albaran;            // the heading of the party's own note number; empty: hidden
    QString ya_existe;             // "La factura de venta nº "
    // The caption and the notes' mark ("En Factura de Venta nº ") for a document type.
    QString (*titulo)(const QString& tipo);
    QString (*marca)(const QString& tipo);
};

const LadoFacturacion& lado_facturar_cliente();
const LadoFacturacion& lado_facturar_todo();
const LadoFacturacion& lado_facturar_proveedor();

// The descriptions of each window, by the type its `NombreDocumento` names.
const DescripcionDocumento& descripcion_facturar_cliente(const QString& tipo);
const DescripcionDocumento& descripcion_facturar_todo(const QString& tipo);
const DescripcionDocumento& descripcion_facturar_proveedor(const QString& tipo);

template <class Lado>
class VentanaFacturacion : public VentanaFactura<Lado> {
public:
    VentanaFacturacion(const LadoFacturacion& lado, DescripcionesDocumento descripciones, QWidget* padre = nullptr);
    ~VentanaFacturacion() override;

    // ---- moving notes: the current note of a list (its last when none is current), or all
    void agrega();
    void agrega_todos();
    void quita();
    void quita_todos();
    // Party `codigo` in the party box, looked up as if the box were left.
    void pon_tercero(std::int32_t codigo);

    // ---- state
    const std::vector<AlbaranPendiente>& disponibles() const { return disponibles_; }
    const std::vector<AlbaranPendiente>& elegidos() const { return elegidos_; }
    const LadoFacturacion& lado() const { return lado_; }

    // ---- controls
    QTreeView* gridAlbaranesDisponibles() const { return vistaDisponibles_; }
    QTreeView* gridAlbaranesSeleccionados() const { return vistaElegidos_; }
    QPushButton* btnAgregar() const { return agregar_; }
    QPushButton* btnAgregarTodos() const { return agregarTodos_; }
    QPushButton* btnQuitar() const { return quitar_; }
    QPushButton* btnQuitarTodos() const { return quitarTodos_; }
    QLabel* etiSumaDisponibles() const { return sumaDisponibles_; }
    QCheckBox* chkArticulo() const { return articulo_; }
    QComboBox* comOpcionesImpresion() const { return impresion_ ? impresion_->opciones() : nullptr; }
    QComboBox* comFormatoImpresion() const { return impresion_ ? impresion_->formatos() : nullptr; }

protected:
    // Where a window built on this one puts its own buttons (the general run's): beside the
    // chosen notes, in place of the move buttons.
    QVBoxLayout* capa_botones() const { return botones_; }
    // The texts typed for a party (remarks, expiry date, "Realizado por", notes, carrier)
    // emptied.
    void limpia_textos();

    void construida() override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void completa_bajo_rejilla(QVBoxLayout* capa) override;
    void prepara_documento() override;
    void limpia_propio() override;
    bool casilla_dejada(int indice) override;
    bool vacio() const override
    {
        return elegidos_.empty() && this->bdCampo(4)->text().isEmpty() && !this->cabecera_tecleada();
    }
    bool solo_nuevos() const override { return true; }
    bool rechazo_de_guardado(const ErrorTPV& e) const override;
    QString titulo_ventana() const override { return lado_.titulo(this->NombreDocumento); }
    QList<AlbaranTotales> albaranes_incluidos() const override { return incluidos_; }
    ResultadoGuardado guarda_documento(AlmacenDocumentos& almacen, Documento& documento, bool nuevo,
                                       const std::optional<Documento>& leido) override;
    void documento_guardado(const Documento& documento, bool nuevo) override;

private:
    // The party's pending notes read again, all available (all chosen in the general run).
    void carga_albaranes(std::int32_t tercero);
    // Moves notes between the lists: `todas`, or the current one of `desde`.
    void mueve(bool a_elegidos, bool todas);
    // After a move: the buttons, the sum of what is available, the invoice's totals.
    void recalcula();

    const LadoFacturacion& lado_;
    std::vector<AlbaranPendiente> disponibles_, elegidos_;
    QList<AlbaranTotales> incluidos_;
    std::optional<std::int32_t> tercero_;  // the party whose notes are listed
    // The listing the notes came from (its notes moved to the lists), handed over with the save.
    AlbaranesListados listados_;
    bool terceroExistia_ = false;
    std::vector<std::int32_t> hechas_;     // the invoices the last save wrote
    std::int32_t clienteHechas_ = 0;

    QStandardItemModel* disponiblesModelo_ = nullptr;
    QStandardItemModel* elegidosModelo_ = nullptr;
    QTreeView* vistaDisponibles_ = nullptr;
    QTreeView* vistaElegidos_ = nullptr;
    QPushButton* agregar_ = nullptr;
    QPushButton* agregarTodos_ = nullptr;
    QPushButton* quitar_ = nullptr;
    QPushButton* quitarTodos_ = nullptr;
    QLabel* sumaDisponibles_ = nullptr;
    QCheckBox* articulo_ = nullptr;
    QVBoxLayout* botones_ = nullptr;
    QWidget* panel_ = nullptr;
    std::unique_ptr<ImpresionFacturacion> impresion_;
};

using frmFacturarCliente = VentanaFacturacion<VentanaVenta>;
using frmFacturarProveedor = VentanaFacturacion<VentanaCompra>;

// The general run: "Iniciar Proceso" shows the customer of lowest code with notes pending,
// every one of them in the invoice; "Facturar este cliente y continuar" invoices it and goes on
// from the lowest code still pending, "No Facturar este cliente y continuar" empties what was
// typed for it and goes on with the next code, "Cancelar Proceso" drops the invoice and stops. A
// refused invoicing stops the run at that customer, with the reason said; a customer that
// "Clientes" lacks is said once and passed over; "Proceso terminado." when none is left.
class frmFacturarTodo : public VentanaFacturacion<VentanaVenta> {
public:
    explicit frmFacturarTodo(QWidget* padre = nullptr);

    void inicia();
    void factura();
    void no_factura();
    void cancela();

    QPushButton* btnIniciar() const { return iniciar_; }
    QPushButton* btnFacturar() const { return facturar_; }
    QPushButton* btnNoFacturar() const { return noFacturar_; }
    QPushButton* btnCancelar() const { return cancelar_; }

protected:
    void construida() override;

private:
    // The run goes on with the first customer after `desde` with notes pending; false when none.
    bool sigue(std::int32_t desde);
    // Waiting for "Iniciar Proceso", or a customer shown.
    void en_espera(bool espera);

    QPushButton* iniciar_ = nullptr;
    QPushButton* facturar_ = nullptr;
    QPushButton* noFacturar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QSet<std::int32_t> ausentes_;  // customers missing from "Clientes" said in this run
    bool enPaso_ = false;
};

// Registers "frmFacturarCliente", "frmFacturarTodo" and "frmFacturarProveedor", which the main
// window's entries open.
void registra_ventanas_facturar_albaranes();

}  // namespace tpv
