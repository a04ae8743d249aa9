#pragma once
// The counter's dialogs in the window registry, so that other windows open them by name.

namespace tpv {

// Registers "frmInicioTicket" and "frmClienteTicket".
void registra_ventanas_tpv();

}  // namespace tpv
