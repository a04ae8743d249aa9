/*
 * Turns the texts of the label settings into a sheet in millimetres, works out how many labels it
 * holds and where each one sits, and checks it. Each length passes through one parser, defaults
 * included, and the resulting struct carries the numbers to the counts, the cells and the checks.
 * Parsing lets negative or impossible sizes through, so a caller that needs a usable sheet runs
 * the checks before relying on counts or boxes. Nothing is cached but the table of keys, whose
 * order the index enumeration mirrors.
 */
#include "rules/etiquetas_banco/hoja_etiquetas.h"

#include "base/ajustes.h"
#include "base/formato_numerico.h"
#include "rules/numeros/conversiones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace tpv {

namespace {

// Lengths are counted in whole billionths of a millimetre, so that a sheet holds as many labels
// as the decimals typed say: a length read from its text is the double nearest that decimal, and
// rounding it to this unit gives the decimal back exactly for anything the settings window
// writes (seven significant digits), where a quotient of doubles or of singles (271,2 / 33,9 =
// 7,99999966) may miss a whole number by a hair.
constexpr double UnidadesPorMm = 1e9;
// Beyond this (a thousand kilometres) the sums in units would overflow; such a length is no sheet,
// and it is counted in double.
constexpr double MaximoMm = 1e9;

// n labels need n sizes but n - 1 gaps, so one gap is added to the usable length before dividing
// by size plus gap. With the default heights, (297 - 9 - 8 + 0) / (35 + 0) gives 8 rows.
int cuantas(double pagina, double margen_a, double margen_b, double tamano, double distancia)
{
    // Written as negations so that a NaN is turned away too. The second test stops a negative gap
    // that cancels the size: 10 with a gap of -10 would never advance.
    if (!(tamano > 0) || !(tamano + distancia > 0))
        return 0;
    double n = 0;
    const double medidas[] = {pagina, margen_a, margen_b, tamano, distancia};
    // A NaN or an infinite length fails this test as well, so neither reaches llround.
    if (std::all_of(std::begin(medidas), std::end(medidas), [](double v) { return std::fabs(v) < MaximoMm; })) {
        const auto u = [](double v) { return std::llround(v * UnidadesPorMm); };
        const long long util = u(pagina) - u(margen_a) - u(margen_b) + u(distancia);
        const long long paso = u(tamano) + u(distancia);
        // A positive step under half a billionth of a millimetre rounds to 0 units; without this
        // the division below would be by zero.
        if (paso <= 0)
            return 0;
        n = util > 0 ? double(util / paso) : 0;
    } else {
        n = std::floor((pagina - margen_a - margen_b + distancia) / (tamano + distancia));
    }
    // The cap of 32767 is applied while n is still a double, since converting one too large for
    // int is undefined. A NaN from the branch in double fails n >= 1 and gives 0.
    return n >= 1 ? static_cast<int>(std::min(n, double(std::numeric_limits<std::int16_t>::max()))) : 0;
}

// Positions in the list of claves_etiquetas, in the same order: a key added, removed or moved
// there needs the same change here, or lengths are read from the wrong key.
enum Indice {
    PagAncho, PagAlto, PagSuperior, PagIzquierdo, PagDerecho, PagInferior,
    EtiAncho, EtiAlto, EtiSuperior, EtiIzquierdo, EtiDerecho, EtiInferior,
    DistHorizontal, DistVertical, NombreFuente, TamanoFuente, Negrita, Cursiva, Subrayado,
};

QString numero(double v) { return formatea(QVariant(v)); }

// A whole number of four digits or more grouped in thousands with `miles` ("1.000", "-12.500"),
// as `formatea` writes one.
bool entero_agrupado(QStringView t, QChar miles)
{
    if (t.startsWith(QLatin1Char('-')))
        t = t.mid(1);
    const qsizetype primero = t.indexOf(miles);
    // The first group has one to three digits and each later one is a mark plus three, hence the
    // multiple of four: "1.000" passes (5 - 1 = 4), "33.9" does not (4 - 2 = 2). A leading 0 is
    // refused so that "0.125" stays a decimal. An empty text has no mark and stops at primero < 1,
    // before front() is called.
    if (miles.isNull() || primero < 1 || primero > 3 || t.front() == QLatin1Char('0') || (t.size() - primero) % 4 != 0)
        return false;
    // The length alone is not enough: with "." as the mark, "1.234,567" also gives a multiple of
    // four, but its "," stands where a second "." must be.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool separador = i >= primero && (i - primero) % 4 == 0;
        if (separador ? t[i] != miles : (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')))
            return false;
    }
    return true;
}

}  // namespace

std::optional<double> medida_etiquetas(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("--")))
        t = t.mid(2);
    // Grouped whole numbers are picked out first because the settings reader takes a lone "." for
    // the decimal mark and would read "1.000" as 1.
    const std::optional<double> v = entero_agrupado(t, formato_numerico().miles) ? std::optional(a_doble(t))
                                                                                 : numero_de_ajuste(t);
    // Single precision is used just for this test: 1e39 is beyond a float and is refused, while
    // the value returned keeps its double precision.
    if (!v || !std::isfinite(static_cast<float>(*v)))
        return std::nullopt;
    return v;
}

const std::vector<ClaveEtiquetas>& claves_etiquetas()
{
    // Built on the first call and shared from then on, so the reference returned stays valid.
    // Defaults are texts because they go through the same parser as the stored values.
    static const std::vector<ClaveEtiquetas> claves{
        {QStringLiteral("EtiTamañoPagAncho"), QStringLiteral("210")},
        {QStringLiteral("EtiTamañoPagAlto"), QStringLiteral("297")},
        {QStringLiteral("EtiMargenPagSuperior"), QStringLiteral("9")},
        {QStringLiteral("EtiMargenPagIzquierdo"), QStringLiteral("0")},
        {QStringLiteral("EtiMargenPagDerecho"), QStringLiteral("0")},
        {QStringLiteral("EtiMargenPagInferior"), QStringLiteral("8")},
        {QStringLiteral("EtiTamañoEtiAncho"), QStringLiteral("70")},
        {QStringLiteral("EtiTamañoEtiAlto"), QStringLiteral("35")},
        {QStringLiteral("EtiMargenEtiSuperior"), QStringLiteral("1")},
        {QStringLiteral("EtiMargenEtiIzquierdo"), QStringLiteral("1")},
        {QStringLiteral("EtiMargenEtiDerecho"), QStringLiteral("1")},
        {QStringLiteral("EtiMargenEtiInferior"), QStringLiteral("1")},
        {QStringLiteral("EtiDistanciaHorizontal"), QStringLiteral("0")},
        {QStringLiteral("EtiDistanciaVertical"), QStringLiteral("0")},
        {QStringLiteral("EtiNombreFuente"), QStringLiteral("Arial")},
        {QStringLiteral("EtiTamañoFuente"), QStringLiteral("10")},
        {QStringLiteral("EtiNegritaFuente"), QStringLiteral("No")},
        {QStringLiteral("EtiCursivaFuente"), QStringLiteral("No")},
        {QStringLiteral("EtiSubrayadoFuente"), QStringLiteral("No")},
    };
    return claves;
}

HojaEtiquetas hoja_de_textos(const std::function<QString(const QString&)>& texto, bool cero_es_defecto)
{
    const auto& claves = claves_etiquetas();
    // Which texts take the default is decided in single precision, as the settings window reads
    // them; the value kept is the decimal typed, read in double, so that the counts and the cells
    // stand where the millimetres typed put them.
    auto valor = [&](int i) -> double {
        const QString t = texto(claves[i].clave);
        const double leido = medida_etiquetas(t).value_or(0.0);
        // By default a stored "0" also takes the default, so a top margin of "0" comes back as 9.
        // With cero_es_defecto false, a text that is no number reads as 0 instead, which
        // comprueba_hoja refuses for a size.
        if (cero_es_defecto ? static_cast<float>(leido) == 0 : t.trimmed().isEmpty())
            return medida_etiquetas(claves[i].defecto).value_or(0.0);
        // A value too small for a float, such as 1e-50, becomes a plain 0, so the checks treat it
        // as zero and not as a positive size.
        return static_cast<float>(leido) == 0 ? 0.0 : leido;
    };
    auto si = [&](int i) { return texto(claves[i].clave) == QLatin1String("Si"); };

    HojaEtiquetas h;
    h.ancho_pagina = valor(PagAncho);
    h.alto_pagina = valor(PagAlto);
    h.margen_superior = valor(PagSuperior);
    h.margen_izquierdo = valor(PagIzquierdo);
    h.margen_derecho = valor(PagDerecho);
    h.margen_inferior = valor(PagInferior);
    h.ancho = valor(EtiAncho);
    h.alto = valor(EtiAlto);
    h.interior_superior = valor(EtiSuperior);
    h.interior_izquierdo = valor(EtiIzquierdo);
    h.interior_derecho = valor(EtiDerecho);
    h.interior_inferior = valor(EtiInferior);
    h.distancia_horizontal = valor(DistHorizontal);
    h.distancia_vertical = valor(DistVertical);
    const QString nombre = texto(claves[NombreFuente].clave);
    // The name is not trimmed, and an empty one takes the default whatever cero_es_defecto says.
    h.fuente = nombre.isEmpty() ? claves[NombreFuente].defecto : nombre;
    h.puntos = valor(TamanoFuente);
    h.negrita = si(Negrita);
    h.cursiva = si(Cursiva);
    h.subrayado = si(Subrayado);
    return h;
}

HojaEtiquetas lee_hoja_etiquetas()
{
    return hoja_de_textos([](const QString& clave) { return lee_ajuste(SeccionEtiquetas, clave); });
}

int HojaEtiquetas::columnas() const
{
    return cuantas(ancho_pagina, margen_izquierdo, margen_derecho, ancho, distancia_horizontal);
}

int HojaEtiquetas::filas() const
{
    return cuantas(alto_pagina, margen_superior, margen_inferior, alto, distancia_vertical);
}

// Does not check the position. On the default sheet, row 2, column 3 starts at x = 0 + 2 * 70 =
// 140 mm and y = 9 + 1 * 35 = 44 mm, handed back as 14 and 4.4 cm with a box of 7 by 3.5.
QRectF HojaEtiquetas::celda(int fila, int columna) const
{
    const double x = margen_izquierdo + (columna - 1) * (ancho + distancia_horizontal);
    const double y = margen_superior + (fila - 1) * (alto + distancia_vertical);
    return QRectF(x / 10.0, y / 10.0, ancho / 10.0, alto / 10.0);
}

QRectF HojaEtiquetas::interior(int fila, int columna) const
{
    const QRectF c = celda(fila, columna);
    // adjusted adds its values to the edges, so the right and bottom margins go in negative to
    // move those edges inwards.
    return c.adjusted(interior_izquierdo / 10.0, interior_superior / 10.0, -interior_derecho / 10.0,
                      -interior_inferior / 10.0);
}

QString comprueba_hoja(const HojaEtiquetas& h)
{
    struct Medida {
        double valor;
        const char* nombre;
        bool positiva;  // false: 0 is allowed, a negative value is not
        bool femenina = false;
    };
    const Medida medidas[] = {
        {h.ancho_pagina, "El ancho de la página", true},
        {h.alto_pagina, "El alto de la página", true},
        {h.margen_superior, "El margen superior de la página", false},
        {h.margen_izquierdo, "El margen izquierdo de la página", false},
        {h.margen_derecho, "El margen derecho de la página", false},
        {h.margen_inferior, "El margen inferior de la página", false},
        {h.ancho, "El ancho de la etiqueta", true},
        {h.alto, "El alto de la etiqueta", true},
        {h.interior_superior, "El margen superior de la etiqueta", false},
        {h.interior_izquierdo, "El margen izquierdo de la etiqueta", false},
        {h.interior_derecho, "El margen derecho de la etiqueta", false},
        {h.interior_inferior, "El margen inferior de la etiqueta", false},
        {h.distancia_horizontal, "La distancia horizontal entre etiquetas", false, true},
        {h.distancia_vertical, "La distancia vertical entre etiquetas", false, true},
        {h.puntos, "El tamaño de la letra", true},
    };
    // The first measure that fails, in table order, gives the message. The negated comparisons
    // make a NaN fail too.
    for (const Medida& m : medidas) {
        if (m.positiva && !(m.valor > 0))
            return QStringLiteral("%1 ha de ser mayor que cero.").arg(QString::fromUtf8(m.nombre));
        if (!m.positiva && !(m.valor >= 0))
            return QStringLiteral("%1 no puede ser %2.")
                .arg(QString::fromUtf8(m.nombre), m.femenina ? QStringLiteral("negativa") : QStringLiteral("negativo"));
    }
    // Margins that add up to exactly the label's size are refused as well: 35 + 35 on a label 70
    // wide leaves a box of no width.
    if (h.interior_izquierdo + h.interior_derecho >= h.ancho || h.interior_superior + h.interior_inferior >= h.alto)
        return QStringLiteral("Los márgenes de la etiqueta no dejan sitio para su texto.");
    // These two serve the messages; whether a label fits is decided by columnas() and filas(), so
    // this check agrees with the counts used for printing.
    const double util_ancho = h.ancho_pagina - h.margen_izquierdo - h.margen_derecho;
    const double util_alto = h.alto_pagina - h.margen_superior - h.margen_inferior;
    if (h.columnas() < 1)
        return QStringLiteral("La etiqueta no cabe en la página: mide %1 mm de ancho y la página deja %2 mm entre sus márgenes.")
            .arg(numero(h.ancho), numero(util_ancho));
    if (h.filas() < 1)
        return QStringLiteral("La etiqueta no cabe en la página: mide %1 mm de alto y la página deja %2 mm entre sus márgenes.")
            .arg(numero(h.alto), numero(util_alto));
    return {};
}

QString comprueba_inicio(const HojaEtiquetas& h, int fila, int columna)
{
    // The sheet goes first because one that holds no label has 0 rows or columns, and the range
    // message would then read "entre 1 y 0".
    const QString hoja = comprueba_hoja(h);
    if (!hoja.isEmpty())
        return hoja;
    if (fila < 1 || fila > h.filas())
        return QStringLiteral("La fila ha de estar entre 1 y %1.").arg(h.filas());
    if (columna < 1 || columna > h.columnas())
        return QStringLiteral("La columna ha de estar entre 1 y %1.").arg(h.columnas());
    return {};
}

}  // namespace tpv
