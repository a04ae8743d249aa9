#pragma once
// Plugs every subsystem's windows into the window registry and their actions into the main
// window's commands.

namespace tpv {
class frmTPV;
void conecta_subsistemas(frmTPV* principal);
}  // namespace tpv
