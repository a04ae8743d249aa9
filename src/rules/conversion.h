#pragma once
// Turning a stored document into a new stored document: the one place that converts a document
// of one type into another and copies one under a new number of its own type (the windows'
// "duplicate"). A conversion is one transaction through the one document store
// (rules/almacen_documentos.h): the source is read and checked inside it, the new header and
// lines are written and their stock moved as the target type moves it, and it commits only when
// all of that (and, for a conversion between types, the mark on the source) is done. Any failure
// rolls it all back; a refusal writes nothing.
//
// Built so far: the copy into the same type, for the sales types whose lines take stock
// (delivery notes, invoices, notes). Every other pair of types is refused (ErrorConversionTipos):
// the conversions between types come in here, as one more branch of the header copy and the
// line copy below, not as another function.
//
// The new header: its number, today's date, no mark ("Facturado" No, "Documento" empty), and,
// copied from the source, the customer, remarks, agent, commission and what it applies to,
// payment method, expiry date, who made it, the shipping data, carrier, carriage, prompt-payment
// discount, expenses, carriage amount and currency; every other field as a new document has it
// (a closing invoice's copy is no closing invoice, and serves no order). The lines are the
// source's, with their line numbers, codes, descriptions, costs, sizes and colours, quantities,
// prices, discounts and tax rates unchanged. A copy marks nothing on its source and creates no
// receipts: the copy's own are made when the document window saves it with its schedule.
//
// Refused: a source that is not stored, one without lines (there is nothing to copy), a number
// already taken (the window checks it first; this check holds against another till), and the
// copy of an invoice or note that takes delivery notes in ("ALBARAN<n>" lines): those notes are
// invoiced once, by the document that took them.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace tpv {

// Error numbers of the refusals.
inline constexpr int ErrorConversionTipos = 3511;      // a pair of types this does not convert
inline constexpr int ErrorConversionSinOrigen = 3512;  // the source is not stored
inline constexpr int ErrorConversionSinLineas = 3513;  // the source has no lines
inline constexpr int ErrorConversionNumero = 3514;     // the number asked for is taken
inline constexpr int ErrorConversionAlbaranes = 3515;  // an invoice or note made from delivery notes

// The caption of the question that ends a conversion.
inline const QString TituloNuevoDocumento = QStringLiteral("Nuevo Documento");

// Converts document `numero_origen` of type `tipo_origen` into a new document of type
// `tipo_destino` numbered `numero_destino` (0: the next free number), dated `ahora`; returns the
// number it got. Throws ErrorTPV with nothing written.
std::int32_t convierte_documento(QSqlDatabase db, const QString& tipo_origen, std::int32_t numero_origen,
                                 const QString& tipo_destino, std::int32_t numero_destino,
                                 const QDateTime& ahora = QDateTime::currentDateTime());

// True when `convierte_documento` converts that pair of types.
bool conversion_admitida(const QString& tipo_origen, const QString& tipo_destino);

// The question that ends a conversion, titled `TituloNuevoDocumento`; Yes opens the new document:
// "Proceso terminado con éxito." LF "Se ha generado la Facturas de Venta con número 250." LF
// "¿Desea comprobarlo ahora?" (" la " for "Facturas ProForma" and "Facturas de Venta", " el "
// for every other type).
QString mensaje_conversion(const QString& tipo_destino, std::int32_t numero);

}  // namespace tpv
