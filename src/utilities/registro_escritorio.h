#pragma once
// Registers the desk tools in the window registry: "frmUtiCalculadora", "frmUtiAgenda" and
// "frmTelefonos" (their menu entries under "&Utilidades" and toolbar buttons open a new one each
// time).
namespace tpv {
void registra_ventanas_escritorio();
}
