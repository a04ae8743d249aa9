#pragma once
// Turning a stored document into a new stored document: the one place that converts a document
// of one type into another (a quote into an order, an order into a delivery note, a delivery
// note into an invoice, a sales document into a supplier order ...) and copies one under a new
// number of its own type (the windows' "duplicate"). Any pair of the ten document types but the
// tickets is converted, by this one function: the pairs are branches of the header copy and of
// the line copy, not functions of their own.
//
// A conversion is one transaction through the one document store (rules/operaciones/almacen_documentos.h):
// the source is read and checked inside it, the new header and lines are written through the
// store's save (so its number, its size check, its kept total and its stock move as for any
// save), the purchase prices are noted, the source is marked, and only then it commits. Any
// failure rolls it all back, the stock taken for the lines already written included; a refusal
// writes nothing. The caller's message comes after the function returns, that is after the
// commit.
//
// The new header: its number, today's date, no mark ("Facturado" No, "Documento" empty), and,
// copied from the source, what the target's side keeps. A sales target copies the customer,
// remarks, agent, commission and what it applies to, payment method, expiry date, who made it,
// the shipping data, carrier, carriage type, prompt-payment discount, expenses, carriage amount
// and currency; a purchase target copies the supplier, remarks, payment method, carrier, carriage
// type, prompt-payment discount, expenses, carriage amount and currency. The party is copied
// only between documents of one side: a supplier order made from a quote has no supplier yet.
// A field the source lacks, and every other field, is as a new document has it (a closing
// invoice's copy is no closing invoice, and serves no order).
//
// The lines:
// - a delivery note turned into a document that takes delivery notes in (a sales delivery note
//   into a sales invoice or note, a purchase delivery note into a purchase invoice or note) gets
//   the one line that stands for the whole note: "ALBARAN<n>", line 1, empty texts, zeros;
// - any other pair copies every line as it stands: line numbers (gaps kept), codes, texts,
//   costs, sizes and colours, quantities, prices, discounts and tax rates, and the job "Obra"
//   where both line tables keep it; nothing is priced, taxed or converted again.
// The stock moves exactly as the target type moves it when it is saved: a sales delivery note,
// invoice or note takes it, a purchase delivery note, invoice or note enters it, quotes, pro
// formas and orders move none, a line standing for a delivery note moves none (its note did).
// The purchase prices follow as the conversion's path says (rules/existencias/precios_compra.h): wherever
// stock enters, the average cost; into a purchase delivery note or invoice, also the last
// purchase price (the net price) and the sale prices with `ActualizarPVP`.
//
// The source, when the types differ, gets "Documento" = "En <target type> nº <number>", and
// "Facturado" Yes when the target is an invoice or a note, and when a supplier order is received
// (converted into a type that takes its goods into stock: a purchase delivery note, invoice or
// note). A duplicate marks nothing. A conversion makes no receipts.
//
// Refused, with nothing written: a pair that is not converted (tickets, names that are no
// type); a source not stored, or without lines; a number already taken (the window checks it
// first; this check holds against another till); a delivery note already invoiced (its stored
// mark, or an invoice or note line that takes it in) as the source of an invoice or a note; a
// supplier order already received (its stored "Facturado") as the source of a type that would
// take its goods into stock a second time (its duplicate is still made);
// the copy of an invoice or note made from delivery notes (those notes are invoiced once, by
// the document that took them); and a line "ALBARAN<n>" of a type where it is an ordinary line
// copied into a type where it would take delivery note n in.

#include "rules/documentos/documento.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tpv {

// Error numbers of the refusals.
inline constexpr int ErrorConversionTipos = 3511;      // a pair of types this does not convert
inline constexpr int ErrorConversionSinOrigen = 3512;  // the source is not stored
inline constexpr int ErrorConversionSinLineas = 3513;  // the source has no lines
inline constexpr int ErrorConversionNumero = 3514;     // the number asked for is taken
inline constexpr int ErrorConversionAlbaranes = 3515;  // an invoice or note made from delivery notes
inline constexpr int ErrorConversionFacturado = 3516;  // a delivery note already invoiced
inline constexpr int ErrorConversionLineaAlbaran = 3517;  // an ordinary "ALBARAN<n>" line into an invoice
inline constexpr int ErrorConversionPedidoRecibido = 3518;  // a supplier order already received

// True for the numbers above: a refusal the window tells as it stands (an information box),
// not as a failure.
inline bool es_rechazo_conversion(int numero)
{
    return numero >= ErrorConversionTipos && numero <= ErrorConversionPedidoRecibido;
}

// The caption of the question that ends a conversion.
inline const QString TituloNuevoDocumento = QStringLiteral("Nuevo Documento");

// Converts document `numero_origen` of type `tipo_origen` into a new document of type
// `tipo_destino` numbered `numero_destino` (0: the next free number), dated `ahora`; returns the
// number it got, once committed. Throws ErrorTPV with nothing written.
std::int32_t convierte_documento(QSqlDatabase db, const QString& tipo_origen, std::int32_t numero_origen,
                                 const QString& tipo_destino, std::int32_t numero_destino,
                                 const QDateTime& ahora = QDateTime::currentDateTime());

// The header a new document of type `tipo_destino` takes from the stored header `origen` of type
// `tipo_origen`, dated `hoy`, as the header comment tells: what the target's side copies, no
// number, no mark, the rest as a new document has it. What else makes a document from another
// one (serving an order, rules/operaciones/servir_pedido.h) starts from this same copy.
CabeceraDocumento cabecera_convertida(const CabeceraDocumento& origen, const QString& tipo_origen,
                                      const QString& tipo_destino, const QDate& hoy);

// True when `convierte_documento` converts that pair of types: both are document types other
// than the tickets (the same type twice is a duplicate).
bool conversion_admitida(const QString& tipo_origen, const QString& tipo_destino);

// The targets a document window offers in its "Convertir a:" list for documents of `tipo`, in
// the order shown: a quote, pro forma or customer order its supplier order and the sales types
// after it, a delivery note only the invoice, a supplier order the purchase delivery note and
// invoice, a purchase delivery note the purchase invoice; "Notas de Venta" last, for the sales
// types only, while serie B documents are on (`serie_b`). Empty for the types that offer none.
QStringList destinos_conversion(const QString& tipo, bool serie_b);

// The message that ends a conversion, titled `TituloNuevoDocumento`:
// "Proceso terminado con éxito." LF "Se ha generado la Facturas de Venta con número 250." (" la "
// for "Facturas ProForma" and "Facturas de Venta", " el " for every other type), and with
// `pregunta` LF "¿Desea comprobarlo ahora?", the question whose Yes opens the new document.
// Without it (no window shows that type yet) it only says where the document is.
QString mensaje_conversion(const QString& tipo_destino, std::int32_t numero, bool pregunta = true);
// The same message with the article chosen by the caller: " la " when `la`, else " el ".
QString mensaje_documento_generado(const QString& tipo_destino, std::int32_t numero, bool la, bool pregunta = true);

}  // namespace tpv
