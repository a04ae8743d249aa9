#pragma once
// The stored form of a password: a verifier, never the password as typed.
//
// A verifier is a salt drawn at random for every save and an Argon2id digest of the password
// under that salt (libsodium), written together with the cost as one short text of 24
// characters, so it fits the 25-character "Contraseña" field of the company record; the access
// passwords use the same form. Its cost (about a second and 256 MB for each try) makes a short
// password cost an attacker who holds the settings file hours rather than seconds. An empty
// password is stored as the empty text.
//
// Two older stored forms are still accepted: the PBKDF2 verifier of earlier versions ("$1$...")
// and a password stored as typed, compared as text. Both are replaced by a new verifier once
// they match (`debe_renovarse`).

#include <QByteArray>
#include <QString>

namespace tpv {

inline constexpr int LargoVerificador = 24;  // always; fits the 25 characters of the company record

// PBKDF2 with HMAC-SHA256: `largo` bytes derived from the key and the salt.
QByteArray pbkdf2_sha256(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo);

// The verifier of a password under a fresh random salt; "" for the empty password.
QString crea_verificador(const QString& clave);
// True when the text has a verifier form, the current one or the earlier PBKDF2 one.
bool es_verificador(const QString& valor);
// True when a stored value that matched should be replaced by a new verifier: a password stored
// as typed, an earlier verifier, or one of a lower cost than the program now writes.
bool debe_renovarse(const QString& valor_guardado);
// Does the answer match the stored value? A verifier is recomputed with its own salt; any other
// non-empty value is a password stored as typed and is compared as text. Exact: case and blanks
// count, nothing is trimmed. An empty answer and an empty stored value never match.
bool coincide_contrasena(const QString& valor_guardado, const QString& respuesta);

namespace prueba {
// New verifiers at the lowest cost, so that test runs check passwords in microseconds; verifiers
// of any cost are still checked at their own cost.
void usa_coste_minimo(bool si);
}  // namespace prueba

}  // namespace tpv
