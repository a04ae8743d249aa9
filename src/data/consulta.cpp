#include "data/consulta.h"

#include "data/conexion.h"
#include "data/valores.h"
#include "base/error.h"

#include <atomic>
#include <sqlite3.h>

namespace tpv {

void lanza_error_bd(const QSqlError& error, const QString& contexto)
{
    QString texto = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (texto.isEmpty())
        texto = QStringLiteral("Error de la base de datos");
    if (!contexto.isEmpty())
        texto = contexto + QStringLiteral(": ") + texto;
    throw ErrorTPV(nerror::BaseDatos, texto);
}

QSqlQuery ejecuta(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        lanza_error_bd(q.lastError());
    for (const QVariant& v : valores)
        q.addBindValue(a_valor_sql(v));
    if (!q.exec())
        lanza_error_bd(q.lastError());
    return q;
}

QVariant valor_unico(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = ejecuta(db, sql, valores);
    if (!q.next())
        return QVariant();
    QVariant v = q.value(0);
    q.finish();
    return v;
}

bool en_transaccion(const QSqlDatabase& db)
{
    sqlite3* h = manejador_sqlite(db);
    return h && sqlite3_get_autocommit(h) == 0;
}

Transaccion::Transaccion(QSqlDatabase db) : db_(std::move(db))
{
    if (en_transaccion(db_)) {
        static std::atomic<int> contador{0};
        punto_ = QStringLiteral("tpv_punto_%1").arg(++contador);
        ejecuta(db_, QStringLiteral("SAVEPOINT ") + punto_);
    } else {
        ejecuta(db_, QStringLiteral("BEGIN IMMEDIATE"));
    }
    activa_ = true;
}

Transaccion::~Transaccion()
{
    if (!activa_)
        return;
    try {
        deshaz();
    } catch (...) {
        // The engine may have rolled back already (a failed write does so); nothing is left.
        activa_ = false;
    }
}

void Transaccion::confirma()
{
    if (!activa_)
        return;
    ejecuta(db_, punto_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + punto_);
    activa_ = false;
}

void Transaccion::deshaz()
{
    if (!activa_)
        return;
    activa_ = false;
    if (punto_.isEmpty()) {
        if (en_transaccion(db_))
            ejecuta(db_, QStringLiteral("ROLLBACK"));
    } else {
        ejecuta(db_, QStringLiteral("ROLLBACK TO ") + punto_);
        ejecuta(db_, QStringLiteral("RELEASE ") + punto_);
    }
}

}  // namespace tpv
