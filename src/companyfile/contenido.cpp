#include "companyfile/contenido.h"

#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <limits>
#include <utility>

namespace tpv {

QString campo_de_provisional(const Tabla& t, const QString& columna)
{
    if (columna.compare(CampoNifProvisional, Qt::CaseInsensitive) != 0 || !t.campo(CampoNif) ||
        t.campo(CampoNifProvisional))
        return {};
    return CampoNif;
}

namespace {

const QString TablaEmpresa = QStringLiteral("Datos Empresa");

// The engine's own tables: the counters of AUTOINCREMENT and the statistics of ANALYZE.
bool tabla_del_motor(const QString& nombre)
{
    static const QStringList propias = {QStringLiteral("sqlite_sequence"), QStringLiteral("sqlite_stat1"),
                                        QStringLiteral("sqlite_stat4")};
    return propias.contains(nombre, Qt::CaseInsensitive);
}

QString cita(const QString& nombre)
{
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

QString esquema_sql(const QString& esquema)
{
    return nombre_sql(esquema.isEmpty() ? QStringLiteral("main") : esquema);
}

// Triggers, views and anything else but tables and indexes, in the connection's own file or in
// the one attached under `esquema`.
QString objetos_ajenos_en(QSqlDatabase db, const QString& esquema)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT type, name FROM ") + esquema_sql(esquema) +
                                  QStringLiteral(".sqlite_master WHERE type NOT IN ('table', 'index') ORDER BY rowid"));
    if (!q.next())
        return {};
    const QString tipo = q.value(0).toString();
    const QString nombre = q.value(1).toString();
    if (tipo == QLatin1String("trigger"))
        return QStringLiteral("contiene el disparador ") + cita(nombre);
    if (tipo == QLatin1String("view"))
        return QStringLiteral("contiene la vista ") + cita(nombre);
    return QStringLiteral("contiene %1 (%2)").arg(cita(nombre), tipo);
}

QString objetos_ajenos(QSqlDatabase db)
{
    return objetos_ajenos_en(db, QString());
}

QString tablas_ajenas(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.next()) {
        const QString nombre = q.value(0).toString();
        if (nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
            if (!tabla_del_motor(nombre))
                return QStringLiteral("contiene la tabla ") + cita(nombre);
            continue;
        }
        if (q.value(1).toString().simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return QStringLiteral("contiene la tabla virtual ") + cita(nombre);
        const Tabla* t = catalogo().tabla(nombre);
        if (!t || !t->fichero.isEmpty())
            return QStringLiteral("contiene la tabla ") + cita(nombre) + QStringLiteral(", que el programa no crea");
    }
    // Columns computed by the engine, which the column list of a table does not show.
    QSqlQuery c = ejecuta(db, QStringLiteral("SELECT m.name, x.name FROM sqlite_master AS m, pragma_table_xinfo(m.name) "
                                             "AS x WHERE m.type = 'table' AND x.hidden <> 0"));
    if (c.next())
        return QStringLiteral("la tabla %1 tiene la columna calculada %2").arg(cita(c.value(0).toString()),
                                                                             cita(c.value(1).toString()));
    return {};
}

// Every index is one the catalogue declares for its table, on plain columns and whole.
QString indices_ajenos(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' "
                                             "ORDER BY rowid"));
    while (q.next()) {
        const QString nombre = q.value(0).toString();
        const QString tabla = q.value(1).toString();
        const Tabla* t = catalogo().tabla(tabla);
        bool declarado = false;
        if (t && !q.value(2).isNull())
            for (const Indice& i : t->indices)
                declarado = declarado || nombre.compare(nombre_indice_sql(t->nombre, i.nombre), Qt::CaseInsensitive) == 0;
        if (!declarado)
            return QStringLiteral("contiene el índice ") + cita(nombre) + QStringLiteral(", que el programa no crea");
    }
    // A partial index is whole only when it is the catalogue's own partial index, word for word:
    // its condition is evaluated on every write, so none other is let in.
    QSqlQuery p = ejecuta(db, QStringLiteral("SELECT l.name, m.name, i.sql FROM sqlite_master AS m, "
                                             "pragma_index_list(m.name) AS l JOIN sqlite_master AS i "
                                             "ON i.type = 'index' AND i.name = l.name "
                                             "WHERE m.type = 'table' AND l.partial <> 0"));
    while (p.next()) {
        const QString nombre = p.value(0).toString();
        const Tabla* t = catalogo().tabla(p.value(1).toString());
        bool propio = false;
        if (t)
            for (const Indice& i : t->indices)
                propio = propio || (!i.condicion.isEmpty() &&
                                    nombre.compare(nombre_indice_sql(t->nombre, i.nombre), Qt::CaseInsensitive) == 0 &&
                                    p.value(2).toString().simplified() == sql_crea_indice(*t, i).simplified());
        if (!propio)
            return QStringLiteral("el índice %1 es parcial").arg(cita(nombre));
    }
    QSqlQuery x = ejecuta(db, QStringLiteral("SELECT m.name FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                                             "WHERE m.type = 'index' AND x.key = 1 AND x.cid = -2"));
    if (x.next())
        return QStringLiteral("el índice %1 es de una expresión").arg(cita(x.value(0).toString()));
    return {};
}

QString sin_tabla_empresa(QSqlDatabase db)
{
    return existe_tabla(db, TablaEmpresa) ? QString() : QStringLiteral("no tiene la tabla \"Datos Empresa\"");
}

QString estructura_distinta(QSqlDatabase db)
{
    DiferenciasFichero d = compara_con_catalogo(db, catalogo(), QString());
    // A file of an earlier version lacks what later ones added; the structure upgrade adds it
    // when the company is opened, so only what differs or is there over counts here.
    d.tablas_faltan.clear();
    d.campos_faltan.clear();
    d.indices_faltan.clear();
    if (d.vacia())
        return {};
    const QString texto = d.texto().split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    return QStringLiteral("no tiene la estructura del programa: ") + texto;
}

// The kind of value a declared column type keeps, by the engine's rules of affinity: numbers
// (INTEGER, REAL, NUMERIC), text, or anything (no type, BLOB).
enum class Clase { Numero, Texto, Cualquiera };

Clase clase_de(QString tipo)
{
    tipo = tipo.toUpper();
    if (tipo.contains(QLatin1String("INT")))
        return Clase::Numero;
    if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("CLOB")) ||
        tipo.contains(QLatin1String("TEXT")))
        return Clase::Texto;
    if (tipo.isEmpty() || tipo.contains(QLatin1String("BLOB")))
        return Clase::Cualquiera;
    return Clase::Numero;
}

// The fields of one of the program's tables in the backup's file.
QString campos_sin_sitio(QSqlDatabase db, const QString& esquema, const Tabla& t, const QString& nombre)
{
    QSqlQuery c = ejecuta(db, QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?, ?) ORDER BY cid"),
                          {nombre, esquema.isEmpty() ? QStringLiteral("main") : esquema});
    while (c.next()) {
        const QString campo = c.value(0).toString();
        if (c.value(2).toInt() != 0)
            return QStringLiteral("la tabla %1 tiene la columna calculada %2").arg(cita(nombre), cita(campo));
        const Campo* declarado = t.campo(campo);
        if (!declarado) {
            if (!campo_de_provisional(t, campo).isEmpty())
                continue;
            return QStringLiteral("la tabla %1 tiene el campo %2, que el programa no crea").arg(cita(nombre), cita(campo));
        }
        const Clase enCopia = clase_de(c.value(1).toString());
        const Clase enPrograma = clase_de(tipo_sql(*declarado));
        if (enCopia != Clase::Cualquiera && enCopia != enPrograma)
            return QStringLiteral("el campo %1 de la tabla %2 es de otro tipo (%3)")
                .arg(cita(campo), cita(nombre), c.value(1).toString());
    }
    return {};
}

// ---- the values of the rows ------------------------------------------------------------------

// A whole-number field's limits, as the value layer takes them when it writes.
std::pair<qint64, qint64> limites_enteros(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Byte: return {0, 255};
    case TipoCampo::Entero: return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    default: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

bool es_entero(TipoCampo tipo)
{
    return tipo == TipoCampo::Byte || tipo == TipoCampo::Entero || tipo == TipoCampo::Largo ||
           tipo == TipoCampo::Contador;
}

bool es_real(TipoCampo tipo)
{
    return tipo == TipoCampo::Simple || tipo == TipoCampo::Doble || tipo == TipoCampo::Moneda;
}

// SQL that is true when the value `x` (a quoted column of the row) has its place in the field
// `c`, as the value layer would have stored it: numbers of the field's kind within its limits,
// texts no longer than the field, dates in ISO form of a day the calendar has (a modifier makes
// the engine carry "2024-02-30" over into March, which then differs from it); a null wherever the
// field takes one. Never null itself.
QString valor_cabe(const Campo& c, const QString& x, bool requerido)
{
    QString cabe;
    if (es_entero(c.tipo)) {
        const auto [minimo, maximo] = limites_enteros(c.tipo);
        cabe = QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 BETWEEN %2 AND %3 AND %1 = CAST(%1 AS INTEGER))")
                   .arg(x)
                   .arg(minimo)
                   .arg(maximo);
    } else if (c.tipo == TipoCampo::Booleano) {
        cabe = QStringLiteral("typeof(%1) = 'integer'").arg(x);
    } else if (es_real(c.tipo)) {
        const QString maximo = QString::number(MaximoReal, 'f', 2);
        cabe = QStringLiteral("(typeof(%1) IN ('integer', 'real') AND %1 BETWEEN -%2 AND %2)").arg(x, maximo);
    } else if (c.tipo == TipoCampo::Fecha) {
        cabe = QStringLiteral(
                   "(typeof(%1) = 'text' AND date(substr(%1, 1, 10), '+0 days') IS substr(%1, 1, 10) COLLATE BINARY "
                   "AND (length(%1) = 10 OR (length(%1) BETWEEN 16 AND 23 AND substr(%1, 11, 1) IN ('T', ' ') AND "
                   "time(substr(%1, 12)) IS NOT NULL)))")
                   .arg(x);
    } else {
        cabe = QStringLiteral("typeof(%1) = 'text'").arg(x);
        if (c.tipo == TipoCampo::Texto && c.tamano > 0)
            cabe = QStringLiteral("(%1 AND length(%2) <= %3)").arg(cabe, x).arg(c.tamano);
    }
    return requerido ? cabe : QStringLiteral("(%1 IS NULL OR %2)").arg(x, cabe);
}

// A value of a message, cut when long.
QString muestra(const QString& texto)
{
    constexpr int Largo = 20;
    return cita(texto.size() > Largo ? texto.left(Largo) + QStringLiteral("…") : texto);
}

// What is wrong with `v`, the value of the field `c` that `valor_cabe` refused.
QString falta_de(const Campo& c, const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("no tiene ningún valor, y el campo lo necesita");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("tiene un valor binario");
    const bool texto = v.typeId() == QMetaType::QString;
    if (es_entero(c.tipo) || es_real(c.tipo) || c.tipo == TipoCampo::Booleano) {
        if (texto)
            return QStringLiteral("tiene el texto %1, que no es un número").arg(muestra(v.toString()));
        if (es_entero(c.tipo) && std::isfinite(v.toDouble()) && v.toDouble() != std::trunc(v.toDouble()))
            return QStringLiteral("tiene el número %1, y el campo es de números enteros").arg(formatea(v));
        if (c.tipo == TipoCampo::Booleano)
            return QStringLiteral("tiene el número %1, y el campo es de Sí o No").arg(formatea(v));
        return QStringLiteral("tiene el número %1, fuera de los límites del campo (entre %2)")
            .arg(formatea(v), rango_tipo(c.tipo));
    }
    if (c.tipo == TipoCampo::Fecha)
        return texto ? QStringLiteral("tiene el texto %1, que no es una fecha").arg(muestra(v.toString()))
                     : QStringLiteral("tiene el número %1, que no es una fecha").arg(formatea(v));
    if (!texto)
        return QStringLiteral("tiene el número %1, y el campo es de texto").arg(formatea(v));
    return QStringLiteral("tiene un texto de %1 caracteres, y el campo admite %2").arg(v.toString().size()).arg(c.tamano);
}

// The record as a message names it: by its key, or alone in a table without one.
QString registro_de(const QVariantList& clave)
{
    if (clave.isEmpty())
        return QStringLiteral("del registro");
    QStringList partes;
    for (const QVariant& v : clave) {
        if (v.isNull())
            partes << QStringLiteral("(vacío)");
        else if (v.typeId() == QMetaType::QByteArray)
            partes << QStringLiteral("(binario)");
        else
            partes << (v.typeId() == QMetaType::QString ? v.toString() : formatea(v));
    }
    return QStringLiteral("del registro ") + muestra(partes.join(QStringLiteral(", ")));
}

// The first value of one of the program's tables in the file (under `esquema`) that its field
// cannot hold, in words; empty when there is none or the file lacks the table. One query over the
// table: the fields' conditions are tested by the engine, row after row, and only the first row
// that fails one comes back.
QString valor_sin_sitio_en(QSqlDatabase db, const QString& esquema, const Tabla& t, const QString& condicion)
{
    QStringList claves;
    if (const Indice* k = t.clave())
        for (const QString& f : k->campos)
            claves << (f.startsWith(QLatin1Char('-')) ? f.mid(1) : f);
    QList<const Campo*> campos;
    QStringList columnasSql, falla;
    QStringList claveSql(claves.size());
    QSqlQuery c = ejecuta(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                          {t.nombre, esquema.isEmpty() ? QStringLiteral("main") : esquema});
    while (c.next()) {
        const QString columna = c.value(0).toString();
        const Campo* campo = t.campo(columna);
        if (!campo)
            if (const QString f = campo_de_provisional(t, columna); !f.isEmpty())
                campo = t.campo(f);
        if (!campo)
            continue;
        const QString x = QStringLiteral("s.") + nombre_sql(columna);
        falla << QStringLiteral("NOT ") + valor_cabe(*campo, x, campo->requerido);
        columnasSql << x;
        campos << campo;
        // The key names the record, in the key's order.
        for (qsizetype k = 0; k < claves.size(); ++k)
            if (claves[k].compare(columna, Qt::CaseInsensitive) == 0)
                claveSql[k] = x;
    }
    claveSql.removeAll(QString());
    if (campos.isEmpty())
        return {};
    QStringList caso;
    for (int i = 0; i < falla.size(); ++i)
        caso << QStringLiteral("WHEN %1 THEN %2").arg(falla[i]).arg(i);
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT CASE ") + caso.join(QLatin1Char(' ')) + QStringLiteral(" END, ") +
                                  (claveSql + columnasSql).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                  esquema_sql(esquema) + QLatin1Char('.') + nombre_sql(t.nombre) +
                                  QStringLiteral(" AS s WHERE (") + falla.join(QStringLiteral(" OR ")) +
                                  QLatin1Char(')') +
                                  (condicion.isEmpty() ? QString() : QStringLiteral(" AND (") + condicion + QLatin1Char(')')) +
                                  QStringLiteral(" LIMIT 1"));
    if (!q.next())
        return {};
    const int i = q.value(0).toInt();
    QVariantList clave;
    for (int k = 0; k < claveSql.size(); ++k)
        clave << q.value(1 + k);
    return QStringLiteral("el campo %1 %2 de la tabla %3 %4")
        .arg(cita(campos[i]->nombre), registro_de(clave), cita(t.nombre),
             falta_de(*campos[i], q.value(1 + claveSql.size() + i)));
}

}  // namespace

QString impide_restaurar(QSqlDatabase db, const QString& esquema)
{
    const QString esq = esquema.isEmpty() ? QStringLiteral("main") : esquema;
    bool conEmpresa = false;
    {
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT name, type FROM pragma_table_list WHERE schema = ? "
                                                 "ORDER BY name"),
                              {esq});
        while (q.next()) {
            const QString nombre = q.value(0).toString();
            const QString tipo = q.value(1).toString();
            // The engine's own (its schema, counters and statistics) hold nothing of the company.
            if (nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            const Tabla* t = catalogo().tabla(nombre);
            const bool delPrograma = t && t->fichero.isEmpty();
            // A view with a name of its own holds no rows: it goes with the rest of the file's SQL.
            if (tipo == QLatin1String("view") && !delPrograma)
                continue;
            if (tipo == QLatin1String("virtual"))
                return QStringLiteral("contiene la tabla virtual ") + cita(nombre);
            if (!delPrograma)
                return QStringLiteral("contiene la tabla ") + cita(nombre) + QStringLiteral(", que el programa no crea");
            if (tipo != QLatin1String("table"))
                return QStringLiteral("%1 no es una tabla").arg(cita(nombre));
            if (const QString r = campos_sin_sitio(db, esquema, *t, nombre); !r.isEmpty())
                return r;
            conEmpresa = conEmpresa || nombre.compare(TablaEmpresa, Qt::CaseInsensitive) == 0;
        }
    }
    if (!conEmpresa)
        return QStringLiteral("no tiene la tabla \"Datos Empresa\"");
    const qint64 registros =
        valor_unico(db, QStringLiteral("SELECT count(*) FROM ") + esquema_sql(esquema) + QLatin1Char('.') +
                            nombre_sql(TablaEmpresa))
            .toLongLong();
    if (registros == 0)
        return QStringLiteral("la tabla \"Datos Empresa\" no tiene ningún registro");
    if (registros > 1)
        return QStringLiteral("la tabla \"Datos Empresa\" tiene %1 registros, y una empresa tiene uno solo")
            .arg(registros);
    return {};
}

QString impide_importar(QSqlDatabase db, const QString& esquema)
{
    if (const QString r = objetos_ajenos_en(db, esquema); !r.isEmpty())
        return r;
    return impide_restaurar(db, esquema);
}

QString valor_sin_sitio(QSqlDatabase db, const QString& esquema, const QString& tabla, const QString& condicion)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t || !t->fichero.isEmpty())
        return {};
    return valor_sin_sitio_en(db, esquema, *t, condicion);
}

QString valor_sin_sitio(QSqlDatabase db, const QString& esquema)
{
    for (const Tabla* t : catalogo().del_fichero(QString()))
        if (const QString r = valor_sin_sitio(db, esquema, t->nombre); !r.isEmpty())
            return r;
    return {};
}

QString diferencia_con_programa(QSqlDatabase db)
{
    for (auto comprueba : {objetos_ajenos, tablas_ajenas, sin_tabla_empresa, indices_ajenos, estructura_distinta}) {
        const QString r = comprueba(db);
        if (!r.isEmpty())
            return r;
    }
    if (valor_unico(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + nombre_sql(TablaEmpresa) + QLatin1Char(')'))
            .toInt() == 0)
        return QStringLiteral("la tabla \"Datos Empresa\" no tiene ningún registro");
    return {};
}

}  // namespace tpv
