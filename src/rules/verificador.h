#pragma once
// The stored form of a password: a verifier, never the password as typed.
//
// A verifier is a salt drawn at random for every save and a PBKDF2-HMAC-SHA256 digest of the
// password under that salt, written together as one short text (24 characters, so it fits the
// 25-character "Contraseña" field of the company record; the access passwords use the same
// form). An empty password is stored as the empty text. A stored value that is not in verifier
// form is a password stored as typed by older versions: it is compared as text and replaced by
// its verifier once it matches.

#include <QByteArray>
#include <QString>

namespace tpv {

inline constexpr int LargoVerificador = 24;  // always; fits the 25 characters of the company record

// PBKDF2 with HMAC-SHA256: `largo` bytes derived from the key and the salt.
QByteArray pbkdf2_sha256(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo);

// The verifier of a password under a fresh random salt; "" for the empty password.
QString crea_verificador(const QString& clave);
// True when the text has the verifier form ("$1$" + salt + "$" + digest).
bool es_verificador(const QString& valor);
// Does the answer match the stored value? A verifier is recomputed with its own salt; any other
// non-empty value is a password stored as typed and is compared as text. Exact: case and blanks
// count, nothing is trimmed. An empty answer and an empty stored value never match.
bool coincide_contrasena(const QString& valor_guardado, const QString& respuesta);

}  // namespace tpv
