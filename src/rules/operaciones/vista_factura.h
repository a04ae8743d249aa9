#pragma once
// A stored invoice or note, of sale or purchase, read for showing, without a window: the rows of its line grid
// with every delivery note it takes in opened out, the tickets of a closing invoice of the cash
// close, its receipts (collections for a note), and the totals and receipt sums of all that.
//
// A line "ALBARAN<n>" (`es_linea_albaran`) stands for the whole delivery note n. On screen it
// becomes a bold heading row ("Albarán nº 12 del 03-02-2025"), one row per line of the note, and,
// when the note has a prompt-payment discount, a row "Dto. PP: 2,00% s/ 150,00" with quantity -1
// and the discount as price. The note's amounts are shown in the invoice's currency, converted
// once through rules/numeros/moneda.h; the totals still add the note up in its own currency as the
// totals engine does for the stored invoice (rules/documentos/totales.h), so that the TOTAL shown is the one
// kept. Every row says its kind and its note, so that the rows fold back into the stored lines
// when the invoice is saved again (`lineas_a_guardar`).
//
// Reading costs a fixed number of queries whatever the number of delivery notes or tickets: the
// notes' headers, their lines, the tickets with their headers, the receipts.

#include "rules/documentos/documento.h"
#include "rules/tesoreria/tesoreria.h"
#include "rules/documentos/totales.h"
#include "rules/documentos/totales_factura.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// The rows of the line grid (`FilaFactura`, `TipoFilaFactura`) are declared with the screen
// totals (rules/documentos/totales_factura.h), which add them up.

// One row of the tickets list of a closing invoice: "Num.", "Fecha", "Total".
struct FilaTicketFactura {
    std::int32_t ticket = 0;
    QString numero;
    QString fecha;   // "dd-mm-yyyy"; empty when the ticket is gone
    QString total;   // what was handed over for a ticket on account, else its total; 0 when gone
    double importe = 0;  // the same as a number, in the invoice's currency
};

// One row of the receipts (collections) list, in the list's columns.
struct FilaReciboFactura {
    std::int32_t numero_recibo = 0;
    QString numero, vencimiento, importe, estado, banco, domicilio_banco, entidad, sucursal, dc, cuenta;
    double valor = 0;  // the amount as shown, rounded to its receipt's currency
    int moneda = 0;    // the receipt's currency

    // "Num.", "Vencimiento", "Importe", "Estado", "Banco", "Domicilio Banco", "Ent.", "Suc.",
    // "DC", "Cuenta", in that order.
    QStringList textos() const;
};

// The receipts list's column titles, in the order of `textos`.
const QStringList& columnas_recibos();
// The tickets list's column titles: "Num.", "Fecha", "Total".
const QStringList& columnas_tickets();

// A stored treasury row in the receipts list: its amount with its own currency's decimals.
FilaReciboFactura fila_recibo(const MovimientoTesoreria& m);

// "Suma:" and "Pte. Cobro:" (sales) or "Pte. Pago:" (purchases) of the receipts tab.
struct SumaRecibos {
    double suma = 0;
    double pendiente = 0;
    QString texto_suma, texto_pendiente;
};
// The amounts of the rows as shown, added, and the document total (in currency `moneda`, the
// document's) less that sum; both shown with the decimals of that currency.
SumaRecibos suma_recibos(const std::vector<FilaReciboFactura>& filas, double total, int moneda);
// The payments' sums of a purchase invoice or note: "Suma:" the amounts listed, as above, and
// "Pte. Pago:" what is still to pay, the total less the amounts whose "Estado" is "Pagado".
SumaRecibos suma_pagos(const std::vector<FilaReciboFactura>& filas, double total, int moneda);

// A stored invoice or note as the window shows it.
struct VistaFactura {
    Documento documento;                   // the header and lines as stored
    std::vector<FilaFactura> filas;        // the line grid's rows, in order
    QList<AlbaranTotales> albaranes;       // the delivery notes taken in that still exist
    std::vector<FilaTicketFactura> tickets;    // a closing invoice's tickets ("Cierre Caja")
    std::vector<FilaReciboFactura> recibos;    // its receipts or collections
    std::vector<MovimientoTesoreria> movimientos;  // the stored rows of `recibos`, as read
    TotalesFactura totales;                // the screen totals of `filas`
    SumaRecibos suma;                      // of `recibos` against the total (`suma_pagos` for purchases)
};

// The stored document `documento` (as the document store reads it) of type "Facturas de Venta",
// "Notas de Venta", "Facturas de Compra" or "Notas de Compra", read for showing. Throws ErrorTPV on a database failure; reads only.
VistaFactura vista_factura(QSqlDatabase db, const Documento& documento);
// The same for document `numero` of that type read through the document store; nullopt when
// there is none.
std::optional<VistaFactura> vista_factura(QSqlDatabase db, const QString& tipo, std::int32_t numero);

// The rows folded back into the lines to store: every line row as it is (empty ones left out),
// each heading row back into its line "ALBARAN<n>", the rows of the notes dropped. A heading
// takes the stored line it came from (`guardadas`, the document's lines as read) so that its
// code and fields stay as stored; a heading no stored line matches becomes "ALBARAN" + n. Each
// line is numbered by its place among the rows that are stored or left empty.
std::vector<LineaDocumento> lineas_a_guardar(const std::vector<FilaFactura>& filas,
                                             const std::vector<LineaDocumento>& guardadas = {});

}  // namespace tpv
