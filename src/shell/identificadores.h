#pragma once
// The Spanish identifiers of rules/maestros/identificadores.h applied to entry fields: each writes what
// it derives over the target field when the operator leaves the source field.

#include "rules/maestros/identificadores.h"

class QLineEdit;

namespace tpv {

// Writes the province of the code into `provincia`; leaves it alone when none is found.
void provincia_codigo_postal(const QLineEdit* codigo_postal, QLineEdit* provincia);
// Rewrites the NIF field with its completed form.
void calcula_letra_nif(QLineEdit* nif);
// Writes the check digits into `campo`, over what it held.
void calcula_digitos_control(QLineEdit* campo, const QString& entidad_oficina, const QString& cuenta);

}  // namespace tpv
