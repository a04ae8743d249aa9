#include "rules/maestros/codigos_barras.h"

#include "data/consulta.h"

namespace tpv {

QString detalle::sql_codigo_barras()
{
    return QStringLiteral("SELECT a.\"Referencia\" FROM \"Articulos por Codigos de Barras\" AS b "
                          "JOIN \"Articulos\" AS a ON a.\"Referencia\" = b.\"Articulo\" "
                          "WHERE b.\"Codigo Barras\" = ? ORDER BY b.\"Articulo\" LIMIT 1");
}

QString articulo_de_codigo(QSqlDatabase db, const QString& codigo)
{
    if (codigo.isEmpty())
        return {};
    {
        Sentencia s(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" WHERE \"Referencia\" = ? LIMIT 1"));
        s.enlaza(0, codigo);
        if (s.siguiente())
            return s.valor(0).toString();
    }
    Sentencia s(db, detalle::sql_codigo_barras());
    s.enlaza(0, codigo);
    return s.siguiente() ? s.valor(0).toString() : QString();
}

}  // namespace tpv
