#pragma once
// frmServirPedidos and frmRecibirPedidos: one customer order served, or one supplier order
// received, in part or in full, into a new delivery note or invoice. One design for both sides:
// the window is the side's party window (ventana_venta.h, ventana_compra.h) with the small policy
// of `VentanaServir`, chosen by the registry's name, over the description of the side's order
// type (`descripcion_servir_pedidos`).
//
// What the policy is:
//  - the order number box loads the order when it is left with another number; F4 in it and
//    `btnBuscar(0)` ("Busca un pedido") search the side's orders and only put the number chosen
//    into the box. The order is read again only when asked (opening, the number box, refresh), so
//    switching windows and back keeps what was typed into the proposal;
//  - the order's header (date, party, remarks, payment...) is shown for information, read-only:
//    the new document takes it from the stored order; only the number and the prompt-payment
//    discount, expenses and carriage under the lines are typed;
//  - "Servir en:" / "Recibir en:" (`comServir`): the type the order goes into;
//  - `gridPedido`: each order line with what was ordered, served and is pending, read-only; the
//    line grid proposes the pending quantities (rules/operaciones/servir_pedido.h), and takes new lines with
//    the order's party's tariff, discount group and tax regime as the side's windows do;
//  - serving: the proposal's lines, with the prompt-payment discount, expenses and carriage of
//    the boxes under them, into a new document in one transaction (`sirve_pedido`); only once it
//    is committed the window empties and offers to open the new document;
//  - the main button "&Servir Pedido" / "&Recibir Pedido" and "Salir"; Ctrl+S closes this window
//    only (the command table's "salir" takes the key before the main window sees it). Closing
//    asks nothing: what was typed and not served is dropped;
//  - nothing of the order itself is ever written from here: the save the base's commands and the
//    leaving question ask for is the serving.

#include "documents/ventana_compra.h"
#include "documents/ventana_venta.h"
#include "rules/operaciones/servir_pedido.h"

#include <optional>

class QComboBox;
class QPushButton;
class QToolButton;
class QTreeView;

namespace tpv {

// What tells the two sides apart.
struct LadoServir {
    QString ventana;        // "frmServirPedidos"
    QString titulo;         // "Servir Pedidos de Clientes"
    QString tipo_pedido;    // TipoPedidosClientes
    QStringList destinos;   // the targets, in order
    QString rotulo_destino; // "Servir en:"
    QString nombre_destino; // "comServir"
    QString boton;          // "&Servir Pedido"
    QString nombre_boton;   // "btnServir"
};

const LadoServir& lado_servir();
const LadoServir& lado_recibir();

// The description of the side's window (the order type's name picks nothing: each side has one).
const DescripcionDocumento& descripcion_servir_pedidos(const QString& nombre_documento);
const DescripcionDocumento& descripcion_recibir_pedidos(const QString& nombre_documento);

template <class Lado>
class VentanaServir : public Lado {
public:
    VentanaServir(const LadoServir& lado, DescripcionesDocumento descripciones, QWidget* padre = nullptr);

    // ---- commands
    // The lines of the proposal into a new document of the type chosen in the target list.
    void sirve();
    // The search on the side's orders: the number chosen stands in the number box, loaded when
    // the box is left.
    void busca_pedido();

    // ---- controls
    QComboBox* comServir() const { return destino_; }
    QTreeView* gridPedido() const { return this->lista_filas(0); }
    QPushButton* btnServir() const { return servir_; }
    QPushButton* btnSalir() const { return salir_; }
    QToolButton* btnBuscar() const { return buscar_; }
    const LadoServir& lado() const { return lado_; }

    bool guarda_registro() override;

protected:
    void construida() override;
    void prepara_documento() override;
    void completa_cabecera(QGridLayout* cabecera) override;
    void muestra_documento(const Documento& documento) override;
    void documento_mostrado(const Documento& documento) override;
    void limpia_propio() override;
    bool casilla_dejada(int indice) override;
    QList<QWidget*> controles_documento() const override;
    bool guarda_para_salir() override { return guarda_registro(); }
    bool pregunta_al_cerrar() const override { return false; }
    bool tecla_propia(QObject* objeto, QKeyEvent* e) override;
    QString titulo_ventana() const override { return lado_.titulo; }
    bool numero_fijo() const override { return false; }

private:
    // Nothing shown: the number box waits for an order.
    void vacia();

    const LadoServir& lado_;
    std::optional<PedidoServido> pedido_;  // the order shown, with what it had, as last read
    QComboBox* destino_ = nullptr;
    QPushButton* servir_ = nullptr;
    QPushButton* salir_ = nullptr;
    QToolButton* buscar_ = nullptr;
};

using frmServirPedidos = VentanaServir<VentanaVenta>;
using frmRecibirPedidos = VentanaServir<VentanaCompra>;

// Registers "frmServirPedidos" and "frmRecibirPedidos", which the main window's entries and the
// customer orders' "Servir Pedido" button open.
void registra_ventanas_servir_pedidos();

}  // namespace tpv
