#include "banco_saldo.h"

#include "base/variables.h"
#include "data/consulta.h"
#include "rules/tesoreria/saldo_tercero.h"

#include <sqlite3.h>

#include <string>

namespace tpv::banco {

namespace {

double leido = 0;

}  // namespace

Pareja saldo_riesgo(QSqlDatabase db, Plano& p)
{
    const qlonglong cliente = cliente_con_mas_tickets(db);
    // The same sums as a plain program writes them: each kept total in the principal currency at
    // the total's decimals (a ticket collecting the smaller of what was handed over and its
    // total), each paid receipt at its currency's; the rate a literal.
    const auto principal = [](const std::string& x) { return sql_principal(x); };
    const std::string total = principal("d.\"Total Documento\"");
    const std::string cobrado = principal("MIN(d.\"Entrega\", d.\"Total Documento\")");
    const std::string recibo = sql_importe_principal();
    auto documentos = [&](const char* tabla) {
        return "SELECT TOTAL(" + total + "), 0 FROM \"" + std::string(tabla) + "\" AS d WHERE d.\"Cliente\" = ?1";
    };
    auto pagados = [&](const char* tabla) {
        return "SELECT TOTAL(" + recibo + "), 0 FROM \"" + std::string(tabla) +
               "\" AS d WHERE d.\"Cliente\" = ?1 AND d.\"Estado\" = 'Pagado'";
    };
    sqlite3_stmt* s = p.prepara(
        "SELECT TOTAL(" + total + "), TOTAL(" + cobrado + ") FROM \"Cabecera Tickets de Venta\" AS d WHERE d.\"Cliente\" = ?1 UNION ALL " +
        documentos("Cabecera Facturas de Venta") + " UNION ALL " + pagados("Recibos de Clientes") + " UNION ALL " +
        documentos("Cabecera Notas de Venta") + " UNION ALL " + pagados("Cobros de Notas de Venta"));
    return {[db, cliente] { leido += saldo_tercero(db, QStringLiteral("Clientes"), static_cast<std::int32_t>(cliente)); },
            [s, cliente] {
                enlaza(s, {cliente});
                while (paso(s))
                    leido += sqlite3_column_double(s, 0) - sqlite3_column_double(s, 1);
                sqlite3_reset(s);
            }};
}

}  // namespace tpv::banco
