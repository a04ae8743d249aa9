#pragma once
// The one table of the document types: every property of a type that the totals engine, the
// stock service, the document store, the print side and the windows ask about is written here
// once, and asked here by the type's name (the constants below).
//
// A type is its header table ("Cabecera " + name) and its line table ("Lineas " + name), keyed
// on "Numero"; its party is a customer or a supplier; its prices include tax (tickets) or not;
// it takes stock (sales that deliver), gives it (purchases that receive) or moves none (quotes,
// pro formas, orders). Invoices and notes can include whole delivery notes through a line
// "ALBARAN<n>"; the serie B types are the notes. What is invoiced stays invoiced: the guards
// below name the stored marks that say so, and the store checks them before a change or a
// deletion.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tpv {

// The name of each type, for the code that names one on its own (the tickets of the counter, a
// window's documents list, a template's format); the table below is built from these, and every
// other property of a type is the table's.
inline constexpr const char* TipoTickets = "Tickets de Venta";
inline const QString TipoPresupuestosVenta = QStringLiteral("Presupuestos de Venta");
inline const QString TipoFacturasProForma = QStringLiteral("Facturas ProForma");
inline const QString TipoPedidosClientes = QStringLiteral("Pedidos de Clientes");
inline const QString TipoAlbaranesVenta = QStringLiteral("Albaranes de Venta");
inline const QString TipoFacturasVenta = QStringLiteral("Facturas de Venta");
inline const QString TipoNotasVenta = QStringLiteral("Notas de Venta");
inline const QString TipoPedidosProveedores = QStringLiteral("Pedidos a Proveedores");
inline const QString TipoAlbaranesCompra = QStringLiteral("Albaranes de Compra");
inline const QString TipoFacturasCompra = QStringLiteral("Facturas de Compra");
inline const QString TipoNotasCompra = QStringLiteral("Notas de Compra");

enum class LadoDocumento { Venta, Compra };

// How the next number of a new document is found. Every type today takes the last stored
// number + 1 (1 in an empty table); the store takes it inside the save's write transaction.
enum class Numeracion { UltimoMasUno };

// A table that lists which documents were taken into another one (the closing invoices of the
// cash close list their tickets): a document with a row there is invoiced.
struct EnlaceInclusion {
    QString tabla;             // "Tickets en Facturas de Venta"
    QString campo_documento;   // "Numero Ticket": the number of the document taken in
    QString campo_incluyente;  // "Numero Factura": the number of the document it was taken into
    QString tipo_incluyente;   // the type that takes this one in (`TipoFacturasVenta`)
};

// What says that a stored document may no longer be changed or deleted, and the refusals shown.
struct GuardaFacturado {
    // The header's boolean mark set by whatever took the document in ("Facturado"); empty when
    // the type's mark does not lock it (on an invoice it only says it went to the accounts).
    QString marca;
    // The link table that lists it, when the type has one.
    std::optional<EnlaceInclusion> enlace;
    // The types whose lines "ALBARAN<n>" take this delivery note in: such a line locks it too.
    QStringList incluido_por_lineas;
    // True when a window's check box unticked over the stored mark releases the document (a
    // sales delivery note); false when only the paths that take it in and give it back change
    // the mark, whatever the box shows (a purchase delivery note: its registration into a
    // purchase invoice, and that invoice's deletion).
    bool casilla_libera = true;
    QString texto_no_modificable;  // "Imposible modificar un ticket ya facturado."
    QString texto_no_eliminable;   // "Imposible eliminar un ticket ya facturado."
    // Shown when the link table lists it: "%1" the including document's number, "%2" its date
    // (dd-mm-yyyy, empty when that document is gone). Empty: `texto_no_eliminable` is shown.
    QString texto_incluido;
    // An invoice or note made from delivery notes (a line "ALBARAN<n>") cannot be changed unless
    // the store is told otherwise (the setting "Opciones"/"ModificarFacturasAlbaranes"); empty
    // for the types without that rule.
    QString texto_con_albaranes;

    bool vacia() const { return marca.isEmpty() && !enlace && incluido_por_lineas.isEmpty() && texto_con_albaranes.isEmpty(); }
};

struct TipoDocumento {
    QString nombre;            // the type's name everywhere (its constant above)
    QString cabecera;          // "Cabecera Facturas de Venta"
    QString lineas;            // "Lineas Facturas de Venta"
    QString singular;          // "factura de venta": the document in messages
    bool femenino = false;     // "la factura", "el albarán"
    LadoDocumento lado = LadoDocumento::Venta;
    bool precios_con_impuestos = false;  // tickets: line prices include tax
    int sentido_stock = 0;     // -1 takes stock when a line is applied, +1 gives it, 0 moves none
    QString tabla_tercero;     // "Clientes" or "Proveedores"
    QString campo_tercero;     // "Cliente" or "Proveedor"
    // A save refuses a party code its table lacks (`AlmacenDocumentos::motivo_tercero`). False
    // for tickets: their customer is the counter's (the company's ticket customer, or the one
    // chosen for the ticket), kept as it stands even when it no longer exists.
    bool comprueba_tercero = true;
    bool caja_y_dependiente = false;  // the header has "Caja", "Dependiente" and "Hora"
    // The delivery-note type whose notes the type's lines "ALBARAN<n>" bring in, as the totals,
    // the views and the print side read them: "Albaranes de Venta" for sales invoices and notes,
    // "Albaranes de Compra" for purchase invoices and notes, none for every other type (whose
    // line "ALBARAN<n>" is an ordinary line).
    QString albaran_lineas;
    // True when the type's windows take whole delivery notes in (invoices and notes).
    bool incluye_albaranes = false;
    bool serie_b = false;       // the notes
    QString campo_numero;       // "Numero"
    Numeracion numeracion = Numeracion::UltimoMasUno;
    // The new document takes the moment of its save as its date and time (tickets); the others
    // keep the date they are given (today when none).
    bool fecha_del_guardado = false;
    GuardaFacturado guarda;
    QString tabla_tesoreria;    // "Recibos de Clientes"; empty for a type with no instalments

    QString texto_el() const;   // "el ticket", "la factura de venta"
};

// Every type, in the order the totals engine has always listed them.
const std::vector<TipoDocumento>& tabla_tipos_documento();
// The type of that name (exact, as stored in settings and tables); nullptr for any other text.
const TipoDocumento* busca_tipo_documento(const QString& nombre);
// The same, for a name known to be a type: an unknown one throws ErrorTPV.
const TipoDocumento& tipo_documento(const QString& nombre);
// The type whose header or line table is `tabla` ("Cabecera Facturas de Venta"); nullptr else.
const TipoDocumento* tipo_de_tabla_documento(const QString& tabla);

// Each type an order is served (received) into, and what that document's header keeps of the
// order: the link naming it, and for a purchase the supplier's own reference of the document,
// taken from the order's. Order fulfilment and conversion both write the link.
struct ServicioPedido {
    const QString& pedido;
    const QString& destino;
    const char* enlace;
    const char* referencia;  // nullptr: none
    const char* texto;       // the target as the serving window's list names it: "Albaran de Venta"
};
const std::vector<ServicioPedido>& servicios_pedido();
// The entry of that pair; nullptr when an order of `pedido` is not served into `destino`.
const ServicioPedido* busca_servicio_pedido(const QString& pedido, const QString& destino);

// The types an order of `tipo_pedido` is served (received) into, in the order a window lists
// them: the delivery note first, then the invoice. Empty for any other type.
QStringList destinos_servicio(const QString& tipo_pedido);

// The header field of a target type that names the order it served: "Pedido Servido" for sales
// delivery notes and invoices, "Pedido Recibido" for purchase ones; empty for any other type.
QString campo_pedido_servido(const QString& tipo_destino);

}  // namespace tpv
