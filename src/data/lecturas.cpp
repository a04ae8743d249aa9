/*
 * Builds SELECT and DELETE statements with one condition from names first resolved against the
 * catalogue and the file, then binds the value to the one placeholder. An unknown name throws
 * while the text is being put together, before the statement exists. Results are copied into plain
 * lists, so they outlive the statement, which is local to each function.
 */
#include "data/lecturas.h"

#include "data/consulta.h"
#include "data/nombres.h"
#include "data/valores.h"

namespace tpv {

namespace {

// The table's name as SQL, from the catalogue.
QString tabla_sql(const QString& tabla)
{
    return nombre_sql(tabla_catalogo(tabla).nombre);
}

QString campo_sql(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    // The table is checked against the catalogue, the field against the file's columns only.
    return nombre_sql(campo_fichero(db, tabla_catalogo(tabla).nombre, campo));
}

}  // namespace

std::optional<QVariantList> lee_registro(QSqlDatabase db, const QString& tabla, const QString& campo,
                                         const QVariant& valor, const QStringList& campos)
{
    QStringList lista;
    for (const QString& c : campos)
        lista << campo_sql(db, tabla, c);
    // With no ORDER BY, which row comes first is the engine's choice when several hold the value.
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                        .arg(lista.join(QStringLiteral(", ")), tabla_sql(tabla), campo_sql(db, tabla, campo)));
    s.enlaza(0, valor);
    if (!s.siguiente())
        return std::nullopt;
    QVariantList r;
    for (int i = 0; i < campos.size(); ++i)
        r << (s.es_nulo(i) ? QVariant() : s.valor(i));
    return r;
}

int FilasLeidas::columna(const QString& campo) const
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FilasLeidas lee_filas(QSqlDatabase db, const QString& tabla, const QString& campo, const QVariant& valor,
                      const QString& orden)
{
    Sentencia s(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                        .arg(tabla_sql(tabla), campo_sql(db, tabla, campo), campo_sql(db, tabla, orden)));
    s.enlaza(0, valor);
    FilasLeidas r;
    // Taken before the first step, so a result with no rows still carries its column names.
    for (int c = 0; c < s.columnas(); ++c)
        r.columnas << s.nombre_columna(c);
    while (s.siguiente()) {
        QVariantList fila;
        fila.reserve(s.columnas());
        for (int c = 0; c < s.columnas(); ++c)
            fila << (s.es_nulo(c) ? QVariant() : s.valor(c));
        r.filas.push_back(std::move(fila));
    }
    return r;
}

int borra_filas(QSqlDatabase db, const QString& tabla, const QString& campo, const QVariant& valor)
{
    Sentencia s(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla_sql(tabla), campo_sql(db, tabla, campo)));
    s.enlaza(0, valor);
    return s.ejecuta();
}

}  // namespace tpv
