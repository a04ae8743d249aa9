#include "rules/operaciones/tarifa_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/moneda.h"
#include "rules/documentos/totales_factura.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tpv {

namespace {

const QString Articulos = QStringLiteral("Articulos");
const QString Referencia = QStringLiteral("Referencia");

// The file's own spelling of the catalogue's "PVP <tarifa>" of the articles; empty when the
// file lacks it.
QString campo_precio(const QSqlDatabase& db, int tarifa)
{
    const Tabla* t = catalogo().tabla(Articulos);
    const Campo* c = t ? t->campo(QStringLiteral("PVP %1").arg(tarifa)) : nullptr;
    return c ? columna_real(db, Articulos, c->nombre) : QString();
}

}  // namespace

std::vector<std::optional<double>> precios_tarifa(QSqlDatabase db, const QStringList& articulos, int tarifa,
                                                  int moneda)
{
    if (tarifa < 1 || tarifa > 9)
        throw ErrorTPV(ErrorTarifaFueraDeRango, QStringLiteral("La tarifa ha de estar entre 1 y 9."));
    std::vector<std::optional<double>> r(static_cast<std::size_t>(articulos.size()));
    const QString campo = campo_precio(db, tarifa);
    if (campo.isEmpty())
        return r;

    // The non-empty codes, one array element each, and the row each stands for.
    QJsonArray codigos;
    std::vector<qsizetype> filas;
    for (qsizetype i = 0; i < articulos.size(); ++i)
        if (!articulos[i].isEmpty()) {
            codigos.append(articulos[i]);
            filas.push_back(i);
        }
    if (filas.empty())
        return r;

    // All the codes in one bound value: one statement text per tariff whatever the number of
    // lines, no limit on bound values, each code sought on the article key (with its collation:
    // the left operand is the key column) from the array's side.
    const QString sql = QStringLiteral("SELECT c.\"key\", a.%1 FROM json_each(?) AS c CROSS JOIN %2 AS a "
                                       "ON a.%3 = c.\"value\"")
                            .arg(nombre_sql(campo), nombre_sql(Articulos), nombre_sql(Referencia));
    Sentencia s(db, sql);
    s.enlaza(0, QString::fromUtf8(QJsonDocument(codigos).toJson(QJsonDocument::Compact)));
    const int principal = vp().MonedaPrincipal;
    const int destino = moneda_documento(moneda);
    while (s.siguiente()) {
        if (s.es_nulo(1))
            continue;
        const auto k = static_cast<std::size_t>(s.entero(0));
        if (k < filas.size())
            r[static_cast<std::size_t>(filas[k])] = convierte(s.real(1), principal, destino);
    }
    return r;
}

}  // namespace tpv
