#pragma once
// Serving a customer order and receiving a supplier order, in one or several runs, without a
// window.
//
// What an order has had is found again each time from the documents whose header names it: the
// sales delivery notes and invoices whose "Pedido Servido" is the customer order's number, the
// purchase delivery notes and invoices whose "Pedido Recibido" is the supplier order's (the
// notes of serie B keep no such link and never count). Their lines are added up per article
// (and per size and colour while sizes are asked for, `PreguntarTalla`) in one grouped query
// per document type, whatever the number of lines, each sum rounded to the quantity decimals;
// nothing links a document line to an order line, so what an article had is given to the
// order's lines of that article in line order: lines of 5 and 3 with 4 served show 4 and 0
// served, 1 and 3 pending. The last line of an article takes whatever is left, so that an
// article served beyond its order shows all of it. Pending never goes below 0: a line served in
// full, or beyond, proposes 0.
//
// A run writes one new document of the target type from the order, in one transaction through
// the one document store (rules/operaciones/almacen_documentos.h): the order read and checked inside it, the
// header copied from the order as a conversion copies it (rules/operaciones/conversion.h) with today's date,
// the prompt-payment discount, expenses and carriage the window holds, and the link to the
// order; the lines given (those with a quantity above 0, numbered 1, 2, 3 ...; their job "Obra"
// where the target's lines keep one); the stock as the target type moves it; when receiving, the
// purchase prices and the average cost as a purchase delivery note saved by hand sets them
// (`CaminoCompra::RecepcionPedido`); an invoice's receipts or payments from its payment method;
// and the order marked "Facturado" and "Documento" "En <target> nº <number>" on every run (the
// target as the window's list names it, `texto_servicio`: "En Albaran de Venta nº 12"),
// partial ones too. Any failure rolls it all back; a refusal writes nothing. The caller's message
// comes after the function returns, that is after the commit.
//
// An order marked "Facturado" is served again like any other: its mark only says it went into a
// document, and which one last. (A conversion, which copies the whole order, refuses a supplier
// order once it is marked: its goods would enter twice.)

#include "rules/documentos/documento.h"
#include "rules/documentos/tipos_documento.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// Error numbers of the refusals.
inline constexpr int ErrorServirTipos = 3531;           // not an order, or a target it is not served into
inline constexpr int ErrorServirSinPedido = 3532;       // the order is not stored
inline constexpr int ErrorServirSinLineas = 3533;       // no line to serve with a quantity above 0
inline constexpr int ErrorServirCantidadNegativa = 3534;  // a line with a quantity below 0

// True for the numbers above: a refusal the window tells as it stands (an information box).
inline bool es_rechazo_servicio(int numero)
{
    return numero >= ErrorServirTipos && numero <= ErrorServirCantidadNegativa;
}

// One order line with what it had.
struct LineaServida {
    LineaDocumento linea;   // the order line as stored (its "Obra" among `otros` when it has one)
    double pedida = 0;      // the quantity ordered (`linea.cantidad`)
    double servida = 0;     // what was served (received) of it, as given out in line order
    double pendiente = 0;   // pedida − servida, never below 0: what is proposed now
};

struct PedidoServido {
    Documento pedido;                  // the order as stored, lines in "Linea" order
    std::vector<LineaServida> lineas;  // one for each of its lines, in the same order
};

// The order `numero` of `tipo_pedido` (TipoPedidosClientes or TipoPedidosProveedores) with its
// served and pending quantities: the store's read of the order and one grouped query for each of
// the two target types. nullopt when the order is not stored. Throws ErrorTPV (ErrorServirTipos
// for a type that is no order; a database failure).
std::optional<PedidoServido> lee_pedido_servido(QSqlDatabase db, const QString& tipo_pedido, std::int32_t numero);

// The lines a window proposes to serve now: every order line with its pending quantity as its
// quantity, its job "Obra" kept (the line's other by-name fields dropped).
std::vector<LineaDocumento> propuesta_servicio(const PedidoServido& pedido);

// The targets of an order and their link field: `destinos_servicio` and `campo_pedido_servido`
// (rules/documentos/tipos_documento.h).

// The amounts the window holds under the lines, written into the new header instead of the
// order's.
struct ImportesServicio {
    double descuento_pp = 0;  // percent
    double gastos = 0;
    double portes = 0;
};

// Serves (receives) order `numero` of `tipo_pedido` into a new document of `tipo_destino` (one of
// `destinos_servicio`), dated `ahora`, with `lineas` (those whose quantity is 0 are left out),
// as the header comment tells; returns the new document's number once committed. Refused as
// ErrorTPV with nothing written: a pair that is not served (ErrorServirTipos), an order not
// stored (ErrorServirSinPedido), a line whose quantity is below 0 (ErrorServirCantidadNegativa:
// no stock goes back through a run), no line left to serve (ErrorServirSinLineas); a store
// refusal (an article's size it lacks) as the store throws it. Any failure rolls back.
// `como_se_leyo`, when given, is the order as the window read it (`lee_pedido_servido`): when
// the order's lines or what they had differ from it once the write lock is held (another till,
// or another window, served or received it meanwhile), nothing is written and
// ErrorDocumentoCambiado is thrown (rules/operaciones/almacen_documentos.h), so that no quantity is served
// twice.
std::int32_t sirve_pedido(QSqlDatabase db, const QString& tipo_pedido, std::int32_t numero, const QString& tipo_destino,
                          const std::vector<LineaDocumento>& lineas, const ImportesServicio& importes,
                          const QDateTime& ahora = QDateTime::currentDateTime(),
                          const std::optional<PedidoServido>& como_se_leyo = std::nullopt);

// A target of a run as the window's list names it and as the order's mark and the closing
// message write it ("Albaran de Venta", "Factura de Compra"); empty for a type no order is served
// into.
QString texto_servicio(const QString& tipo_destino);

// The message that ends a run, titled `TituloNuevoDocumento` (rules/operaciones/conversion.h):
// "Proceso terminado con éxito." LF "Se ha generado la Factura de Compra con número 12." (" la "
// for an invoice, " el " for a delivery note) and, with `pregunta`, LF "¿Desea comprobarlo
// ahora?".
QString mensaje_servicio(const QString& tipo_destino, std::int32_t numero, bool pregunta = true);

}  // namespace tpv
