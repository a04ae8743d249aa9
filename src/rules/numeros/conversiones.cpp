#include "rules/numeros/conversiones.h"

#include <iterator>

#include "rules/numeros/decimal.h"
#include "rules/numeros/redondeo.h"

#include "base/ajustes.h"
#include "base/error.h"
#include "base/formato_numerico.h"
#include "base/variables.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tpv {

using detalle::Decimal;
using detalle::decimal_de;
using detalle::redondea;

namespace {

// ---------------------------------------------------------------- writing numbers

bool es_cero(const Decimal& d)
{
    return d.entero.find_first_not_of('0') == std::string::npos &&
           d.fraccion.find_first_not_of('0') == std::string::npos;
}

QString escribe(const Decimal& d, bool agrupa, int min_decimales)
{
    // Written in one text, its room taken once: a listing writes hundreds of thousands of them.
    const FormatoNumerico& f = formato_numerico();
    const std::string_view entero = d.entero.empty() ? std::string_view("0") : std::string_view(d.entero);
    const std::size_t decimales = std::max(d.fraccion.size(), static_cast<std::size_t>(std::max(min_decimales, 0)));
    QString texto;
    texto.reserve(static_cast<qsizetype>(2 * entero.size() + decimales + 2));
    if (d.negativo && !es_cero(d))
        texto += QLatin1Char('-');
    for (std::size_t i = 0; i < entero.size(); ++i) {
        if (agrupa && i > 0 && (entero.size() - i) % 3 == 0)
            texto += f.miles;
        texto += QLatin1Char(entero[i]);
    }
    if (decimales > 0) {
        texto += f.decimal;
        for (char c : d.fraccion)
            texto += QLatin1Char(c);
        for (std::size_t i = d.fraccion.size(); i < decimales; ++i)
            texto += QLatin1Char('0');
    }
    return texto;
}

// A figure already at `n` decimals (an amount rounded to cents, as listings and documents hand
// them over), written with exactly `n` decimals: its text straight from the whole number k it
// makes, without the 15-digit form or any text between. The text is the same: k fits in 15
// digits, and the double nearest to k/10^n is nearer to it than half a unit of its 15th digit,
// so the 15-digit form of that double is k/10^n itself.
std::optional<QString> texto_exacto(double x, int n)
{
    static constexpr double Escalas[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (n < 0 || n > 6)
        return std::nullopt;
    const double y = x * Escalas[n];
    if (!(std::fabs(y) < 1e15))
        return std::nullopt;
    const long long k = std::llround(y);
    if (static_cast<double>(k) / Escalas[n] != x)
        return std::nullopt;
    char digitos[24];
    const int cifras = static_cast<int>(std::to_chars(digitos, digitos + sizeof digitos, k < 0 ? -k : k).ptr - digitos);
    const int enteras = cifras > n ? cifras - n : 0;
    const FormatoNumerico& f = formato_numerico();
    // Sign, 15 digits with their 4 separators, the decimal sign and 6 decimals at most.
    char16_t t[32];
    int m = 0;
    if (k < 0)
        t[m++] = u'-';
    if (enteras == 0)
        t[m++] = u'0';
    for (int i = 0; i < enteras; ++i) {
        if (i > 0 && (enteras - i) % 3 == 0)
            t[m++] = f.miles.unicode();
        t[m++] = static_cast<char16_t>(digitos[i]);
    }
    if (n > 0) {
        t[m++] = f.decimal.unicode();
        for (int i = cifras - enteras; i < n; ++i)
            t[m++] = u'0';
        for (int i = enteras; i < cifras; ++i)
            t[m++] = static_cast<char16_t>(digitos[i]);
    }
    return QString(reinterpret_cast<const QChar*>(t), m);
}

// Pattern "###,###,###,##0." with `min` decimals always written and up to `max` when significant.
QString con_patron(double x, int cifras, int min, int max)
{
    if (cifras >= 15 && min == max)
        if (std::optional<QString> t = texto_exacto(x, max))
            return std::move(*t);
    Decimal d = decimal_de(x, cifras);
    redondea(d, max);
    return escribe(d, true, min);
}

int decimales_de(int tipo)
{
    const VariablesPublicas& v = vp();
    switch (tipo) {
    case Pesetas: return v.DecimalesPesetas;
    case Euros: return v.DecimalesEuros;
    case Cantidades: return v.DecimalesCantidades;
    case Descuento: return v.DecimalesDescuento;
    case TotalDocumento: return v.DecimalesTotal;
    default: return 0;
    }
}

QString formatea_real(double x, int cifras, std::optional<int> tipo)
{
    if (!std::isfinite(x))
        return QString::number(x);
    if (!tipo) {
        Decimal d = decimal_de(x, cifras);
        if (d.fraccion.empty())
            return escribe(d, true, 0);
        return escribe(d, false, 0);
    }
    const int t = *tipo;
    if (t >= Pesetas && t <= TotalDocumento) {
        const int n = decimales_de(t);
        return con_patron(x, cifras, n, n);
    }
    if (t == Tasa)
        return con_patron(x, cifras, 2, 6);
    return con_patron(x, cifras, 0, 0);
}

// The general form of a number kept in a single-precision field: at most 7 significant digits,
// never fewer decimals than cents, rounded once on the decimal value.
QString formatea_general_simple(double x)
{
    Decimal d = decimal_de(x, 15);
    // The decimals that make 7 significant digits: those left after the whole digits, or after
    // the zeros that lead the fraction of a number below 1.
    int decimales = 7 - static_cast<int>(d.entero.size());
    if (d.entero.empty()) {
        const std::size_t cifra = d.fraccion.find_first_not_of('0');
        decimales += cifra == std::string::npos ? 0 : static_cast<int>(cifra);
    }
    redondea(d, std::max(decimales, 2));
    return escribe(d, d.fraccion.empty(), 0);
}

QString formatea_entero(qlonglong n, std::optional<int> tipo)
{
    if (tipo && *tipo == CodigoPostal) {
        QString digitos = QString::number(n < 0 ? -n : n).rightJustified(5, QLatin1Char('0'));
        return n < 0 ? QStringLiteral("-") + digitos : digitos;
    }
    return QString::number(n);
}

// ---------------------------------------------------------------- reading numbers

// The text reduced to "[-]digits[.digits]" in ASCII, or nothing when it is not a number, with
// the separators of `f`.
std::optional<std::string> limpia_numero(const QString& texto, const FormatoNumerico& f)
{
    QString s = texto.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negativo = false;
    const QChar primero = s.front();
    if (primero == QLatin1Char('-') || primero == QLatin1Char('+')) {
        negativo = primero == QLatin1Char('-');
        s = s.mid(1).trimmed();
    } else {
        const QChar ultimo = s.back();
        if (ultimo == QLatin1Char('-') || ultimo == QLatin1Char('+')) {
            negativo = ultimo == QLatin1Char('-');
            s.chop(1);
            s = s.trimmed();
        }
    }
    std::string r;
    if (negativo)
        r += '-';
    bool hay_cifra = false;
    bool hay_decimal = false;
    for (QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            r += static_cast<char>(c.unicode());
            hay_cifra = true;
        } else if (c == f.decimal && !hay_decimal) {
            r += '.';
            hay_decimal = true;
        } else if (c == f.miles) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!hay_cifra)
        return std::nullopt;
    if (r.back() == '.')  // "5," is five
        r.pop_back();
    return r;
}

template <typename T>
std::optional<T> lee_real(const QString& texto, const FormatoNumerico& f = formato_numerico())
{
    const auto limpio = limpia_numero(texto, f);
    if (!limpio)
        return std::nullopt;
    T valor{};
    const char* ini = limpio->data();
    const char* fin = ini + limpio->size();
    auto [ptr, ec] = std::from_chars(ini, fin, valor, std::chars_format::fixed);
    if (ec != std::errc() || ptr != fin || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

// The text read as a whole number within [min, max], a fraction rounded to the even neighbour.
enum class Lectura { Vacia, Correcta, Ilegible, FueraDeRango };

Lectura lee_entero(const QString& texto, double min, double max, double& valor)
{
    valor = 0;
    if (texto.isEmpty())
        return Lectura::Vacia;
    const auto leido = lee_real<double>(texto);
    if (!leido)
        return Lectura::Ilegible;
    const double r = std::nearbyint(*leido);  // the default rounding mode: half to even
    if (r < min || r > max)
        return Lectura::FueraDeRango;
    valor = r;
    return Lectura::Correcta;
}

const QString DescripcionTipos = QStringLiteral("No coinciden los tipos");
const QString DescripcionDesbordamiento = QStringLiteral("Desbordamiento");

// "dd-MM-yyyy", "" for the empty date. Lists show thousands of dates: the digits are put in
// place directly rather than through the calendar's pattern formatting.
QString texto_dia(const QDate& d)
{
    if (es_fecha_vacia(d))
        return {};
    int a = 0, mes = 0, dia = 0;
    d.getDate(&a, &mes, &dia);  // one calendar conversion, not one per part
    if (a < 0 || a > 9999)
        return d.toString(QStringLiteral("dd-MM-yyyy"));
    const QChar c[10] = {QChar(u'0' + dia / 10), QChar(u'0' + dia % 10), u'-', QChar(u'0' + mes / 10),
                         QChar(u'0' + mes % 10), u'-', QChar(u'0' + a / 1000), QChar(u'0' + a / 100 % 10),
                         QChar(u'0' + a / 10 % 10), QChar(u'0' + a % 10)};
    return QString(c, 10);
}

}  // namespace

// ---------------------------------------------------------------- formatea

QString formatea(const QVariant& valor, std::optional<int> tipo)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
    case QMetaType::QDate:
        return texto_dia(valor.toDate());
    case QMetaType::QDateTime:
        return texto_dia(valor.toDateTime().date());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return formatea_entero(valor.toLongLong(), tipo);
    case QMetaType::ULongLong:
        return formatea_entero(static_cast<qlonglong>(valor.toULongLong()), tipo);
    case QMetaType::Float:
        return formatea_real(static_cast<double>(valor.toFloat()), 7, tipo);
    case QMetaType::Double:
        return formatea_real(valor.toDouble(), 15, tipo);
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(static_cast<int>(valor.value<signed char>()));
    case QMetaType::UChar:
        return QString::number(static_cast<int>(valor.value<unsigned char>()));
    default:
        return valor.toString();
    }
}

double redondea_como(double valor, int tipo)
{
    return tpv::redondea(valor, tipo == Tasa ? 6 : decimales_de(tipo));
}

QString formatea_simple(const QVariant& valor, std::optional<int> tipo)
{
    if (valor.isNull() || (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float))
        return formatea(valor, tipo);
    const double x = valor.typeId() == QMetaType::Float ? a_valor_sql(valor).toDouble() : valor.toDouble();
    if (tipo || !std::isfinite(x))
        return formatea(QVariant(x), tipo);
    return formatea_general_simple(x);
}

QString formatea_campo(const QVariant& valor, TipoCampo campo, std::optional<int> tipo)
{
    return campo == TipoCampo::Simple ? formatea_simple(valor, tipo) : formatea(valor, tipo);
}

// ---------------------------------------------------------------- conversions of text

double a_doble(const QString& texto)
{
    return lee_real<double>(texto).value_or(0.0);
}

float a_simple(const QString& texto)
{
    QString t = texto;
    if (t == QLatin1String("-"))
        return 0.0f;
    if (t.size() >= 2 && t.startsWith(QLatin1String("--")))
        t = t.mid(2);
    return lee_real<float>(t).value_or(0.0f);
}

double a_numero(const QString& texto)
{
    return a_doble(texto.startsWith(QLatin1String("--")) ? texto.mid(2) : texto);
}

std::int16_t a_entero(const QString& texto)
{
    double v;
    lee_entero(texto, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), v);
    return static_cast<std::int16_t>(v);
}

std::int32_t a_largo(const QString& texto)
{
    double v;
    lee_entero(texto, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v);
    return static_cast<std::int32_t>(v);
}

std::uint8_t a_byte(const QString& texto)
{
    double v;
    switch (lee_entero(texto, 0, 255, v)) {
    case Lectura::Ilegible: throw ErrorTPV(nerror::TipoNoCoincide, DescripcionTipos);
    case Lectura::FueraDeRango: throw ErrorTPV(nerror::Desbordamiento, DescripcionDesbordamiento);
    default: return static_cast<std::uint8_t>(v);
    }
}

bool es_numerico(const QString& texto)
{
    return lee_real<double>(texto).has_value();
}

std::optional<double> numero_de_ajuste(const QString& texto)
{
    const qsizetype coma = texto.lastIndexOf(QLatin1Char(','));
    const qsizetype punto = texto.lastIndexOf(QLatin1Char('.'));
    FormatoNumerico f;
    f.decimal = punto > coma ? QLatin1Char('.') : QLatin1Char(',');
    // Only a text holding both marks has thousands: the kind that is not the last one.
    f.miles = coma >= 0 && punto >= 0 ? (f.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','))
                                      : QChar();
    return lee_real<double>(texto, f);
}

std::optional<double> lee_ajuste_numero(ClaveAjuste clave)
{
    return numero_de_ajuste(lee_ajuste(clave));
}

std::optional<QDate> lee_fecha(const QString& texto)
{
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Day, month and optional year: digits only, each separated by "-" or "/".
    QList<QString> partes;
    QString actual;
    for (QChar c : s) {
        if (c == QLatin1Char('-') || c == QLatin1Char('/')) {
            partes << actual;
            actual.clear();
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            actual += c;
        } else {
            return std::nullopt;
        }
    }
    partes << actual;
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    for (const QString& p : partes)
        if (p.isEmpty())
            return std::nullopt;
    if (partes[0].size() > 2 || partes[1].size() > 2)
        return std::nullopt;
    const int dia = partes[0].toInt();
    const int mes = partes[1].toInt();
    int anyo = QDate::currentDate().year();
    if (partes.size() == 3) {
        const QString& a = partes[2];
        if (a.size() <= 2) {
            anyo = a.toInt();
            anyo += anyo < 30 ? 2000 : 1900;
        } else if (a.size() == 4) {
            anyo = a.toInt();
            if (anyo < 100)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!QDate::isValid(anyo, mes, dia))
        return std::nullopt;
    return QDate(anyo, mes, dia);
}

QDate a_fecha(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return FechaVacia;
    if (auto d = lee_fecha(texto))
        return *d;
    throw ErrorTPV(nerror::TipoNoCoincide, DescripcionTipos);
}

std::int32_t codigo_de_lista(const QString& texto)
{
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    if (guion <= 0)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Llamada a procedimiento o argumento no válidos"));
    // The whole code before the dash, the blank of " - " or none: "12-Tienda" is 12 as well.
    return a_largo(texto.left(guion).trimmed());
}

QString quita_parentesis(const QString& texto)
{
    if (texto.isEmpty() || texto.back() != QLatin1Char(')'))
        return texto;
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    if (abre < 0)
        return texto;
    QString r = texto.left(abre);
    while (!r.isEmpty() && r.back() == QLatin1Char(' '))
        r.chop(1);
    return r;
}

QString simbolo_moneda(int numero)
{
    static const char16_t* const Signos[] = {u"€", u"Pts", u"$", u"US$", u"Bs", u"Gs", u"R$", u"S/"};
    if (numero < 1 || numero > int(std::size(Signos)))
        return {};
    return QString::fromUtf16(Signos[numero - 1]);
}

}  // namespace tpv
