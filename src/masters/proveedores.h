#pragma once
// The supplier window frmProveedores (caption "Proveedores"): the table "Proveedores" on the
// master-record template, the customer window's twin with the payment-method look-up only.

#include "masters/ficha_maestra.h"

class QComboBox;
class QLabel;

namespace tpv {

class frmProveedores : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmProveedores(QWidget* padre = nullptr);

    QComboBox* comImpuestos() const { return lista(QStringLiteral("comImpuestos")); }
    QComboBox* comPortes() const { return lista(QStringLiteral("comPortes")); }
    QLabel* ImagenProveedor() const { return imagen(); }
};

}  // namespace tpv
