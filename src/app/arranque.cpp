/*
 * Ties the main window to the separate subsystems in one place. Control runs straight down a
 * single function: window registrations first, then the statistics tabs that build on them, then
 * command handlers and the exit signal, and finally a refresh on the main window. Little is
 * executed on the spot beyond registering, since the lambdas passed along run later, when a
 * window, command or signal calls for them.
 */
#include "app/arranque.h"

#include "platform/ventana_raiz.h"
#include "companyfile/copias.h"
#include "companyfile/reparacion.h"
#include "company/seleccion_empresa.h"
#include "documents/dialogo_imprimir.h"
#include "documents/documentos_compra.h"
#include "documents/documentos_venta.h"
#include "documents/factura_compra.h"
#include "documents/factura_venta.h"
#include "documents/facturar_albaranes.h"
#include "documents/servir_pedidos.h"
#include "lists/etiquetas_articulos.h"
#include "lists/listados.h"
#include "lists/modificacion_registros.h"
#include "lists/etiquetas.h"
#include "lists/seleccion_talla.h"
#include "lists/seleccion_ventas.h"
#include "masters/registro_empresas.h"
#include "masters/registro_maestros.h"
#include "options/registro_opciones.h"
#include "pos/cierre_caja.h"
#include "pos/registro_tpv.h"
#include "pos/ticket_venta.h"
#include "stats/pestanas_estadisticas.h"
#include "shell/auxiliares.h"
#include "shell/buscar.h"
#include "shell/contrasenas.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "utilities/registro_escritorio.h"
#include "base/variables.h"
#include "company/acceso_empresa.h"
#include "company/importacion_datos.h"
#include "company/reparar_bd.h"
#include "company/ventana_copias.h"

namespace tpv {

// principal must not be null, as it is dereferenced below. Call this once per main window: a
// second call would add another saliendo connection, and olvida_accesos() would then run twice per
// signal.
void conecta_subsistemas(frmTPV* principal)
{
    registra_ventanas_auxiliares();
    // ventana_raiz() is evaluated when the factory runs, not at registration, so each new
    // frmBuscar gets the root window of that moment.
    registra_ventana(QStringLiteral("frmBuscar"), [] { return new frmBuscar(ventana_raiz()); });
    registra_menus_serie_b([] { menus_serie_b(); });
    conecta_seleccion_empresa(principal);
    registra_ventanas_maestros();
    registra_ventanas_tpv();
    registra_ventana_tickets(principal);
    registra_ventana_cierre(principal);
    registra_ventana_seleccion_ventas(principal);
    registra_ventana_empresas(principal);
    registra_ventanas_opciones();
    registra_ventanas_escritorio();
    registra_ventanas_documentos();
    registra_ventana_facturas();
    registra_ventana_documentos_venta();
    registra_ventana_documentos_compra();
    registra_ventana_facturas_compra();
    registra_ventanas_servir_pedidos();
    registra_ventanas_facturar_albaranes();
    registra_ventana_etiquetas();
    registra_ventana_seleccion_talla();
    registra_ventana_listados();
    registra_ventana_modificar();
    registra_ventana_etiquetas_articulos();
    registra_ventana_importacion();
    // After every record window: their analysis tabs wrap the factories registered above.
    registra_pestanas_estadisticas();
    // Both command handlers ignore the frmTPV they receive and capture nothing, so they hold no
    // pointer that could outlive the window.
    principal->comandos().conecta(ComandoCopiasSeguridad, [](frmTPV&) { muestra_copias_seguridad(); });
    principal->comandos().conecta(ComandoReparaBD, [](frmTPV&) { repararBD(); });
    // Passing principal as the context object makes Qt drop the connection when the window is
    // destroyed.
    QObject::connect(principal, &frmTPV::saliendo, principal, [] { olvida_accesos(); });
    // Keep this last, so it runs with every registration and command handler above already in
    // place.
    principal->actualiza_disponibles();
}

}  // namespace tpv
