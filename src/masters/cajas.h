#pragma once
// The till window frmCajas (caption "Cajas"): the table "Cajas" on the master-record template,
// with the till's location and its opening balance ("Saldo Inicial"), shown in the other
// currency as it is typed. The till opening of the tickets writes that balance too; a save here
// writes it only when it was changed in this window.

#include "masters/ficha_maestra.h"

namespace tpv {

class frmCajas : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmCajas(QWidget* padre = nullptr);
};

}  // namespace tpv
