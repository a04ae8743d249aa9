#pragma once
// The balance of one customer or supplier: what its documents total less what it has paid, in the
// principal currency. The figure the risk warning of the document windows compares with the
// party's limit, and the calculated field "Saldo Actual" of one customer or supplier.
//
// For a customer: its tickets (each collecting what was handed over, never more than its total:
// change handed back is not a payment) plus its sales invoices and notes, less the paid receipts
// of "Recibos de Clientes" and "Cobros de Notas de Venta". For a supplier: its purchase invoices
// and notes less the paid rows of "Pagos a Proveedores" and "Pagos de Notas de Compra".
//
// Every document counts with the total its header keeps ("Total Documento"), in the principal
// currency at the decimals of document totals; every treasury row with its amount rounded to its
// own currency, then in the principal currency. Each group is summed and rounded to the principal
// currency's decimals before the groups are added, as the party's figures show them. One
// aggregate query does it all; a header that keeps no total (written by another program) is
// totalled by the engine.

#include <QSqlDatabase>
#include <QString>

#include <cstdint>

namespace tpv {

// The balance of party `codigo` of `tabla` ("Clientes" or "Proveedores"), rounded to the principal
// currency's decimals; 0 for a party with no documents, and when the principal currency is
// neither pesetas nor euros. Throws ErrorTPV for any other table or when the file cannot be read.
double saldo_tercero(QSqlDatabase db, const QString& tabla, std::int32_t codigo);

}  // namespace tpv
