// The invoicing runs as document windows: the invoice's own description of each side (the sales
// invoice's or note's, the purchase invoice's) under the window's name, with only the commands
// that make a new invoice ("guardar", "cancelar", "añadir") and "ayuda" and "salir" (the general
// run keeps only these two on its toolbar: its own buttons drive it), no line commands, no
// cash-close box and no tickets list.

#include "documents/descripcion_compra.h"
#include "documents/factura_compra.h"
#include "documents/factura_venta.h"
#include "documents/facturar_albaranes.h"
#include "rules/documentos/tipos_documento.h"

#include <algorithm>

namespace tpv {

namespace {

// The description comes in by value, so the edits fall on a copy and the invoice window's own
// static description, which the callers pass, stays as it was. What is not overwritten here
// carries over: type, singular, boxes, line columns and store.
DescripcionDocumento ajusta(DescripcionDocumento d, const LadoFacturacion& lado, const QStringList& barra)
{
    d.ventana = lado.ventana;
    const QStringList quedan{QStringLiteral("guardar"), QStringLiteral("cancelar"), QStringLiteral("añadir"),
                             QStringLiteral("ayuda"), QStringLiteral("salir")};
    // The keys live in the same row as the action, so erasing a row also takes its shortcuts away.
    // The row's key is a UTF-8 `const char*`; it must be decoded as such or "añadir" would not
    // match and would be dropped.
    std::erase_if(d.comandos, [&](const FilaComando& c) { return !quedan.contains(QString::fromUtf8(c.clave)); });
    d.barra = barra;
    d.sin_documento = {QStringLiteral("añadir"), QStringLiteral("ayuda"), QStringLiteral("salir")};
    // Only the receipts: a new invoice of notes is no cash-close invoice and takes no ticket.
    d.verificaciones.clear();
    // Index 0 must survive because the receipts tab refers to it by `lista` 0. For a sales invoice
    // this drops `lvTickets`, index 1.
    std::erase_if(d.filas, [](const FilasDocumento& f) { return f.indice != 0; });
    return d;
}

// Names the same five keys that `ajusta` keeps in `comandos`. A key added only here would name a
// button whose command has been erased, so both lists change together.
const QStringList& barra_completa()
{
    static const QStringList b{QStringLiteral("guardar"), QStringLiteral("cancelar"), QStringLiteral("añadir"),
                               QStringLiteral("ayuda"), QStringLiteral("salir")};
    return b;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held. The
// designated initialisers must follow the field order of `LadoFacturacion`; a field not named
// takes its default.
const LadoFacturacion& lado_facturar_cliente()
{
    static const LadoFacturacion l{
        .ventana = QStringLiteral("frmFacturarCliente"),
        .tipo_albaran = TipoAlbaranesVenta,
        .por_articulo = true,
        .imprime = true,
        .rotulo_disponibles = QStringLiteral("Albaranes Disponibles"),
        .rotulo_seleccionados = QStringLiteral("Albaranes Seleccionados"),
        .ya_existe = QStringLiteral("La factura de venta nº "),
        .titulo = [](const QString& tipo) {
            // Only the sales note has its own wording; any other type reads as an invoice.
            return tipo == TipoNotasVenta ? QStringLiteral("Generar Notas de Venta con Albaranes")
                                          : QStringLiteral("Facturar un cliente");
        },
        .marca = [](const QString& tipo) {
            return tipo == TipoNotasVenta ? QStringLiteral("En Nota de Venta nº ") : QStringLiteral("En Factura de Venta nº ");
        }};
    return l;
}

// The side marked `general`. It names no caption for available notes, and its title and mark
// ignore the type.
const LadoFacturacion& lado_facturar_todo()
{
    static const LadoFacturacion l{
        .ventana = QStringLiteral("frmFacturarTodo"),
        .tipo_albaran = TipoAlbaranesVenta,
        .general = true,
        .imprime = true,
        .rotulo_seleccionados = QStringLiteral("Albaranes Seleccionados"),
        .ya_existe = QStringLiteral("La factura de venta nº "),
        .titulo = [](const QString&) { return QStringLiteral("Facturación General"); },
        .marca = [](const QString&) { return QStringLiteral("En Factura nº "); }};
    return l;
}

// The one side that sets `su_albaran`; it leaves `por_articulo`, `general` and `imprime` at their
// defaults.
const LadoFacturacion& lado_facturar_proveedor()
{
    static const LadoFacturacion l{
        .ventana = QStringLiteral("frmFacturarProveedor"),
        .tipo_albaran = TipoAlbaranesCompra,
        .rotulo_disponibles = QStringLiteral("Albaranes de Compra Disponibles"),
        .rotulo_seleccionados = QStringLiteral("Albaranes de Compra Seleccionados"),
        .su_albaran = QStringLiteral("Su Alb."),
        .ya_existe = QStringLiteral("La factura de compra nº "),
        .titulo = [](const QString&) { return QStringLiteral("Registrar Albaranes de un Proveedor"); },
        .marca = [](const QString&) { return QStringLiteral("En Factura Compra nº "); }};
    return l;
}

// The first call builds both descriptions, whichever type is asked for; a type other than
// `TipoNotasVenta` gets the invoice's.
const DescripcionDocumento& descripcion_facturar_cliente(const QString& tipo)
{
    static const DescripcionDocumento factura =
        ajusta(descripcion_factura(TipoFacturasVenta), lado_facturar_cliente(), barra_completa());
    static const DescripcionDocumento nota = ajusta(descripcion_factura(TipoNotasVenta), lado_facturar_cliente(), barra_completa());
    return tipo == TipoNotasVenta ? nota : factura;
}

const DescripcionDocumento& descripcion_facturar_todo(const QString&)
{
    // The short bar limits the buttons only: "guardar", "cancelar" and "añadir" remain in
    // `comandos`.
    static const DescripcionDocumento d = ajusta(descripcion_factura(TipoFacturasVenta), lado_facturar_todo(),
                                                 {QStringLiteral("ayuda"), QStringLiteral("salir")});
    return d;
}

const DescripcionDocumento& descripcion_facturar_proveedor(const QString&)
{
    // Starting from the purchase invoice's description keeps the store that
    // `descripcion_factura_compra` set in it.
    static const DescripcionDocumento d =
        ajusta(descripcion_factura_compra(TipoFacturasCompra), lado_facturar_proveedor(), barra_completa());
    return d;
}

}  // namespace tpv
