#pragma once
// The shop-assistant window frmDependientes (caption "Dependientes"): the table "Dependientes"
// on the master-record template, with the hourly rate shown in the other currency, the
// affiliation, the picture and the bank account.

#include "masters/ficha_maestra.h"

class QLabel;

namespace tpv {

class frmDependientes : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmDependientes(QWidget* padre = nullptr);

    QLabel* ImagenDependiente() const { return imagen(); }
};

}  // namespace tpv
