#pragma once
// What the counter reads of its till and of the ticket's customer.

#include <QSqlDatabase>
#include <cstdint>

namespace tpv {

// The "Saldo Inicial" of the till; 0 when it has none or there is no such till. Throws ErrorTPV
// on a database failure.
double saldo_inicial_caja(QSqlDatabase db, std::int32_t caja);

// The "Copias" of the customer's receipts as a whole number (a text that is not one counts 0); 0
// when it has none or there is no such customer. Throws ErrorTPV on a database failure.
int copias_cliente(QSqlDatabase db, std::int32_t cliente);

}  // namespace tpv
