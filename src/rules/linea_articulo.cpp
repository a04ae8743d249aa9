/*
 * Gives fixed answers without touching the database: a code resolves to itself, no article is
 * found, a loaded line is default-constructed, no new price is offered and stock never warns.
 */
#include "rules/linea_articulo.h"

namespace tpv {

CodigoResuelto resuelve_codigo(QSqlDatabase, const QString& codigo, const FormatoBalanza&)
{
    CodigoResuelto r;
    r.articulo = codigo;
    return r;
}

std::optional<ArticuloLinea> lee_articulo_linea(QSqlDatabase, const QString&, const PoliticaArticulo&)
{
    // Empty for every code, so callers must handle the absence.
    return std::nullopt;
}

LineaCargada carga_linea(QSqlDatabase, const ArticuloLinea&, const ParteLinea&, const PoliticaArticulo&,
                         std::optional<double>, const QDate&, std::optional<double>)
{
    return {};
}

std::optional<double> reprecia_linea(QSqlDatabase, const ArticuloLinea&, const ParteLinea&, const PoliticaArticulo&,
                                     double, const QDate&)
{
    return std::nullopt;
}

bool avisa_stock(const ArticuloLinea&, double) { return false; }

// Returned as given, zero and negatives included.
double cantidad_minima(const ArticuloLinea&, double cantidad) { return cantidad; }

}  // namespace tpv
