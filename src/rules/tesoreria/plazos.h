#pragma once
// Instalments of a document (receipts, payments) from its payment method: how many, when each
// falls due and what each carries. The amounts are the total's shares rounded to the currency's
// decimals, and the last one takes what the others leave, so the instalments always add up to
// the total exactly.

#include <QDate>

#include <array>
#include <functional>
#include <vector>

namespace tpv {

// At most this many instalments ("Dias Pago 1".."12", "Porcentaje Pago 1".."12").
inline constexpr int MaximoPagos = 12;

// One amount per percentage, in order. An empty list gives no instalment; the last
// instalment's own percentage is not used (it takes the rest).
std::vector<double> reparte_plazos(double total, const std::vector<double>& porcentajes, int decimales);

// True when the percentages, each taken in hundredths as it is shown, add up to exactly 100,00:
// whole hundredths, so that neither the order nor binary fractions change the answer
// (8,33 eleven times and 8,37 pass, and so do 16,66, 16,66 and four times 16,67). Each is first
// taken as the single-precision value "Formas de Pago" keeps, read as the decimal it shows, so
// the answer is the same whether a percentage comes as that single (16,665 as 16,66499...) or as
// its decimal (16,665): either is 16,67.
bool suman_cien(const std::vector<double>& porcentajes);

// The check a payment method of `numero_pagos` instalments is saved with: none passes whatever
// the percentages hold; otherwise the first `numero_pagos` of them (in instalment order) must
// make 100,00 (`suman_cien`), and those of instalments the method will not have play no part.
bool porcentajes_validos(int numero_pagos, const std::vector<double>& porcentajes);

// The instalments of a payment method, as "Formas de Pago" keeps them.
struct FormaPago {
    int numero_pagos = 0;                       // 0: no receipts or payments at all
    std::array<int, MaximoPagos> dias{};        // days from the document date, per instalment
    std::array<double, MaximoPagos> porcentajes{};
};

struct Plazo {
    QDate vencimiento;
    double importe = 0;
};

// The party's fixed payment days applied to a due date ("Dia Pago 1", "Dia Pago 2" of the
// customer or supplier; 0 = not set). It is asked only when one of the two is set.
using AjusteDiaPago = std::function<QDate(const QDate& vencimiento, int dia1, int dia2)>;

// The schedule of a document of date `fecha` and total `total` (in a currency of `decimales`
// decimals) paid by `forma`: one instalment per k from 1 to its number of instalments (at most
// 12), due on the date plus the days of instalment k, moved by `ajuste` to the party's payment
// days when it has any; without `ajuste` the due dates stay as computed.
std::vector<Plazo> calcula_plazos(const FormaPago& forma, const QDate& fecha, double total, int decimales,
                                  int dia_pago1 = 0, int dia_pago2 = 0, const AjusteDiaPago& ajuste = {});

}  // namespace tpv
