#pragma once
// The split of a document's total into its instalments (receipts, payments): each instalment
// is its share of the total rounded to the currency's decimals, and the last one takes what the
// others leave, so the instalments always add up to the total exactly.

#include <vector>

namespace tpv {

// One amount per percentage, in order. An empty list gives no instalment; the last
// instalment's own percentage is not used (it takes the rest).
std::vector<double> reparte_plazos(double total, const std::vector<double>& porcentajes, int decimales);

}  // namespace tpv
