#pragma once
// Totals and change of a ticket being sold, from what its line grid shows. The figures are the
// totals engine's for a ticket (rules/documentos/totales.h, `totales_de_lineas`): the same definition that
// keeps "Total Documento" once the ticket is stored, so the total shown while selling is the
// total kept. Ticket prices include tax: the total is the net after every discount, and each
// rate's base is worked back from its lines' amounts (the shown bases and tax may miss the total
// by the cent each shown figure loses).
//
// The lines come as the values a line grid holds, or as its shown texts (each read back, empty
// or unreadable text counting as 0); either is computed as the engine computes it, in the ticket's currency; amounts are shown with the decimals of the
// principal currency, the total and the change with the decimals of document totals. Every rate
// that appears among the lines in use has a row, in the order the rates first appear (rate 0
// too, with the amount of the tax-free lines); there is no limit on how many there are. A line
// with no article, no quantity and no price (the empty line at the end) is not in use. The sum of the
// bases is the taxable base, as the stored ticket keeps it: the tax-free lines are not in it.

#include "rules/documentos/totales.h"

#include <QList>
#include <QString>
#include <vector>

namespace tpv {

// One line as the grid shows it.
struct LineaTicket {
    QString cantidad;
    QString precio;     // unit price, tax included
    QString descuento;  // per cent
    QString iva;        // rate, per cent
};

// One row of the tax-bases grid.
struct BaseTicket {
    double tipo = 0;
    double base = 0;   // as shown
    double cuota = 0;  // as shown
    QString texto_base, texto_tipo, texto_cuota;
};

struct TotalesTicket {
    std::vector<QString> importes;  // line amount of each line, as shown
    QString suma_bruto, dtos_lineales, importe_pronto_pago, suma_neto;
    std::vector<BaseTicket> bases;
    QString suma_bases, suma_iva;
    double total = 0;
    QString texto_total;       // also the amount handed over after every recomputation
    QString total_otra_moneda;
};

// The ticket's currency decides the other one: a ticket in pesetas shows its figures in euros
// beside them, any other in pesetas.
TotalesTicket calcula_totales_ticket(const std::vector<LineaTicket>& lineas, const QString& pronto_pago,
                                     bool en_pesetas);
// The same from the lines' values (quantity, price, discount and rate), as a line grid holds them.
TotalesTicket calcula_totales_ticket(const QList<LineaTotales>& lineas, double pronto_pago, bool en_pesetas);

struct CambioTicket {
    QString cambio;       // with the decimals of totals; 0 ("0,00") when the amount handed over
                          // falls short or is on account
    QString otra_moneda;
};

// The change to give back from the shown total and the amount handed over. A payment on
// account gives no change.
CambioTicket calcula_cambio_ticket(const QString& total, const QString& entrega, bool a_cuenta, bool en_pesetas);

// An amount of the ticket's currency shown in the other currency, converted as every other
// place converts (rules/numeros/moneda.h).
QString en_otra_moneda(double importe, bool en_pesetas);

// The display kind and the decimals of amounts in the principal currency.
int tipo_moneda_principal();
int decimales_moneda_principal();

}  // namespace tpv
