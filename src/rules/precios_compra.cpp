#include "rules/precios_compra.h"

#include "base/variables.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/moneda.h"
#include "rules/totales.h"

namespace tpv {

namespace {

const QString Articulos = QStringLiteral("Articulos");

// The one update of an article's prices, the price bound as ?1 and the article as ?2, with only
// the fields the file has. Empty when it has none of them.
QString sentencia_precios(const QSqlDatabase& db)
{
    QStringList puestos;
    const QString ultimo = QStringLiteral("Ultimo Precio Compra");
    if (tiene_columna(db, Articulos, ultimo))
        puestos << nombre_sql(ultimo) + QStringLiteral(" = ?1");
    if (vp().ActualizarPVP)
        for (int k = 1; k <= 9; ++k) {
            const QString pvp = QStringLiteral("PVP %1").arg(k);
            const QString margen = QStringLiteral("Beneficio PVP %1").arg(k);
            if (!tiene_columna(db, Articulos, pvp))
                continue;
            const QString m = tiene_columna(db, Articulos, margen)
                                  ? QStringLiteral("COALESCE(%1, 0)").arg(nombre_sql(margen))
                                  : QStringLiteral("0");
            puestos << QStringLiteral("%1 = ?1 + ?1 * %2 / 100").arg(nombre_sql(pvp), m);
        }
    if (puestos.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1 SET %2 WHERE \"Referencia\" = ?2").arg(nombre_sql(Articulos), puestos.join(QStringLiteral(", ")));
}

}  // namespace

void anota_precios_compra(QSqlDatabase db, const std::vector<LineaDocumento>& lineas, int moneda)
{
    const QString sql = sentencia_precios(db);
    if (sql.isEmpty())
        return;
    const int principal = vp().MonedaPrincipal;
    for (const LineaDocumento& l : lineas) {
        if (l.articulo.trimmed().isEmpty() || es_linea_albaran(l.articulo))
            continue;
        // The price as the principal currency keeps it: converted when the document was typed
        // in the other one, rounded to its decimals either way.
        const double precio = convierte(l.precio, moneda, principal);
        Sentencia s(db, sql);
        s.enlaza(0, precio);
        s.enlaza(1, l.articulo);
        s.ejecuta();
    }
}

}  // namespace tpv
