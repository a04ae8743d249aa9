#pragma once
// The master-record windows of this folder in the window registry, so that the menus,
// `abre_ficha` and quick creation open them by name.

namespace tpv {

// Registers the master-record windows: customers, suppliers, families, zones, tax types,
// payment methods, sales agents, shop assistants and tills; and the captions of the customer
// and supplier fields for the search window.
void registra_ventanas_maestros();

}  // namespace tpv
