#pragma once
// Readable Qt values in test failure messages. GoogleTest finds these overloads by
// argument-dependent lookup (the Qt types live in the global namespace); without them it prints
// a QString as a list of characters and a QDate as raw bytes. The test build includes this
// header in every test file (tests/CMakeLists.txt), so no test defines its own.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <ostream>

// "text" in UTF-8, with quotes, backslashes and control characters escaped.
void PrintTo(const QString& s, std::ostream* os);
// ["a", "b"]; every element, one a line when the list is long.
void PrintTo(const QStringList& l, std::ostream* os);
// Bytes as a quoted text, others as \xNN.
void PrintTo(const QByteArray& b, std::ostream* os);
// QVariant(int, 5), QVariant(QString, null), QVariant().
void PrintTo(const QVariant& v, std::ostream* os);
// {"key": value, ...}, in key order.
void PrintTo(const QVariantMap& m, std::ostream* os);
void PrintTo(const QDate& d, std::ostream* os);
void PrintTo(const QDateTime& d, std::ostream* os);
void PrintTo(const QUrl& u, std::ostream* os);
