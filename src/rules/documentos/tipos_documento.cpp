/*
 * Builds the table of document types once, on first use, and answers lookups into it by type name
 * or by database table name. Short rows hold what differs between types; the rest of each entry is
 * derived from its row, and a second pass adds the locking rules of tickets and delivery notes. A
 * second, smaller table pairs order types with the documents they are served into. Both tables are
 * constant once built, so the pointers and references handed out stay valid until static data is
 * destroyed at exit.
 */
#include "rules/documentos/tipos_documento.h"

#include "base/error.h"

namespace tpv {

namespace {

const QString& FacturasVenta = TipoFacturasVenta;
const QString& NotasVenta = TipoNotasVenta;
const QString& FacturasCompra = TipoFacturasCompra;
const QString& NotasCompra = TipoNotasCompra;
const QString& AlbaranesVenta = TipoAlbaranesVenta;
const QString& AlbaranesCompra = TipoAlbaranesCompra;
// `TipoTickets` is the one name declared as a `const char*`, so it is turned into a QString here
// to bind to `Propiedades::nombre` and to compare with `t.nombre`.
const QString Tickets = QString::fromLatin1(TipoTickets);
const QString TextoConAlbaranes = QStringLiteral("Imposible modificar una factura hecha a partir de albaranes.");

// One row of `construye`, filled by position: a field added or moved here must be added or moved
// in every row. `nombre` is a reference, so it must name a string that outlives the row.
struct Propiedades {
    const QString& nombre;
    const char* singular;
    bool femenino;
    LadoDocumento lado;
    int sentido_stock;
    bool serie_b;
    const char* tabla_tesoreria;
};

// Expands a row into a full entry. What it leaves unset keeps the defaults of `TipoDocumento`,
// which `construye` then overrides for some types.
TipoDocumento tipo(const Propiedades& p)
{
    TipoDocumento t;
    t.nombre = p.nombre;
    t.cabecera = QStringLiteral("Cabecera ") + t.nombre;
    t.lineas = QStringLiteral("Lineas ") + t.nombre;
    // "albarán" has a non-ASCII letter, stored as two bytes in UTF-8; reading it as Latin-1 would
    // show two wrong characters.
    t.singular = QString::fromUtf8(p.singular);
    t.femenino = p.femenino;
    t.lado = p.lado;
    t.sentido_stock = p.sentido_stock;
    t.serie_b = p.serie_b;
    t.tabla_tesoreria = QString::fromUtf8(p.tabla_tesoreria);
    const bool venta = p.lado == LadoDocumento::Venta;
    t.tabla_tercero = venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    t.campo_tercero = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    t.campo_numero = QStringLiteral("Numero");
    // Reads `t.nombre`, so the name must already be set.
    const bool factura_o_nota = t.nombre == FacturasVenta || t.nombre == NotasVenta || t.nombre == FacturasCompra ||
                                t.nombre == NotasCompra;
    t.incluye_albaranes = factura_o_nota;
    // Only the invoices and notes take delivery notes in: the sales ones bring in sales delivery
    // notes, the purchase ones purchase notes. In any other type (a quote, an order, a delivery
    // note itself, a ticket) a line "ALBARAN<n>" is an ordinary line.
    if (factura_o_nota) {
        t.albaran_lineas = venta ? AlbaranesVenta : AlbaranesCompra;
        // Invoices and notes get no mark, link or including types, so this text alone makes their
        // `guarda.vacia()` false.
        t.guarda.texto_con_albaranes = TextoConAlbaranes;
    }
    return t;
}

std::vector<TipoDocumento> construye()
{
    using L = LadoDocumento;
    // The order of the rows is the order callers see in the table. An empty last field means no
    // treasury table.
    static const Propiedades propiedades[] = {
        {TipoPresupuestosVenta, "presupuesto", false, L::Venta, 0, false, ""},
        {TipoFacturasProForma, "factura proforma", true, L::Venta, 0, false, ""},
        {TipoPedidosClientes, "pedido de cliente", false, L::Venta, 0, false, ""},
        {AlbaranesVenta, "albarán de venta", false, L::Venta, -1, false, ""},
        {FacturasVenta, "factura de venta", true, L::Venta, -1, false, "Recibos de Clientes"},
        {Tickets, "ticket", false, L::Venta, -1, false, ""},
        {NotasVenta, "nota de venta", true, L::Venta, -1, true, "Cobros de Notas de Venta"},
        {TipoPedidosProveedores, "pedido a proveedor", false, L::Compra, 0, false, ""},
        {AlbaranesCompra, "albarán de compra", false, L::Compra, +1, false, ""},
        {FacturasCompra, "factura de compra", true, L::Compra, +1, false, "Pagos a Proveedores"},
        {NotasCompra, "nota de compra", true, L::Compra, +1, true, "Pagos de Notas de Compra"},
    };
    std::vector<TipoDocumento> r;
    for (const Propiedades& p : propiedades)
        r.push_back(tipo(p));
    // Goes by reference so that the changes land in the stored entries; a type with no branch here
    // keeps what `tipo` gave it.
    for (TipoDocumento& t : r) {
        if (t.nombre == Tickets) {
            t.precios_con_impuestos = true;
            t.caja_y_dependiente = true;
            t.fecha_del_guardado = true;
            t.comprueba_tercero = false;
            t.guarda.marca = QStringLiteral("Facturado");
            // Filled by position: link table, the ticket's number field, the invoice's number
            // field, and the including type.
            t.guarda.enlace = EnlaceInclusion{QStringLiteral("Tickets en Facturas de Venta"),
                                              QStringLiteral("Numero Ticket"), QStringLiteral("Numero Factura"),
                                              FacturasVenta};
            t.guarda.texto_no_modificable = QStringLiteral("Imposible modificar un ticket ya facturado.");
            t.guarda.texto_no_eliminable = QStringLiteral("Imposible eliminar un ticket ya facturado.");
            t.guarda.texto_incluido = QStringLiteral(
                "Este ticket está incluído en la factura de venta nº %1\n"
                "correspondiente a un cierre de caja del día %2.\n"
                "Para poder eliminar este ticket ha de eliminar primero dicha factura.");
        } else if (t.nombre == AlbaranesVenta) {
            t.guarda.marca = QStringLiteral("Facturado");
            // A second sign of being invoiced, beside the mark: a line of either type that takes
            // the note in.
            t.guarda.incluido_por_lineas = {FacturasVenta, NotasVenta};
            t.guarda.texto_no_modificable = QStringLiteral("Imposible modificar un albarán ya facturado.");
            t.guarda.texto_no_eliminable = QStringLiteral("Imposible eliminar un albarán ya facturado.");
        } else if (t.nombre == AlbaranesCompra) {
            t.guarda.marca = QStringLiteral("Facturado");
            t.guarda.incluido_por_lineas = {FacturasCompra, NotasCompra};
            // The one type that turns this default off; sales delivery notes keep it true.
            t.guarda.casilla_libera = false;
            t.guarda.texto_no_modificable = QStringLiteral("Imposible modificar un albarán de compra ya registrado.");
            t.guarda.texto_no_eliminable = QStringLiteral("Imposible eliminar un albarán de compra ya registrado.");
        }
    }
    return r;
}

}  // namespace

QString TipoDocumento::texto_el() const
{
    return (femenino ? QStringLiteral("la ") : QStringLiteral("el ")) + singular;
}

const std::vector<TipoDocumento>& tabla_tipos_documento()
{
    // A local static is initialised once, even if several threads make the first call together.
    static const std::vector<TipoDocumento> t = construye();
    return t;
}

const TipoDocumento* busca_tipo_documento(const QString& nombre)
{
    // Iterates by reference because the address of the element is returned; a copy would leave the
    // pointer dangling.
    for (const TipoDocumento& t : tabla_tipos_documento())
        if (t.nombre == nombre)
            return &t;
    return nullptr;
}

// Use `busca_tipo_documento` instead when the name may not be a type, since a miss here throws.
const TipoDocumento& tipo_documento(const QString& nombre)
{
    if (const TipoDocumento* t = busca_tipo_documento(nombre))
        return *t;
    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("\"%1\" no es un tipo de documento").arg(nombre));
}

const TipoDocumento* tipo_de_tabla_documento(const QString& tabla)
{
    // Both tables of a type give the same entry: "Lineas Notas de Venta" and "Cabecera Notas de
    // Venta" both find the notes, so the caller can't tell from the result which one matched.
    // Party and treasury tables are not compared.
    for (const TipoDocumento& t : tabla_tipos_documento())
        if (t.cabecera == tabla || t.lineas == tabla)
            return &t;
    return nullptr;
}

const std::vector<ServicioPedido>& servicios_pedido()
{
    // Two properties of these rows matter to the functions below: the delivery note precedes the
    // invoice for each order type, which sets the order of `destinos_servicio`, and each target
    // appears once, which lets `campo_pedido_servido` search by target alone.
    static const std::vector<ServicioPedido> tabla{
        {TipoPedidosClientes, TipoAlbaranesVenta, "Pedido Servido", nullptr, "Albaran de Venta"},
        {TipoPedidosClientes, TipoFacturasVenta, "Pedido Servido", nullptr, "Factura de Venta"},
        {TipoPedidosProveedores, TipoAlbaranesCompra, "Pedido Recibido", "Su Albaran", "Albaran de Compra"},
        {TipoPedidosProveedores, TipoFacturasCompra, "Pedido Recibido", "Su Factura", "Factura de Compra"},
    };
    return tabla;
}

// Both names must match in the same row: a customer order with a purchase invoice gives nullptr,
// though each appears in the table.
const ServicioPedido* busca_servicio_pedido(const QString& pedido, const QString& destino)
{
    for (const ServicioPedido& s : servicios_pedido())
        if (s.pedido == pedido && s.destino == destino)
            return &s;
    return nullptr;
}

QStringList destinos_servicio(const QString& tipo_pedido)
{
    QStringList r;
    for (const ServicioPedido& s : servicios_pedido())
        if (s.pedido == tipo_pedido)
            r << s.destino;
    return r;
}

QString campo_pedido_servido(const QString& tipo_destino)
{
    // Stops at the first match. A target served by two order types with different links would need
    // the order type as well.
    for (const ServicioPedido& s : servicios_pedido())
        if (s.destino == tipo_destino)
            return QString::fromLatin1(s.enlace);
    return {};
}

}  // namespace tpv
