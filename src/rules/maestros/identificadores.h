#pragma once
// Spanish identifiers completed when the operator leaves their fields: the province of a postal
// code, the check letter of a NIF and the two check digits of a bank account (CCC). None of them
// refuses input or shows a message; each writes what it derives over the target field.
// The record windows call them (shell/identificadores.h) only when "Opciones"/"ComprobarProvincia", "ComprobarNIF" or
// "ComprobarDC" is "Si".

#include <QChar>
#include <QString>
#include <cstdint>

namespace tpv {

// The province of a postal code by its first two digits ("01" to "50"), the code read as a whole
// number and written with five digits, so "8001" finds "Barcelona" like "08001". Empty text
// when the code is empty, not a number or of no province in the table.
QString provincia_de_codigo_postal(const QString& codigo_postal);

// The check letter of a DNI number: "TRWAGMYFPDXBNJZSQVHLCKE" at number modulo 23.
QChar letra_nif(std::int64_t numero);
// A NIF text completed: the number with at least eight digits followed by its letter
// ("1234567" -> "01234567L", "12345678-x" -> "12345678Z"). A text that does not begin with a
// digit, or whose number part cannot be read (or lies beyond the 32-bit range), comes back as
// typed: a letter computed from nothing would overwrite a real identifier.
QString completa_nif(const QString& texto);

// The two check digits of a bank account: `entidad_oficina` the eight digits of entity and
// office, `cuenta` the ten of the account number. A position that is missing or not a digit
// adds nothing to its sum.
QString digitos_control(const QString& entidad_oficina, const QString& cuenta);

}  // namespace tpv
