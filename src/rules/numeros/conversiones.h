#pragma once
// Display formatting and reading back of what the operator typed.
//
// Every window, listing and printout shows numbers, dates and yes/no values through `formatea`
// and reads typed text back through the `a_*` conversions. Separators come from the program's
// own number format (`formato_numerico()`); the decimals of each kind come from the company
// options in `vp()`, read on every call. Rounding is half away from zero on the value as the
// operator sees it in decimal (1,005 -> 1,01).

#include "base/ajustes.h"
#include "data/valores.h"  // FechaVacia

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace tpv {

// Display kinds of `formatea`. 1 and 2 are also the currency codes of "Moneda" and
// `MonedaPrincipal`, so a document's currency can be passed straight through.
enum TipoFormato : int {
    Pesetas = 1,         // DecimalesPesetas
    Euros = 2,           // DecimalesEuros
    Cantidades = 3,      // DecimalesCantidades
    Descuento = 4,       // DecimalesDescuento
    TotalDocumento = 5,  // DecimalesTotal
    Tasa = 9,            // two decimals always, up to six when significant
    CodigoPostal = 99,   // whole numbers zero-padded to five digits
};

// The display text of a value.
//  - invalid or null: "";  text: unchanged;  Boolean: "Si" / "No";
//  - date (QDate or QDateTime): "" for the empty date (`es_fecha_vacia`), else "dd-MM-yyyy";
//  - whole number (16/32/64-bit): its digits, no grouping; with kind 99 at least five digits;
//  - single or double (currency arrives as double):
//      no kind: a whole value grouped ("1.250"), otherwise general form, ungrouped, up to
//               15 significant digits for a double and 7 for a single ("2,5", "166,386");
//      1..5:    grouped with the decimals of the kind;
//      9:       grouped, two to six decimals;
//      other:   grouped, no decimals;
//  - anything else (a byte ...): its digits.
QString formatea(const QVariant& valor, std::optional<int> tipo = std::nullopt);

// `valor` rounded as `formatea` shows a double of kind `tipo`, without going through the text:
// the decimals of the kind for Pesetas to TotalDocumento, six for Tasa, none for any other kind.
// What reading the shown text back gives, so that an amount is worked on as it is shown.
double redondea_como(double valor, int tipo);

// A number kept in a single-precision field ("Simple"), which the value layer hands over as the
// decimal stored (valores.h):
//  - with a kind, as `formatea` shows a double of that kind;
//  - without one, as `formatea` shows it but in the general form with at most the 7
//    significant digits such a field keeps, so that a rate, margin or measure shows as it always
//    has (166,386; 33,3333333333 shows 33,33333), and never fewer decimals than cents, so that
//    an amount of money kept in such a field shows its cents (300000,01; 12345678,99).
// A value that is no real number is shown as `formatea` shows it.
QString formatea_simple(const QVariant& valor, std::optional<int> tipo = std::nullopt);
// A stored value of a field of type `campo`, as shown: a single-precision field through
// `formatea_simple`, any other through `formatea`.
QString formatea_campo(const QVariant& valor, TipoCampo campo, std::optional<int> tipo = std::nullopt);

// Conversions of typed text. Blanks around the number are allowed, a sign before or after the
// digits, the decimal separator marks the decimals and the thousands separator is skipped
// wherever it stands ("1.250,5" is 1250,5; "1.5" is 15). An empty text gives 0.
// Unreadable or out-of-range text gives 0 from a_doble, a_simple, a_entero and a_largo.
// The whole-number conversions round a fraction to the even neighbour ("2,5" -> 2, "3,5" -> 4).
double a_doble(const QString& texto);
float a_simple(const QString& texto);  // also: "-" gives 0, a leading "--" is dropped ("--5" is 5)
// What the operator typed in the box of a real field, with the rules of a_simple ("-" gives 0, a
// leading "--" is dropped) but read in double, so that it is the decimal typed: "300000,01"
// keeps its cents, which a single would lose.
double a_numero(const QString& texto);
std::int16_t a_entero(const QString& texto);
std::int32_t a_largo(const QString& texto);
// Throws ErrorTPV 13 on unreadable text and 6 outside 0..255.
std::uint8_t a_byte(const QString& texto);

// True when the text reads as a number with the rules above (an empty text is not a number).
bool es_numerico(const QString& texto);

// A number kept in the settings store, whatever the number format in use when it was written:
// "," and "." both mark the decimals ("166.386" and "166,386" are the same rate; "150.5" is
// 150,5). Settings numbers are not grouped; only a text holding both marks is read with the
// earlier kind as thousands ("1.000,5" and "1,000.5" are 1000,5). Blanks around the number and
// a sign before or after it are allowed. nullopt for an empty or unreadable text. Every number
// read from the settings store goes through here.
std::optional<double> numero_de_ajuste(const QString& texto);
std::optional<double> lee_ajuste_numero(ClaveAjuste clave);

// Dates are written day before month, separated by "-" or "/": "d-m-yyyy", "d-m-yy" (years
// 30..99 are 1930..1999, 00..29 are 2000..2029) or "d-m" (the current year). Blanks around the
// text are allowed. `lee_fecha` gives nullopt for anything else, the empty text included.
std::optional<QDate> lee_fecha(const QString& texto);
// The empty text (or only blanks) gives FechaVacia; unreadable text throws ErrorTPV 13.
QDate a_fecha(const QString& texto);

// The code at the head of a "code - name" text: the characters before the first "-", read as
// a_largo reads ("12 - Tienda centro" -> 12). Throws ErrorTPV 5 when the text holds no "-" or
// begins with it.
std::int32_t codigo_de_lista(const QString& texto);

// Drops the trailing part in parentheses of a dual-currency display: for a text ending in ")",
// everything from the first "(" on, and the blanks left before it ("1.250,75 (7,52)" ->
// "1.250,75"). Any other text comes back unchanged.
QString quita_parentesis(const QString& texto);

// The sign of currency picture `numero` as the general options number them: 1 "€", 2 "Pts",
// 3 "$", 4 "US$", 5 "Bs", 6 "Gs", 7 "R$", 8 "S/"; "" for 9 ("Ninguno") and any other number.
QString simbolo_moneda(int numero);

}  // namespace tpv
