#pragma once
// The payment-method window frmFormasPago (caption "Formas de Pago"): the table "Formas de Pago"
// on the master-record template. Its fields begin with the code, the number of instalments and
// the name (field 2); then, for each instalment k of up to 12, its days (field 2k + 1) and its
// percentage (field 2k + 2). Only the instalments up to "Num. Pagos" can be typed in; the others
// are emptied, also by a save or a duplicate given with the focus still in "Num. Pagos:". A
// method is stored (saved or duplicated) only with at most 12 instalments whose percentages, as
// shown, add up to 100,00. Method 0 cannot be deleted; deleting another first tells the
// customers, suppliers and documents that name it. Tabs 1 and 2 list the customers and the
// suppliers that pay by the method shown.

#include "masters/ficha_maestra.h"

class QLabel;

namespace tpv {

inline const QString TituloFormasPago = QStringLiteral("Formas de Pago");

DescripcionFicha descripcion_formas_pago();

// The "%" label beside the percentage of instalment k (from 1) of a payment-method window.
QLabel* etiqueta_porcentaje(const FicheroMaestro& ventana, int k);
// Only instalments 1 to n can be typed in; the fields of the others are emptied, and they and
// their labels disabled. Above 12 every instalment can be typed in and nothing is emptied.
void habilita_pagos(FicheroMaestro& ventana, int n);

class frmFormasPago : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmFormasPago(QWidget* padre = nullptr);

    QLabel* Label23(int k) const { return etiqueta_porcentaje(*this, k); }
};

}  // namespace tpv
