#pragma once
// Invoicing runs: a party's delivery notes not yet invoiced turned into one invoice (or, in serie
// B, one note), or into one invoice per article, without a window. The invoicing windows
// (documents/facturar_albaranes.h) show what these functions read and call them to write.
//
// Pending: a delivery note of the party whose "Facturado" is false and that no invoice or note
// takes in (no line "ALBARAN<n>" of one names it). `albaranes_pendientes` reads them in number
// order with their figures in two queries (headers with their kept "Total Documento", then the
// lines of all of them), never a calculation per note: the window adds and subtracts them as the
// operator moves them, and totals the invoice in memory from them (rules/documentos/totales_factura.h
// `calcula_totales_factura` with the notes as `albaranes`), which gives exactly the total the
// stored invoice will keep.
//
// The invoice made from notes (`factura_de_albaranes`): the header the window prepared (number,
// date, party and the typed fields by name), in the principal currency, one line "ALBARAN<n>" per
// note in the order chosen, and the notes' expenses and carriage added up (in the principal
// currency) as its own "Gastos" and "Portes", so that its total is what the notes add up to and
// its receipts cover all of it.
//
// Writing (`factura_albaranes`) is one transaction: every chosen note is checked again inside it
// to be still pending (another window or till may have invoiced it meanwhile: refused, naming the
// note) and read again, unless the caller hands over the notes as it listed them and nothing in
// the file has changed since (data/marca_fichero.h): then the listing is what a second
// reading would give, and it is taken as it is. The invoice (or each per-article invoice) is saved
// through the document store with the receipts of its payment method laid out on its kept total
// (rules/tesoreria/recibos_documento.h: rounded to the currency, the last taking what the others
// leave; a purchase invoice's payments described "Pago Factura Compra nº 40 del 14-12-2004"), and
// each chosen note is marked invoiced with where it went. A refusal or a failure anywhere leaves
// nothing written; the caller announces and prints only after it returns.
//
// One invoice per article (`ModoFacturacion::PorArticulo`): for each article code among the
// lines of the chosen notes (and only those), in ascending code order, one invoice under the next
// free number: a heading line (no article, "Referencia: " + the code) and a priced copy of every
// line of that article of the chosen notes ("Alb. " + the note's number as the article; its
// description, cost, quantity, price, discount, IVA and RE; prices and cost converted into the
// principal currency when the note is kept in the other one; no size or colour), with the
// receipts of its payment method on its own total. The notes are marked "FACTURADO". No stock
// moves: the notes moved it.

#include "data/marca_fichero.h"
#include "rules/documentos/documento.h"
#include "rules/documentos/totales.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// Refusals of an invoicing (ErrorTPV numbers).
inline constexpr int ErrorFacturacionTipos = 3541;        // not an invoice type made from its side's notes
inline constexpr int ErrorFacturacionSinAlbaranes = 3542;  // no delivery note chosen
inline constexpr int ErrorFacturacionNoPendiente = 3543;   // a chosen note no longer pending (names it)
inline constexpr int ErrorFacturacionOtroTercero = 3544;   // a chosen note of another party (names it)
inline constexpr int ErrorFacturacionNumero = 3545;        // the number typed is taken

// True for the refusals above (said to the operator as they stand, titled with the window).
bool es_rechazo_facturacion(int numero);

// One pending delivery note, as the invoicing windows list it.
struct AlbaranPendiente {
    std::int32_t numero = 0;
    QString fecha;               // as the list shows it (rules/numeros/fecha_guardada.h)
    int moneda = 0;              // the note's own "Moneda"
    QString su_albaran;          // a purchase note's "Su Albaran"; empty for sales notes
    double importe = 0;          // its kept total in the principal currency, rounded as shown
    AlbaranTotales totales;      // its header and lines, for the invoice's totals in memory
    double gastos = 0, portes = 0;  // its expenses and carriage in the principal currency
};

// The delivery notes of `tipo_albaran` ("Albaranes de Venta" or "Albaranes de Compra") of party
// `tercero` still pending, in number order; two queries whatever their number.
std::vector<AlbaranPendiente> albaranes_pendientes(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero);

// The same as a window lists them: with the party, the notes' type and the mark of the file taken
// before they were read, so that the invoicing can take them as listed.
struct AlbaranesListados {
    QString tipo_albaran;
    std::int32_t tercero = 0;
    MarcaFichero leidos_en;
    std::vector<AlbaranPendiente> albaranes;
};
AlbaranesListados lista_albaranes_pendientes(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero);

// The party after `tercero` (greater code; 0 for the first) that has pending delivery notes of
// `tipo_albaran`; nullopt when none has. One indexed query.
std::optional<std::int32_t> siguiente_tercero_pendiente(QSqlDatabase db, const QString& tipo_albaran, std::int32_t tercero);

// The invoice of type `tipo_factura` ("Facturas de Venta", "Notas de Venta", "Facturas de
// Compra", "Notas de Compra") that the notes `elegidos` make, in memory, with the header
// `cabecera` (see the header comment).
Documento factura_de_albaranes(const QString& tipo_factura, CabeceraDocumento cabecera,
                               const std::vector<AlbaranPendiente>& elegidos);

enum class ModoFacturacion { PorAlbaranes, PorArticulo };

struct Facturacion {
    QString tipo_factura;
    // Number (the one typed; refused when taken), date, party and the typed header fields by
    // name ("Observaciones", "Representante", "Forma de Pago", "Su Factura", ...). Its currency,
    // expenses and carriage are the function's.
    CabeceraDocumento cabecera;
    std::vector<std::int32_t> albaranes;  // the notes chosen, in order
    ModoFacturacion modo = ModoFacturacion::PorAlbaranes;
    // What each note's "Documento" says after: this text followed by the invoice's number ("En
    // Factura de Venta nº ", "En Nota de Venta nº ", "En Factura nº " in the general run, "En
    // Factura Compra nº "); one invoice per article writes "FACTURADO" whatever this says.
    QString marca;
    // The notes as the caller listed them (of this party and of the notes' type the invoice
    // takes in; their `albaranes` may be more than those chosen). When the file is as it was
    // when they were read and every chosen note is among them, an invoicing by notes takes them
    // as they are instead of reading them again; otherwise they are read as without them.
    std::optional<AlbaranesListados> listados;
};

struct ResultadoFacturacion {
    std::vector<std::int32_t> documentos;  // the numbers of the invoices written, in order
};

// Writes the invoicing in one transaction (see the header comment); refusals and failures throw
// ErrorTPV with nothing written. `ahora`: the moment of the saves (the clock's when none is given).
ResultadoFacturacion factura_albaranes(QSqlDatabase db, const Facturacion& facturacion,
                                       const std::optional<QDateTime>& ahora = std::nullopt);

}  // namespace tpv
