#include "data/escritor.h"

#include "data/columnas.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/valores.h"
#include "base/error.h"

namespace tpv {

namespace {

// Runs one change on a statement kept on the connection (a save writes the same shapes again and
// again); the rows it changed, and the rowid of the row it added.
int escribe(const QSqlDatabase& db, const QString& sql, const QVariantList& params, qint64* rowid = nullptr)
{
    Sentencia q(db, sql);
    q.enlaza(params);
    const int n = q.ejecuta();
    if (rowid)
        *rowid = q.ultimo_rowid();
    return n;
}

ListaValores a_lista(const QVariantMap& m)
{
    ListaValores l;
    l.reserve(m.size());
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        l.append({it.key(), it.value()});
    return l;
}

}  // namespace

Escritor::Escritor(QSqlDatabase db, const Tabla& tabla, const QString& esquema)
    : db_(std::move(db)), tabla_(tabla), catalogada_(true), esquema_(esquema),
      destino_(nombre_sql(esquema, tabla.nombre))
{
}

Escritor::Escritor(QSqlDatabase db, const QString& tabla, const QString& esquema)
    : db_(std::move(db)), esquema_(esquema), destino_(nombre_sql(esquema, tabla))
{
    if (const Tabla* t = catalogo().tabla(tabla)) {
        tabla_ = *t;
        catalogada_ = true;
    } else {
        tabla_.nombre = tabla;
    }
}

QVariant valor_para_campo(const Campo& campo, const QVariant& valor)
{
    try {
        return a_valor_sql(valor, campo.tipo);
    } catch (const ErrorTPV& e) {
        if (e.numero() != nerror::Desbordamiento)
            throw;
        throw ErrorTPV(nerror::Desbordamiento, QStringLiteral("El campo \"%1\" admite números entre %2")
                                                   .arg(campo.nombre, rango_tipo(campo.tipo)));
    }
}

QVariant Escritor::convierte(const QString& campo, const QVariant& v) const
{
    if (catalogada_)
        if (const Campo* c = tabla_.campo(campo))
            return valor_para_campo(*c, v);
    return a_valor_sql(v);
}

QList<Escritor::Columna> Escritor::presentes(const ListaValores& valores)
{
    omitidos_.clear();
    QList<Columna> r;
    for (const auto& [campo, valor] : valores) {
        const QString real = columna_real(db_, tabla_.nombre, campo, esquema_);
        if (real.isEmpty()) {
            omitidos_ << campo;
            continue;
        }
        r.append({real, convierte(campo, valor)});
    }
    return r;
}

QString Escritor::condicion_clave(const QVariantMap& clave, QVariantList& params)
{
    if (clave.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("Falta la clave del registro de \"%1\"").arg(tabla_.nombre));
    QStringList partes;
    for (auto it = clave.cbegin(); it != clave.cend(); ++it) {
        const QString real = columna_real(db_, tabla_.nombre, it.key(), esquema_);
        if (real.isEmpty())
            throw ErrorTPV(ErrorElementoNoEncontrado,
                           QStringLiteral("No se encontró el campo \"%1\" en la tabla \"%2\"").arg(it.key(), tabla_.nombre));
        const QVariant v = convierte(it.key(), it.value());
        if (v.isNull()) {
            partes << nombre_sql(real) + QStringLiteral(" IS NULL");
        } else {
            partes << nombre_sql(real) + QStringLiteral(" = ?");
            params << v;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

qint64 Escritor::inserta(const ListaValores& valores)
{
    const QList<Columna> cols = presentes(valores);
    QString sql = QStringLiteral("INSERT INTO ") + destino_;
    QVariantList params;
    if (cols.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList nombres, marcas;
        for (const Columna& c : cols) {
            nombres << nombre_sql(c.nombre);
            marcas << QStringLiteral("?");
            params << c.valor;
        }
        sql += QStringLiteral(" (") + nombres.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    qint64 rowid = 0;
    escribe(db_, sql, params, &rowid);
    return rowid;
}

qint64 Escritor::inserta(const QVariantMap& valores)
{
    return inserta(a_lista(valores));
}

int Escritor::actualiza_donde(const ListaValores& valores, const QString& donde, const QVariantList& paramsDonde)
{
    const QList<Columna> cols = presentes(valores);
    if (cols.isEmpty())
        return 0;
    QStringList asignaciones;
    QVariantList params;
    for (const Columna& c : cols) {
        asignaciones << nombre_sql(c.nombre) + QStringLiteral(" = ?");
        params << c.valor;
    }
    params << paramsDonde;
    return escribe(db_,
                   QStringLiteral("UPDATE ") + destino_ + QStringLiteral(" SET ") +
                       asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + donde,
                   params);
}

int Escritor::actualiza(const QVariantMap& clave, const ListaValores& valores)
{
    QVariantList paramsClave;
    const QString donde = condicion_clave(clave, paramsClave);
    return actualiza_donde(valores, donde, paramsClave);
}

int Escritor::actualiza(const QVariantMap& clave, const QVariantMap& valores)
{
    return actualiza(clave, a_lista(valores));
}

int Escritor::actualiza_fila(qint64 marcador, const QVariantMap& valores)
{
    return actualiza_donde(a_lista(valores), QStringLiteral("rowid = ?"), {marcador});
}

bool Escritor::guarda(const QVariantMap& clave, const QVariantMap& valores)
{
    QVariantList params;
    const QString donde = condicion_clave(clave, params);
    const bool existe =
        !valor_unico(db_, QStringLiteral("SELECT 1 FROM ") + destino_ + QStringLiteral(" WHERE ") + donde +
                              QStringLiteral(" LIMIT 1"),
                     params)
             .isNull();
    if (existe) {
        actualiza(clave, valores);
        return false;
    }
    ListaValores todo = a_lista(clave);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        bool esClave = false;
        for (auto k = clave.cbegin(); k != clave.cend() && !esClave; ++k)
            esClave = k.key().compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!esClave)
            todo.append({it.key(), it.value()});
    }
    inserta(todo);
    return true;
}

int Escritor::borra(const QVariantMap& clave)
{
    omitidos_.clear();
    QVariantList params;
    const QString donde = condicion_clave(clave, params);
    return escribe(db_, QStringLiteral("DELETE FROM ") + destino_ + QStringLiteral(" WHERE ") + donde, params);
}

int Escritor::borra_fila(qint64 marcador)
{
    omitidos_.clear();
    return escribe(db_, QStringLiteral("DELETE FROM ") + destino_ + QStringLiteral(" WHERE rowid = ?"), {marcador});
}

}  // namespace tpv
