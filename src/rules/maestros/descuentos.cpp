/*
 * Finds line discounts in the one-row discount table and lets its window edit that row. For a
 * line, the group of the party and that of the article are read first, the two digits name a cell,
 * and the cell is formatted for display. For editing, the whole row is read into an array, and a
 * save goes through only if a second read still matches what was shown. Every cell name comes from
 * `campo_descuento`, which refuses groups outside 0 to 9.
 */
#include "rules/maestros/descuentos.h"

#include "base/error.h"
#include "data/consulta.h"
#include "data/cursor.h"
#include "data/escritor.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tpv {

namespace {

// The key field of each table that carries a discount group.
QString campo_clave(const QString& tabla)
{
    // Also the list of tables allowed here: another name throws before any SQL is built from it.
    if (tabla.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0 ||
        tabla.compare(QStringLiteral("Proveedores"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Codigo");
    if (tabla.compare(QStringLiteral("Articulos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Referencia");
    throw ErrorTPV(nerror::ArgumentoNoValido,
                   QStringLiteral("La tabla \"%1\" no tiene grupo de descuento").arg(tabla));
}

bool es_grupo(int g) { return g >= 0 && g <= 9; }

}  // namespace

QString campo_descuento(int grupo_parte, int grupo_articulo)
{
    // The field name has room for one digit per group, so a group such as 12 is refused here and
    // not turned into some other name.
    if (!es_grupo(grupo_parte) || !es_grupo(grupo_articulo))
        throw ErrorTPV(ErrorElementoNoEncontrado,
                       QStringLiteral("No hay descuento para los grupos %1 y %2").arg(grupo_parte).arg(grupo_articulo));
    return QStringLiteral("C%1%2").arg(grupo_parte).arg(grupo_articulo);
}

std::int32_t grupo_descuento(QSqlDatabase db, const QString& tabla, const QVariant& clave)
{
    const QString clave_campo = campo_clave(tabla);
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                        .arg(nombre_sql(CampoGrupoDescuento), nombre_sql(tabla), nombre_sql(clave_campo)));
    s.enlaza(0, clave);
    if (!s.siguiente() || s.es_nulo(0))
        return 0;
    // Read as its display text, so a group kept as a fraction or a text counts as the operator
    // sees it.
    return a_largo(formatea(s.valor(0)));
}

double celda_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo)
{
    const QString campo = campo_descuento(grupo_parte, grupo_articulo);
    Sentencia s(db, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(nombre_sql(campo), nombre_sql(TablaDescuentos)));
    if (!s.siguiente() || s.es_nulo(0))
        return 0.0;
    return de_valor_sql(s.valor(0), TipoCampo::Simple).toDouble();
}

QString texto_descuento(QSqlDatabase db, int grupo_parte, int grupo_articulo)
{
    return formatea(QVariant(celda_descuento(db, grupo_parte, grupo_articulo)), Descuento);
}

QString descuento_linea(QSqlDatabase db, const QString& tabla_parte, const QVariant& parte, const QString& articulo)
{
    const std::int32_t p = grupo_descuento(db, tabla_parte, parte);
    const std::int32_t a = grupo_descuento(db, QStringLiteral("Articulos"), articulo);
    // A party or article without a group counts as group 0, so the cell read is C00 when both lack
    // one, and its stored discount applies.
    return texto_descuento(db, p, a);
}

std::optional<FilaDescuentos> lee_fila_descuentos(QSqlDatabase db)
{
    QSqlQuery q = ejecuta(db, QStringLiteral("SELECT rowid, * FROM %1 LIMIT 1").arg(nombre_sql(TablaDescuentos)));
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    FilaDescuentos fila;
    fila.marcador = q.value(0).toLongLong();
    for (int p = 0; p <= 9; ++p) {
        for (int a = 0; a <= 9; ++a) {
            const int i = r.indexOf(campo_descuento(p, a));  // the file's names compare without case
            // Column 0 is the rowid and -1 means the file lacks the field, so only positions above
            // 0 are cells. Skipped cells stay null, which keeps Null apart from a stored 0.
            if (i > 0 && !q.isNull(i))
                fila.celdas[std::size_t(p * 10 + a)] = q.value(i).toDouble();
        }
    }
    return fila;
}

GuardadoDescuentos guarda_fila_descuentos(QSqlDatabase db, FilaDescuentos& mostrada,
                                          const std::array<double, CeldasDescuento>& celdas)
{
    // The comparison and the write share one transaction, so the row checked is the row written.
    Transaccion tr(db);
    const std::optional<FilaDescuentos> ahora = lee_fila_descuentos(db);
    if (!ahora)
        return GuardadoDescuentos::SinFila;
    // The bookmark catches a replaced row, the cells a changed one. Both sides come from
    // `lee_fila_descuentos`, so like is compared with like.
    if (ahora->marcador != mostrada.marcador || ahora->celdas != mostrada.celdas)
        return GuardadoDescuentos::Modificado;
    QVariantMap valores;
    // The index splits back into its groups: cell 37 gives 3 and 7, field C37.
    for (int i = 0; i < CeldasDescuento; ++i)
        valores.insert(campo_descuento(i / 10, i % 10), celdas[std::size_t(i)]);
    Escritor(db, TablaDescuentos).actualiza_fila(mostrada.marcador, valores);
    std::optional<FilaDescuentos> guardada = lee_fila_descuentos(db);
    tr.confirma();
    // Set only after the commit, so a failure before it leaves the caller with the row it had. The
    // values are those read back after the write, ready for the next save's comparison.
    mostrada = *guardada;
    return GuardadoDescuentos::Guardado;
}

}  // namespace tpv
