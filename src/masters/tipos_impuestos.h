#pragma once
// The tax-type window frmTiposImpuestos (caption "Tipos de Impuestos"): the table
// "Tipos de Impuestos" (code, name, IVA and recargo de equivalencia percentages, notes) on the
// master-record template. Tax type 1, the one every new article starts with, cannot be deleted,
// nor can a tax type that an article uses: those articles' prices would silently lose their tax.
// The captions of the two rates follow "Opciones"/"TextoImpuesto1" and "TextoImpuesto2".

#include "masters/ficha_maestra.h"

namespace tpv {

inline const QString TituloTiposImpuestos = QStringLiteral("Tipos de Impuestos");

DescripcionFicha descripcion_tipos_impuestos();

// How many articles name the tax type `codigo` in their "Tipo Impuesto".
int articulos_con_tipo_impuesto(const QVariant& codigo);

class frmTiposImpuestos : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmTiposImpuestos(QWidget* padre = nullptr);
};

}  // namespace tpv
