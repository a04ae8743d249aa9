/*
 * Walks one table in the order of one of its indexes, holding a single row in memory. A move, a
 * search or a jump to a rowid is a fresh query ending in LIMIT 1, and `lee` builds and runs it,
 * joining the filter with the condition that describes the place wanted. `mueve` and `busca` turn
 * a place into conditions that `primera_de` tries from nearest to farthest. The row, its rowid and
 * the `hay_`, `bof_` and `eof_` flags are the state the methods share, and the flags decide what
 * the next move does. `busca_valor` needs no cursor: it reads one field of the first row that a
 * key value finds.
 */
#include "data/cursor.h"

#include "data/consulta.h"
#include "data/texto_sql.h"
#include "data/valores.h"
#include "base/error.h"

#include <algorithm>
#include <tuple>

namespace tpv {

namespace {

// Throws instead of giving nullptr, so the constructor that takes a name can pass the reference
// straight on.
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

// Name given to the rowid, which `lee` selects as column 0 ahead of "*"; the table's own columns
// therefore start at 1 in the statement and at 0 in `fila_`.
const QString ColumnaMarcador = QStringLiteral("__marcador");

// ORDER BY of an index's fields (a leading '-' descending), then the rowid; `atras` reverses it.
QString orden_sql(const QStringList& campos, bool atras)
{
    QStringList partes;
    for (const QString& f : campos) {
        const bool descendente = f.startsWith(QLatin1Char('-'));
        // A field is descending when exactly one of its '-' and `atras` holds: "-fecha" gives DESC
        // forwards and ASC backwards, "fecha" the reverse.
        partes << nombre_sql(descendente ? f.mid(1) : f) +
                      ((descendente != atras) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // The rowid settles ties between equal keys, which makes the order total; `mueve` depends on
    // that to neither repeat nor skip rows. It ascends going forwards even when the fields
    // descend.
    partes << (atras ? QStringLiteral("rowid DESC") : QStringLiteral("rowid ASC"));
    return partes.join(QStringLiteral(", "));
}

// A sought value as its field's type; a value of another type simply matches nothing.
QVariant valor_buscado(const QVariant& v, TipoCampo tipo)
{
    // Only the typed conversion may fail quietly; the value then goes in by its own type. An error
    // from that second conversion reaches the caller.
    try {
        return a_valor_sql(v, tipo);
    } catch (const ErrorTPV&) {
        return a_valor_sql(v);
    }
}

}  // namespace

// `prepara_orden` goes first because it checks the index number that `primero` then uses to write
// its ORDER BY. The new cursor stands on the first row, or has both ends set when there is none.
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
    // Splits "-campo" into name and direction once, so that moves and searches need not parse it.
    // A field the catalogue lacks keeps the default type of `CampoOrden`.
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

// The values belong to the "?"s of the condition, so an empty condition drops them: bound without
// their "?", they would take the places of the next condition's. The current row is not kept; the
// cursor goes to the first that passes.
void Cursor::filtra(const QString& condicion, const QVariantList& valores)
{
    filtro_ = condicion.trimmed();
    valoresFiltro_ = filtro_.isEmpty() ? QVariantList() : valores;
    primero();
}

// The current row is not kept: the cursor goes to the first one in the new order. To stay on a
// row, take `marcador()` before and call `ve_a` after.
void Cursor::cambia_indice(int indice)
{
    indice_ = indice;
    prepara_orden();
    primero();
}

QString Cursor::sql_orden(bool atras) const
{
    return orden_sql(tabla_.indices[indice_].campos, atras);
}

// Reads the first row that meets both the filter and `condicion`, in index order or its reverse.
// With no row it returns false and changes nothing, so a caller can try another condition; the
// caller then decides what the flags say.
bool Cursor::lee(const QString& condicion, const QVariantList& valores, bool atras)
{
    QString sql = QStringLiteral("SELECT rowid AS ") + ColumnaMarcador + QStringLiteral(", * FROM ") + origen_;
    if (!filtro_.isEmpty() || !condicion.isEmpty()) {
        sql += QStringLiteral(" WHERE ");
        // The parentheses keep an OR inside the filter from escaping: without them "a = 1 OR b =
        // 2" joined to "rowid = 5" would accept every row with a = 1.
        if (!filtro_.isEmpty())
            sql += QLatin1Char('(') + filtro_ + QLatin1Char(')') +
                   (condicion.isEmpty() ? QString() : QStringLiteral(" AND "));
        sql += condicion;
    }
    sql += QStringLiteral(" ORDER BY ") + sql_orden(atras) + QStringLiteral(" LIMIT 1");

    try {
        Sentencia q(db_, sql);
        int n = 0;
        // Same order as in the text: the filter's "?"s come before those of the condition. The
        // condition's values are bound as they come, since callers pass them already converted or
        // as read from the file.
        for (const QVariant& v : valoresFiltro_)
            q.enlaza(n++, a_valor_sql(v));
        for (const QVariant& v : valores)
            q.enlaza(n++, v);
        if (!q.siguiente())
            return false;
        const int cols = q.columnas();
        // The names are worked out at the first row read and again only if the number of columns
        // changes; the 1 taken off is the rowid's column.
        if (nombres_.size() != cols - 1) {
            nombres_.clear();
            columnas_.clear();
            for (int i = 1; i < cols; ++i) {
                const QString nombre = q.nombre_columna(i);
                nombres_ << nombre;
                // Holds two places: the one in `fila_` and the one among the declared fields, by
                // which `valor_columna` finds the type. It is filed under the name as spelled and
                // in lower case, for `columna_de`.
                const Columna c{i - 1, tabla_.posicion(nombre)};
                columnas_.insert(nombre, c);
                columnas_.insert(nombre.toLower(), c);
            }
            enOrden_.clear();
            for (const QString& nombre : std::as_const(nombres_))
                enOrden_.push_back(columnas_.value(nombre));
            // Sorted by name, the order of a QVariantMap's keys, so that `registro` can add each
            // field at the end of the map without searching for its place.
            std::sort(enOrden_.begin(), enOrden_.end(), [this](const Columna& a, const Columna& b) {
                return nombres_[a.posicion] < nombres_[b.posicion];
            });
        }
        rowid_ = q.valor(0).toLongLong();
        fila_.resize(cols - 1);
        for (int i = 1; i < cols; ++i)
            fila_[i - 1] = q.valor(i);
    } catch (const ErrorTPV& e) {
        // Puts the table's name before the text and keeps the number and the engine's code, so
        // callers can still tell a busy company from other failures.
        throw ErrorTPV(e.numero(), tabla_.nombre + QStringLiteral(": ") + e.descripcion(), e.motor());
    }
    hay_ = true;
    bof_ = eof_ = false;
    return true;
}

// The candidates must come nearest first: the search stops at the first that gives a row, and a
// farther one placed earlier would jump over rows. Each one tried costs a query.
bool Cursor::primera_de(const std::vector<Condicion>& candidatas, bool atras)
{
    for (const Condicion& c : candidatas)
        if (lee(c.sql, c.valores, atras))
            return true;
    return false;
}

// Leaves `bof_` and `eof_` to the caller, and keeps the column names, so `campos` and
// `tiene_campo` still answer from them with no current row.
void Cursor::sin_registro()
{
    hay_ = false;
    fila_.clear();
}

QVariant Cursor::clave_sql(int i, const QVariant& v) const
{
    return valor_buscado(v, orden_[i].tipo);
}

bool Cursor::en_un_sentido(const QVariantList& valores, bool todoElIndice) const
{
    if (valores.isEmpty() || (todoElIndice && valores.size() != static_cast<qsizetype>(orden_.size())))
        return false;
    for (int i = 0; i < valores.size(); ++i)
        if (orden_[i].descendente || valores[i].isNull())
            return false;
    return true;
}

// Left side of a row comparison: two fields with the rowid give "(a, b, rowid)", a single one
// stands without parentheses. `marcas` must be asked for the same number, as SQLite rejects rows
// of different sizes.
QString Cursor::sql_fila(int campos, bool conRowid) const
{
    QStringList r;
    for (int i = 0; i < campos; ++i)
        r << nombre_sql(orden_[i].nombre);
    if (conRowid)
        r << QStringLiteral("rowid");
    return r.size() == 1 ? r.first() : QLatin1Char('(') + r.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Cursor::marcas(int cuantas)
{
    if (cuantas == 1)
        return QStringLiteral("?");
    QStringList r;
    for (int i = 0; i < cuantas; ++i)
        r << QStringLiteral("?");
    return QLatin1Char('(') + r.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// With no row both ends are set, so `siguiente` and `anterior` return false at once instead of
// querying again.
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
    // The key is taken from the row as read, not through `valor`, so the comparison is with what
    // the file holds and not with a converted value.
    for (const CampoOrden& c : orden_) {
        const int col = columna(c.nombre);
        actuales << (col >= 0 ? fila_[col] : QVariant());
    }
    std::vector<Condicion> candidatas;
    if (!atras && en_un_sentido(actuales, true)) {
        // Forward over ascending fields from a row with no empty key field: the rows after it are
        // those whose key and rowid, taken together, are greater (an empty field sorts first, so
        // none of those rows can have one where this row has a value). One range of the index.
        QVariantList vs = actuales;
        // With index (a, b) and a row 2, 5 with rowid 9, the condition is (a, b, rowid) > (2, 5,
        // 9).
        vs << rowid_;
        return lee(sql_fila(n, true) + QStringLiteral(" > ") + marcas(n + 1), vs, false);
    }
    if (atras && n == 1 && en_un_sentido(actuales, true)) {
        // Back over one ascending field: the rows before, then the empty ones, which sort first.
        candidatas.push_back({sql_fila(1, true) + QStringLiteral(" < (?, ?)"), {actuales[0], rowid_}});
        // Needs its own query: comparing a NULL field gives NULL, so the condition above cannot
        // reach these rows.
        candidatas.push_back({nombre_sql(orden_[0].nombre) + QStringLiteral(" IS NULL"), {}});
        return primera_de(candidatas, true);
    }
    // Example for index (a, -b), going forwards from a = 1, b = 5, rowid 7: "a = 1 AND b = 5 AND
    // rowid > 7", then "a = 1 AND b < 5", then "a = 1 AND b IS NULL", and last "a > 1".
    for (int nivel = n; nivel >= 0; --nivel) {
        QStringList iguales;
        QVariantList valores;
        for (int i = 0; i < nivel; ++i) {
            // "= NULL" is true for no row, hence IS NULL; it has no "?", so no value is added and
            // the values stay in step with the marks.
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
        // SQLite sorts NULL below every value. Going up from NULL, all the non-empty rows lie
        // ahead; going down from it nothing does, so that level adds no candidate.
        if (creciente) {
            if (v.isNull())
                anade(f + QStringLiteral(" IS NOT NULL"), {});
            else
                anade(f + QStringLiteral(" > ?"), {v});
        } else if (!v.isNull()) {
            anade(f + QStringLiteral(" < ?"), {v});
            // Going down, the empty rows come after the last value and "<" does not select them.
            anade(f + QStringLiteral(" IS NULL"), {});
        }
    }
    return primera_de(candidatas, atras);
}

// Past the end it stays there. With no current row for another reason, a search that failed or a
// step back past the beginning, it starts from the first row.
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

// Mirror of `siguiente`: after running past the end it comes back to the last row, and past the
// beginning it stays there.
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

// Values beyond the index's fields are ignored, and fewer search by the leading fields alone. With
// none the condition is empty and the first row in index order is found. Among equal keys the
// lowest rowid wins when the values cover the whole index.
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
    if (modo == Busqueda::MayorIgual && m > 0 && en_un_sentido(claves, false)) {
        // At or after values for ascending fields, none empty: the rows whose leading fields,
        // taken together, are at least the values. One range of the index.
        candidatas.push_back({sql_fila(m, false) + QStringLiteral(" >= ") + marcas(m), claves});
        modo = Busqueda::Igual;  // nothing more to try
    } else {
        QStringList partes;
        QVariantList vs;
        iguales_hasta(m, partes, vs);
        candidatas.push_back({partes.join(QStringLiteral(" AND ")), vs});
    }
    if (modo == Busqueda::MayorIgual) {
        // The search always runs forwards, so the field's direction alone picks the comparison.
        // For index (-a, b) and values 3, 4, after the equal rows come "a = 3 AND b > 4", then "a
        // < 3", then "a IS NULL".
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
    // Neither end is set after a failed search, so `siguiente` goes to the first row and
    // `anterior` to the last.
    bof_ = eof_ = false;
    return false;
}

// The exact spelling is tried first, which saves making a lower-case copy in the usual case. The
// pointer is into `columnas_` and is good only until `lee` rebuilds it.
const Cursor::Columna* Cursor::columna_de(const QString& campo) const
{
    auto it = columnas_.constFind(campo);
    if (it == columnas_.cend())
        it = columnas_.constFind(campo.toLower());
    return it == columnas_.cend() ? nullptr : &it.value();
}

int Cursor::columna(const QString& campo) const
{
    const Columna* c = columna_de(campo);
    return c ? c->posicion : -1;
}

QVariant Cursor::valor(const QString& campo) const
{
    if (!hay_)
        sin_registro_actual();
    const Columna* col = columna_de(campo);
    if (!col)
        throw ErrorTPV(ErrorElementoNoEncontrado,
                       QStringLiteral("No se encontró el campo \"%1\" en la tabla \"%2\"").arg(campo, tabla_.nombre));
    return valor_columna(col->posicion, col->campo);
}

// A negative `campo` marks a column the file has but the catalogue does not declare; with no type
// to convert to, its value is given as read.
QVariant Cursor::valor_columna(int posicion, int campo) const
{
    if (campo >= 0)
        return de_valor_sql(fila_[posicion], tabla_.campos[campo].tipo);
    return fila_[posicion];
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
    // `enOrden_` is in key order, so the end is the right place for each field.
    for (const Columna& c : enOrden_)
        r.insert(r.cend(), nombres_[c.posicion], valor_columna(c.posicion, c.campo));
    return r;
}

qint64 Cursor::marcador() const
{
    if (!hay_)
        sin_registro_actual();
    return rowid_;
}

// The filter still applies: a row that exists but does not pass it is not found, and the cursor is
// left with no current row and neither end set.
bool Cursor::ve_a(qint64 marcador)
{
    if (lee(QStringLiteral("rowid = ?"), {marcador}, false))
        return true;
    sin_registro();
    bof_ = eof_ = false;
    return false;
}

// Reads the row again by its rowid. False when there was none, or when it has since been deleted
// or no longer passes the filter; the cursor then has no current row.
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

// The query selects the constant 1, so a null result can only mean that no row came back. It stops
// at the first row, where `cuenta` counts them all.
bool Cursor::vacio() const
{
    QString sql = QStringLiteral("SELECT 1 FROM ") + origen_;
    if (!filtro_.isEmpty())
        sql += QStringLiteral(" WHERE ") + filtro_;
    sql += QStringLiteral(" LIMIT 1");
    return valor_unico(db_, sql, valoresFiltro_).isNull();
}

std::optional<QVariant> busca_valor(QSqlDatabase db, const Tabla& tabla, const QVariant& clave, const QString& campo,
                                    const QString& esquema)
{
    const Indice* k = tabla.clave();
    if (!k || k->campos.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La tabla \"%1\" no tiene clave").arg(tabla.nombre));
    // Only the first field of the key is compared; if several rows share it, the key's order and
    // then the rowid choose which one is read.
    const QString primero = k->campos.first().startsWith(QLatin1Char('-')) ? k->campos.first().mid(1) : k->campos.first();
    const Campo* campoClave = tabla.campo(primero);
    const QVariant valor = valor_buscado(clave, campoClave ? campoClave->tipo : TipoCampo::Texto);
    // A window looks a name up for every code shown: the text put together once for each table
    // and key, field (as the file spells it) and schema, not again for every look-up.
    const QString& sql = texto_sql(std::make_tuple(tabla.nombre, k->campos, campo, esquema, valor.isNull()), [&] {
        // Everything that shapes this text has to be in the tuple, the null flag included, since
        // "IS NULL" and "= ?" are different statements; otherwise one look-up would be given
        // another's text.
        return QStringLiteral("SELECT ") + nombre_sql(campo) + QStringLiteral(" FROM ") + nombre_sql(esquema, tabla.nombre) +
               QStringLiteral(" WHERE ") + nombre_sql(primero) +
               (valor.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?")) + QStringLiteral(" ORDER BY ") +
               orden_sql(k->campos, false) + QStringLiteral(" LIMIT 1");
    });
    try {
        Sentencia q(db, sql);
        if (!valor.isNull())
            q.enlaza(0, valor);
        // No row gives an empty optional; a row whose field is NULL gives an optional that holds a
        // value, so the caller can tell the two apart.
        if (!q.siguiente())
            return std::nullopt;
        const Campo* c = tabla.campo(campo);
        return c ? de_valor_sql(q.valor(0), c->tipo) : q.valor(0);
    } catch (const ErrorTPV& e) {
        throw ErrorTPV(e.numero(), tabla.nombre + QStringLiteral(": ") + e.descripcion(), e.motor());
    }
}

}  // namespace tpv
