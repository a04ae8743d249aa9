/*
 * Reads the tax slots of a TotalesDocumento by number, counting from 1, and hands back an empty
 * TramoImpuesto when the slot does not exist. The free functions all go through falta, which
 * throws ErrorTPV with ArgumentoNoValido.
 */
#include "rules/totales.h"

#include "base/error.h"

namespace tpv {

namespace {
// Being noreturn, it lets functions that return a value or a reference end in this call without a
// return statement.
[[noreturn]] void falta()
{
    throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("Sin hacer"));
}
}  // namespace

// Both the list's size and RanurasImpuesto bound k, so callers may loop over slots without
// checking the size. With two entries, k = 2 reads iva[1], while k = 0 or 3 gives a default
// TramoImpuesto.
TramoImpuesto TotalesDocumento::ranura_iva(int k) const { return k >= 1 && k <= iva.size() && k <= RanurasImpuesto ? iva[k - 1] : TramoImpuesto{}; }
// Checked against the size of re, not of iva, so one k may be filled there and empty here.
TramoImpuesto TotalesDocumento::ranura_re(int k) const { return k >= 1 && k <= re.size() && k <= RanurasImpuesto ? re[k - 1] : TramoImpuesto{}; }
const QStringList& tipos_documento() { falta(); }
bool es_tipo_documento(const QString&) { falta(); }
TotalesDocumento calcula_totales_documento(QSqlDatabase, const QString&, std::int32_t, const QString&, bool) { falta(); }
const TotalesDocumento& ultimos_totales() { falta(); }
double total_documento(QSqlDatabase, const QString&, std::int32_t, const QString&) { falta(); }
double a_moneda_principal(double, int, bool*) { falta(); }
QString componente_total(QSqlDatabase, const QString&, std::int32_t, const QString&, const QString&) { falta(); }
QString total_documento_moneda(QSqlDatabase, const QString&, std::int32_t, const QString&) { falta(); }
QString tipo_linea(const QString&) { falta(); }
bool es_linea_albaran(const QVariant&) { falta(); }
std::int32_t numero_albaran_linea(const QString&) { falta(); }
QString tipo_albaran_incluido_en(const QString&) { falta(); }
bool tiene_albaranes(QSqlDatabase, const QString&, std::int32_t) { falta(); }
QString suma_importe_tabla(QSqlDatabase, std::int32_t, const QString&, const QString&) { falta(); }
QString suma_precio_horas(QSqlDatabase, std::int32_t, const QString&, const QString&) { falta(); }
void guarda_total_documento(QSqlDatabase, const QString&, std::int32_t) { falta(); }
qint64 guarda_totales_todos(QSqlDatabase) { falta(); }
QList<QPair<std::int32_t, double>> totales_de_tipo(QSqlDatabase, const QString&) { falta(); }

}  // namespace tpv
