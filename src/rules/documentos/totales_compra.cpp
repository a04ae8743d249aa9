/*
 * Gets a purchase document's screen totals from the sales invoice calculation, after clearing the
 * commission in its own copy of the header.
 */
#include "rules/documentos/totales_compra.h"

namespace tpv {

TotalesFactura calcula_totales_compra(const QString& tipo, const std::vector<FilaFactura>& filas,
                                      CabeceraTotales cabecera, const QList<AlbaranTotales>& albaranes)
{
    cabecera.comision = 0;
    cabecera.comision_total = false;
    return calcula_totales_factura(tipo, filas, cabecera, albaranes);
}

}  // namespace tpv
