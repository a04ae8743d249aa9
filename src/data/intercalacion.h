#pragma once
// The program's text comparison: case-insensitive and accent-insensitive
// ("garcia" equals "García", "GARCIA" equals "garcía"), with "ñ" a letter of its own sorted
// between "n" and "o" (so "Ñ" never equals "N").
//
// The same comparison serves three places: the SQLite collation "TPV" registered on every
// connection and declared on every text column, the wildcard patterns (comodines.h), and lists
// sorted in memory (`compara_texto`).

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

struct sqlite3;

namespace tpv {

// Name of the collation in SQL ("COLLATE TPV").
inline constexpr const char* NombreIntercalacion = "TPV";

// The sort weight of one character: equal weights compare equal. Letters weigh as their
// lower-case form without accents; "ñ"/"Ñ" weighs just after "n".
std::uint32_t peso_caracter(char32_t c);

// <0, 0, >0 as a sorts before, equal to or after b.
int compara_texto(QStringView a, QStringView b);
// The same for a text as the file keeps it (UTF-8, a row's value read in place) against another.
int compara_texto(std::string_view a, QStringView b);
inline bool textos_iguales(QStringView a, QStringView b) { return compara_texto(a, b) == 0; }

// Registers the collation on a raw connection (done by `prepara_conexion`). False on failure.
bool registra_intercalacion(sqlite3* db);

namespace detalle {
// Decodes one code point from UTF-8 at p (< fin), advancing p. Malformed bytes read as
// themselves.
char32_t lee_utf8(const unsigned char*& p, const unsigned char* fin);
// Decodes one code point from UTF-16 at i, advancing i.
char32_t lee_utf16(QStringView s, qsizetype& i);
}  // namespace detalle

}  // namespace tpv
