#pragma once
// The receipts of a document: the instalments in which a sales invoice is collected ("Recibos
// de Clientes"), a sales note ("Cobros de Notas de Venta"), or a purchase invoice or note is paid
// ("Pagos a Proveedores", "Pagos de Notas de Compra"): the type's treasury table
// (`TipoDocumento::tabla_tesoreria`).
//
// `plan_recibos` is the one schedule: the invoice window previews it, and the document store
// (rules/operaciones/almacen_documentos.h) writes it inside the save's transaction, so that what is shown is
// what is written. Its rows are built from:
//   - the payment method "Formas de Pago" of the header's "Forma de Pago" (rules/tesoreria/plazos.h): one
//     row per instalment, the amounts in the document's currency at its decimals, the last one
//     taking whatever the others leave, so that they add up to the total exactly;
//   - the party (customer or supplier): its "Dia Pago 1"/"Dia Pago 2" move the due dates
//     (rules/tesoreria/dia_pago.h), its bank is copied, and the state is the company's `EstadoRecibos`. A
//     party that is not stored gives rows with the due dates unmoved, no bank and "Pendiente";
//   - the company: the till `CajaRecibos` (`CajaPagos` for the payments of purchases), the
//     place of issue ("Poblacion" of the first row of "Datos Empresa"), issued on the
//     document's date, clauses " ".
// An empty payment method, or one that is not stored, gives no receipt at all.
//
// When a stored document changes (`reescribe_recibos_pendientes`), what was collected stays as it
// was collected; only what is still pending is laid out again (see that function).

#include "rules/documentos/documento.h"
#include "rules/tesoreria/plazos.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/tipos_documento.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// The refusal of an edited document whose collected receipts are more than its new total.
inline constexpr int ErrorRecibosCobrados = 3304;

// The payment method of that code, as "Formas de Pago" keeps it; nullopt when it is not stored.
std::optional<FormaPago> lee_forma_pago(QSqlDatabase db, std::int32_t codigo);

// The company's town, where its receipts are issued: "Poblacion" of the first company row; empty
// when there is none.
QString poblacion_empresa(QSqlDatabase db);

// The description of a receipt of document `numero` of `tipo` issued on `fecha`: "Cobro Factura
// nº 27 del 14-01-2005", "Cobro Nota nº ...", and "Pago Factura nº ..." / "Pago Nota nº ..."
// for purchases. `documento`, when given, names the document in place of "Factura" or "Nota"
// ("Pago Factura Compra nº 40 del 14-12-2004").
QString descripcion_recibo(const TipoDocumento& tipo, std::int32_t numero, const QDate& fecha,
                           const QString& documento = {});

// The receipts the schedule gives for `documento` (its type, number, date, currency, party and
// "Forma de Pago") worth `total` in the document's currency, in instalment order ("Orden" 1..n),
// as described above. Each `numero` is only a proposal (the table's next free number onwards):
// the save takes the real ones inside its transaction. Empty for a type without treasury table.
std::vector<MovimientoTesoreria> plan_recibos(QSqlDatabase db, const Documento& documento, double total);

// How the pending receipts of an edited document are laid out around those already collected
// (`cobrados`, in the document's currency), given the schedule `plan` of the document as it now
// stands and its new `total`; `decimales` those of its currency:
//   - the amount left is the total less what was collected; nothing left, no pending receipt;
//   - it goes to the instalments of the schedule whose "Orden" no collected receipt holds, in
//     proportion to what the schedule gives them, rounded, the last taking the rest;
//   - when every instalment of the schedule is collected, or the schedule has none, the amount
//     left is one receipt ordered after all the others, due when the schedule's last instalment
//     falls due (`modelo`'s date when the schedule is empty), a copy of that instalment (of
//     `modelo` when there is none) in all else.
// The rows come without numbers. The caller checks first that the collected receipts do not
// exceed the total.
std::vector<MovimientoTesoreria> reparte_pendientes(const std::vector<MovimientoTesoreria>& plan,
                                                    const std::vector<MovimientoTesoreria>& cobrados,
                                                    const MovimientoTesoreria& modelo, double total, int decimales);

// Writes `recibos` as the receipts of document `numero` (the number the document really got) of
// `tipo`: each gets that number in "Factura", its place from 1 in "Orden" when it has none, the
// type's description when it has none, and the table's next free number (or the one it carries,
// when that one is free). Runs inside the caller's transaction, which rolls back on a failure (a
// transaction of its own when none is open). `numeros_libres`: the receipts carry numbers found
// free inside the caller's transaction, which already writes (`plan_recibos` after the document's
// header): they are not looked up again.
// Returns the receipts as stored.
std::vector<MovimientoTesoreria> escribe_recibos(QSqlDatabase db, const TipoDocumento& tipo, std::int32_t numero,
                                                 std::vector<MovimientoTesoreria> recibos, bool numeros_libres = false);

// The receipts of the stored document `despues` (already written, worth `total`) after an edit:
// the unpaid ones are deleted and the pending amount laid out again from `plan_recibos`
// (`reparte_pendientes`), reusing the deleted numbers first; the paid ones are not touched. A
// document that has no receipts keeps none. When the paid receipts exceed the total, throws
// ErrorTPV (ErrorRecibosCobrados) and the caller's transaction rolls everything back. Returns
// the receipts it wrote.
std::vector<MovimientoTesoreria> reescribe_recibos_pendientes(QSqlDatabase db, const TipoDocumento& tipo, const Documento& despues, double total);

}  // namespace tpv
