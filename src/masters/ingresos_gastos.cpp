/*
 * Passes the VentanaIngresosGastos description to VentanaTesoreria, which does the rest.
 */
#include "masters/ingresos_gastos.h"

namespace tpv {

frmIngresosGastos::frmIngresosGastos(QWidget* padre) : VentanaTesoreria(VentanaIngresosGastos, padre) {}

}  // namespace tpv
