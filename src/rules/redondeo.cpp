/*
 * Rounds doubles through their decimal digits instead of by binary scaling, and registers the same
 * function for SQL, so queries and C++ code round alike.
 */
#include "rules/redondeo.h"

#include "data/conexion.h"
#include "rules/decimal.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tpv {

namespace {

// Significant digits of a double as the operator sees it.
constexpr int CifrasDoble = 15;

void redondea_sql(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A missing or null second argument rounds to whole units.
    const int n = argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, redondea(sqlite3_value_double(argv[0]), n));
}

}  // namespace

double redondea(double valor, int decimales)
{
    // Infinities, NaN and zero go back before any text is built from them.
    if (!std::isfinite(valor) || valor == 0)
        return valor;
    // A negative count of decimals acts as 0 and one above 15 as 15.
    const int n = std::clamp(decimales, 0, CifrasDoble);
    detalle::Decimal d = detalle::decimal_de(valor, CifrasDoble);
    detalle::redondea(d, n);
    std::string texto = d.negativo ? "-" : "";
    texto += d.entero.empty() ? "0" : d.entero;
    if (!d.fraccion.empty())
        texto += "." + d.fraccion;
    double r = 0;
    // from_chars ignores the locale, so the point written above is read as the decimal mark
    // everywhere.
    std::from_chars(texto.data(), texto.data() + texto.size(), r);
    return r == 0 ? 0.0 : r;  // no negative zero
}

bool registra_redondeo(sqlite3* db)
{
    constexpr int marcas = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // SQLite keeps one entry per argument count, so both call forms need their own.
    return sqlite3_create_function_v2(db, "redondea", 1, marcas, nullptr, redondea_sql, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "redondea", 2, marcas, nullptr, redondea_sql, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

void instala_reglas_sql()
{
    anade_funciones_conexion(&registra_redondeo);
}

}  // namespace tpv
