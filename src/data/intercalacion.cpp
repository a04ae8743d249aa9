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

int compara_utf8(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto& tabla = tabla_pesos();
    auto* a = static_cast<const unsigned char*>(s1);
    auto* b = static_cast<const unsigned char*>(s2);
    const unsigned char* fa = a + n1;
    const unsigned char* fb = b + n2;
    while (a < fa && b < fb) {
        std::uint32_t pa, pb;
        if (*a < 0x80 && *b < 0x80) {  // the common case: plain ASCII
            pa = tabla[*a++];
            pb = tabla[*b++];
        } else {
            const char32_t ca = detalle::lee_utf8(a, fa);
            const char32_t cb = detalle::lee_utf8(b, fb);
            pa = ca < TamanoTabla ? tabla[ca] : calcula_peso(ca);
            pb = cb < TamanoTabla ? tabla[cb] : calcula_peso(cb);
        }
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (a < fa)
        return 1;
    if (b < fb)
        return -1;
    return 0;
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
    return c < TamanoTabla ? tabla_pesos()[c] : calcula_peso(c);
}

int compara_texto(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const std::uint32_t pa = peso_caracter(detalle::lee_utf16(a, i));
        const std::uint32_t pb = peso_caracter(detalle::lee_utf16(b, j));
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool registra_intercalacion(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, NombreIntercalacion, SQLITE_UTF8, nullptr, &compara_utf8, nullptr) ==
           SQLITE_OK;
}

}  // namespace tpv
