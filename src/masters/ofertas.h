#pragma once
// The offers window frmOfertas (caption "Ofertas"): the table "Ofertas" on the master-record
// template, every field on one page. An offer is of one kind at a time (a fixed price, a
// discount, or a quantity deal N x M), chosen with three option buttons: only the chosen kind is
// stored, the fields of the other two store 0, though they keep what was typed until the offer
// is shown again. The period, the weekday and the message are stored only while their box is
// ticked (the empty date, 0, the empty text otherwise). No print or duplicate command, no
// protected code, no access password. The articles name an offer by its code; the sale windows
// price it through the offer rule (rules/maestros/ofertas.h).

#include "masters/ficha_maestra.h"

namespace tpv {

inline const QString TituloOfertas = QStringLiteral("Ofertas");

DescripcionFicha descripcion_ofertas();

class frmOfertas : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmOfertas(QWidget* padre = nullptr);

protected:
    QVariantMap valores_registro() const override;
};

}  // namespace tpv
