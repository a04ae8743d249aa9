/*
 * Turns the catalogue's declarations into SQLite structure and brings an existing database file
 * into line with them. Creation and comparison both take column types and defaults from tipo_sql
 * and defecto_sql, so the text written into a CREATE statement is the text expected when the file
 * is read back. lee_esquema reads a whole file and lee_tabla_fichero a single table; compara_tabla
 * sets that picture against a Tabla and sorts what it finds into a DiferenciasFichero.
 * completa_fichero acts on those differences in a fixed order: whole tables, then fields, then a
 * rebuild if asked for, and indexes last because they may use the new fields. Changes to tables or
 * columns are followed by olvida_columnas.
 */
#include "data/ddl.h"

#include "data/columnas.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "base/error.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

namespace tpv {

namespace {

// Decides which columns carry the program's collation. Fecha is stored as TEXT too but is left
// out, so date columns keep SQLite's BINARY comparison.
bool es_texto(TipoCampo t)
{
    return t == TipoCampo::Texto || t == TipoCampo::Memo;
}

// Index fields are kept as names with an optional leading '-' for descending order: "-Fecha" gives
// "Fecha", and "Fecha" comes back unchanged.
QString sin_signo(const QString& campo)
{
    return campo.startsWith(QLatin1Char('-')) ? campo.mid(1) : campo;
}

QString esquema_o_main(const QString& esquema)
{
    return esquema.isEmpty() ? QStringLiteral("main") : esquema;
}

// The schema table to query: the plain name when there is no alias, otherwise the one that belongs
// to the attached file.
QString maestro(const QString& esquema)
{
    return esquema.isEmpty() ? QStringLiteral("sqlite_master") : nombre_sql(esquema, QStringLiteral("sqlite_master"));
}

// The literal a field's DEFAULT is written with; "" when it has none.
QString defecto_sql(const Campo& c)
{
    if (!c.defecto.isValid() || c.defecto.isNull())
        return QString();
    const QString l = literal_sql(c.defecto, c.tipo);
    return l == QLatin1String("NULL") ? QString() : l;
}

// The key column that is the table's rowid (a Contador that is the whole key), or nullptr.
const Campo* contador_clave(const Tabla& t)
{
    // Only a single ascending Contador qualifies. Its column is written as INTEGER PRIMARY KEY,
    // which SQLite makes an alias of the rowid. A key of two fields, a descending one or one of
    // another type gets an ordinary column plus a unique index.
    const Indice* k = t.clave();
    if (!k || k->campos.size() != 1 || k->campos.first().startsWith(QLatin1Char('-')))
        return nullptr;
    const Campo* c = t.campo(k->campos.first());
    return c && c->tipo == TipoCampo::Contador ? c : nullptr;
}

QString normaliza_tipo(QString tipo)
{
    // SQLite keeps a column's type as it was typed, so "text( 20 )" has to become "TEXT(20)"
    // before it can be compared with what tipo_sql writes.
    tipo = tipo.toUpper();
    tipo.remove(QLatin1Char(' '));
    return tipo;
}

QString lista_campos_indice(const QStringList& campos)
{
    // The sign stays in the text, so a change of direction counts as a difference: "-Fecha", "Num"
    // gives "-fecha,num", which is not "fecha,num".
    QStringList r;
    for (const QString& f : campos)
        r << f.toLower();
    return r.join(QLatin1Char(','));
}

// The catalogue's table against the file's (nullptr: the file lacks it).
void compara_tabla(const TablaFichero* tf, const Tabla& t, DiferenciasFichero& d)
{
    if (!tf) {
        d.tablas_faltan << t.nombre;
        return;
    }
    const QList<ColumnaFichero>& cols = tf->columnas;
    // The hash holds pointers into the file's column list, which stays unchanged for the whole
    // comparison. Lower-case keys let a field match however the file spells it.
    QHash<QString, const ColumnaFichero*> porNombre;
    for (const ColumnaFichero& c : cols)
        porNombre.insert(c.nombre.toLower(), &c);
    const Campo* contador = contador_clave(t);

    QStringList esperado;  // catalogue fields the file has, in the catalogue's order
    for (const Campo& campo : t.campos) {
        const ColumnaFichero* cf = porNombre.value(campo.nombre.toLower());
        if (!cf) {
            // A field the file lacks is reported once, here. It is kept out of `esperado`, so that
            // its absence does not show up as a different order as well.
            d.campos_faltan.append({t.nombre, campo.nombre, QString()});
            continue;
        }
        esperado << campo.nombre.toLower();
        QStringList dif;
        const QString tipo = tipo_sql(campo);
        if (normaliza_tipo(cf->tipo) != tipo)
            dif << QStringLiteral("tipo %1, se espera %2").arg(cf->tipo, tipo);
        // SQLite gives BINARY to a column without a COLLATE clause, so that is what fields other
        // than text must show.
        const QString coll = es_texto(campo.tipo) ? QString::fromLatin1(NombreIntercalacion) : QStringLiteral("BINARY");
        if (cf->intercalacion.compare(coll, Qt::CaseInsensitive) != 0)
            dif << QStringLiteral("intercalación %1, se espera %2").arg(cf->intercalacion, coll);
        const bool requerido = campo.requerido && contador != &campo;
        if (cf->requerido != requerido)
            dif << (requerido ? QStringLiteral("admite nulos, se espera NOT NULL")
                              : QStringLiteral("NOT NULL, se espera que admita nulos"));
        const QString def = defecto_sql(campo);
        if (cf->defecto != def)
            dif << QStringLiteral("defecto [%1], se espera [%2]").arg(cf->defecto, def);
        if (!dif.isEmpty())
            d.campos_distintos.append({t.nombre, campo.nombre, dif.join(QStringLiteral("; "))});
    }
    // Only the columns both sides know take part in the order check. With A, B, C in the catalogue
    // and C, X, A in the file, `esperado` is a,c and `real` is c,a: the order differs, B is listed
    // as lacking and X as left over.
    QStringList real;
    for (const ColumnaFichero& c : cols) {
        if (t.campo(c.nombre))
            real << c.nombre.toLower();
        else
            d.campos_sobran.append({t.nombre, c.nombre, QString()});
    }
    if (real != esperado)
        d.orden_distinto << t.nombre;

    const QList<IndiceFichero>& indices = tf->indices;
    // Goes through the catalogue's indexes only. An index that exists just in the file is not
    // reported as a difference, and reconstruye_tabla makes such indexes again from their own SQL.
    for (const Indice& ix : t.indices) {
        const IndiceFichero* encontrado = nullptr;
        for (const IndiceFichero& f : indices)
            if (f.nombre.compare(ix.nombre, Qt::CaseInsensitive) == 0)
                encontrado = &f;
        if (!encontrado) {
            d.indices_faltan.append({t.nombre, ix.nombre, QString()});
            continue;
        }
        QStringList dif;
        if (lista_campos_indice(encontrado->campos) != lista_campos_indice(ix.campos))
            dif << QStringLiteral("campos %1, se espera %2")
                       .arg(encontrado->campos.join(QLatin1Char(',')), ix.campos.join(QLatin1Char(',')));
        // The key's index is created as UNIQUE even if the catalogue sets only `primario`, so
        // either flag must be matched by a unique index in the file.
        const bool unico = ix.unico || ix.primario;
        if (encontrado->unico != unico)
            dif << (unico ? QStringLiteral("no es único, se espera único") : QStringLiteral("es único, se espera que no"));
        // What was read from the file tells only whether an index is partial, so this compares
        // having a condition at all, not the text of the condition.
        const bool parcial = !ix.condicion.isEmpty();
        if (encontrado->parcial != parcial)
            dif << (parcial ? QStringLiteral("no es parcial, se espera parcial") : QStringLiteral("es parcial, se espera que no"));
        if (!dif.isEmpty())
            d.indices_distintos.append({t.nombre, ix.nombre, dif.join(QStringLiteral("; "))});
    }
}

}  // namespace

// ---- SQL text --------------------------------------------------------------------------------

QString tipo_sql(const Campo& c)
{
    // The result serves both as the declared type and as the value compara_tabla expects, so
    // changing a mapping makes existing files differ. There is no default case, which lets a
    // compiler warn when a new TipoCampo value is not handled.
    switch (c.tipo) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador:
    case TipoCampo::Booleano:
        return QStringLiteral("INTEGER");
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda:
        return QStringLiteral("REAL");
    case TipoCampo::Texto:
        // SQLite does not enforce the length, but it keeps the text of the type. Raising a field
        // from 50 to 80 therefore shows up as "TEXT(50)" against "TEXT(80)" and puts the field
        // among the different ones.
        return c.tamano > 0 ? QStringLiteral("TEXT(%1)").arg(c.tamano) : QStringLiteral("TEXT");
    case TipoCampo::Memo:
    case TipoCampo::Fecha:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString definicion_columna(const Campo& c, bool clavePrimaria)
{
    QString s = nombre_sql(c.nombre) + QLatin1Char(' ') + tipo_sql(c);
    // The rowid alias needs no more than INTEGER PRIMARY KEY: SQLite assigns its value when none
    // is given. NOT NULL, DEFAULT and COLLATE are left off by returning here.
    if (clavePrimaria)
        return s + QStringLiteral(" PRIMARY KEY");
    if (c.requerido)
        s += QStringLiteral(" NOT NULL");
    const QString def = defecto_sql(c);
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    // The collation goes on the column, and indexes take it from there. sql_crea_indice therefore
    // writes no COLLATE, and comparisons on the column can use those indexes.
    if (es_texto(c.tipo))
        s += QStringLiteral(" COLLATE ") + QString::fromLatin1(NombreIntercalacion);
    return s;
}

QString sql_crea_tabla(const Tabla& t, const QString& nombre)
{
    // `pk` points at an element of t.campos, so comparing addresses in the loop picks out exactly
    // that field. The loop must go by reference, since a copy would have another address.
    const Campo* pk = contador_clave(t);
    QStringList cols;
    for (const Campo& c : t.campos)
        cols << definicion_columna(c, &c == pk);
    return QStringLiteral("CREATE TABLE ") + nombre_sql(nombre.isEmpty() ? t.nombre : nombre) + QStringLiteral(" (") +
           cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString nombre_indice_sql(const QString& tabla, const QString& indice)
{
    // Index names are shared by a whole schema in SQLite, so the table's name goes in front: the
    // index "Nombre" of "Clientes" becomes "Clientes.Nombre", and another table can have a
    // "Nombre" of its own. sin_prefijo undoes this when reading.
    return tabla + QLatin1Char('.') + indice;
}

// For a table "Ventas" and a non-unique index "PorFecha" on "-Fecha", "Num", the result is an
// index "Ventas.PorFecha" on "Fecha" DESC, "Num". The field takes the catalogue's spelling when it
// is declared there. The condition is appended as it stands, so it must be valid SQL.
QString sql_crea_indice(const Tabla& t, const Indice& i)
{
    QStringList cols;
    for (const QString& f : i.campos) {
        const bool desc = f.startsWith(QLatin1Char('-'));
        const Campo* c = t.campo(sin_signo(f));
        cols << nombre_sql(c ? c->nombre : sin_signo(f)) + (desc ? QStringLiteral(" DESC") : QString());
    }
    return QStringLiteral("CREATE ") + ((i.unico || i.primario) ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + nombre_sql(nombre_indice_sql(t.nombre, i.nombre)) + QStringLiteral(" ON ") +
           nombre_sql(t.nombre) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')') +
           (i.condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.condicion);
}

// ---- creating ----------------------------------------------------------------------------

void crea_tabla(QSqlDatabase db, const Tabla& t)
{
    // Table and indexes are made under one Transaccion, confirmed only after the last index.
    // crea_fichero, reconstruye_tabla and completa_fichero call this with a Transaccion of their
    // own already open, so Transaccion has to allow nesting.
    Transaccion tr(db);
    ejecuta(db, sql_crea_tabla(t));
    for (const Indice& i : t.indices)
        ejecuta(db, sql_crea_indice(t, i));
    tr.confirma();
    olvida_columnas();
}

void crea_fichero(const QString& ruta, const Catalogo& c, const QString& fichero)
{
    // This check stays outside the try block: the cleanup below removes the file at `ruta`, and
    // must not be reached for one that was there before the call.
    if (QFileInfo::exists(ruta))
        throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Ya existe el fichero ") + ruta);
    try {
        // The connection lives inside the try block, so it is destroyed before the catch body
        // runs. Some platforms refuse to remove a file that is still open.
        ConexionPrivada con(ruta, true);
        Transaccion tr(con.db());
        for (const Tabla* t : c.del_fichero(fichero))
            crea_tabla(con.db(), *t);
        tr.confirma();
    } catch (...) {
        // A half-made file would make the next attempt stop at the existence check. The "-wal" and
        // "-shm" files that SQLite keeps beside a database in WAL mode go with it, and the error
        // is then passed on to the caller.
        QFile::remove(ruta);
        QFile::remove(ruta + QStringLiteral("-wal"));
        QFile::remove(ruta + QStringLiteral("-shm"));
        throw;
    }
}

// ---- reading the file's structure ---------------------------------------------------------

QStringList tablas_fichero(QSqlDatabase db, const QString& esquema)
{
    QStringList r;
    // An underscore is a wildcard in LIKE, so it is escaped to match only names that really begin
    // with "sqlite_", which SQLite reserves for itself. The rowid of the schema table gives the
    // order of making.
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT name FROM ") + maestro(esquema) +
                                  QStringLiteral(" WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                 "ORDER BY rowid"));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

bool existe_tabla(QSqlDatabase db, const QString& tabla, const QString& esquema)
{
    // The query yields 1 for a match, so a null result can only mean that no row was found. NOCASE
    // follows SQLite's own rule for table names, which ignores the case of ASCII letters.
    return !valor_unico(db,
                        QStringLiteral("SELECT 1 FROM ") + maestro(esquema) +
                            QStringLiteral(" WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {tabla})
                .isNull();
}

namespace {

QString sin_prefijo(const QString& tabla, const QString& indiceSql)
{
    // "Clientes.Nombre" read for the table "clientes" gives "Nombre". An index named without the
    // prefix keeps its whole name, so it can still match a catalogue index of that name.
    const QString prefijo = tabla + QLatin1Char('.');
    return indiceSql.startsWith(prefijo, Qt::CaseInsensitive) ? indiceSql.mid(prefijo.size()) : indiceSql;
}

// The collation of each column, which the pragmas do not give.
void pon_intercalaciones(QSqlDatabase db, const QString& tabla, const QString& esquema, QList<ColumnaFichero>& cols)
{
    sqlite3* h = manejador_sqlite(db);
    // These byte arrays must outlive the loop, because the call receives bare pointers into them.
    const QByteArray esq = esquema_o_main(esquema).toUtf8();
    const QByteArray tab = tabla.toUtf8();
    for (ColumnaFichero& c : cols) {
        const char* coll = nullptr;
        const QByteArray col = c.nombre.toUtf8();
        // Without a handle, or when the call fails, the column is taken as BINARY, SQLite's
        // default. The text returned belongs to SQLite, so it is copied into a QString at once.
        if (h && sqlite3_table_column_metadata(h, esq.constData(), tab.constData(), col.constData(), nullptr, &coll,
                                               nullptr, nullptr, nullptr) == SQLITE_OK &&
            coll)
            c.intercalacion = QString::fromUtf8(coll);
        else
            c.intercalacion = QStringLiteral("BINARY");
    }
}

ColumnaFichero columna_de(const Sentencia& q, int desde)
{
    // Expects name, type, notnull and default in that order from position `desde`: 0 when a single
    // table is read, 1 in lee_esquema, where the table's name comes first. The default is the SQL
    // text from the table's definition, not a value, which is why it can be compared with
    // defecto_sql.
    ColumnaFichero c;
    c.nombre = q.valor(desde).toString();
    c.tipo = q.valor(desde + 1).toString();
    c.requerido = q.valor(desde + 2).toInt() != 0;
    c.defecto = q.es_nulo(desde + 3) ? QString() : q.valor(desde + 3).toString();
    return c;
}

// The fields of one index, in order, a leading '-' for a descending one.
QString campo_indice(const Sentencia& q, int desde)
{
    return (q.valor(desde + 1).toInt() ? QStringLiteral("-") : QString()) + q.valor(desde).toString();
}

// To be appended to a WHERE clause in which the schema table has the alias m.
const QString NoEsInterna = QStringLiteral(" AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");

}  // namespace

QList<ColumnaFichero> columnas_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema)
{
    QList<ColumnaFichero> r;
    {
        Sentencia q(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?, ?) "
                                       "ORDER BY cid"));
        q.enlaza({tabla, esquema_o_main(esquema)});
        while (q.siguiente())
            r.append(columna_de(q, 0));
    }
    pon_intercalaciones(db, tabla, esquema, r);
    return r;
}

QList<IndiceFichero> indices_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema)
{
    // The list of the table's indexes once, then their order of making from the schema table.
    QHash<QString, QPair<bool, bool>> unicos;  // name -> unique, partial
    {
        Sentencia q(db, QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list(?, ?)"));
        q.enlaza({tabla, esquema_o_main(esquema)});
        while (q.siguiente())
            unicos.insert(q.valor(0).toString(), {q.valor(1).toInt() != 0, q.valor(2).toInt() != 0});
    }
    QList<IndiceFichero> r;
    if (unicos.isEmpty())
        return r;
    {
        Sentencia q(db, QStringLiteral("SELECT m.name FROM ") + maestro(esquema) +
                            QStringLiteral(" AS m WHERE m.type = 'index' AND m.tbl_name = ? COLLATE NOCASE ORDER BY m.rowid"));
        q.enlaza(0, tabla);
        while (q.siguiente()) {
            const QString nombre = q.valor(0).toString();
            auto it = unicos.constFind(nombre);
            if (it == unicos.constEnd())
                continue;
            IndiceFichero i;
            i.nombre_sql = nombre;
            i.nombre = sin_prefijo(tabla, nombre);
            i.unico = it->first;
            i.parcial = it->second;
            r.append(i);
        }
    }
    for (IndiceFichero& i : r) {
        Sentencia c(db, QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?, ?) WHERE key = 1 ORDER BY seqno"));
        c.enlaza({i.nombre_sql, esquema_o_main(esquema)});
        while (c.siguiente())
            i.campos << campo_indice(c, 0);
    }
    return r;
}

TablaFichero lee_tabla_fichero(QSqlDatabase db, const QString& tabla, const QString& esquema)
{
    TablaFichero t;
    const QVariant nombre = valor_unico(db,
                                        QStringLiteral("SELECT name FROM ") + maestro(esquema) +
                                            QStringLiteral(" WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                                        {tabla});
    // A table that does not exist gives a TablaFichero with an empty name, not an error. When it
    // does exist, the file's own spelling of the name is used from here on.
    if (nombre.isNull())
        return t;
    t.nombre = nombre.toString();
    t.columnas = columnas_fichero(db, t.nombre, esquema);
    t.indices = indices_fichero(db, t.nombre, esquema);
    return t;
}

const TablaFichero* EsquemaFichero::tabla(const QString& nombre) const
{
    // `posiciones` maps the lower-case name to the place in `tablas`, so the two must be kept in
    // step. A schema put together without that index is searched one table after another. The
    // pointer returned is good only while the schema lives and its table list is unchanged.
    if (!posiciones.isEmpty()) {
        const int i = posiciones.value(nombre.toLower(), -1);
        return i < 0 ? nullptr : &tablas[i];
    }
    for (const TablaFichero& t : tablas)
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

EsquemaFichero lee_esquema(QSqlDatabase db, const QString& esquema)
{
    EsquemaFichero e;
    const QString m = maestro(esquema);
    const QString esq = esquema_o_main(esquema);
    QHash<QString, int>& tablas = e.posiciones;
    QHash<QString, IndiceFichero*> indices;  // index name -> its entry
    {
        Sentencia q(db, QStringLiteral("SELECT m.name FROM ") + m +
                            QStringLiteral(" AS m WHERE m.type = 'table'") + NoEsInterna + QStringLiteral(" ORDER BY m.rowid"));
        while (q.siguiente()) {
            TablaFichero t;
            t.nombre = q.valor(0).toString();
            // The position is the list's size before the append: the first table gets 0.
            // Positions, unlike pointers, stay right when the list grows or the whole schema is
            // copied.
            tablas.insert(t.nombre.toLower(), static_cast<int>(e.tablas.size()));
            e.tablas.append(t);
        }
    }
    auto tabla_de = [&](const QVariant& nombre) -> TablaFichero* {
        const int i = tablas.value(nombre.toString().toLower(), -1);
        return i < 0 ? nullptr : &e.tablas[i];
    };
    // Columns: the pragma once per table.
    {
        Sentencia q(db, QStringLiteral("SELECT m.name, c.name, c.type, c.\"notnull\", c.dflt_value FROM ") + m +
                            QStringLiteral(" AS m, pragma_table_info(m.name, ?) AS c WHERE m.type = 'table'") +
                            NoEsInterna + QStringLiteral(" ORDER BY m.rowid, c.cid"));
        q.enlaza(0, esq);
        while (q.siguiente())
            if (TablaFichero* t = tabla_de(q.valor(0)))
                t->columnas.append(columna_de(q, 1));
    }
    for (TablaFichero& t : e.tablas)
        pon_intercalaciones(db, t.nombre, esquema, t.columnas);
    // Indexes: which are unique, from each table's list; their order of making; their fields.
    QHash<QString, QPair<bool, bool>> unicos;  // name -> unique, partial
    {
        // NoEsInterna filters the tables here, not the indexes. An index SQLite made by itself for
        // a constraint of an ordinary table is still in the list.
        Sentencia q(db, QStringLiteral("SELECT l.name, l.\"unique\", l.partial FROM ") + m +
                            QStringLiteral(" AS m, pragma_index_list(m.name, ?) AS l WHERE m.type = 'table'") + NoEsInterna);
        q.enlaza(0, esq);
        while (q.siguiente())
            unicos.insert(q.valor(0).toString(), {q.valor(1).toInt() != 0, q.valor(2).toInt() != 0});
    }
    {
        Sentencia q(db, QStringLiteral("SELECT m.tbl_name, m.name FROM ") + m +
                            QStringLiteral(" AS m WHERE m.type = 'index' ORDER BY m.rowid"));
        while (q.siguiente()) {
            TablaFichero* t = tabla_de(q.valor(0));
            const QString nombre = q.valor(1).toString();
            auto u = unicos.constFind(nombre);
            if (!t || u == unicos.constEnd())
                continue;
            IndiceFichero i;
            i.nombre_sql = nombre;
            i.nombre = sin_prefijo(t->nombre, nombre);
            i.unico = u->first;
            i.parcial = u->second;
            t->indices.append(i);
        }
    }
    // Pointers to the indexes are taken only now, when no more will be appended, since an append
    // may move a list's elements and leave earlier pointers dangling.
    for (TablaFichero& t : e.tablas)
        for (IndiceFichero& i : t.indices)
            indices.insert(i.nombre_sql, &i);
    {
        Sentencia q(db, QStringLiteral("SELECT m.name, x.name, x.\"desc\" FROM ") + m +
                            QStringLiteral(" AS m, pragma_index_xinfo(m.name, ?) AS x WHERE m.type = 'index' AND x.key = 1 "
                                           "ORDER BY m.rowid, x.seqno"));
        q.enlaza(0, esq);
        // An index on a table that was left out above has no entry, so the look-up gives nullptr
        // and its rows are skipped. The order by seqno keeps the fields in key order.
        while (q.siguiente())
            if (IndiceFichero* i = indices.value(q.valor(0).toString()))
                i->campos << campo_indice(q, 1);
    }
    return e;
}

bool existe_indice(QSqlDatabase db, const QString& tabla, const QString& indice, const QString& esquema)
{
    // Accepts either the catalogue's short name or the full name in the file: both "Nombre" and
    // "Clientes.Nombre" find the same index.
    for (const IndiceFichero& i : indices_fichero(db, tabla, esquema))
        if (i.nombre.compare(indice, Qt::CaseInsensitive) == 0 || i.nombre_sql.compare(indice, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- the file against the catalogue -------------------------------------------------------

bool DiferenciasFichero::le_falta_algo() const
{
    // Extra fields, extra tables and a different column order do not count here, since everything
    // the catalogue declares is still present. vacia is the strict check that includes them.
    return !tablas_faltan.isEmpty() || !campos_faltan.isEmpty() || !campos_distintos.isEmpty() ||
           !indices_faltan.isEmpty() || !indices_distintos.isEmpty();
}

bool DiferenciasFichero::vacia() const
{
    return !le_falta_algo() && campos_sobran.isEmpty() && orden_distinto.isEmpty() && tablas_sobran.isEmpty();
}

QString DiferenciasFichero::texto() const
{
    // Gives one line per difference and covers the same lists as vacia, so the text is empty
    // exactly when there are no differences. Names are passed to a single arg call, so a "%2"
    // inside a table's name is not taken for a placeholder.
    QStringList l;
    for (const QString& t : tablas_faltan)
        l << QStringLiteral("Falta la tabla \"%1\"").arg(t);
    for (const auto& c : campos_faltan)
        l << QStringLiteral("Falta el campo \"%1\".\"%2\"").arg(c.tabla, c.campo);
    for (const auto& c : campos_distintos)
        l << QStringLiteral("El campo \"%1\".\"%2\" es distinto: %3").arg(c.tabla, c.campo, c.detalle);
    for (const auto& c : campos_sobran)
        l << QStringLiteral("Sobra el campo \"%1\".\"%2\"").arg(c.tabla, c.campo);
    for (const QString& t : orden_distinto)
        l << QStringLiteral("Los campos de \"%1\" están en otro orden").arg(t);
    for (const auto& i : indices_faltan)
        l << QStringLiteral("Falta el índice \"%1\".\"%2\"").arg(i.tabla, i.indice);
    for (const auto& i : indices_distintos)
        l << QStringLiteral("El índice \"%1\".\"%2\" es distinto: %3").arg(i.tabla, i.indice, i.detalle);
    for (const QString& t : tablas_sobran)
        l << QStringLiteral("Sobra la tabla \"%1\"").arg(t);
    return l.join(QLatin1Char('\n'));
}

DiferenciasFichero compara_esquema(const EsquemaFichero& e, const Catalogo& c, const QString& fichero)
{
    DiferenciasFichero d;
    const QList<const Tabla*> tablas = c.del_fichero(fichero);
    for (const Tabla* t : tablas)
        compara_tabla(e.tabla(t->nombre), *t, d);
    // Lower-case names, so that a table spelled with other capitals in the file is not listed as
    // left over.
    QSet<QString> declaradas;
    for (const Tabla* t : tablas)
        declaradas.insert(t->nombre.toLower());
    for (const TablaFichero& f : e.tablas)
        if (!declaradas.contains(f.nombre.toLower()))
            d.tablas_sobran << f.nombre;
    return d;
}

DiferenciasFichero compara_con_catalogo(QSqlDatabase db, const Catalogo& c, const QString& fichero,
                                        const QString& esquema)
{
    return compara_esquema(lee_esquema(db, esquema), c, fichero);
}

bool hay_que_completar(const DiferenciasFichero& d, bool reconstruyeDistintos, bool reordena)
{
    // Lacking tables, fields and indexes, and indexes that differ, always call for work. Fields
    // that differ or stand in another order need the whole table copied, so they count only when
    // the caller asks for it. Surplus fields and tables do not count.
    return !d.tablas_faltan.isEmpty() || !d.campos_faltan.isEmpty() || !d.indices_faltan.isEmpty() ||
           !d.indices_distintos.isEmpty() || (reconstruyeDistintos && !d.campos_distintos.isEmpty()) ||
           (reordena && !d.orden_distinto.isEmpty());
}

// ---- structure changes ------------------------------------------------------------------

bool anade_campo(QSqlDatabase db, const Tabla& t, const QString& campo)
{
    const Campo* c = t.campo(campo);
    if (!c)
        throw ErrorTPV(nerror::BaseDatos,
                       QStringLiteral("El campo \"%1\" no está declarado en la tabla \"%2\"").arg(campo, t.nombre));
    // Called before the check so that tiene_columna does not answer from columns known earlier,
    // and again after the change.
    olvida_columnas();
    if (tiene_columna(db, t.nombre, c->nombre))
        return false;
    // SQLite refuses to add a NOT NULL column with a null default to a table that has rows, so a
    // required field needs a default in the catalogue to be added this way. Existing rows show
    // that default, and the column goes at the end of the table.
    ejecuta(db, QStringLiteral("ALTER TABLE ") + nombre_sql(t.nombre) + QStringLiteral(" ADD COLUMN ") +
                    definicion_columna(*c));
    olvida_columnas();
    return true;
}

void renombra_campo(QSqlDatabase db, const QString& tabla, const QString& de, const QString& a)
{
    // SQLite also changes the name inside the indexes that use the column. The indexes keep their
    // own names.
    ejecuta(db, QStringLiteral("ALTER TABLE ") + nombre_sql(tabla) + QStringLiteral(" RENAME COLUMN ") + nombre_sql(de) +
                    QStringLiteral(" TO ") + nombre_sql(a));
    olvida_columnas();
}

void borra_campo(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    // SQLite refuses to drop a column that is part of a key or used by an index, so such an index
    // must be dropped first.
    ejecuta(db, QStringLiteral("ALTER TABLE ") + nombre_sql(tabla) + QStringLiteral(" DROP COLUMN ") + nombre_sql(campo));
    olvida_columnas();
}

bool crea_indice(QSqlDatabase db, const Tabla& t, const QString& indice)
{
    const Indice* i = t.indice(indice);
    if (!i)
        throw ErrorTPV(nerror::BaseDatos,
                       QStringLiteral("El índice \"%1\" no está declarado en la tabla \"%2\"").arg(indice, t.nombre));
    // Goes by name only: an index of that name with other fields is left as it is and gives false.
    // completa_fichero is what remakes an index that differs.
    if (existe_indice(db, t.nombre, i->nombre))
        return false;
    // A unique index cannot be made while rows hold equal keys. Rows with a null in the key do not
    // clash, because SQLite treats nulls as distinct there.
    ejecuta(db, sql_crea_indice(t, *i));
    return true;
}

void reconstruye_tabla(QSqlDatabase db, const Tabla& t)
{
    // SQLite cannot change a column's type, collation or position in place, so a new table is
    // made, filled from the old one and given its name. All the steps share one Transaccion, as
    // the old table is dropped halfway through.
    Transaccion tr(db);
    if (!existe_tabla(db, t.nombre)) {
        crea_tabla(db, t);
        tr.confirma();
        return;
    }
    const QList<ColumnaFichero> viejas = columnas_fichero(db, t.nombre);

    // The old table's own indexes that the catalogue does not declare, to be made again.
    QSet<QString> delCatalogo;
    for (const Indice& i : t.indices)
        delCatalogo.insert(nombre_indice_sql(t.nombre, i.nombre).toLower());
    // Dropping the table drops its indexes too, so their SQL must be saved beforehand. Those
    // SQLite makes by itself have no SQL text and cannot be created by a statement, hence the null
    // test. The block ends the query before the DROP TABLE, which SQLite refuses during a pending
    // read.
    QStringList otrosIndices;
    {
        QSqlQuery q = ejecuta(db,
                              QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                             "tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"),
                              {t.nombre});
        while (q.next())
            if (!delCatalogo.contains(q.value(0).toString().toLower()))
                otrosIndices << q.value(1).toString();
    }

    // New definition: the catalogue's fields, then the columns it does not declare.
    const Campo* pk = contador_clave(t);
    // `destino` and `origen` are the two column lists of the copy and must stay in step, one entry
    // in each per column. A catalogue field the old table lacks goes into `defs` alone, so its
    // rows take the default, or null without one.
    QStringList defs, destino, origen;
    for (const Campo& c : t.campos) {
        defs << definicion_columna(c, &c == pk);
        for (const ColumnaFichero& v : viejas) {
            if (v.nombre.compare(c.nombre, Qt::CaseInsensitive) != 0)
                continue;
            destino << nombre_sql(c.nombre);
            const QString def = defecto_sql(c);
            // Old rows may hold nulls in a field that is now NOT NULL, and one of them would stop
            // the whole copy. With a default of 0 a null is copied as 0 and a 5 stays 5. A
            // required field without a default is copied as it is, so a null there makes the copy
            // fail.
            origen << ((c.requerido && !def.isEmpty())
                           ? QStringLiteral("IFNULL(%1, %2)").arg(nombre_sql(v.nombre), def)
                           : nombre_sql(v.nombre));
        }
    }
    for (const ColumnaFichero& v : viejas) {
        if (t.campo(v.nombre))
            continue;
        QString d = nombre_sql(v.nombre) + QLatin1Char(' ') + v.tipo;
        if (!v.defecto.isEmpty())
            d += QStringLiteral(" DEFAULT ") + v.defecto;
        // BINARY is what SQLite applies with no clause at all, so only another collation has to be
        // written out.
        if (v.intercalacion.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            d += QStringLiteral(" COLLATE ") + nombre_sql(v.intercalacion);
        defs << d;
        destino << nombre_sql(v.nombre);
        origen << nombre_sql(v.nombre);
    }
    // When there is a counter key, that column is itself the rowid and is copied with the other
    // fields.
    if (!pk) {  // keep the rowids: bookmarks and row order stay as they were
        destino.prepend(QStringLiteral("rowid"));
        origen.prepend(QStringLiteral("rowid"));
    }

    const QString temporal = t.nombre + QStringLiteral(" (reconstruccion)");
    ejecuta(db, QStringLiteral("CREATE TABLE ") + nombre_sql(temporal) + QStringLiteral(" (") +
                    defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!destino.isEmpty())
        ejecuta(db, QStringLiteral("INSERT INTO ") + nombre_sql(temporal) + QStringLiteral(" (") +
                        destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                        origen.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + nombre_sql(t.nombre));
    // The order matters from here on. The old table must go before the new one can take its name,
    // and its indexes go with it, which frees the index names. The indexes come after the rename
    // because their SQL names the final table.
    ejecuta(db, QStringLiteral("DROP TABLE ") + nombre_sql(t.nombre));
    ejecuta(db, QStringLiteral("ALTER TABLE ") + nombre_sql(temporal) + QStringLiteral(" RENAME TO ") +
                    nombre_sql(t.nombre));
    for (const Indice& i : t.indices)
        ejecuta(db, sql_crea_indice(t, i));
    for (const QString& sql : otrosIndices)
        ejecuta(db, sql);
    tr.confirma();
    olvida_columnas();
}

QStringList completa_fichero(QSqlDatabase db, const Catalogo& c, const QString& fichero, bool reconstruyeDistintos,
                             bool reordena)
{
    // The file is read once, before any change. Work on one table leaves the structure of the
    // others alone, so this picture serves for the whole loop, except for a table that gets new
    // fields, which is read again.
    const EsquemaFichero e = lee_esquema(db);
    // With nothing to do it returns an empty list without opening a transaction, so the call is
    // cheap on a file that is already complete.
    if (!hay_que_completar(compara_esquema(e, c, fichero), reconstruyeDistintos, reordena))
        return {};
    QStringList hecho;
    Transaccion tr(db);
    for (const Tabla* t : c.del_fichero(fichero)) {
        const TablaFichero* tf = e.tabla(t->nombre);
        if (!tf) {
            crea_tabla(db, *t);
            hecho << QStringLiteral("Tabla creada: \"%1\"").arg(t->nombre);
            continue;
        }
        DiferenciasFichero d;
        compara_tabla(tf, *t, d);
        if (!hay_que_completar(d, reconstruyeDistintos, reordena))
            continue;
        TablaFichero releida;  // the table again after its fields were appended
        if (!d.campos_faltan.isEmpty()) {
            for (const auto& falta : d.campos_faltan) {
                // The field's name came from comparing this same table, so t->campo finds it and
                // the pointer can be followed.
                ejecuta(db, QStringLiteral("ALTER TABLE ") + nombre_sql(t->nombre) + QStringLiteral(" ADD COLUMN ") +
                                definicion_columna(*t->campo(falta.campo)));
                hecho << QStringLiteral("Campo añadido: \"%1\".\"%2\"").arg(t->nombre, falta.campo);
            }
            // The differences must be worked out again because added fields go at the end. With A,
            // B, C declared and A, C in the file, the order matched at first; after adding B the
            // file has A, C, B and the order differs. `releida` is declared outside this block
            // because `tf` points to it until the table is done.
            releida = lee_tabla_fichero(db, t->nombre);
            tf = &releida;
            d = DiferenciasFichero{};
            compara_tabla(tf, *t, d);
        }
        if ((reconstruyeDistintos && !d.campos_distintos.isEmpty()) || (reordena && !d.orden_distinto.isEmpty())) {
            reconstruye_tabla(db, *t);
            hecho << QStringLiteral("Tabla reconstruida: \"%1\"").arg(t->nombre);
            // The rebuild has already made all the catalogue's indexes, so going on to the loops
            // below would try to create them twice.
            continue;
        }
        for (const auto& distinto : d.indices_distintos) {
            const Indice* i = t->indice(distinto.indice);
            // The index is dropped by the name it has in the file, which may lack the table's
            // prefix, and made again under the catalogue's name. An index cannot be altered in
            // place, so dropping it first is what frees the name.
            for (const IndiceFichero& f : tf->indices)
                if (f.nombre.compare(i->nombre, Qt::CaseInsensitive) == 0)
                    ejecuta(db, QStringLiteral("DROP INDEX ") + nombre_sql(f.nombre_sql));
            ejecuta(db, sql_crea_indice(*t, *i));
            hecho << QStringLiteral("Índice rehecho: \"%1\".\"%2\"").arg(t->nombre, i->nombre);
        }
        for (const auto& falta : d.indices_faltan) {
            ejecuta(db, sql_crea_indice(*t, *t->indice(falta.indice)));
            hecho << QStringLiteral("Índice creado: \"%1\".\"%2\"").arg(t->nombre, falta.indice);
        }
    }
    // A single confirmation covers all the tables, so an error in the last one leaves before any
    // of the work is confirmed.
    tr.confirma();
    olvida_columnas();
    return hecho;
}

}  // namespace tpv
