#include "companyfile/contenido.h"

#include "companyfile/actualizacion.h"
#include "data/catalogo.h"
#include "data/consulta.h"
#include "data/ddl.h"
#include "data/valores.h"

#include <QSqlQuery>
#include <QStringList>

namespace tpv {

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
