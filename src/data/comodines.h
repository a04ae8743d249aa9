#pragma once
// The program's wildcard patterns, matched with its text comparison
// (case- and accent-insensitive, "ñ" its own letter; see intercalacion.h):
//   "*"      any run of characters, the empty one included
//   "?"      exactly one character
//   "#"      exactly one digit 0-9
//   "[abc]"  one character of the list; "[a-z]" one in the range; "[!x]" one not in the list
//   "[*]", "[?]", "[#]", "[[]"  the character itself; "]" and "!" outside brackets are plain
// An unclosed "[" stands for itself. The whole value must match, as with LIKE.
//
// In SQL the patterns go through the function COINCIDE(valor, patron), registered on every
// connection: WHERE COINCIDE("Razon Social", ?) with the pattern bound. A null value or
// pattern gives null (the row is not listed). Numbers are matched by their text.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

struct sqlite3;

namespace tpv {

// A pattern translated once and matched against any number of values.
class Patron {
public:
    explicit Patron(QStringView patron);
    static Patron desde_utf8(const char* texto, int bytes);

    bool coincide(QStringView valor) const;
    bool coincide_utf8(const char* texto, int bytes) const;

private:
    Patron() = default;
    enum class Clase : std::uint8_t { Literal, Uno, Digito, Conjunto, Cualquiera };
    struct Elemento {
        Clase clase = Clase::Literal;
        bool negado = false;
        std::uint32_t peso = 0;           // Literal
        std::uint32_t primero = 0;        // index into rangos_ (Conjunto)
        std::uint32_t cuantos = 0;
    };
    struct Rango {
        std::uint32_t desde, hasta;  // weights, inclusive
    };
    void traduce(const std::vector<char32_t>& c);
    bool encaja(const Elemento& e, char32_t c, std::uint32_t peso) const;
    bool coincide_pesos(const std::vector<char32_t>& cars) const;

    std::vector<Elemento> elementos_;
    std::vector<Rango> rangos_;
};

// One-shot match of a value against a pattern.
bool coincide_patron(QStringView valor, QStringView patron);

// The user's literal text made safe inside a pattern: "*", "?", "#" and "[" become "[*]", "[?]",
// "[#]" and "[[]", so they stand for themselves ("Nº #1" -> "Nº [#]1").
QString escapa_comodines(QStringView texto);

// Registers COINCIDE on a raw connection (done by `prepara_conexion`). False on failure.
bool registra_comodines(sqlite3* db);

}  // namespace tpv
