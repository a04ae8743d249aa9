#pragma once
// The screen totals of a purchase document (supplier order, purchase delivery note, purchase
// invoice or note) from the rows its line grid holds: the sales invoice's figures
// (rules/documentos/totales_factura.h) without a commission, which purchases do not pay. The rows, the
// bases grid, "Sumas:", TOTAL and its other-currency amount are the invoice's; the TOTAL shown is
// the one the store keeps (rules/documentos/totales.h). A purchase invoice or note takes its delivery notes
// in as the sales invoice does: their rows come in the invoice's currency (rules/operaciones/vista_factura.h)
// and the stored notes are added up in their own currency and converted once.

#include "rules/documentos/totales_factura.h"

#include <QList>
#include <QString>

#include <vector>

namespace tpv {

// `tipo` one of the four purchase types; the header's commission, if any, is not read.
TotalesFactura calcula_totales_compra(const QString& tipo, const std::vector<FilaFactura>& filas,
                                      CabeceraTotales cabecera, const QList<AlbaranTotales>& albaranes = {});

}  // namespace tpv
