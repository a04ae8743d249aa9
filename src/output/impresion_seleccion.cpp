/*
 * Turns a selection into a list of key numbers and runs a print callback over such a list. Both
 * selection functions first match the table and its fields against the catalogue and the database,
 * so that the SQL is built from known names. Conditions are then evaluated by the database with
 * bound values, while the text search reads the rows in key order and compares their formatted
 * text here. An ErrorTPV during either selection yields an empty list, the same result as no
 * match. The print run knows nothing of tables: it takes the numbers in the order given.
 */
#include "output/impresion_seleccion.h"

#include "base/error.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/intercalacion.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"

#include <QSqlQuery>

#include <optional>

namespace tpv {

namespace {

const QString Prefijo = QStringLiteral("Cabecera ");

bool es_numerico_tipo(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador:
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda:
        return true;
    default:
        return false;
    }
}

// A table the catalogue declares and the file holds, with its key field as the file spells it.
struct TablaLeida {
    // Points into the catalogue and is not owned; tabla_leida never returns a TablaLeida with it
    // null.
    const Tabla* declarada = nullptr;
    QString clave;
};

std::optional<TablaLeida> tabla_leida(const QSqlDatabase& db, const QString& tabla)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        return std::nullopt;
    const QStringList cols = columnas(db, t->nombre);
    if (cols.isEmpty())
        return std::nullopt;
    QString clave;
    // Only the first field of the key index is used, so a composite key is represented by its
    // leading field. A leading '-' in the index's field name is not part of the column name and
    // has to go before the lookup.
    if (const Indice* k = t->clave(); k && !k->campos.isEmpty()) {
        QString c = k->campos.first();
        if (c.startsWith(QLatin1Char('-')))
            c.remove(0, 1);
        clave = columna_real(db, t->nombre, c);
    }
    // With no key index, or one whose field the file lacks, the first column stands in, so a
    // returned table has a column to select and order by.
    if (clave.isEmpty())
        clave = cols.first();
    return TablaLeida{t, clave};
}

// The kind of a column of the file: the catalogue's, text for a column it does not declare.
TipoCampo tipo_columna(const Tabla& t, const QString& campo)
{
    const Campo* c = t.campo(campo);
    // Falling back to text means a condition on an undeclared column accepts whatever was typed
    // and compares it with the text collation.
    return c ? c->tipo : TipoCampo::Texto;
}

// The value typed for a condition as a bound value of its field's kind; nullopt when it cannot
// be read so.
std::optional<QVariant> valor_condicion(TipoCampo tipo, const QString& texto)
{
    if (es_numerico_tipo(tipo)) {
        if (!es_numerico(texto))
            return std::nullopt;
        return QVariant(a_doble(texto));
    }
    if (tipo == TipoCampo::Fecha) {
        const std::optional<QDate> f = lee_fecha(texto);
        if (!f)
            return std::nullopt;
        return QVariant(texto_fecha_sql(*f));
    }
    return QVariant(texto);
}

std::vector<std::int32_t> numeros_de(QSqlQuery& q)
{
    std::vector<std::int32_t> r;
    // Rows with a null key are dropped, because converting them would give a false record number
    // 0.
    while (q.next())
        if (!q.value(0).isNull())
            r.push_back(static_cast<std::int32_t>(q.value(0).toLongLong()));
    return r;
}

bool coincide(const QString& valor, const QString& texto, ModoBusqueda modo)
{
    switch (modo) {
    case ModoBusqueda::EmpiezaPor:
        return valor.startsWith(texto);
    case ModoBusqueda::Contiene:
        return valor.contains(texto);
    case ModoBusqueda::TerminaPor:
        return valor.endsWith(texto);
    }
    return false;
}

}  // namespace

QString tipo_de_tabla(const QString& tabla)
{
    // The strict size test keeps a name that is only the prefix whole instead of returning an
    // empty type.
    if (tabla.size() > Prefijo.size() && tabla.startsWith(Prefijo))
        return tabla.mid(Prefijo.size());
    return tabla;
}

std::vector<std::int32_t> registros_seleccion(QSqlDatabase db, const QString& tabla,
                                              const std::vector<CondicionSeleccion>& condiciones, bool con_o)
{
    try {
        const std::optional<TablaLeida> t = tabla_leida(db, tabla);
        // More than two conditions select nothing; the extra ones are not silently ignored.
        if (!t || condiciones.size() > 2)
            return {};
        QStringList partes;
        QVariantList valores;
        for (const CondicionSeleccion& c : condiciones) {
            const QString campo = columna_real(db, t->declarada->nombre, c.campo);
            // The operator is concatenated into the SQL and cannot be bound, so it must be one of
            // the fixed list.
            if (campo.isEmpty() || !OperadoresSeleccion.contains(c.operador))
                return {};
            const TipoCampo tipo = tipo_columna(*t->declarada, campo);
            const std::optional<QVariant> v = valor_condicion(tipo, c.valor);
            if (!v)
                return {};
            QString parte = nombre_sql(campo);
            if (tipo == TipoCampo::Texto || tipo == TipoCampo::Memo)
                parte += QStringLiteral(" COLLATE ") + QString::fromLatin1(NombreIntercalacion);
            // Each part adds one placeholder and the next line its value, so both lists must grow
            // together: the nth "?" takes the nth value.
            partes << parte + QLatin1Char(' ') + c.operador + QStringLiteral(" ?");
            valores << *v;
        }
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(nombre_sql(t->clave), nombre_sql(t->declarada->nombre));
        if (!partes.isEmpty())
            sql += QStringLiteral(" WHERE ") + partes.join(con_o ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + nombre_sql(t->clave);
        QSqlQuery q = ejecuta(db, sql, valores);
        return numeros_de(q);
    } catch (const ErrorTPV&) {
        return {};
    }
}

std::vector<std::int32_t> registros_busqueda(QSqlDatabase db, const QString& tabla, const QString& campo,
                                             const QString& texto, ModoBusqueda modo, bool mayusculas)
{
    try {
        const std::optional<TablaLeida> t = tabla_leida(db, tabla);
        if (!t)
            return {};
        const QString real = columna_real(db, t->declarada->nombre, campo);
        if (real.isEmpty())
            return {};
        const TipoCampo tipo = tipo_columna(*t->declarada, real);
        const QString buscado = mayusculas ? texto : texto.toUpper();
        // The three names go in through a single arg call, which replaces all markers in one pass;
        // chained calls could expand a "%2" found inside a name. The key fills both uses of %1.
        QSqlQuery q = ejecuta(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                      .arg(nombre_sql(t->clave), nombre_sql(real), nombre_sql(t->declarada->nombre)));
        std::vector<std::int32_t> r;
        while (q.next()) {
            if (q.value(0).isNull())
                continue;
            // The match is against the displayed text, not the stored value, which is why the
            // filter is here and not in a WHERE clause.
            QString valor = formatea_campo(de_valor_sql(q.value(1), tipo), tipo);
            if (!mayusculas)
                valor = valor.toUpper();
            if (coincide(valor, buscado, modo))
                r.push_back(static_cast<std::int32_t>(q.value(0).toLongLong()));
        }
        return r;
    } catch (const ErrorTPV&) {
        return {};
    }
}

int copias_de_texto(const QString& texto)
{
    // toInt gives 0 for text that is not a whole number or does not fit an int, so "abc" and "-2"
    // both end as one copy.
    const int n = texto.trimmed().toInt();
    return n > 0 ? n : 1;
}

int imprime_registros(const std::vector<std::int32_t>& numeros, int copias, const ImprimeRegistro& imprime,
                      const AvanceImpresion& avance)
{
    copias = std::max(copias, 1);
    // Two records with three copies make a total of 6: avance hears 0 to 5 before the prints, then
    // 6 once at the end.
    const int total = static_cast<int>(numeros.size()) * copias;
    int hechas = 0;
    for (const std::int32_t numero : numeros) {
        for (int c = 0; c < copias; ++c) {
            // Asked before each copy, so a run can also stop between copies of one record; a
            // stopped run returns here without the closing report.
            if (avance && !avance(hechas, total))
                return hechas;
            try {
                imprime(numero);
            } catch (const std::exception&) {
                // One document that fails to print does not stop the others.
            }
            // Outside the try, so a failed print still counts and the progress reaches the total.
            ++hechas;
        }
    }
    if (avance)
        avance(hechas, total);
    return hechas;
}

}  // namespace tpv
