#include "rules/numeros/redondeo.h"

#include "rules/numeros/decimal.h"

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
    const int n = argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, redondea(sqlite3_value_double(argv[0]), n));
}

}  // namespace

// Powers of ten held exactly.
constexpr double Potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

double redondea(double valor, int decimales)
{
    if (!std::isfinite(valor) || valor == 0)
        return valor;
    const int n = std::clamp(decimales, 0, CifrasDoble);
    // Away from a half the nearest whole number of units is the rounded value, whatever digit
    // the decimal form shows beyond them; and the quotient of two exact whole numbers is the
    // double nearest the decimal, as reading its text gives. The margin is far wider than the
    // error of the product and of the 15 significant digits below 1e9 units.
    const double unidades = valor * Potencias[n];
    if (std::fabs(unidades) < 1e9) {
        const double parte = unidades - std::floor(unidades);
        if (std::fabs(parte - 0.5) > 1e-5) {
            const double r = std::nearbyint(unidades) / Potencias[n];
            return r == 0 ? 0.0 : r;
        }
    }
    detalle::Decimal d = detalle::decimal_de(valor, CifrasDoble);
    detalle::redondea(d, n);
    std::string texto = d.negativo ? "-" : "";
    texto += d.entero.empty() ? "0" : d.entero;
    if (!d.fraccion.empty())
        texto += "." + d.fraccion;
    double r = 0;
    std::from_chars(texto.data(), texto.data() + texto.size(), r);
    return r == 0 ? 0.0 : r;  // no negative zero
}

bool registra_redondeo(sqlite3* db)
{
    constexpr int marcas = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(db, "redondea", 1, marcas, nullptr, redondea_sql, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "redondea", 2, marcas, nullptr, redondea_sql, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

}  // namespace tpv
