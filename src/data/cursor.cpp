#include "data/cursor.h"

#include "data/consulta.h"
#include "data/valores.h"
#include "base/error.h"

#include <QSqlRecord>

namespace tpv {

namespace {

const Tabla& del_catalogo(const QString& nombre)
{
    const Tabla* t = catalogo().tabla(nombre);
    if (!t)
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La tabla \"%1\" no está declarada").arg(nombre));
    return *t;
}

[[noreturn]] void sin_registro_actual()
{
    throw ErrorTPV(nerror::SinRegistroActual, QStringLiteral("No hay registro activo"));
}

const QString ColumnaMarcador = QStringLiteral("__marcador");

}  // namespace

Cursor::Cursor(QSqlDatabase db, const Tabla& tabla, int indice, const QString& esquema)
    : db_(std::move(db)), tabla_(tabla), esquema_(esquema), origen_(nombre_sql(esquema, tabla.nombre)), indice_(indice)
{
    prepara_orden();
    primero();
}

Cursor::Cursor(QSqlDatabase db, const QString& tabla, int indice, const QString& esquema)
    : Cursor(std::move(db), del_catalogo(tabla), indice, esquema)
{
}

void Cursor::prepara_orden()
{
    if (indice_ < 0 || indice_ >= tabla_.indices.size())
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("La tabla \"%1\" no tiene el índice %2").arg(tabla_.nombre).arg(indice_));
    orden_.clear();
    for (const QString& f : tabla_.indices[indice_].campos) {
        CampoOrden c;
        c.descendente = f.startsWith(QLatin1Char('-'));
        c.nombre = c.descendente ? f.mid(1) : f;
        if (const Campo* campo = tabla_.campo(c.nombre))
            c.tipo = campo->tipo;
        orden_.push_back(c);
    }
}

QString Cursor::nombre_indice() const
{
    return tabla_.indices[indice_].nombre;
}

void Cursor::filtra(const QString& condicion, const QVariantList& valores)
{
    filtro_ = condicion.trimmed();
    valoresFiltro_ = filtro_.isEmpty() ? QVariantList() : valores;
    consultas_.clear();
    primero();
}

void Cursor::cambia_indice(int indice)
{
    indice_ = indice;
    prepara_orden();
    consultas_.clear();
    primero();
}

QString Cursor::sql_orden(bool atras) const
{
    QStringList partes;
    for (const CampoOrden& c : orden_)
        partes << nombre_sql(c.nombre) + ((c.descendente != atras) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    partes << (atras ? QStringLiteral("rowid DESC") : QStringLiteral("rowid ASC"));
    return partes.join(QStringLiteral(", "));
}

QSqlQuery& Cursor::consulta(const QString& sql) const
{
    auto it = consultas_.find(sql);
    if (it == consultas_.end()) {
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            lanza_error_bd(q->lastError(), tabla_.nombre);
        it = consultas_.emplace(sql, std::move(q)).first;
    }
    return *it->second;
}

bool Cursor::lee(const QString& condicion, const QVariantList& valores, bool atras)
{
    QStringList where;
    if (!filtro_.isEmpty())
        where << QLatin1Char('(') + filtro_ + QLatin1Char(')');
    if (!condicion.isEmpty())
        where << condicion;
    QString sql = QStringLiteral("SELECT rowid AS ") + ColumnaMarcador + QStringLiteral(", * FROM ") + origen_;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + sql_orden(atras) + QStringLiteral(" LIMIT 1");

    QSqlQuery& q = consulta(sql);
    int n = 0;
    for (const QVariant& v : valoresFiltro_)
        q.bindValue(n++, a_valor_sql(v));
    for (const QVariant& v : valores)
        q.bindValue(n++, v);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        lanza_error_bd(e, tabla_.nombre);
    }
    if (!q.next()) {
        const QSqlError e = q.lastError();
        q.finish();
        if (e.isValid() && e.type() != QSqlError::NoError)
            lanza_error_bd(e, tabla_.nombre);
        return false;
    }
    const QSqlRecord r = q.record();
    const int cols = r.count();
    if (nombres_.size() != cols - 1) {
        nombres_.clear();
        columnas_.clear();
        for (int i = 1; i < cols; ++i) {
            nombres_ << r.fieldName(i);
            columnas_.insert(r.fieldName(i).toLower(), i - 1);
        }
    }
    rowid_ = q.value(0).toLongLong();
    fila_.resize(cols - 1);
    for (int i = 1; i < cols; ++i)
        fila_[i - 1] = q.value(i);
    q.finish();  // no statement stays open between moves
    hay_ = true;
    bof_ = eof_ = false;
    return true;
}

bool Cursor::primera_de(const std::vector<Condicion>& candidatas, bool atras)
{
    for (const Condicion& c : candidatas)
        if (lee(c.sql, c.valores, atras))
            return true;
    return false;
}

void Cursor::sin_registro()
{
    hay_ = false;
    fila_.clear();
}

QVariant Cursor::clave_sql(int i, const QVariant& v) const
{
    try {
        return a_valor_sql(v, orden_[i].tipo);
    } catch (const ErrorTPV&) {
        return a_valor_sql(v);  // a value of another type simply matches nothing
    }
}

bool Cursor::primero()
{
    if (lee(QString(), {}, false))
        return true;
    sin_registro();
    bof_ = eof_ = true;
    return false;
}

bool Cursor::ultimo()
{
    if (lee(QString(), {}, true))
        return true;
    sin_registro();
    bof_ = eof_ = true;
    return false;
}

// The conditions that give the rows after the current one in the direction of travel, most
// specific first: same key and a later rowid; then same leading fields and a later value of
// the next one ... Each is one range of the index, and the first row found is the answer.
bool Cursor::mueve(bool atras)
{
    const int n = static_cast<int>(orden_.size());
    QVariantList actuales;
    for (const CampoOrden& c : orden_) {
        const int col = columna(c.nombre);
        actuales << (col >= 0 ? fila_[col] : QVariant());
    }
    std::vector<Condicion> candidatas;
    for (int nivel = n; nivel >= 0; --nivel) {
        QStringList iguales;
        QVariantList valores;
        for (int i = 0; i < nivel; ++i) {
            if (actuales[i].isNull()) {
                iguales << nombre_sql(orden_[i].nombre) + QStringLiteral(" IS NULL");
            } else {
                iguales << nombre_sql(orden_[i].nombre) + QStringLiteral(" = ?");
                valores << actuales[i];
            }
        }
        auto anade = [&](const QString& cond, const QVariantList& extra) {
            QStringList partes = iguales;
            partes << cond;
            QVariantList vs = valores;
            vs << extra;
            candidatas.push_back({partes.join(QStringLiteral(" AND ")), vs});
        };
        if (nivel == n) {
            anade(atras ? QStringLiteral("rowid < ?") : QStringLiteral("rowid > ?"), {rowid_});
            continue;
        }
        const CampoOrden& c = orden_[nivel];
        const QString f = nombre_sql(c.nombre);
        const QVariant& v = actuales[nivel];
        const bool creciente = c.descendente == atras;  // travelling towards larger values
        if (creciente) {
            if (v.isNull())
                anade(f + QStringLiteral(" IS NOT NULL"), {});
            else
                anade(f + QStringLiteral(" > ?"), {v});
        } else if (!v.isNull()) {
            anade(f + QStringLiteral(" < ?"), {v});
            anade(f + QStringLiteral(" IS NULL"), {});
        }
    }
    return primera_de(candidatas, atras);
}

bool Cursor::siguiente()
{
    if (eof_)
        return false;
    if (!hay_)
        return primero();
    if (mueve(false))
        return true;
    sin_registro();
    eof_ = true;
    return false;
}

bool Cursor::anterior()
{
    if (bof_)
        return false;
    if (!hay_)
        return ultimo();
    if (mueve(true))
        return true;
    sin_registro();
    bof_ = true;
    return false;
}

bool Cursor::busca(const QVariantList& valores, Busqueda modo)
{
    const int m = std::min<int>(static_cast<int>(valores.size()), static_cast<int>(orden_.size()));
    QVariantList claves;
    for (int i = 0; i < m; ++i)
        claves << clave_sql(i, valores[i]);

    auto iguales_hasta = [&](int k, QStringList& partes, QVariantList& vs) {
        for (int i = 0; i < k; ++i) {
            if (claves[i].isNull()) {
                partes << nombre_sql(orden_[i].nombre) + QStringLiteral(" IS NULL");
            } else {
                partes << nombre_sql(orden_[i].nombre) + QStringLiteral(" = ?");
                vs << claves[i];
            }
        }
    };

    std::vector<Condicion> candidatas;
    {
        QStringList partes;
        QVariantList vs;
        iguales_hasta(m, partes, vs);
        candidatas.push_back({partes.join(QStringLiteral(" AND ")), vs});
    }
    if (modo == Busqueda::MayorIgual) {
        for (int nivel = m - 1; nivel >= 0; --nivel) {
            QStringList partes;
            QVariantList vs;
            iguales_hasta(nivel, partes, vs);
            const CampoOrden& c = orden_[nivel];
            const QString f = nombre_sql(c.nombre);
            const QVariant& v = claves[nivel];
            auto anade = [&](const QString& cond, const QVariantList& extra) {
                QStringList p = partes;
                p << cond;
                QVariantList x = vs;
                x << extra;
                candidatas.push_back({p.join(QStringLiteral(" AND ")), x});
            };
            if (!c.descendente) {
                if (v.isNull())
                    anade(f + QStringLiteral(" IS NOT NULL"), {});
                else
                    anade(f + QStringLiteral(" > ?"), {v});
            } else if (!v.isNull()) {
                anade(f + QStringLiteral(" < ?"), {v});
                anade(f + QStringLiteral(" IS NULL"), {});
            }
        }
    }
    if (primera_de(candidatas, false))
        return true;
    sin_registro();
    bof_ = eof_ = false;
    return false;
}

int Cursor::columna(const QString& campo) const
{
    return columnas_.value(campo.toLower(), -1);
}

QVariant Cursor::valor(const QString& campo) const
{
    if (!hay_)
        sin_registro_actual();
    const int col = columna(campo);
    if (col < 0)
        throw ErrorTPV(ErrorElementoNoEncontrado,
                       QStringLiteral("No se encontró el campo \"%1\" en la tabla \"%2\"").arg(campo, tabla_.nombre));
    if (const Campo* c = tabla_.campo(campo))
        return de_valor_sql(fila_[col], c->tipo);
    return fila_[col];
}

bool Cursor::tiene_campo(const QString& campo) const
{
    if (!nombres_.isEmpty())
        return columna(campo) >= 0;
    for (const QString& c : campos())
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Cursor::campos() const
{
    if (!nombres_.isEmpty())
        return nombres_;
    QStringList r;
    QSqlQuery q = ejecuta(db_, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {tabla_.nombre, esquema_.isEmpty() ? QStringLiteral("main") : esquema_});
    while (q.next())
        r << q.value(0).toString();
    return r;
}

QVariantMap Cursor::registro() const
{
    if (!hay_)
        sin_registro_actual();
    QVariantMap r;
    for (const QString& n : nombres_)
        r.insert(n, valor(n));
    return r;
}

qint64 Cursor::marcador() const
{
    if (!hay_)
        sin_registro_actual();
    return rowid_;
}

bool Cursor::ve_a(qint64 marcador)
{
    if (lee(QStringLiteral("rowid = ?"), {marcador}, false))
        return true;
    sin_registro();
    bof_ = eof_ = false;
    return false;
}

bool Cursor::refresca()
{
    if (!hay_)
        return false;
    return ve_a(rowid_);
}

qint64 Cursor::cuenta() const
{
    QString sql = QStringLiteral("SELECT count(*) FROM ") + origen_;
    if (!filtro_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro_;
    return valor_unico(db_, sql, valoresFiltro_).toLongLong();
}

bool Cursor::vacio() const
{
    QString sql = QStringLiteral("SELECT 1 FROM ") + origen_;
    if (!filtro_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro_;
    sql += QStringLiteral(" LIMIT 1");
    return valor_unico(db_, sql, valoresFiltro_).isNull();
}

}  // namespace tpv
