#pragma once
// The due date of an instalment moved to the party's payment days ("Dia Pago 1", "Dia Pago 2"
// of customers and suppliers; 0 = not set).

#include <QDate>
#include <cstdint>

namespace tpv {

// The next payment day on or after `vencimiento`: the first day when the date is not past it,
// else the second day when it is set and the date is not past it, else the first day of the
// next month. Without a first day, the second alone. The second day is looked at only once the
// date is past the first, so with days 25 and 10 day 10 is never chosen. A chosen day that the
// month lacks (31 in April, 30 in February, anything above 31) becomes that month's last day,
// so the result is never before `vencimiento`.
// Callers call it only when one of the days is set. Throws ErrorTPV (overflow) when the
// next month would be past December 9999, the last date the company files hold.
QDate ajusta_dia_pago(const QDate& vencimiento, std::int16_t dia1, std::int16_t dia2);

}  // namespace tpv
