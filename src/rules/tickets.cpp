#include "rules/tickets.h"

#include "base/error.h"

namespace tpv {

namespace {
[[noreturn]] void pendiente()
{
    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("Operación de tickets no disponible todavía"));
}
}  // namespace

std::optional<Ticket> lee_ticket(QSqlDatabase, std::int32_t) { pendiente(); }
bool existe_ticket(QSqlDatabase, std::int32_t) { pendiente(); }
std::int32_t siguiente_numero_ticket(QSqlDatabase) { pendiente(); }
std::optional<std::int32_t> primer_ticket(QSqlDatabase) { pendiente(); }
std::optional<std::int32_t> ultimo_ticket(QSqlDatabase) { pendiente(); }
std::optional<std::int32_t> ticket_anterior(QSqlDatabase, std::int32_t) { pendiente(); }
std::optional<std::int32_t> ticket_siguiente(QSqlDatabase, std::int32_t) { pendiente(); }
QString motivo_no_modificable(QSqlDatabase, std::int32_t) { pendiente(); }
QString motivo_no_eliminable(QSqlDatabase, std::int32_t) { pendiente(); }
ResultadoGuardado guarda_ticket(QSqlDatabase, Ticket&, bool, const QDateTime&, const std::optional<Ticket>&)
{
    pendiente();
}
std::optional<std::int32_t> elimina_ticket(QSqlDatabase, std::int32_t) { pendiente(); }
std::vector<TicketAplazado> tickets_aplazados(QSqlDatabase) { pendiente(); }

}  // namespace tpv
