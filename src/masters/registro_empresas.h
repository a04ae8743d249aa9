#pragma once
// The company window in the window registry ("Datos Empresa" opens "frmEmpresas") and the main
// window's "Crear Nueva Empresa".

namespace tpv {

class frmTPV;

// Registers "frmEmpresas" and plugs `principal`'s command "Crear Nueva Empresa" in: a new
// frmEmpresas with `AltaRapida` = the first free company number, shown as a child window.
void registra_ventana_empresas(frmTPV* principal);

}  // namespace tpv
