/*
 * Builds one benchmark pair per date range for the accounting export, with asientos_contables on
 * one side and ExportacionPlana on the other. The dates are turned into a first and last invoice
 * number while the pairs are built, so the runs work on numbers alone. The plain side loads the
 * customers, then walks headers and line sums together in number order and formats the rows in
 * memory. Both sides add their row counts to one shared counter.
 */
#include "banco_exportacion.h"

#include "data/consulta.h"
#include "rules/contabilidad/asientos_contables.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <unordered_map>

namespace tpv::banco {

namespace {

// Both sides add to this, so that the rows they build have a use and the work is not optimised
// away.
std::uint64_t leido = 0;

// The invoice numbers of the first and last invoice of a date range.
std::pair<qint64, qint64> numeros(QSqlDatabase db, const char* desde, const char* hasta)
{
    Sentencia s(db, QStringLiteral("SELECT MIN(\"Numero\"), MAX(\"Numero\") FROM \"Cabecera Facturas de Venta\" "
                                   "WHERE \"Fecha\" BETWEEN ? AND ?"));
    s.enlaza({QString::fromLatin1(desde), QString::fromLatin1(hasta)});
    // The result needs no test: MIN and MAX without GROUP BY give exactly one row, even for a
    // range with no invoices.
    s.siguiente();
    return {s.entero(0), s.entero(1)};
}

// What a plain program does for the same range: the tax types and the range's customers read
// once, the headers and their lines' sums per rate read once each, side by side in number order,
// and every journal and sub-account row formatted in memory as the fixed-width record it is.
struct ExportacionPlana {
    sqlite3_stmt* tipos;
    sqlite3_stmt* clientes;
    sqlite3_stmt* cabeceras;
    sqlite3_stmt* lineas;

    // cabeceras and lineas must both stay ordered by "Numero", because corre advances them side by
    // side. lineas returns one net sum per invoice and pair of rates, with the discount as a
    // percentage: 2 units at 10 less 10 % add 18.
    explicit ExportacionPlana(Plano& p)
        : tipos(p.prepara("SELECT \"Codigo\", \"IVA\", \"Recargo\" FROM \"Tipos de Impuestos\" ORDER BY \"Codigo\"")),
          clientes(p.prepara("SELECT \"Codigo\", \"Razon Social\", \"NIF\", \"Domicilio\", \"Poblacion\", \"Provincia\", "
                             "\"Codigo Postal\" FROM \"Clientes\" WHERE \"Codigo\" IN (SELECT \"Cliente\" FROM "
                             "\"Cabecera Facturas de Venta\" WHERE \"Numero\" BETWEEN ?1 AND ?2)")),
          cabeceras(p.prepara("SELECT \"Numero\", \"Fecha\", \"Cliente\", \"Documento\", \"Moneda\", \"Descuento PP\", "
                              "\"Gastos\", \"Portes\" FROM \"Cabecera Facturas de Venta\" WHERE \"Numero\" BETWEEN ?1 AND ?2 "
                              "ORDER BY \"Numero\"")),
          lineas(p.prepara("SELECT \"Numero\", \"IVA\", \"RE\", TOTAL(\"Cantidad\" * \"Precio\" * (1 - \"Descuento\" / 100.0)) "
                           "FROM \"Lineas Facturas de Venta\" WHERE \"Numero\" BETWEEN ?1 AND ?2 "
                           "GROUP BY \"Numero\", \"IVA\", \"RE\" ORDER BY \"Numero\""))
    {
    }

    static std::string texto(sqlite3_stmt* s, int i)
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        // sqlite3_column_bytes comes after sqlite3_column_text, so it gives the length of the
        // UTF-8 text; NULL becomes an empty string.
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
    }

    void corre(qint64 desde, qint64 hasta)
    {
        std::unordered_map<qint64, double> iva;
        while (paso(tipos))
            iva[sqlite3_column_int64(tipos, 0)] = sqlite3_column_double(tipos, 1);
        sqlite3_reset(tipos);
        struct Cliente {
            std::string nombre, nif, domicilio, poblacion, provincia, cp;
        };
        // Keyed by customer code, so that each invoice finds its party without another query.
        std::unordered_map<qint64, Cliente> terceros;
        enlaza(clientes, {desde, hasta});
        while (paso(clientes))
            terceros[sqlite3_column_int64(clientes, 0)] = {texto(clientes, 1), texto(clientes, 2), texto(clientes, 3),
                                                           texto(clientes, 4), texto(clientes, 5), texto(clientes, 6)};
        sqlite3_reset(clientes);

        std::vector<std::string> diario, subcuentas;
        char fila[256];
        enlaza(cabeceras, {desde, hasta});
        enlaza(lineas, {desde, hasta});
        // lineas is kept one row ahead: hayLinea says whether its current row is still waiting to
        // be used.
        bool hayLinea = paso(lineas);
        int asiento = 0;
        while (paso(cabeceras)) {
            const qint64 n = sqlite3_column_int64(cabeceras, 0);
            const std::string fecha = texto(cabeceras, 1);
            const qint64 cliente = sqlite3_column_int64(cabeceras, 2);
            const double pp = sqlite3_column_double(cabeceras, 5);
            const double gastos = sqlite3_column_double(cabeceras, 6) + sqlite3_column_double(cabeceras, 7);
            double base = 0, cuotas = 0;
            std::vector<std::pair<double, double>> tramos;
            // Passes over sums whose number has no header; otherwise they would block the match
            // for every later invoice.
            while (hayLinea && sqlite3_column_int64(lineas, 0) < n)
                hayLinea = paso(lineas);
            // Stops on the first row of another invoice and leaves it current for the next header.
            // An invoice without lines takes nothing and keeps base and cuotas at 0.
            while (hayLinea && sqlite3_column_int64(lineas, 0) == n) {
                // The prompt-payment discount lowers the net before tax: 100 with 2 % gives 98,
                // and at 21 % a tax of 20.58.
                const double b = sqlite3_column_double(lineas, 3) * (1 - pp / 100.0);
                const double t = sqlite3_column_double(lineas, 1);
                tramos.push_back({t, b});
                base += b;
                cuotas += b * t / 100.0;
                hayLinea = paso(lineas);
            }
            ++asiento;
            // Expenses and carriage enter untaxed and undiscounted. With 98, 20.58 and 3.50 the
            // customer is debited 122.08, against credits of 101.50 for sales and 20.58 for tax,
            // so the entry balances before each amount is rounded to two decimals.
            const double total = base + cuotas + gastos;
            const auto apunte = [&](const char* cuenta, double debe, double haber) {
                // The date must be yyyy-mm-dd: the offsets 5 and 8 pick month and day, so
                // 2025-06-15 becomes 20250615. The widths add up to 120 characters while no value
                // outgrows its field. fila is copied into the vector, so the next row can reuse
                // it.
                std::snprintf(fila, sizeof fila, " %6d%.4s%.2s%.2s%-12s%-12s%16.2f%16.2f%-25s%8lld%16.2f", asiento,
                              fecha.c_str(), fecha.c_str() + 5, fecha.c_str() + 8, cuenta, "7000001", debe, haber,
                              "Mi Factura", n, base);
                diario.emplace_back(fila);
            };
            char cuenta[16];
            // Pads the code to five digits to make an eight-digit account: customer 42 gives
            // 43000042.
            std::snprintf(cuenta, sizeof cuenta, "430%05lld", cliente);
            apunte(cuenta, total, 0);
            apunte("7000001", 0, base + gastos);
            for (const auto& [t, b] : tramos)
                apunte("4770001", 0, b * t / 100.0);
            const auto c = terceros.find(cliente);
            // A customer not found gets no sub-account row, but the journal rows above stay.
            if (c != terceros.end()) {
                // A precision such as %-30.30s both pads and cuts, which keeps long names and
                // addresses inside their columns; the NIF and postal code are only padded.
                std::snprintf(fila, sizeof fila, " %-12s%-30.30s%-15s%-35.35s%-25.25s%-20.20s%-5s", cuenta,
                              c->second.nombre.c_str(), c->second.nif.c_str(), c->second.domicilio.c_str(),
                              c->second.poblacion.c_str(), c->second.provincia.c_str(), c->second.cp.c_str());
                subcuentas.emplace_back(fila);
            }
        }
        // Both must be reset before the next run can bind a new range to them.
        sqlite3_reset(cabeceras);
        sqlite3_reset(lineas);
        leido += diario.size() + subcuentas.size() + iva.size();
    }
};

}  // namespace

std::vector<std::pair<const char*, Pareja>> exportacion_contable(QSqlDatabase db, Plano& p)
{
    // One instance, and so one set of prepared statements, serves the three ranges; the shared
    // pointer in each plain run keeps it alive.
    auto plano = std::make_shared<ExportacionPlana>(p);
    // Sub-accounts of eight digits: the generated customers' codes reach five.
    CuentasContables cuentas;
    cuentas.nivel = QStringLiteral("8");
    struct Rango {
        const char* operacion;
        const char* desde;
        const char* hasta;
    };
    // The texts are string literals, so the name returned with each pair stays valid after this
    // array is gone.
    const Rango rangos[] = {
        {"accounting export of a month of sales invoices", "2025-06-01", "2025-06-30"},
        {"accounting export of a quarter of sales invoices", "2025-04-01", "2025-06-30"},
        {"accounting export of a year of sales invoices", "2025-01-01", "2025-12-31"},
    };
    std::vector<std::pair<const char*, Pareja>> r;
    for (const Rango& x : rangos) {
        // Resolved here, outside the functions that get run, so the date query is not part of
        // either side's work.
        const auto [desde, hasta] = numeros(db, x.desde, x.hasta);
        r.push_back({x.operacion,
                     {[db, desde, hasta, cuentas] {
                          // The numbers are narrowed to 32 bits for this call, so they have to
                          // fit; the plain side keeps 64.
                          const AsientosContables a =
                              asientos_contables(db, FuenteFacturasVenta, static_cast<std::int32_t>(desde),
                                                 static_cast<std::int32_t>(hasta), cuentas);
                          leido += a.diario.size() + a.subcuentas.size();
                      },
                      [plano, desde, hasta] { plano->corre(desde, hasta); }}});
    }
    return r;
}

}  // namespace tpv::banco
