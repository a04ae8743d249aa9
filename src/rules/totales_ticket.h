#pragma once
// Totals and change of a ticket being sold, from what its line grid shows. Ticket prices
// include tax, so each line's amount is worked back to a taxable base for its rate; the total is
// built from the shown bases and their tax, not from the net sum (the two may differ by the
// cents each shown amount loses).
//
// Every value is read from its shown text (empty or unreadable text counts as 0), computed in
// double precision and rounded (rules/redondeo.h) where it is shown: amounts with the decimals
// of the principal currency, the total and the change with the decimals of document totals.
// The rates form one bucket each, in the order they first appear among the lines; there is no
// limit on how many distinct rates a ticket may carry.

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

struct CambioTicket {
    QString cambio;       // "0" when the amount handed over falls short or is on account
    QString otra_moneda;
};

// The change to give back from the shown total and the amount handed over. A payment on
// account gives no change.
CambioTicket calcula_cambio_ticket(const QString& total, const QString& entrega, bool a_cuenta, bool en_pesetas);

// An amount of the ticket's currency shown in the other currency (RelacionMonedas pesetas to
// one euro).
QString en_otra_moneda(double importe, bool en_pesetas);

// The display kind and the decimals of amounts in the principal currency.
int tipo_moneda_principal();
int decimales_moneda_principal();

}  // namespace tpv
