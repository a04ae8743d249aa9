#pragma once
// Keys sent to the focused control at the pace of a scanner or of a person. The line grid tells
// the two apart by the time between keys: keys that carry no time of their own come with no
// pause, as a scanner's; a person's are stamped `PausaPersona` apart on a clock of their own.
// A burst as Qt's X11 plugin delivers a scan: stamped `PausaRafaga` apart, and a character equal
// to the one before it flagged auto-repeat and stamped in the same millisecond (the plugin takes
// the press of a key just released, both already in its queue, for a key held down).

#include <QString>
#include <Qt>

namespace tpv::prueba {

enum class Ritmo { Escaner, Persona, RafagaX11 };

inline constexpr quint64 PausaPersona = 150;  // ms: a quick typist's keys
inline constexpr quint64 PausaRafaga = 2;     // ms: a USB scanner's keys

// The characters of `texto`, one key each, with the keys and texts X11 gives: "\b" Backspace,
// "\x7f" Delete, "\x01" Ctrl+A, "\t" Tab, "\x1b" Esc (the caller runs the events). A burst
// (`RafagaX11`) starts after a person's pause.
void teclea_al_ritmo(const QString& texto, Ritmo ritmo);
// One key, Enter, Esc, Tab, Backspace and Delete with their characters.
void pulsa_al_ritmo(int tecla, Ritmo ritmo, Qt::KeyboardModifiers mods = Qt::NoModifier);

}  // namespace tpv::prueba
