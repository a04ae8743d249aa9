#include "rules/maestros/codigos_ninguno.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace tpv {

namespace {

struct CampoNinguno {
    const char* tabla;
    QStringList campos;
};

}  // namespace

bool cero_es_ninguno(const QString& tabla, const QString& campo)
{
    static const CampoNinguno campos[] = {
        {"Clientes", {QStringLiteral("Zona"), QStringLiteral("Representante")}},
        {"Articulos",
         {QStringLiteral("Familia"), QStringLiteral("Proveedor 1"), QStringLiteral("Proveedor 2"),
          QStringLiteral("Proveedor 3"), QStringLiteral("Oferta")}},
    };
    return std::any_of(std::begin(campos), std::end(campos), [&](const CampoNinguno& c) {
        return tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0 &&
               c.campos.contains(campo, Qt::CaseInsensitive);
    });
}

}  // namespace tpv
