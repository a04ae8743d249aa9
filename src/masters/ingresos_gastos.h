#pragma once
// frmIngresosGastos: the record window of the shop's other cash movements, "Ingresos" or
// "Gastos", one kind per window, chosen by `NombreDocumento` (fichas_tesoreria.h): number, date,
// amount in its currency, till (looked up, with quick creation of a missing one), who caused it,
// description and notes.

#include "masters/fichas_tesoreria.h"

namespace tpv {

class frmIngresosGastos : public VentanaTesoreria {
    Q_OBJECT
public:
    explicit frmIngresosGastos(QWidget* padre = nullptr);
};

}  // namespace tpv
