#pragma once
// Readers of barcodes for tests, written from the symbologies' standards and not from the
// encoder: they take the bars as drawn (left edge and width, in any unit) and give back the text
// they say, or why they cannot be read. A test that decodes what was drawn checks the bars
// themselves, not the encoder's idea of them.

#include "platform/impresoras.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tpv::prueba {

using Barras = std::vector<std::pair<double, double>>;  // left edge, width

struct Lectura {
    QString texto;   // what the bars say
    QString error;   // empty when read
    bool ok() const { return error.isEmpty(); }
};

namespace detalle {

// Elements between the first bar's left edge and the last bar's right edge: bar, space, bar...
inline std::vector<double> elementos(const Barras& barras)
{
    std::vector<double> e;
    for (size_t k = 0; k < barras.size(); ++k) {
        if (k > 0)
            e.push_back(barras[k].first - (barras[k - 1].first + barras[k - 1].second));
        e.push_back(barras[k].second);
    }
    return e;
}

}  // namespace detalle

// Code 39 (ISO/IEC 16388): characters of nine elements (five bars, four spaces), three of them
// wide, between two "*" start/stop characters, with a narrow gap between characters and a quiet
// zone of at least ten narrow elements on each side within `ancho_total`.
inline Lectura lee_code39(const Barras& barras, double ancho_total)
{
    // Wide elements, bar-space-bar... 'w' wide, 'n' narrow.
    static const std::pair<char, const char*> tabla[] = {
        {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
        {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
        {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
        {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
        {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
        {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
        {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
        {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
        {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
    };
    Lectura r;
    const std::vector<double> e = detalle::elementos(barras);
    if (e.size() < 19 || (e.size() + 1) % 10 != 0)
        return {{}, QStringLiteral("%1 elementos: no son caracteres Code 39 enteros").arg(e.size())};
    const double estrecho = *std::min_element(e.begin(), e.end());
    if (estrecho <= 0)
        return {{}, QStringLiteral("barras solapadas")};
    const double izquierda = barras.front().first;
    const double derecha = ancho_total - (barras.back().first + barras.back().second);
    if (izquierda < 10 * estrecho - 1e-6 || derecha < 10 * estrecho - 1e-6)
        return {{}, QStringLiteral("zona de silencio corta: %1 y %2").arg(izquierda / estrecho).arg(derecha / estrecho)};
    QString leido;
    for (size_t c = 0; c < e.size(); c += 10) {
        std::string patron;
        double ancho_min = 1e300, estrecho_max = 0;
        for (size_t k = 0; k < 9; ++k) {
            const bool ancho = e[c + k] > 1.5 * estrecho;
            patron += ancho ? 'w' : 'n';
            if (ancho)
                ancho_min = std::min(ancho_min, e[c + k]);
            else
                estrecho_max = std::max(estrecho_max, e[c + k]);
        }
        if (c + 9 < e.size() && e[c + 9] > 1.5 * estrecho)
            return {{}, QStringLiteral("hueco ancho entre caracteres en %1").arg(c / 10)};
        char letra = 0;
        for (const auto& [l, p] : tabla)
            if (patron == p)
                letra = l;
        if (!letra)
            return {{}, QStringLiteral("patrón desconocido %1 en %2").arg(QString::fromStdString(patron)).arg(c / 10)};
        leido += QChar(letra);
    }
    if (!leido.startsWith(u'*') || !leido.endsWith(u'*') || leido.size() < 2)
        return {{}, QStringLiteral("sin inicio o fin: %1").arg(leido)};
    const QString datos = leido.mid(1, leido.size() - 2);
    if (datos.contains(u'*'))
        return {{}, QStringLiteral("«*» dentro del código: %1").arg(leido)};
    r.texto = datos;
    return r;
}

// EAN-13 (ISO/IEC 15420): 95 modules between quiet zones of at least 11 (left) and 7 (right)
// modules; guards 101, six left digits in sets A and B whose parities give the first digit,
// centre guard 01010, six right digits in set C, guard 101; the last digit is the check digit.
inline Lectura lee_ean13(const Barras& barras, double ancho_total)
{
    if (barras.empty())
        return {{}, QStringLiteral("sin barras")};
    const double inicio = barras.front().first;
    const double fin = barras.back().first + barras.back().second;
    const double modulo = (fin - inicio) / 95;
    if (inicio < 11 * modulo - 1e-6 || ancho_total - fin < 7 * modulo - 1e-6)
        return {{}, QStringLiteral("zona de silencio corta: %1 y %2").arg(inicio / modulo).arg((ancho_total - fin) / modulo)};
    std::string m(95, '0');
    for (const auto& [x, w] : barras) {
        const int a = static_cast<int>(std::lround((x - inicio) / modulo));
        const int n = static_cast<int>(std::lround(w / modulo));
        if (n < 1 || n > 4 || a + n > 95)
            return {{}, QStringLiteral("barra de %1 módulos").arg(w / modulo)};
        for (int k = a; k < a + n; ++k)
            m[k] = '1';
    }
    if (m.substr(0, 3) != "101" || m.substr(45, 5) != "01010" || m.substr(92, 3) != "101")
        return {{}, QStringLiteral("guardas incorrectas")};
    static const char* const setA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};
    auto invierte = [](std::string s) {
        for (char& c : s)
            c = c == '1' ? '0' : '1';
        return s;
    };
    static const char* const paridades[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                            "ABBAAB", "ABBBAB", "ABABAB", "ABABBA", "ABBABA"};
    QString cifras;
    std::string paridad;
    for (int d = 0; d < 12; ++d) {
        const std::string trozo = m.substr(d < 6 ? 3 + 7 * d : 50 + 7 * (d - 6), 7);
        int valor = -1;
        for (int v = 0; v < 10; ++v) {
            const std::string a = setA[v];
            const std::string c = invierte(a);
            const std::string b(c.rbegin(), c.rend());
            if (d < 6 && trozo == a) {
                valor = v;
                paridad += 'A';
            } else if (d < 6 && trozo == b) {
                valor = v;
                paridad += 'B';
            } else if (d >= 6 && trozo == c) {
                valor = v;
            }
        }
        if (valor < 0)
            return {{}, QStringLiteral("cifra ilegible en %1").arg(d)};
        cifras += QChar(u'0' + valor);
    }
    int primera = -1;
    for (int v = 0; v < 10; ++v)
        if (paridad == paridades[v])
            primera = v;
    if (primera < 0)
        return {{}, QStringLiteral("paridad desconocida %1").arg(QString::fromStdString(paridad))};
    const QString texto = QChar(u'0' + primera) + cifras;
    int suma = 0;
    for (int k = 0; k < 12; ++k)
        suma += (texto.at(k).unicode() - u'0') * (k % 2 == 0 ? 1 : 3);
    if ((10 - suma % 10) % 10 != texto.at(12).unicode() - u'0')
        return {{}, QStringLiteral("dígito de control incorrecto en %1").arg(texto)};
    return {texto, {}};
}

// The bars of one row of a picture: runs of dark pixels, in pixels.
inline Barras barras_de_fila(const QImage& img, int y)
{
    Barras b;
    int desde = -1;
    for (int x = 0; x <= img.width(); ++x) {
        const bool oscuro = x < img.width() && qGray(img.pixel(x, y)) < 128;
        if (oscuro && desde < 0)
            desde = x;
        if (!oscuro && desde >= 0) {
            b.emplace_back(desde, x - desde);
            desde = -1;
        }
    }
    return b;
}

// The filled rectangles of a recording, left to right (x, width in cm), with the top and the
// height they share (-1 when they do not all share them).
struct BarrasGrabadas {
    Barras barras;
    double arriba = -1, alto = -1;
};
inline BarrasGrabadas barras_grabadas(const RegistroImpresion& r)
{
    BarrasGrabadas g;
    bool primera = true;
    for (const LlamadaImpresion& l : r) {
        if (l.tipo != LlamadaImpresion::Tipo::Rectangulo || !l.relleno)
            continue;
        g.barras.emplace_back(l.x, l.x2);
        if (primera) {
            g.arriba = l.y;
            g.alto = l.y2;
            primera = false;
        } else if (std::abs(g.arriba - l.y) > 1e-9 || std::abs(g.alto - l.y2) > 1e-9) {
            g.arriba = g.alto = -1;
        }
    }
    std::sort(g.barras.begin(), g.barras.end());
    return g;
}

}  // namespace tpv::prueba
