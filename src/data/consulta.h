#pragma once
// Running SQL: every value goes in as a bound parameter ("?" in the text, in order), every
// failure comes out as ErrorTPV 3001 with the engine's text.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tpv {

// The ErrorTPV of a database failure ("context: driver text").
[[noreturn]] void lanza_error_bd(const QSqlError& error, const QString& contexto = {});

// Prepares and runs one statement with its values (converted by `a_valor_sql`); the query is
// forward-only and positioned before its first row.
QSqlQuery ejecuta(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});
// The first column of the first row, or a null QVariant when there is no row.
QVariant valor_unico(QSqlDatabase db, const QString& sql, const QVariantList& valores = {});

// True while a transaction (or savepoint) is open on the connection.
bool en_transaccion(const QSqlDatabase& db);

// One transaction for a save that changes several rows. Begins on construction (BEGIN
// IMMEDIATE, or a savepoint inside a transaction already open, so they nest); `confirma()`
// commits; leaving the scope without it (an error, an early return) rolls everything back.
// Use this instead of QSqlDatabase::transaction().
class Transaccion {
public:
    explicit Transaccion(QSqlDatabase db);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirma();
    void deshaz();
    bool activa() const { return activa_; }

private:
    QSqlDatabase db_;
    QString punto_;  // savepoint name when nested, empty for the outer transaction
    bool activa_ = false;
};

}  // namespace tpv
