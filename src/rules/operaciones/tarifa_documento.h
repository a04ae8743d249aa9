#pragma once
// Re-pricing a document's lines at one of the nine sale prices of their articles ("Modificar
// Tarifa"): for each line's article code, the article's "PVP <n>", in the document's currency.
//
// The prices are kept in the principal currency; a stored document keeps its own currency, so a
// price is converted into it through rules/numeros/moneda.h (rounded to that currency's decimals) before
// it goes on a line. Codes are looked up as the article's key compares them (without case or
// accent), all of a document in one query whatever its number of lines.

#include <QSqlDatabase>
#include <QStringList>

#include <optional>
#include <vector>

namespace tpv {

// "La tarifa ha de estar entre 1 y 9."
inline constexpr int ErrorTarifaFueraDeRango = 3521;

// The prices at tariff `tarifa` (1..9) of the articles coded `articulos` (one per grid row, in
// order), in currency `moneda` (1 pesetas, 2 euros: the document's; any other code reads as the
// principal currency, as the screen totals read it): for each code the article's "PVP <tarifa>"
// converted from the principal currency, or nullopt when no article has that code (an empty
// code, a free text line, "ALBARAN5"), when the article's price is empty, or when the file lacks
// that price field.
// Codes may repeat. A tariff outside 1..9 throws ErrorTPV(ErrorTarifaFueraDeRango, "La tarifa ha
// de estar entre 1 y 9."); a database failure throws ErrorTPV. Reads only.
std::vector<std::optional<double>> precios_tarifa(QSqlDatabase db, const QStringList& articulos, int tarifa,
                                                  int moneda);

}  // namespace tpv
