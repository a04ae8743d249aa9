#pragma once
// The master-record windows of this folder in the window registry, so that the menus,
// `abre_ficha` and quick creation open them by name.

namespace tpv {

// Registers "frmClientes" and "frmProveedores", and their captions for the search window.
void registra_ventanas_maestros();

}  // namespace tpv
