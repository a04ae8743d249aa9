#pragma once
// Plugs every subsystem's windows and commands into the main window.

namespace tpv {
class frmTPV;
void conecta_subsistemas(frmTPV* principal);
}  // namespace tpv
