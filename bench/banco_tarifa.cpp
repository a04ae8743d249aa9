/*
 * Pairs precios_tarifa, which prices a whole list of article codes in one call, with one SQLite
 * look-up per code. Both runs share the same list, held by a shared pointer because they outlive
 * the function that fills it.
 */
#include "banco_tarifa.h"

#include "data/consulta.h"
#include "rules/operaciones/tarifa_documento.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace tpv::banco {

Pareja tarifa_documento(QSqlDatabase db, Plano& p)
{
    // 200 lines of articles spread over the generated ones, one of them on two lines, as a
    // document repeats an article.
    auto codigos = std::make_shared<QStringList>();
    // Takes rowids 487, 974 and so on; a smaller table gives a shorter list.
    QSqlQuery a = ejecuta(db, QStringLiteral("SELECT \"Referencia\" FROM \"Articulos\" WHERE rowid % 487 = 0 "
                                             "ORDER BY rowid LIMIT 199"));
    while (a.next())
        *codigos << a.value(0).toString();
    if (!codigos->isEmpty())
        *codigos << codigos->first();
    sqlite3_stmt* precio = p.prepara("SELECT \"PVP 3\" FROM \"Articulos\" WHERE \"Referencia\" = ?1");
    return {[db, codigos] {
                const std::vector<std::optional<double>> r = precios_tarifa(db, *codigos, 3, 2);
                // A result of another length, or no price for the first code, throws, so such a
                // run does not pass for a valid measurement.
                if (r.size() != static_cast<std::size_t>(codigos->size()) || !r.front())
                    throw std::runtime_error("re-pricing found no price");
            },
            [codigos, precio] {
                std::uint64_t suma = 0;
                for (const QString& c : *codigos) {
                    enlaza_texto(precio, 1, c);
                    if (paso(precio))
                        lee_fila(precio, suma);
                    sqlite3_reset(precio);
                }
            }};
}

}  // namespace tpv::banco
