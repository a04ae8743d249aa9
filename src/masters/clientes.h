#pragma once
// The customer window frmClientes (caption "Clientes"): the table "Clientes" on the
// master-record template, with the zone, agent and payment-method look-ups.

#include "masters/ficha_maestra.h"

class QComboBox;
class QLabel;

namespace tpv {

class frmClientes : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmClientes(QWidget* padre = nullptr);

    QComboBox* comImpuestos() const { return lista(QStringLiteral("comImpuestos")); }
    QComboBox* comPortes() const { return lista(QStringLiteral("comPortes")); }
    QLabel* ImagenCliente() const { return imagen(); }
};

}  // namespace tpv
