#include "pos/finalizacion_ticket.h"

namespace tpv {

void muestra_en_visor(TicketEnVentana&, const QString&, const QString&) {}

FinTicket finaliza_ticket(TicketEnVentana&)
{
    return FinTicket::NoConfirmado;
}

std::optional<FinTicket> termina_ticket_boton(TicketEnVentana&)
{
    return std::nullopt;
}

void prepara_finalizacion(TicketEnVentana&) {}

void imprime_copias_ticket(TicketEnVentana&, bool) {}

void comprueba_impresion_inmediata(TicketEnVentana&) {}

}  // namespace tpv
