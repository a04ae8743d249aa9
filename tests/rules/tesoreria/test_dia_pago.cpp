// Due dates moved to the party's payment days.
#include "rules/tesoreria/dia_pago.h"

#include "base/error.h"

#include <gtest/gtest.h>

using namespace tpv;

namespace {

QDate fecha(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd-MM-yyyy")); }

TEST(DiaPago, MovesToTheNextPaymentDay)
{
    struct Caso {
        const char* vencimiento;
        std::int16_t dia1, dia2;
        const char* esperado;
    } const casos[] = {
        // one day: this month while not past it, else the next; December to January
        {"10-03-2004", 15, 0, "15-03-2004"},
        {"15-03-2004", 15, 0, "15-03-2004"},
        {"16-03-2004", 15, 0, "15-04-2004"},
        {"20-12-2004", 15, 0, "15-01-2005"},
        // two days
        {"05-06-2004", 10, 25, "10-06-2004"},
        {"11-06-2004", 10, 25, "25-06-2004"},
        {"25-06-2004", 10, 25, "25-06-2004"},
        {"26-06-2004", 10, 25, "10-07-2004"},
        {"26-12-2004", 10, 25, "10-01-2005"},
        // only the second day
        {"21-06-2004", 0, 20, "20-07-2004"},
        {"02-06-2004", 0, 20, "20-06-2004"},
        // days in decreasing order: the second is never chosen
        {"15-06-2004", 25, 10, "25-06-2004"},
        {"05-06-2004", 25, 10, "25-06-2004"},
        {"28-06-2004", 25, 10, "25-07-2004"},
        // a day the month lacks becomes that month's last day: never a day before the due date
        {"31-01-2004", 30, 0, "29-02-2004"},
        {"29-04-2004", 31, 0, "30-04-2004"},
        {"30-04-2004", 31, 0, "30-04-2004"},
        {"10-02-2004", 29, 0, "29-02-2004"},
        {"10-02-2005", 29, 0, "28-02-2005"},
        {"01-03-2004", 45, 0, "31-03-2004"},
        {"31-12-2004", 45, 0, "31-12-2004"},
        {"31-01-2004", 0, 30, "29-02-2004"},
        {"15-04-2004", 10, 31, "30-04-2004"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ajusta_dia_pago(fecha(c.vencimiento), c.dia1, c.dia2), fecha(c.esperado))
            << c.vencimiento << " " << c.dia1 << "/" << c.dia2;
}

TEST(DiaPago, PastTheLastYearIsAnError)
{
    EXPECT_EQ(ajusta_dia_pago(fecha("10-12-9999"), 15, 0), fecha("15-12-9999"));
    try {
        ajusta_dia_pago(fecha("20-12-9999"), 15, 0);
        FAIL() << "no error";
    } catch (const ErrorTPV& e) {
        EXPECT_EQ(e.numero(), nerror::Desbordamiento);
    }
}

}  // namespace
