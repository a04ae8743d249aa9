/*
 * Converts values both ways between the program's QVariants and what SQLite stores, and writes
 * quoted names and literals for SQL text. On the way in, the typed `a_valor_sql` picks a
 * conversion by column type, and a value that does not convert or does not fit ends in an
 * ErrorTPV. On the way out, `de_valor_sql` is lenient: stored content it cannot read as a number
 * or date comes back unchanged, so old or foreign data can still be shown. The range texts take
 * their separators from `formato_numerico()`; nothing else here depends on settings, and no state
 * is kept between calls.
 */
#include "data/valores.h"

#include "base/error.h"
#include "base/formato_numerico.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>
#include <optional>

namespace tpv {

namespace {

// Marked noreturn so that functions returning a value, such as `como_numero`, can end in this call
// with no return after it.
[[noreturn]] void no_convierte(const QVariant& valor)
{
    throw ErrorTPV(nerror::TipoNoCoincide,
                   QStringLiteral("No coinciden los tipos (\"") + valor.toString() + QStringLiteral("\")"));
}

// For a value that did convert to a number but lies outside its limits; `no_convierte` is for one
// that gave no number, date or Boolean.
[[noreturn]] void desborda(const QVariant& valor)
{
    throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("Desbordamiento (") + valor.toString() + QLatin1Char(')'));
}

// Digits grouped in threes with the program's own separators, as every number the operator reads.
QString agrupado(qint64 n)
{
    // The sign is taken off first so that only digits are counted, and put back at the end: -32768
    // becomes "32768", takes a separator at position 2 and ends as "-32.768" when the separator is
    // a point.
    QString digitos = QString::number(n < 0 ? -n : n);
    // Working from the right keeps the positions still to visit valid after each insert. Stopping
    // above 0 keeps a separator from the front of "255".
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, formato_numerico().miles);
    return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

QString entre(const QString& minimo, const QString& maximo)
{
    return minimo + QStringLiteral(" y ") + maximo;
}

}  // namespace

// Both limits are included. Infinities and NaN are refused, so a division by zero upstream does
// not reach a column.
bool real_representable(double valor)
{
    return std::isfinite(valor) && std::fabs(valor) <= MaximoReal;
}

// The limits are the ones `a_valor_sql` hands to `entero_en_rango` and `rango_tipo` shows; a
// change to one needs the same change in the others.
bool entero_cabe(TipoCampo tipo, qint64 n)
{
    switch (tipo) {
    case TipoCampo::Byte: return n >= 0 && n <= 255;
    case TipoCampo::Entero: return n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max();
    case TipoCampo::Largo:
    case TipoCampo::Contador: return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
    default: return false;
    }
}

QString rango_tipo(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Byte:
        return entre(agrupado(0), agrupado(255));
    case TipoCampo::Entero:
        return entre(agrupado(std::numeric_limits<qint16>::min()), agrupado(std::numeric_limits<qint16>::max()));
    case TipoCampo::Largo:
    case TipoCampo::Contador:
        return entre(agrupado(std::numeric_limits<qint32>::min()), agrupado(std::numeric_limits<qint32>::max()));
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda: {
        // The cast drops the decimals of MaximoReal, and its cents are added as the fixed text
        // "99". A limit with other cents would need this text changed too.
        const QString maximo = agrupado(static_cast<qint64>(MaximoReal)) + formato_numerico().decimal + QStringLiteral("99");
        return entre(QLatin1Char('-') + maximo, maximo);
    }
    default:
        return {};
    }
}

// Bool is not in the list, so callers that accept Booleans test for them before calling this.
bool es_numero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

namespace {

bool es_real(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A single-precision value of the program (the exchange rate, what a_simple read) as the decimal
// it shows: 166.386f stands for 166,386, not 166,38600158...
double decimal_de_simple(float f)
{
    // Seven significant digits drop the tail that widening a float to a double brings in; the text
    // is then read back as the nearest double.
    return QString::number(f, 'g', 7).toDouble();
}

// A number from a program value: a single as the decimal it shows, other numbers as they are,
// Booleans 0/1, text in the C form.
double como_numero(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    // Has to come before the general number test, which accepts Float as well and would return the
    // widened value with its extra digits.
    if (v.typeId() == QMetaType::Float)
        return decimal_de_simple(v.toFloat());
    if (es_numero(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    no_convierte(v);
}

// Text of spaces alone counts as no value. Number, Boolean and date columns then store NULL
// instead of refusing it; text columns do not ask and keep the spaces.
bool es_texto_vacio(const QVariant& v)
{
    return (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) &&
           v.toString().trimmed().isEmpty();
}

QVariant entero_en_rango(const QVariant& v, qint64 minimo, qint64 maximo)
{
    // Whole numbers are compared as integers, with no trip through double, which cannot hold every
    // value beyond 53 bits.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        const qint64 n = v.toLongLong();
        if (n < minimo || n > maximo)
            desborda(v);
        return QVariant(n);
    }
    // Rounding comes before the range check. With the default rounding mode 2.5 gives 2 and 3.5
    // gives 4; for a Byte, 255.4 is kept as 255 and 255.5 becomes 256 and is refused.
    const double d = std::nearbyint(como_numero(v));  // to the even neighbour
    // NaN compares false with both limits, so without the `isfinite` test it would go on to the
    // integer cast.
    if (!std::isfinite(d) || d < static_cast<double>(minimo) || d > static_cast<double>(maximo))
        desborda(v);
    return QVariant(static_cast<qint64>(d));
}

// A real number for a Simple, Doble or Moneda column, refused beyond what a double keeps with
// its cents.
double real_en_rango(const QVariant& v)
{
    const double d = como_numero(v);
    if (!real_representable(d))
        desborda(v);
    return d;
}

// Tries the value's own type, then text as a number, then the Spanish and English words. An empty
// result means unreadable, and the two directions treat it differently: `a_valor_sql` throws,
// `de_valor_sql` takes it as false.
std::optional<bool> lee_booleano(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (es_numero(v))
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok)
        return d != 0;
    const QString m = s.toLower();
    if (m == QLatin1String("si") || m == QStringLiteral("sí") || m == QLatin1String("true") ||
        m == QLatin1String("verdadero"))
        return true;
    if (m == QLatin1String("no") || m == QLatin1String("false") || m == QLatin1String("falso"))
        return false;
    return std::nullopt;
}

// "yyyy-MM-dd" read digit by digit; anything else of ten characters as Qt reads ISO dates.
QDate dia_iso(const QString& t)
{
    // Returns -1 at the first character that is not a digit. Digits alone cannot give a negative
    // number, so the caller can tell the two apart.
    const auto cifras = [&t](int desde, int n) {
        int x = 0;
        for (int i = desde; i < desde + n; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            x = x * 10 + (c - u'0');
        }
        return x;
    };
    if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        const int a = cifras(0, 4), m = cifras(5, 2), d = cifras(8, 2);
        // A well-formed day that does not exist, such as 2023-02-30, leaves here as an invalid
        // QDate; the slower Qt reading is not tried for it.
        if (a >= 0 && m >= 0 && d >= 0)
            return QDate(a, m, d);
    }
    return QDate::fromString(t, Qt::ISODate);
}

// ISO date or date-time text; nullopt when it is neither.
std::optional<QDateTime> lee_iso(const QString& texto)
{
    const QString s = texto.trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
        return std::nullopt;
    }
    // Sixteen characters is "yyyy-MM-ddTHH:mm", the shortest form with a time. A space between day
    // and time is accepted and turned into the T that Qt is given.
    if (s.size() >= 16 && (s[10] == QLatin1Char('T') || s[10] == QLatin1Char(' '))) {
        QString t = s;
        t[10] = QLatin1Char('T');
        QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        // Rebuilt from the date and the clock time alone, so an offset in the text is dropped and
        // not applied: 10:00 marked as UTC stays 10:00.
        if (dt.isValid())
            return QDateTime(dt.date(), dt.time());  // local, no zone
    }
    return std::nullopt;
}

QVariant fecha_sql(const QDateTime& dt)
{
    if (!dt.isValid() || !dt.date().isValid())
        return QVariant();
    const QTime h = dt.time();
    // Fractions of a second are not looked at, so half a second past midnight still counts as a
    // day alone.
    const bool medianoche = !h.isValid() || (h.hour() == 0 && h.minute() == 0 && h.second() == 0);
    if (medianoche) {
        // The empty date gives NULL only at midnight. With a time it is a time of day and is kept,
        // as in "1899-12-30T08:30:00".
        if (dt.date() == FechaVacia)
            return QVariant();
        return dt.date().toString(Qt::ISODate);
    }
    return dt.date().toString(Qt::ISODate) + QLatin1Char('T') + h.toString(QStringLiteral("HH:mm:ss"));
}

// A day alone: as `fecha_sql` writes one at midnight, with no date and time of the local zone
// made for it (a save writes several, and each one looked the zone up).
QVariant fecha_sql(const QDate& d)
{
    if (!d.isValid() || d == FechaVacia)
        return QVariant();
    return d.toString(Qt::ISODate);
}

}  // namespace

QDate dia_iso_utf8(std::string_view t)
{
    const auto cifras = [&t](std::size_t desde, std::size_t n) {
        int x = 0;
        for (std::size_t i = desde; i < desde + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            x = x * 10 + (t[i] - '0');
        }
        return x;
    };
    // The size is tested first because indexing a string_view past its end is undefined; the fixed
    // positions below rely on it.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return {};
    const int a = cifras(0, 4), m = cifras(5, 2), d = cifras(8, 2);
    return a < 0 || m < 0 || d < 0 ? QDate() : QDate(a, m, d);
}

// The empty date arrives from `fecha_sql` as a null QVariant, whose text is empty.
QString texto_fecha_sql(const QDate& fecha)
{
    return fecha_sql(fecha).toString();
}

QString texto_fecha_sql(const QDateTime& fecha)
{
    return fecha_sql(fecha).toString();
}

// Null leaves at once, and blank text becomes NULL in every case but the text ones. The
// conversions below throw, so a caller gets either a value fit to bind or an ErrorTPV.
QVariant a_valor_sql(const QVariant& valor, TipoCampo tipo)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Byte:
        if (es_texto_vacio(valor))
            return QVariant();
        return entero_en_rango(valor, 0, 255);
    case TipoCampo::Entero:
        if (es_texto_vacio(valor))
            return QVariant();
        return entero_en_rango(valor, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case TipoCampo::Largo:
    case TipoCampo::Contador:
        if (es_texto_vacio(valor))
            return QVariant();
        return entero_en_rango(valor, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        if (es_texto_vacio(valor))
            return QVariant();
        return real_en_rango(valor);
    case TipoCampo::Moneda: {
        if (es_texto_vacio(valor))
            return QVariant();
        const double d = real_en_rango(valor);
        // Rounds to four decimals after the range check: 1.23456 becomes 12345.6, rounds to 12346
        // and is stored as 1.2346.
        return std::round(d * 10000.0) / 10000.0;
    }
    case TipoCampo::Booleano: {
        if (es_texto_vacio(valor))
            return QVariant();
        const auto b = lee_booleano(valor);
        if (!b)
            no_convierte(valor);
        // Made a qint64 so that it binds as an integer and `literal_sql` writes it as a bare 0 or
        // 1.
        return QVariant(qint64(*b ? 1 : 0));
    }
    case TipoCampo::Fecha:
        switch (valor.typeId()) {
        case QMetaType::QDate:
            return fecha_sql(valor.toDate());
        case QMetaType::QDateTime:
            return fecha_sql(valor.toDateTime());
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            if (es_texto_vacio(valor))
                return QVariant();
            const QString texto = valor.toString().trimmed();
            // The length after trimming decides the reading: ten characters must be a day,
            // anything else must be a date with a time.
            if (texto.size() == 10) {
                // A day alone, written as a day.
                const QDate d = dia_iso(texto);
                if (!d.isValid())
                    no_convierte(valor);
                return fecha_sql(d);
            }
            const auto dt = lee_iso(texto);
            if (!dt)
                no_convierte(valor);
            return fecha_sql(*dt);
        }
        // Numbers, Booleans and bare times are refused here; no number is taken as a count of
        // days.
        default:
            no_convierte(valor);
        }
        break;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        // A date in a text column is written in its ISO form by the overload without a type, so
        // the empty date becomes NULL here too.
        if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
            return a_valor_sql(valor);
        if (valor.typeId() == QMetaType::Float)
            return QString::number(valor.toFloat(), 'g', 7);
        return valor.toString();
    }
    return valor;
}

QVariant a_valor_sql(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) {
        // Dates keep their type when null; every null goes as NULL.
        return QVariant();
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return fecha_sql(valor.toDate());
    case QMetaType::QDateTime:
        return fecha_sql(valor.toDateTime());
    case QMetaType::Bool:
        return QVariant(qint64(valor.toBool() ? 1 : 0));
    case QMetaType::Float:
        return decimal_de_simple(valor.toFloat());
    default:
        return valor;
    }
}

// Calls itself at most once, for a value that is already a date. What cannot be read as a number
// or date is returned as stored.
QVariant de_valor_sql(const QVariant& valor, TipoCampo tipo)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador: {
        bool ok = false;
        qint64 n;
        // A real found in a whole-number column is rounded as `entero_en_rango` does on writing,
        // so both directions agree.
        if (es_real(valor)) {
            n = static_cast<qint64>(std::nearbyint(valor.toDouble()));
            ok = true;
        } else {
            n = valor.toLongLong(&ok);
        }
        if (!ok)
            return valor;  // text that some other program stored: shown as it is
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(n));
        return QVariant(n);
    }
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda: {
        bool ok = false;
        const double d = valor.toDouble(&ok);
        return ok ? QVariant(d) : valor;
    }
    case TipoCampo::Booleano: {
        const auto b = lee_booleano(valor);
        return QVariant(b.value_or(false));
    }
    case TipoCampo::Fecha: {
        // A value that is already a date goes to its stored text and is read again as text, so the
        // empty date and midnight follow the same rules as a stored one.
        if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime) {
            const QVariant s = a_valor_sql(valor);
            return s.isNull() ? QVariant() : de_valor_sql(s, tipo);
        }
        const QString texto = valor.toString();
        if (texto.size() == 10) {
            // A date alone, by far the most kept: read as a date, never through a local time
            // (which asks the system for its zone on every value).
            const QDate d = dia_iso(texto);
            if (!d.isValid())
                return valor;
            return d == FechaVacia ? QVariant() : QVariant(d);
        }
        const auto dt = lee_iso(texto);
        if (!dt)
            return valor;
        const QTime h = dt->time();
        // Text with an explicit midnight, "2024-05-01T00:00:00", comes back as a plain QDate, the
        // same as the ten-character form.
        if (h.hour() == 0 && h.minute() == 0 && h.second() == 0) {
            if (dt->date() == FechaVacia)
                return QVariant();
            return QVariant(dt->date());
        }
        return QVariant(*dt);
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return valor.toString();
    }
    return valor;
}

QString nombre_sql(const QString& identificador)
{
    // One text made, with no copy to look for quotes in: the statements' texts are put together
    // from these many times a save.
    if (!identificador.contains(QLatin1Char('"')))
        return QLatin1Char('"') + identificador + QLatin1Char('"');
    QString r = identificador;
    // An inner quote is doubled so that it does not close the name: a"b becomes "a""b".
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

QString nombre_sql(const QString& esquema, const QString& identificador)
{
    if (esquema.isEmpty())
        return nombre_sql(identificador);
    // Each part is quoted by itself, which leaves the dot outside the quotes as the separator;
    // quoted together they would be one name.
    return nombre_sql(esquema) + QLatin1Char('.') + nombre_sql(identificador);
}

QString literal_sql(const QVariant& valor, TipoCampo tipo)
{
    // Goes through the same conversion as a bound value, so a default that does not fit its column
    // throws here too.
    const QVariant v = a_valor_sql(valor, tipo);
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits are enough for any double to read back as the same value.
        return QString::number(v.toDouble(), 'g', 17);
    default: {
        QString s = v.toString();
        // A single quote inside is doubled so that it does not end the literal: d'oro is written
        // 'd''oro'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

}  // namespace tpv
