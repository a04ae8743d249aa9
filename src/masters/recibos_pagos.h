#pragma once
// frmRecibosPagos: the record window of the six receipt and payment kinds ("Recibos de Clientes",
// "Cobros de Notas de Venta", "Pagos a Proveedores", "Pagos a Representantes", "Pagos a
// Dependientes", "Pagos de Notas de Compra"), one kind per window, chosen by `NombreDocumento`
// (fichas_tesoreria.h). A row is one instalment: its number, amount, party and till (looked up,
// with quick creation of a missing one), dates of issue and due, state, place, source document
// and order, description, clauses, the bank that collects or pays it and notes. Deleting a row
// that belongs to a stored invoice or note names it in the question.

#include "masters/fichas_tesoreria.h"

namespace tpv {

class frmRecibosPagos : public VentanaTesoreria {
    Q_OBJECT
public:
    explicit frmRecibosPagos(QWidget* padre = nullptr);
};

}  // namespace tpv
