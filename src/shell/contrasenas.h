#pragma once
// Passwords: the access guard of the five access levels, their stored values and the masked
// question prompt. Every password is stored as a verifier (rules/maestros/verificador.h).
//
// The run memory of the access levels (a level answered correctly is not asked again in this
// run) lives in this process only; nothing of it is written to the settings store.

#include "rules/maestros/verificador.h"

#include <QString>

namespace tpv {

inline constexpr int NivelesAcceso = 5;          // levels 0..4
inline constexpr int LargoMaximoClave = 10;      // what the passwords window lets one type

// The level that guards the passwords window itself: never remembered.
inline constexpr int NivelVentanaContrasenas = 3;

// Texts of the guard.
inline const QString PreguntaAccesoOpcion = QStringLiteral("Introduzca la contraseña para esta opción.");
inline const QString PreguntaAccesoVentana = QStringLiteral("Introduzca la contraseña para acceder a esta ventana.");
inline const QString MensajeAccesoDenegado = QStringLiteral("Contraseña incorrecta. Acceso denegado.");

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
