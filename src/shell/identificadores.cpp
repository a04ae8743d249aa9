/*
 * Fills entry fields with values derived from Spanish identifiers: each function passes text to a
 * rule function and writes the result with setText, skipping null fields.
 */
#include "shell/identificadores.h"

#include <QLineEdit>

namespace tpv {

void provincia_codigo_postal(const QLineEdit* codigo_postal, QLineEdit* provincia)
{
    if (!codigo_postal || !provincia)
        return;
    const QString nombre = provincia_de_codigo_postal(codigo_postal->text());
    if (!nombre.isEmpty())
        provincia->setText(nombre);
}

void calcula_letra_nif(QLineEdit* nif)
{
    if (!nif)
        return;
    // Writing back only a changed text spares a complete field the cursor jump and lost undo
    // history that setText brings.
    const QString nuevo = completa_nif(nif->text());
    if (nuevo != nif->text())
        nif->setText(nuevo);
}

void calcula_digitos_control(QLineEdit* campo, const QString& entidad_oficina, const QString& cuenta)
{
    if (campo)
        campo->setText(digitos_control(entidad_oficina, cuenta));
}

}  // namespace tpv
