#include "data/referencias.h"

#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"

#include <QStringList>

namespace tpv {

qint64 Referencias::total() const
{
    qint64 n = 0;
    for (const ReferenciasTabla& t : tablas)
        n += t.filas;
    return n;
}

QList<const Tabla*> tablas_que_citan(const Catalogo& c, const QString& campo)
{
    QList<const Tabla*> r;
    for (const Tabla* t : c.del_fichero(QString())) {
        for (const Indice& i : t->indices)
            if (!i.campos.isEmpty() && i.campos.first().compare(campo, Qt::CaseInsensitive) == 0) {
                r << t;
                break;
            }
    }
    return r;
}

Referencias cuenta_referencias(QSqlDatabase db, const QList<const Tabla*>& candidatas, const QString& campo,
                               const QVariant& codigo)
{
    Referencias r;
    QList<const Tabla*> tablas;
    QStringList partes;
    QVariantList valores;
    for (const Tabla* t : candidatas) {
        const QString real = columna_real(db, t->nombre, campo);
        if (real.isEmpty())
            continue;
        const Campo* definido = t->campo(campo);
        partes << QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 = ?")
                      .arg(tablas.size())
                      .arg(nombre_sql(t->nombre), nombre_sql(real));
        valores << (definido ? a_valor_sql(codigo, definido->tipo) : a_valor_sql(codigo));
        tablas << t;
    }
    if (partes.isEmpty())
        return r;
    Sentencia s(db, partes.join(QStringLiteral(" UNION ALL ")));
    s.enlaza(valores);
    QList<qint64> filas(tablas.size(), 0);
    while (s.siguiente())
        filas[s.valor(0).toInt()] = s.valor(1).toLongLong();
    for (int i = 0; i < tablas.size(); ++i)
        if (filas.at(i) > 0)
            r.tablas << ReferenciasTabla{tablas.at(i)->nombre, filas.at(i)};
    return r;
}

Referencias cuenta_referencias(QSqlDatabase db, const QString& campo, const QVariant& codigo)
{
    return cuenta_referencias(db, tablas_que_citan(catalogo(), campo), campo, codigo);
}

}  // namespace tpv
