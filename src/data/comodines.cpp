/*
 * Translates a wildcard pattern once into a list of elements, then matches values against it, from
 * Qt strings or from UTF-8 text inside SQL. Both kinds of text are decoded to code points first,
 * so that one translator and one matcher serve them. Literals and lists are compared by the
 * weights of `peso_caracter`, which must be the same for pattern and value. The SQL function keeps
 * its translated pattern with the statement, and the matcher changes nothing in it.
 */
#include "data/comodines.h"

#include "data/intercalacion.h"

#include <sqlite3.h>

namespace tpv {

namespace {

std::vector<char32_t> decodifica(QStringView s)
{
    std::vector<char32_t> r;
    r.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size();)
        r.push_back(detalle::lee_utf16(s, i));
    return r;
}

// The code points of UTF-8 text into `r` (emptied first; its room is kept).
void decodifica_utf8(const char* texto, int bytes, std::vector<char32_t>& r)
{
    r.clear();
    // A code point takes at least one byte, so the byte count is room enough.
    r.reserve(static_cast<size_t>(bytes));
    auto* p = reinterpret_cast<const unsigned char*>(texto);
    const unsigned char* fin = p + bytes;
    while (p < fin)
        r.push_back(detalle::lee_utf8(p, fin));
}

}  // namespace

Patron::Patron(QStringView patron)
{
    traduce(decodifica(patron));
}

Patron Patron::desde_utf8(const char* texto, int bytes)
{
    Patron p;
    std::vector<char32_t> c;
    decodifica_utf8(texto, bytes, c);
    p.traduce(c);
    return p;
}

// Appends one element per wildcard, list or plain character; the ranges of every list go one after
// another into `rangos_`, and each list keeps its start and count there. "a[b-dx]*" gives a
// literal, a list of two ranges (b to d, x to x) and a "*".
void Patron::traduce(const std::vector<char32_t>& c)
{
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        Elemento e;
        switch (c[i]) {
        case U'*':
            if (!elementos_.empty() && elementos_.back().clase == Clase::Cualquiera)
                continue;  // "**" is "*"
            e.clase = Clase::Cualquiera;
            break;
        case U'?':
            e.clase = Clase::Uno;
            break;
        case U'#':
            e.clase = Clase::Digito;
            break;
        case U'[': {
            // The list ends at the first "]".
            size_t cierre = i + 1;
            while (cierre < n && c[cierre] != U']')
                ++cierre;
            // `i` stays on the bracket, so what follows is translated as usual: "[ab" becomes
            // three literals.
            if (cierre >= n) {  // unclosed: a literal "["
                e.clase = Clase::Literal;
                e.peso = peso_caracter(U'[');
                break;
            }
            size_t j = i + 1;
            if (j < cierre && c[j] == U'!') {
                e.negado = true;
                ++j;
            }
            // "[!]" does go on: a negated list with no ranges, which takes any one character.
            if (j == cierre && !e.negado) {  // "[]" matches the empty text: nothing to add
                i = cierre;
                continue;
            }
            e.clase = Clase::Conjunto;
            e.primero = static_cast<std::uint32_t>(rangos_.size());
            while (j < cierre) {
                std::uint32_t desde = peso_caracter(c[j]);
                std::uint32_t hasta = desde;
                // A "-" makes a range only with a character after it inside the list: in "[a-]"
                // the "-" stands for itself.
                if (j + 2 < cierre && c[j + 1] == U'-') {
                    hasta = peso_caracter(c[j + 2]);
                    j += 3;
                } else {
                    ++j;
                }
                if (desde <= hasta)
                    rangos_.push_back({desde, hasta});  // a reversed range holds nothing
            }
            e.cuantos = static_cast<std::uint32_t>(rangos_.size()) - e.primero;
            // The loop's own step then passes the "]".
            i = cierre;
            break;
        }
        default:
            e.clase = Clase::Literal;
            e.peso = peso_caracter(c[i]);
            break;
        }
        elementos_.push_back(e);
    }
}

// Needs the character as well as its weight: digits are told by code point, literals and lists by
// weight.
bool Patron::encaja(const Elemento& e, char32_t c, std::uint32_t peso) const
{
    switch (e.clase) {
    case Clase::Literal:
        return e.peso == peso;
    case Clase::Uno:
        return true;
    case Clase::Digito:
        return c >= U'0' && c <= U'9';
    case Clase::Conjunto: {
        bool dentro = false;
        for (std::uint32_t k = e.primero; k < e.primero + e.cuantos && !dentro; ++k)
            dentro = peso >= rangos_[k].desde && peso <= rangos_[k].hasta;
        return dentro != e.negado;
    }
    case Clase::Cualquiera:
        return false;
    }
    return false;
}

// On a mismatch the last "*" takes one more character and the match resumes just after it. "*ab"
// on "aab": the "*" starts empty, "a" fits, "b" fails on the second "a"; the "*" then takes the
// first "a", and "ab" fits the rest.
bool Patron::coincide_pesos(const std::vector<char32_t>& cars) const
{
    // Every element but "*" takes exactly one character, so one back-tracking point (the last
    // "*" seen) is enough.
    size_t p = 0, v = 0;
    size_t estrella = SIZE_MAX, vEstrella = 0;
    const size_t np = elementos_.size(), nv = cars.size();
    while (v < nv) {
        if (p < np && elementos_[p].clase == Clase::Cualquiera) {
            estrella = p++;
            vEstrella = v;
        } else if (p < np && encaja(elementos_[p], cars[v], peso_caracter(cars[v]))) {
            ++p;
            ++v;
        } else if (estrella != SIZE_MAX) {
            p = estrella + 1;
            v = ++vEstrella;
        } else {
            return false;
        }
    }
    // The value has run out: only "*" can still match nothing.
    while (p < np && elementos_[p].clase == Clase::Cualquiera)
        ++p;
    return p == np;
}

bool Patron::coincide(QStringView valor) const
{
    return coincide_pesos(decodifica(valor));
}

bool Patron::coincide_utf8(const char* texto, int bytes) const
{
    // Called once per row by COINCIDE: one buffer per thread, reused, so no row allocates.
    thread_local std::vector<char32_t> cars;
    decodifica_utf8(texto, bytes, cars);
    return coincide_pesos(cars);
}

bool coincide_patron(QStringView valor, QStringView patron)
{
    return Patron(patron).coincide(valor);
}

QString escapa_comodines(QStringView texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (QChar c : texto) {
        // Only these four open something in `traduce`; "]" and "!" count only after an open "[",
        // which is itself enclosed here.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            r += QLatin1Char('[');
            r += c;
            r += QLatin1Char(']');
        } else {
            r += c;
        }
    }
    return r;
}

namespace {

void borra_patron(void* p)
{
    delete static_cast<Patron*>(p);
}

void funcion_coincide(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is bound once per statement: keep it translated while SQLite lets us.
    auto* patron = static_cast<Patron*>(sqlite3_get_auxdata(ctx, 1));
    if (!patron) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
        const int n = sqlite3_value_bytes(args[1]);
        patron = new Patron(Patron::desde_utf8(p ? p : "", p ? n : 0));
        // SQLite owns the pattern from here and may delete it before returning, so the pointer is
        // asked for again and the old one not used.
        sqlite3_set_auxdata(ctx, 1, patron, &borra_patron);
        patron = static_cast<Patron*>(sqlite3_get_auxdata(ctx, 1));
        if (!patron) {  // SQLite dropped it at once (out of memory)
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    // The text is asked for before its length: that call may convert the value, a number for
    // instance, and the bytes counted are those of the converted text.
    const char* v = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int nv = sqlite3_value_bytes(args[0]);
    sqlite3_result_int(ctx, patron->coincide_utf8(v ? v : "", v ? nv : 0) ? 1 : 0);
}

}  // namespace

bool registra_comodines(sqlite3* db)
{
    // Deterministic holds because the result depends on the two arguments alone; the buffer and
    // the kept pattern only save work.
    return sqlite3_create_function_v2(db, "COINCIDE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &funcion_coincide, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace tpv
