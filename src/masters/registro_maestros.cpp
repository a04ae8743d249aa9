/*
 * Fills the window registry with the master-record windows, pairing each name with a factory that
 * creates the window when called. Nothing is built during registration, so the call costs little
 * and needs no window or description to exist yet. It also registers two caption sources, for the
 * customer and supplier tables, which are likewise lambdas evaluated on request.
 */
#include "masters/registro_maestros.h"

#include "masters/articulos.h"
#include "masters/cajas.h"
#include "masters/clientes.h"
#include "masters/dependientes.h"
#include "masters/descripcion_terceros.h"
#include "masters/familias.h"
#include "masters/formas_pago.h"
#include "masters/formatos_impresion.h"
#include "masters/ingresos_gastos.h"
#include "masters/mantenimiento_articulos.h"
#include "masters/ofertas.h"
#include "masters/piezas_ficha.h"
#include "masters/proveedores.h"
#include "masters/recibos_pagos.h"
#include "masters/representantes.h"
#include "masters/rejillas_articulos.h"
#include "masters/tabla_descuentos.h"
#include "masters/tarifa_descuento.h"
#include "masters/tipos_impuestos.h"
#include "masters/zonas.h"
#include "shell/buscar.h"
#include "shell/registro_ventanas.h"

namespace tpv {

void registra_ventanas_maestros()
{
    // Each factory returns a new window built without a parent argument, so a parent has to come
    // from whoever calls it.
    registra_ventana(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    registra_ventana(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
    registra_ventana(QStringLiteral("frmFamilias"), [] { return new frmFamilias; });
    registra_ventana(QStringLiteral("frmZonas"), [] { return new frmZonas; });
    registra_ventana(QStringLiteral("frmTiposImpuestos"), [] { return new frmTiposImpuestos; });
    registra_ventana(QStringLiteral("frmFormasPago"), [] { return new frmFormasPago; });
    registra_ventana(QStringLiteral("frmRepresentantes"), [] { return new frmRepresentantes; });
    registra_ventana(QStringLiteral("frmDependientes"), [] { return new frmDependientes; });
    registra_ventana(QStringLiteral("frmCajas"), [] { return new frmCajas; });
    registra_ventana(QStringLiteral("frmArticulosMantenimiento"), [] { return new frmArticulosMantenimiento; });
    registra_ventana(QStringLiteral("frmArticulosTallas"), [] { return new frmArticulosTallas; });
    registra_ventana(QStringLiteral("frmArticulosCodigoBarras"), [] { return new frmArticulosCodigoBarras; });
    registra_ventana(QStringLiteral("frmArticulosCompuestos"), [] { return new frmArticulosCompuestos; });
    registra_ventana(QStringLiteral("frmArticulos"), [] { return new frmArticulos; });
    registra_ventana(QStringLiteral("frmTablaDescuentos"), [] { return new frmTablaDescuentos; });
    registra_ventana(QStringLiteral("frmTarifaDescuento"), [] { return new frmTarifaDescuento; });
    registra_ventana(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
    registra_ventana(QStringLiteral("frmFormatosImpresion"), [] { return new frmFormatosImpresion; });
    // These two names are constants shared with the window code: frmRecibosPagos passes the same
    // VentanaRecibosPagos to its base, which keeps the registered name and the window's own in
    // step.
    registra_ventana(VentanaRecibosPagos, [] { return new frmRecibosPagos; });
    registra_ventana(VentanaIngresosGastos, [] { return new frmIngresosGastos; });
    // A search on their tables from any window lists the fields by these windows' captions.
    registra_rotulos(QStringLiteral("Clientes"), [] { return rotulos_campos(descripcion_clientes()); });
    // The key here is the table name, not a window name. The captions come from the same
    // description the supplier window is built on, so a caption changed there also changes in the
    // search.
    registra_rotulos(QStringLiteral("Proveedores"), [] { return rotulos_campos(descripcion_proveedores()); });
}

}  // namespace tpv
