#pragma once
// Passwords: the stored verifier, the access guard of the five access levels and the masked
// question prompt.
//
// A password is never stored or remembered as typed. Its stored form is a verifier: a salt drawn
// at random for every save and a PBKDF2-HMAC-SHA256 digest of the password under that salt,
// written together as one short text (24 characters, so it fits the 25-character "Contraseña"
// field of the company record; the access passwords use the same form). An empty password is
// stored as the empty text. A stored value that is not in verifier form is a password stored as
// typed by older versions: it is compared as text and replaced by its verifier once it matches.
//
// The run memory of the access levels (a level answered correctly is not asked again in this
// run) lives in this process only; nothing of it is written to the settings store.

#include <QByteArray>
#include <QString>

namespace tpv {

inline constexpr int NivelesAcceso = 5;          // levels 0..4
inline constexpr int LargoMaximoClave = 10;      // what the passwords window lets one type
inline constexpr int LargoVerificador = 24;      // always; fits the 25 characters of the company record

// The level that guards the passwords window itself: never remembered.
inline constexpr int NivelVentanaContrasenas = 3;

// Texts of the guard.
inline const QString PreguntaAccesoOpcion = QStringLiteral("Introduzca la contraseña para esta opción.");
inline const QString PreguntaAccesoVentana = QStringLiteral("Introduzca la contraseña para acceder a esta ventana.");
inline const QString MensajeAccesoDenegado = QStringLiteral("Contraseña incorrecta. Acceso denegado.");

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

// Settings "Opciones"/"Contraseña0".."Contraseña4": the stored value of each access level.
QString clave_contrasena(int nivel);
QString lee_contrasena(int nivel);
void escribe_contrasena(int nivel, const QString& valor_guardado);

// The answer of the question prompt: the typed text, empty unless the user accepted.
struct RespuestaContrasena {
    QString texto;
    bool aceptada = false;
};

// Asks through a new masked prompt frmPreguntaContraseña, shown with the dialog service.
// A failure is reported with the common error box and gives an empty, refused answer.
RespuestaContrasena pide_contrasena(const QString& pregunta, const QString& titulo, const QString& defecto = {});

// The access guard, run before a protected command changes the pointer, opens a window or
// touches data. True when the command may run: the level has no password, the run memory holds
// the level's current stored value (when `usar_memoria`; never for level 3), or the operator
// answers correctly. A wrong, empty or cancelled answer shows "Contraseña incorrecta. Acceso
// denegado." titled `titulo` and gives false. A password stored as typed that matches is
// replaced by its verifier.
bool comprueba_acceso(int nivel, const QString& titulo, const QString& pregunta = PreguntaAccesoOpcion,
                      bool usar_memoria = true);

// Forgets every level answered in this run (the orderly exit, tests). It also removes the
// memory keys "Opciones"/"UltimaPwd0".."UltimaPwd4" that older versions left in the settings.
void olvida_accesos();

}  // namespace tpv
