#pragma once
// The family window frmFamilias (caption "Familias"): the article families on the master-record
// template, with the page of the family's articles.

#include "masters/ficha_maestra.h"

class QToolBar;
class QTreeView;

namespace tpv {

class PestanaRelacionados;

class frmFamilias : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmFamilias(QWidget* padre = nullptr);

    PestanaRelacionados* articulos() const { return articulos_; }
    QTreeView* lvArticulos() const;
    QToolBar* toolArticulos() const;

private:
    PestanaRelacionados* articulos_;
};

}  // namespace tpv
