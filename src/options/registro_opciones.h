#pragma once
// Registers the option windows in the window registry: "frmOpcionesTPV" (the device settings,
// shown modally by its menu entry) and "frmOpcionesGenerales", "frmCabeceras",
// "frmOpcionesEtiquetas" and "frmEnlaceContaplus" (the accounting link).
namespace tpv {
void registra_ventanas_opciones();
}
