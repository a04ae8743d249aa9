#include "data/intercalacion.h"

#include <QChar>
#include <array>
#include <sqlite3.h>

namespace tpv {

namespace {

constexpr char32_t EnieMinuscula = 0x00F1;  // ñ
constexpr char32_t EnieMayuscula = 0x00D1;  // Ñ
constexpr std::uint32_t PesoEnie = 'n' * 2u + 1u;

std::uint32_t calcula_peso(char32_t c)
{
    if (c == EnieMinuscula || c == EnieMayuscula)
        return PesoEnie;
    char32_t base = QChar::toLower(c);
    if (base == EnieMinuscula)
        return PesoEnie;
    // Strip accents: follow the canonical decomposition down to its base letter.
    for (int vuelta = 0; vuelta < 4 && QChar::decompositionTag(base) == QChar::Canonical; ++vuelta) {
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        qsizetype i = 0;
        base = detalle::lee_utf16(d, i);
    }
    base = QChar::toLower(base);
    return static_cast<std::uint32_t>(base) * 2u;
}

// Weights of the Latin ranges, which is nearly every character the program meets.
constexpr char32_t TamanoTabla = 0x250;

const std::array<std::uint32_t, TamanoTabla>& tabla_pesos()
{
    static const std::array<std::uint32_t, TamanoTabla> t = [] {
        std::array<std::uint32_t, TamanoTabla> r{};
        for (char32_t c = 0; c < TamanoTabla; ++c)
            r[c] = calcula_peso(c);
        return r;
    }();
    return t;
}

std::uint32_t peso(char32_t c)
{
    return c < TamanoTabla ? tabla_pesos()[c] : calcula_peso(c);
}

// The characters of a text one after another, in either form it comes in. `simple()` is the
// next unit when it is a character of the weight table all by itself (nearly every one the
// program meets), else `Compuesto`; `peso()` decodes the next character, whatever it is, and
// gives its weight.
constexpr char32_t Compuesto = 0xFFFFFFFF;

struct LectorUtf8 {
    const unsigned char* p;
    const unsigned char* fin;
    bool acabado() const { return p >= fin; }
    char32_t simple() const { return *p < 0x80 ? *p : Compuesto; }
    void salta() { ++p; }
    std::uint32_t peso_siguiente() { return peso(detalle::lee_utf8(p, fin)); }
};

struct LectorUtf16 {
    QStringView s;
    qsizetype i = 0;
    bool acabado() const { return i >= s.size(); }
    char32_t simple() const { return s[i].unicode() < TamanoTabla ? s[i].unicode() : Compuesto; }
    void salta() { ++i; }
    std::uint32_t peso_siguiente() { return peso(detalle::lee_utf16(s, i)); }
};

// <0, 0, >0 as a sorts before, equal to or after b: weight by weight, a shorter text first. Two
// simple characters are weighed from the table in place, equal ones skipped (texts compared share
// most of their characters: codes, names in order).
template <typename A, typename B>
int compara_pesos(A a, B b)
{
    const auto& tabla = tabla_pesos();
    while (!a.acabado() && !b.acabado()) {
        const char32_t ca = a.simple();
        const char32_t cb = b.simple();
        std::uint32_t pa, pb;
        if (ca != Compuesto && cb != Compuesto) {
            a.salta();
            b.salta();
            if (ca == cb)
                continue;
            pa = tabla[ca];
            pb = tabla[cb];
        } else {
            pa = a.peso_siguiente();
            pb = b.peso_siguiente();
        }
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (!a.acabado())
        return 1;
    if (!b.acabado())
        return -1;
    return 0;
}

int compara_utf8(void*, int n1, const void* s1, int n2, const void* s2)
{
    auto* a = static_cast<const unsigned char*>(s1);
    auto* b = static_cast<const unsigned char*>(s2);
    return compara_pesos(LectorUtf8{a, a + n1}, LectorUtf8{b, b + n2});
}

}  // namespace

namespace detalle {

char32_t lee_utf8(const unsigned char*& p, const unsigned char* fin)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int resto;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        resto = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        resto = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        resto = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    const unsigned char* q = p;
    for (int i = 0; i < resto; ++i) {
        if (q >= fin || (*q & 0xC0) != 0x80)
            return c;  // malformed: the lead byte stands for itself
        cp = (cp << 6) | (*q++ & 0x3F);
    }
    p = q;
    return cp;
}

char32_t lee_utf16(QStringView s, qsizetype& i)
{
    const char16_t c = s[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    return c;
}

}  // namespace detalle

std::uint32_t peso_caracter(char32_t c)
{
    return peso(c);
}

int compara_texto(QStringView a, QStringView b)
{
    return compara_pesos(LectorUtf16{a}, LectorUtf16{b});
}

int compara_texto(std::string_view a, QStringView b)
{
    auto* p = reinterpret_cast<const unsigned char*>(a.data());
    return compara_pesos(LectorUtf8{p, p + a.size()}, LectorUtf16{b});
}

bool registra_intercalacion(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, NombreIntercalacion, SQLITE_UTF8, nullptr, &compara_utf8, nullptr) ==
           SQLITE_OK;
}

}  // namespace tpv
