/*
 * Ties five window names to factory lambdas that capture nothing, so a window is built only when
 * its factory is called, and each call builds a new one. Registering them needs no window or
 * setting to exist beforehand.
 */
#include "options/registro_opciones.h"

#include "options/cabeceras.h"
#include "options/enlace_contaplus.h"
#include "options/opciones_etiquetas.h"
#include "options/opciones_generales.h"
#include "options/opciones_tpv.h"
#include "shell/registro_ventanas.h"

namespace tpv {

void registra_ventanas_opciones()
{
    registra_ventana(QStringLiteral("frmOpcionesTPV"), [] { return new frmOpcionesTPV; });
    registra_ventana(QStringLiteral("frmOpcionesGenerales"), [] { return new frmOpcionesGenerales; });
    registra_ventana(QStringLiteral("frmCabeceras"), [] { return new frmCabeceras; });
    registra_ventana(QStringLiteral("frmOpcionesEtiquetas"), [] { return new frmOpcionesEtiquetas; });
    registra_ventana(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
}

}  // namespace tpv
