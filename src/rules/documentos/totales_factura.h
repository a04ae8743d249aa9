#pragma once
// The totals of a sales invoice or note being shown or entered, from the rows its line grid
// holds: each row's amount, "Suma Bruto", "Dtos. Lineales", the prompt-payment discount and its
// percent, "Suma Neto", the tax-bases grid, "Sumas:", TOTAL and the agent's commission, each
// with its figure in the other currency where the window shows one.
//
// The figures are the totals engine's (rules/documentos/totales.h, `totales_de_lineas`): the one definition
// that keeps "Total Documento" once the document is stored, so the TOTAL shown is the total kept.
// Invoice prices exclude tax. A delivery note taken in (a heading row and the rows of its lines
// and of its discount) is added up as the engine adds up the stored note: in its own currency,
// converted once, its prompt-payment discount taken off every base alike; when the note's stored
// figures are not given, the rows shown of it stand for it.
//
// Rows of the tax-bases grid: one per IVA rate, in the order the rates first appear; a rate of 0
// has none (its lines count in the net and the total, not in the taxable base). An RE rate goes
// on the row of its IVA rate when exactly the lines of that IVA rate carry it; otherwise (two IVA
// rates sharing one RE rate, RE without IVA) it gets a row of its own with its base and no IVA.
// "Sumas:" are the taxable base (each base once), the IVA and the RE that make up the total.
//
// Amounts show the decimals of the document's currency ("Moneda": 1 pesetas, 2 euros; any other
// code reads as the principal currency), TOTAL those of document totals, rates as a single field
// shows them, the percent with the discount decimals.

#include "rules/documentos/documento.h"
#include "rules/documentos/totales.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace tpv {

// What a row of the invoice's line grid is.
enum class TipoFilaFactura : int {
    Linea = 0,            // a line of the invoice itself, stored as it is
    CabeceraAlbaran = 1,  // the heading of a delivery note: the stored line "ALBARAN<n>"
    LineaAlbaran = 2,     // a line of that delivery note, shown only
    DtoPPAlbaran = 3,     // the delivery note's prompt-payment discount, shown only
};

// One row of the invoice's line grid. `linea` holds the columns (article, description, cost,
// size, colour, quantity, price, discount, IVA and RE rates; amounts in the invoice's currency);
// the line amount ("Importe") is never held: the totals give it.
struct FilaFactura {
    TipoFilaFactura tipo = TipoFilaFactura::Linea;
    std::int32_t albaran = 0;  // the delivery note of a heading, note line or discount row; 0 else
    LineaDocumento linea;

    bool negrita() const { return tipo == TipoFilaFactura::CabeceraAlbaran; }
    // Rows taken from a delivery note: shown, never edited nor stored.
    bool de_albaran() const { return tipo == TipoFilaFactura::LineaAlbaran || tipo == TipoFilaFactura::DtoPPAlbaran; }
    bool operator==(const FilaFactura&) const = default;
};

// One row of the tax-bases grid: "B. Imponible", "%IVA", "Importe", "%RE", "Importe". A row of an
// RE rate alone leaves the IVA cells empty; a row of an IVA rate without RE leaves the RE ones.
struct BaseFactura {
    double base = 0;
    double tipo_iva = 0, cuota_iva = 0;  // as shown
    double tipo_re = 0, cuota_re = 0;    // as shown
    bool con_iva = false, con_re = false;
    QString texto_base, texto_iva, texto_cuota_iva, texto_re, texto_cuota_re;
};

struct TotalesFactura {
    std::vector<QString> importes;  // each row's "Importe", as shown (0 for a heading or empty row)
    QString suma_bruto, dtos_lineales, importe_pronto_pago, suma_neto;
    // The percent of "% Dto. P. Pago:": the header's, or, when the delivery notes taken in bring
    // their own discounts (`porcentaje_de_albaranes`), what those amount to over the net (0 over
    // a net of 0); the window writes it back into the box only then.
    QString porcentaje_pronto_pago;
    bool porcentaje_de_albaranes = false;
    std::vector<BaseFactura> bases;
    QString suma_bases, suma_iva, suma_re;  // "Sumas:"
    double total = 0;
    QString texto_total, total_otra_moneda;
    double comision = 0;
    QString texto_comision, comision_otra_moneda;
    TotalesDocumento documento;  // the engine's figures behind them
};

// The currency a document's amounts are shown in: its "Moneda" when it is 1 (pesetas) or 2
// (euros), else the principal currency.
int moneda_documento(int moneda);

// A line as the engine reads it.
LineaTotales linea_totales(const LineaDocumento& l);

// The totals of the rows of an invoice or note (`tipo` "Facturas de Venta" or "Notas de Venta")
// with the header's figures. `albaranes` are the stored delivery notes its heading rows stand for
// (`VistaFactura::albaranes`); a heading whose note is not among them is added up from the rows
// of that note that follow it.
TotalesFactura calcula_totales_factura(const QString& tipo, const std::vector<FilaFactura>& filas,
                                       const CabeceraTotales& cabecera, const QList<AlbaranTotales>& albaranes = {});

}  // namespace tpv
