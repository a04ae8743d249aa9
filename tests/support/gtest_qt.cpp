/*
 * Prints Qt values as short readable text for test failure messages. The overloads build on one
 * another: lists, maps, URLs and text variants pass their parts to the string printer, so quoting
 * and escaping are the same throughout.
 */
#include "support/gtest_qt.h"

#include <QDebug>
#include <cstdio>

namespace {

void escribe_escapado(const QByteArray& utf8, std::ostream* os)
{
    *os << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            // The cast matters where char is signed: the UTF-8 bytes of "é" (C3 A9) would be
            // negative and count as control characters, but they pass through unchanged, while
            // byte 7 becomes \x07.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                *os << hex;
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

}  // namespace

void PrintTo(const QString& s, std::ostream* os)
{
    escribe_escapado(s.toUtf8(), os);
}

void PrintTo(const QStringList& l, std::ostream* os)
{
    // Six elements stay on one line; from seven on, each gets its own.
    const bool largo = l.size() > 6;
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i > 0)
            *os << ',';
        *os << (largo ? "\n  " : i > 0 ? " " : "");
        PrintTo(l.at(i), os);
    }
    *os << (largo ? "\n]" : "]");
}

void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"';
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // Stricter than for strings: quotes and backslashes become \x22 and \x5c, and bytes from
        // 0x7f up are hex too, as they need not be UTF-8.
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            *os << c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            *os << hex;
        }
    }
    *os << '"';
}

void PrintTo(const QVariant& v, std::ostream* os)
{
    // Tested before isNull, which is also true for an invalid variant.
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    if (v.isNull()) {
        *os << "QVariant(" << v.typeName() << ", null)";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        *os << "QVariant(QString, ";
        PrintTo(v.toString(), os);
        *os << ')';
        return;
    case QMetaType::QByteArray:
        *os << "QVariant(QByteArray, ";
        PrintTo(v.toByteArray(), os);
        *os << ')';
        return;
    default: {
        QString texto;
        // The temporary QDebug is destroyed at the end of this statement, so `texto` is complete
        // on the next.
        QDebug(&texto).nospace() << v;
        *os << texto.toStdString();
    }
    }
}

void PrintTo(const QVariantMap& m, std::ostream* os)
{
    *os << '{';
    bool primero = true;
    for (auto it = m.begin(); it != m.end(); ++it) {
        *os << (primero ? "" : ", ");
        primero = false;
        PrintTo(it.key(), os);
        *os << ": ";
        PrintTo(it.value(), os);
    }
    *os << '}';
}

void PrintTo(const QDate& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("QDate(invalid)"));
}

void PrintTo(const QDateTime& d, std::ostream* os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODateWithMs).toStdString() : std::string("QDateTime(invalid)"));
}

void PrintTo(const QUrl& u, std::ostream* os)
{
    *os << "QUrl(";
    PrintTo(u.toString(), os);
    *os << ')';
}
