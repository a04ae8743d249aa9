#pragma once
// The zone window frmZonas (caption "Zonas"): the customer zones on the master-record template,
// with the page of the zone's customers.

#include "masters/ficha_maestra.h"

class QToolBar;
class QTreeView;

namespace tpv {

class PestanaRelacionados;

class frmZonas : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmZonas(QWidget* padre = nullptr);

    PestanaRelacionados* clientes() const { return clientes_; }
    QTreeView* lvClientes() const;
    QToolBar* toolClientes() const;

private:
    PestanaRelacionados* clientes_;
};

}  // namespace tpv
