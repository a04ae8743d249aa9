#pragma once
// The sales-agent window frmRepresentantes (caption "Representantes"): the table
// "Representantes" on the master-record template, with the commission rate and the base it
// applies to ("Aplicar comisión a:"), the picture and the bank account.

#include "masters/ficha_maestra.h"

class QComboBox;
class QLabel;

namespace tpv {

class frmRepresentantes : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmRepresentantes(QWidget* padre = nullptr);

    QComboBox* comAplicar() const { return lista(QStringLiteral("comAplicar")); }
    QLabel* ImagenRepresentante() const { return imagen(); }
};

}  // namespace tpv
