/*
 * Turns a stored date into the text a list shows, both in C++ and as an SQL function. The SQL
 * wrapper rebuilds a QVariant from SQLite's value and passes it to the same C++ function, so both
 * give one answer. That function asks a helper for the day: a day found is formatted, and a value
 * without one is returned as stored.
 */
#include "rules/numeros/fecha_guardada.h"

#include "data/valores.h"
#include "rules/numeros/conversiones.h"

#include <sqlite3.h>

#include <optional>

namespace tpv {

namespace {

// The day the stored value holds, the empty date included; nullopt when it holds no day.
std::optional<QDate> dia_de(const QVariant& almacenado)
{
    QDate d;
    if (almacenado.typeId() == QMetaType::QString) {
        const QString texto = almacenado.toString().trimmed();
        if (texto.size() >= 10)
            d = QDate::fromString(texto.left(10), Qt::ISODate);
    }
    // Reached by numbers, short texts and texts whose first ten characters are no ISO day, such as
    // "10/03/2024"; the value layer decides those.
    if (!d.isValid() && !almacenado.isNull())
        d = de_valor_sql(almacenado, TipoCampo::Fecha).toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void texto_fecha_sql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QVariant v;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        v = QVariant(static_cast<qlonglong>(sqlite3_value_int64(argv[0])));
        break;
    case SQLITE_FLOAT:
        v = QVariant(sqlite3_value_double(argv[0]));
        break;
    default:
        v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
        break;
    }
    const QByteArray texto = texto_fecha_guardada(v).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `texto` is destroyed
    // on return.
    sqlite3_result_text(ctx, texto.constData(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
}

}  // namespace

QString texto_fecha_guardada(const QVariant& almacenado)
{
    if (almacenado.isNull())
        return {};
    const std::optional<QDate> d = dia_de(almacenado);
    if (!d)
        return almacenado.toString();
    return es_fecha_vacia(*d) ? QString() : formatea(QVariant(*d));
}

bool registra_texto_fecha(sqlite3* db)
{
    return sqlite3_create_function_v2(db, "texto_fecha", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, texto_fecha_sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace tpv
