#include "rules/codigo39.h"

#include <QHash>
#include <cmath>

namespace tpv {

namespace {

// The nine elements of each character, bar and space alternately from a bar: n narrow, w wide.
const QHash<QChar, const char*>& patrones()
{
    static const QHash<QChar, const char*> p = {
        {u'0', "nnnwwnwnn"}, {u'1', "wnnwnnnnw"}, {u'2', "nnwwnnnnw"}, {u'3', "wnwwnnnnn"}, {u'4', "nnnwwnnnw"},
        {u'5', "wnnwwnnnn"}, {u'6', "nnwwwnnnn"}, {u'7', "nnnwnnwnw"}, {u'8', "wnnwnnwnn"}, {u'9', "nnwwnnwnn"},
        {u'A', "wnnnnwnnw"}, {u'B', "nnwnnwnnw"}, {u'C', "wnwnnwnnn"}, {u'D', "nnnnwwnnw"}, {u'E', "wnnnwwnnn"},
        {u'F', "nnwnwwnnn"}, {u'G', "nnnnnwwnw"}, {u'H', "wnnnnwwnn"}, {u'I', "nnwnnwwnn"}, {u'J', "nnnnwwwnn"},
        {u'K', "wnnnnnnww"}, {u'L', "nnwnnnnww"}, {u'M', "wnwnnnnwn"}, {u'N', "nnnnwnnww"}, {u'O', "wnnnwnnwn"},
        {u'P', "nnwnwnnwn"}, {u'Q', "nnnnnnwww"}, {u'R', "wnnnnnwwn"}, {u'S', "nnwnnnwwn"}, {u'T', "nnnnwnwwn"},
        {u'U', "wwnnnnnnw"}, {u'V', "nwwnnnnnw"}, {u'W', "wwwnnnnnn"}, {u'X', "nwnnwnnnw"}, {u'Y', "wwnnwnnnn"},
        {u'Z', "nwwnwnnnn"}, {u'-', "nwnnnnwnw"}, {u'.', "wwnnnnwnn"}, {u' ', "nwwnnnwnn"}, {u'$', "nwnwnwnnn"},
        {u'/', "nwnwnnnwn"}, {u'+', "nwnnnwnwn"}, {u'%', "nnnwnwnwn"},
    };
    return p;
}

// Start and stop share one pattern, which is not a data character: "*" in a code is refused.
constexpr const char* InicioFin = "nwnnwnwnn";

void anade(std::vector<TramoBarras>& r, const char* patron)
{
    r.push_back({1, false});
    for (int k = 0; k < 9; ++k)
        r.push_back({patron[k] == 'w' ? 2 : 1, k % 2 == 0});
}

}  // namespace

std::vector<TramoBarras> barras_codigo39(const QString& texto)
{
    const QString mayusculas = texto.toUpper();
    std::vector<TramoBarras> r;
    anade(r, InicioFin);
    for (const QChar c : mayusculas) {
        const char* patron = patrones().value(c, nullptr);
        if (!patron)
            return {};
        anade(r, patron);
    }
    anade(r, InicioFin);
    return r;
}

int unidad_codigo39(int alto)
{
    const int u = static_cast<int>(std::nearbyint(alto / 40.0));  // the default mode: halves to even
    return u < 1 ? 1 : u;
}

}  // namespace tpv
