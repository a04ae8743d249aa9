/*
 * Registers two factories under fixed window names; each call builds a new dialog whose parent is
 * whatever ventana_principal() returns at that moment.
 */
#include "pos/registro_tpv.h"

#include "pos/cliente_ticket.h"
#include "pos/inicio_ticket.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

namespace tpv {

void registra_ventanas_tpv()
{
    registra_ventana(QStringLiteral("frmInicioTicket"), [] { return new frmInicioTicket(ventana_principal()); });
    registra_ventana(QStringLiteral("frmClienteTicket"), [] { return new frmClienteTicket(ventana_principal()); });
}

}  // namespace tpv
