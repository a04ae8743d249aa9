/*
 * Finds which tables can name a code and counts the rows that do. citas works from the catalogue
 * alone and picks the places; cuenta_referencias then checks each place against the open file,
 * joins one SELECT per place into a single UNION ALL and sorts the answers back to their places by
 * a number each SELECT returns. Places without rows are left out of the result.
 */
#include "data/referencias.h"

#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QStringList>
#include <algorithm>

namespace tpv {

namespace {

enum class Clase { Numero, Texto, Otra };

Clase clase(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return Clase::Texto;
    case TipoCampo::Booleano:
    case TipoCampo::Fecha:
        return Clase::Otra;
    default:
        // Every type not named above counts as a number, so a new text-like type has to be added
        // to the cases.
        return Clase::Numero;
    }
}

QString sin_signo(const QString& campo)
{
    // A key's field may carry a leading minus that is no part of its name: "-Fecha" gives "Fecha".
    return campo.startsWith(QLatin1Char('-')) ? campo.mid(1) : campo;
}

// The first field of the table's key when the key has more than one: the rows are counted by
// its values. "" for a key of one field, whose rows are counted one by one.
QString primero_de_clave(const Tabla& t)
{
    const Indice* k = t.clave();
    return k && k->campos.size() > 1 ? sin_signo(k->campos.first()) : QString();
}

}  // namespace

qint64 Referencias::total() const
{
    qint64 n = 0;
    for (const ReferenciasTabla& t : tablas)
        n += t.filas;
    return n;
}

QList<Cita> citas(const Catalogo& c, const QString& campo, TipoCampo tipo)
{
    QList<Cita> r;
    for (const Tabla* t : c.del_fichero(QString())) {
        const Campo* f = t->campo(campo);
        if (!f || clase(f->tipo) != clase(tipo) || clase(tipo) == Clase::Otra)
            continue;
        const Indice* k = t->clave();
        if (k && !k->campos.isEmpty() && sin_signo(k->campos.first()).compare(campo, Qt::CaseInsensitive) == 0)
            continue;
        r << Cita{t, f->nombre};
    }
    return r;
}

Referencias cuenta_referencias(QSqlDatabase db, const QList<Cita>& lugares, const QVariant& codigo)
{
    Referencias r;
    QList<const Cita*> usadas;
    QStringList partes;
    QVariantList valores;
    for (const Cita& cita : lugares) {
        const Tabla* t = cita.tabla;
        const QString real = t ? columna_real(db, t->nombre, cita.campo) : QString();
        if (real.isEmpty())
            continue;
        const QString clave = columna_real(db, t->nombre, primero_de_clave(*t));
        const QString tabla = nombre_sql(t->nombre);
        const QString donde = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(tabla, nombre_sql(real));
        // The tag is the place's position among those kept, not among those asked: if the second
        // of three is skipped, the third gets 1 and usadas[1] points to it.
        const int i = int(usadas.size());
        if (cita.lista && !clave.isEmpty())
            // One row per value of the key's first field: the rows of the compound are added up.
            partes << QStringLiteral("SELECT %1, 1, %2").arg(i).arg(nombre_sql(clave)) + donde +
                          QStringLiteral(" GROUP BY ") + nombre_sql(clave);
        else if (!clave.isEmpty())
            partes << QStringLiteral("SELECT %1, COUNT(DISTINCT %2), NULL").arg(i).arg(nombre_sql(clave)) + donde;
        else
            partes << QStringLiteral("SELECT %1, COUNT(*), NULL").arg(i) + donde;
        const Campo* definido = t->campo(cita.campo);
        valores << (definido ? a_valor_sql(codigo, definido->tipo) : a_valor_sql(codigo));
        usadas << &cita;
    }
    if (partes.isEmpty())
        return r;
    Sentencia s(db, partes.join(QStringLiteral(" UNION ALL ")));
    s.enlaza(valores);
    QList<ReferenciasTabla> filas(usadas.size());
    while (s.siguiente()) {
        ReferenciasTabla& f = filas[int(s.entero(0))];
        // A listed place sends one row of 1 per key value, so three documents add up to 3; a
        // counted place sends its whole count in one row.
        f.filas += s.entero(1);
        if (!s.es_nulo(2))
            f.claves << s.valor(2).toString();
    }
    for (int i = 0; i < usadas.size(); ++i) {
        ReferenciasTabla& f = filas[i];
        // A COUNT gives a row even when it is 0, and a GROUP BY then gives none; both end here
        // with filas at 0.
        if (f.filas <= 0)
            continue;
        f.tabla = usadas.at(i)->tabla->nombre;
        // Compared as text, so "10" comes before "9".
        std::sort(f.claves.begin(), f.claves.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        r.tablas << f;
    }
    return r;
}

Referencias cuenta_referencias(QSqlDatabase db, const QString& campo, TipoCampo tipo, const QVariant& codigo)
{
    return cuenta_referencias(db, citas(catalogo(), campo, tipo), codigo);
}

}  // namespace tpv
