/*
 * Builds the receipts and payments window on the shared treasury base, under its registered name.
 */
#include "masters/recibos_pagos.h"

namespace tpv {

frmRecibosPagos::frmRecibosPagos(QWidget* padre) : VentanaTesoreria(VentanaRecibosPagos, padre) {}

}  // namespace tpv
