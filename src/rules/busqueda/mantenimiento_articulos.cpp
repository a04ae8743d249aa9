/*
 * Pages through the articles by key and writes edits back only where the row still holds what was
 * read. `listado_mantenimiento` turns a request into SQL whose last "?" is a code;
 * `pagina_mantenimiento` runs it with the last code of the previous page, and each article keeps
 * its values as read. `guarda_mantenimiento` puts those values in the UPDATE's condition, so no
 * lock is held between listing and saving.
 */
#include "rules/busqueda/mantenimiento_articulos.h"

#include "data/catalogo.h"
#include "data/conexion.h"
#include "data/consulta.h"
#include "data/nombres.h"
#include "data/valores.h"

namespace tpv {

namespace {

const QString TablaArticulos = QStringLiteral("Articulos");

QString campo_articulo(QSqlDatabase db, const char* campo)
{
    return nombre_sql(campo_fichero(db, TablaArticulos, QString::fromUtf8(campo)));
}

// Gives a NULL column as an empty QVariant, so the save can later compare it as NULL.
QVariant leido(const Sentencia& s, int i)
{
    return s.es_nulo(i) ? QVariant() : s.valor(i);
}

}  // namespace

ListadoMantenimiento listado_mantenimiento(QSqlDatabase db, const PeticionBusqueda& peticion, int filas_pagina)
{
    // The caller's request stays untouched; the copy is tied to the articles and its filter is
    // always applied.
    PeticionBusqueda p = peticion;
    p.tabla = TablaArticulos;
    p.con_condicion = true;
    const CondicionListado c = condicion_listado(db, p);
    const Tabla& tipos = tabla_catalogo(QStringLiteral("Tipos de Impuestos"));
    const QString ref = QStringLiteral("m.") + campo_articulo(db, "Referencia");
    // The column order is what `pagina_mantenimiento` reads by position, 0 to 4. The LEFT JOIN
    // keeps articles without a matching tax type, with a null rate.
    QString sql = QStringLiteral("SELECT %1, m.%2, m.%3, m.%4, ti.%5 FROM %6 AS m LEFT JOIN %7 AS ti ON ti.%8 = m.%9")
                      .arg(ref, campo_articulo(db, "Descripcion"), campo_articulo(db, "Stock"),
                           campo_articulo(db, "PVP 1"),
                           nombre_sql(campo_fichero(db, tipos.nombre, QStringLiteral("IVA"))),
                           nombre_sql(TablaArticulos), nombre_sql(tipos.nombre),
                           nombre_sql(campo_fichero(db, tipos.nombre, tipos.clave()->campos.first())),
                           campo_articulo(db, "Tipo Impuesto"));
    // The filter brings its own WHERE, so the page condition either opens the clause or is added
    // to it.
    sql += c.donde.isEmpty() ? QStringLiteral(" WHERE ") : c.donde + QStringLiteral(" AND ");
    // A page goes on after the last code read, in the key's own order and collation.
    sql += ref + QStringLiteral(" > ? ORDER BY ") + ref + QStringLiteral(" LIMIT %1").arg(filas_pagina);
    return {sql, c.valores, filas_pagina};
}

std::vector<ArticuloMantenimiento> pagina_mantenimiento(QSqlDatabase db, const ListadoMantenimiento& l,
                                                        const QString& despues)
{
    std::vector<ArticuloMantenimiento> r;
    r.reserve(static_cast<std::size_t>(l.filas_pagina));
    Sentencia s(db, l.sql);
    // Positions count from 0: with two filter values they take 0 and 1, and the code takes 2.
    s.enlaza(l.valores);
    // Codes sort above the empty text, so the first page starts below every one of them.
    s.enlaza(static_cast<int>(l.valores.size()), QVariant(despues.isNull() ? QString(QLatin1String("")) : despues));
    while (s.siguiente()) {
        ArticuloMantenimiento a;
        a.referencia = s.valor(0).toString();
        a.descripcion = leido(s, 1);
        a.stock = leido(s, 2);
        a.pvp = leido(s, 3);
        a.iva = leido(s, 4);
        r.push_back(std::move(a));
    }
    return r;
}

ResultadoMantenimiento guarda_mantenimiento(QSqlDatabase db, const std::vector<CambioMantenimiento>& cambios)
{
    ResultadoMantenimiento r;
    const QString ref = campo_articulo(db, "Referencia");
    const QString desc = campo_articulo(db, "Descripcion");
    const QString stock = campo_articulo(db, "Stock");
    const QString pvp = campo_articulo(db, "PVP 1");
    // IS also matches NULL with NULL, where "=" would never hold. A stock listed as 5 that is now
    // 4 makes the UPDATE touch no row. The tax rate is not compared.
    const QString actualiza = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ? AND %2 IS ? AND "
                                             "%3 IS ? AND %4 IS ?")
                                  .arg(nombre_sql(TablaArticulos), desc, stock, pvp, ref);
    const QString existe = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(nombre_sql(TablaArticulos), ref);
    int escritas = 0;
    Transaccion t(db);
    // A second change to the same article compares with the values as listed, so it counts as
    // altered once the first has changed any of them.
    for (const CambioMantenimiento& c : cambios) {
        const ArticuloMantenimiento& a = c.leido;
        Sentencia u(db, actualiza);
        u.enlaza({c.descripcion, c.stock, c.pvp, a.referencia, a.descripcion, a.stock, a.pvp});
        if (u.ejecuta() > 0) {
            ++escritas;
            continue;
        }
        // No row updated means either other values or no article; looking up the code alone tells
        // which. The loop goes on, so the lists name every such article.
        Sentencia e(db, existe);
        e.enlaza(0, a.referencia);
        (e.siguiente() ? r.alterados : r.desaparecidos) << a.referencia;
    }
    if (!r.alterados.isEmpty())
        return r;  // the transaction goes back: nothing written
    // Deleted articles do not stop the save: of three changes with one article gone, two are
    // stored and `guardados` is 2.
    t.confirma();
    r.guardados = escritas;
    return r;
}

}  // namespace tpv
