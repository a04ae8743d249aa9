#pragma once
// The article-line loader's rules, kept out of the windows: what a code typed or scanned into
// the code cell of a document line stands for, and what the line of that article holds for a
// party (description, cost, quantity, price, discount, tax rate, the offer's message line and
// the article's line-entry flags). Every document window (tickets now; invoices, notes and
// purchases later) calls the same rules, configured by a small policy; the grid side
// (documents/cargador_lineas.h) writes what comes back into the window's cells.
//
// A code is resolved in this order: a scale label (when labels are on), the article whose
// "Referencia" it is, then the lowest article that has it as an extra barcode ("Articulos por
// Codigos de Barras"), and in purchases the lowest article whose "Referencia Proveedor" it is
// (the code on the supplier's own delivery note). The line of a found article is priced from the party's tariff, then its
// offer when in force (fixed price, quantity deal, discount), then the tax when prices include
// it; a scale label's own price replaces all of that. The offer rule is applied again whenever
// the line's quantity changes (`reprecia_linea`), so a deal is never applied twice and a
// quantity that falls below it gets the ordinary price back.
//
// An exempt party ("E") pays no tax: the rate is 0 and the price is not raised. In a sale, an
// article whose tax type does not exist is refused (ErrorTPV with a message for the operator),
// never taxed at a made-up rate. A purchase line of such an article carries no tax (0 and 0) and
// stays usable: the supplier's invoice says what was charged, and the rates are typed from it.
//
// A purchase line is priced at the article's last purchase price ("Ultimo Precio Compra"), never
// at a tariff nor an offer; its quantity starts at the article's "Minimo Comprar" (1 when it has
// none) and any quantity below it, a negative one included, is raised to it without a word;
// purchases give no stock warning.
//
// Nothing here writes to the database; everything runs on the connection given.

#include "rules/maestros/etiqueta_balanza.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// How a document window's lines are priced and filled.
struct PoliticaArticulo {
    QString campo_coste = QStringLiteral("Precio Medio Compra");  // the article field of the line's cost
    bool con_impuesto = true;  // unit prices include tax (tickets)
    // A repeated article adds to an earlier line of it; "OpcionesTPV"/"NoAcumularCantidades"
    // "Si" switches it off in every window. Scale labels never accumulate.
    bool acumula = true;
    // The line takes the article's "Descripcion Corta" (a ticket's narrow line); else its
    // "Descripcion".
    bool descripcion_corta = true;
    // A code may be a scale label, whose price includes tax: only where prices include it.
    bool etiquetas_balanza = true;
    // The article's "Preguntar Precio" and "Modificar Descripcion" decide which of the line's
    // cells the operator types and where the cursor goes after the code (tickets). Where every
    // cell is typed (invoices) they decide nothing.
    bool banderas_articulo = true;
    // The line's price is its cost (the policy's cost field): no tariff, no offer, no offer's
    // message (purchases).
    bool precio_de_coste = false;
    // The minimum quantity is "Minimo Comprar" and raises every quantity below it, negatives
    // included (purchases have no refund lines); else "Minimo Vender", which leaves refunds as
    // typed.
    bool minimo_comprar = false;
    // The stock warning of a sale that leaves the stock below its minimum.
    bool aviso_stock = true;
    // A code no article nor barcode has may be an article's "Referencia Proveedor".
    bool referencia_proveedor = false;
};

// The policy of sales invoices and notes: prices without tax, the cost from the last purchase
// price, the full description, no scale labels, every repeated article on a line of its own.
PoliticaArticulo politica_articulo_factura();
// The policy of the purchase documents (supplier orders, purchase delivery notes, invoices and
// notes): the invoice's, with price and cost the last purchase price, the minimum purchase
// quantity, no stock warning, a missing tax type taxed 0 and 0, and supplier references.
PoliticaArticulo politica_articulo_compra();

// The party the lines are for: its price tariff, its discount group and its tax regime.
struct ParteLinea {
    int tarifa = 1;           // 1..9; any other value prices with tariff 1
    int grupo_descuento = 0;  // 0..9: the first digit of the discount table's cell
    QString impuestos = QStringLiteral("I");  // "E" exempt, "I" ordinary, "R" with recargo
};

// What a typed code stands for.
struct CodigoResuelto {
    QString articulo;  // the article's "Referencia"; the code itself when no article matched
    bool existe = false;  // an article of that "Referencia" exists
    std::optional<double> precio_balanza;  // a scale label: the label's price, tax included
};

// Resolves a typed code: a scale label of `balanza` (its reference part), else the article of
// that "Referencia", else the lowest existing article with that extra barcode
// (codigos_barras.h), and with `referencia_proveedor` the lowest article with that "Referencia
// Proveedor". A code that is none of these comes back unchanged with `existe` false; a scale
// label whose reference part is no article comes back as that part, not found, its price lost.
// Throws ErrorTPV when the label layout cannot be applied to a code of its length (see
// etiqueta_balanza.h) and on database failures.
CodigoResuelto resuelve_codigo(QSqlDatabase db, const QString& codigo, const FormatoBalanza& balanza,
                               bool referencia_proveedor = false);
// The "Referencia" of the lowest article whose "Referencia Proveedor" is `codigo` (compared
// without case, through its index "ART_ZRPRO"); empty when none has it or `codigo` is empty.
QString articulo_de_referencia_proveedor(QSqlDatabase db, const QString& codigo);

// The fields of "Articulos" line entry reads.
struct ArticuloLinea {
    QString referencia;
    QString descripcion;        // "Descripcion": display and the stock warning's title
    QString descripcion_corta;  // "Descripcion Corta": the line's description
    double coste = 0;           // the policy's cost field
    std::array<double, 9> pvp{};  // "PVP 1" .. "PVP 9", before tax
    std::int32_t tipo_impuesto = 0;
    std::int32_t oferta = 0;
    int tabla_descuento = 0;    // the article's discount group, 0..9
    double minimo_vender = 0;   // 0: no minimum
    double minimo_comprar = 0;  // "Minimo Comprar": the least a purchase line takes; 0 no minimum
    bool avisar_stock = true;   // not "No Avisar Stock"
    bool preguntar_precio = false;
    bool modificar_descripcion = false;
    bool bascula = false;       // "Articulo Bascula"
    double stock = 0;
    double stock_minimo = 0;

    // The step a repeated entry adds: the minimum sale quantity, 1 when there is none.
    double paso() const { return minimo_vender != 0 ? minimo_vender : 1; }
    // The quantity a new line of the article starts with under `politica`.
    double paso(const PoliticaArticulo& politica) const
    {
        const double m = politica.minimo_comprar ? minimo_comprar : minimo_vender;
        return m != 0 ? m : 1;
    }
};

// The article of that "Referencia"; nullopt when there is none. A field an older file lacks
// reads as empty.
std::optional<ArticuloLinea> lee_articulo_linea(QSqlDatabase db, const QString& referencia,
                                                const PoliticaArticulo& politica = {});

// The loaded line.
struct LineaCargada {
    double cantidad = 0;   // the quantity given (raised to a purchase minimum), or the article's step
    double precio = 0;     // unit price (with tax when the policy says), principal currency decimals
    double descuento = 0;  // the discount table's percent for the party and the article
    double iva = 0;        // tax rate, percent; 0 for an exempt party
    double recargo = 0;    // the tax type's recargo for a party "R"; 0 otherwise (tickets store none)
    bool oferta_en_vigor = false;
    std::optional<QString> mensaje;  // the offer's message line, to add below the line
    bool aviso_stock = false;        // the sale leaves the stock below its minimum
};

// The tax a line of an article carries for a party, by the party's regime: an exempt party
// ("E") pays none, one with recargo de equivalencia ("R") the tax type's IVA and its recargo,
// any other ("I" included) the IVA alone. Prices that include tax include the IVA only; the
// recargo is kept beside it. Throws ErrorTPV ("El tipo de impuesto N del artículo R no
// existe.") when the tax type `tipo_impuesto` does not exist, whatever the regime, and on
// database failures.
struct ImpuestoArticulo {
    double iva = 0;      // percent
    double recargo = 0;  // percent
};
ImpuestoArticulo impuesto_articulo(QSqlDatabase db, std::int32_t tipo_impuesto, const QString& referencia,
                                   const QString& regimen);
// The same for the article of that "Referencia", from its "Tipo Impuesto"; nullopt when there is
// no such article.
std::optional<ImpuestoArticulo> impuesto_articulo(QSqlDatabase db, const QString& referencia, const QString& regimen);

// The line of `articulo` for the party on the day `fecha`, with the quantity given (a quantity
// typed beforehand) or the article's step. `precio_balanza`: a scale label's price, which
// replaces tariff, offer and tax. Throws ErrorTPV when the article's tax type does not exist
// ("El tipo de impuesto N del artículo R no existe.") and on database failures.
// With the purchase policy a missing tax type gives 0 and 0 instead.
LineaCargada carga_linea(QSqlDatabase db, const ArticuloLinea& articulo, const ParteLinea& parte,
                         const PoliticaArticulo& politica, std::optional<double> cantidad, const QDate& fecha,
                         std::optional<double> precio_balanza = std::nullopt);

// The unit price of a line of the article after its quantity changed to `cantidad`: the whole
// rule again (tariff, offer, tax) when the article's offer is in force on `fecha`; nullopt when
// the price must stay as the line has it (no offer in force, a price the operator types, an
// article sold by scale label). Throws as `carga_linea`.
std::optional<double> reprecia_linea(QSqlDatabase db, const ArticuloLinea& articulo, const ParteLinea& parte,
                                     const PoliticaArticulo& politica, double cantidad, const QDate& fecha);

// Whether selling `cantidad` (rounded to the quantity decimals) leaves the article's stock below
// its minimum, and the article warns. Exactly at the minimum is no warning.
bool avisa_stock(const ArticuloLinea& articulo, double cantidad);
// The same where `politica` gives the warning at all (never in purchases).
bool avisa_stock(const ArticuloLinea& articulo, double cantidad, const PoliticaArticulo& politica);

// The quantity a typed one becomes: raised to the article's minimum sale quantity when below it.
// A refund (a negative quantity) is left as typed.
double cantidad_minima(const ArticuloLinea& articulo, double cantidad);
// The same under `politica`: with `minimo_comprar`, raised to "Minimo Comprar" when below it,
// a negative quantity too.
double cantidad_minima(const ArticuloLinea& articulo, double cantidad, const PoliticaArticulo& politica);

// ---- a code where a number was awaited
// A scanner types an article's code and Enter into whatever cell is current, and after a size
// and colour that is the line's quantity, or its price. A text left with Enter in such a cell is
// a code, not a number, when it does not read as a number (letters, and whatever else a code
// holds beside them), or when it has more whole digits than a quantity or a price can have:
// those fields keep a single's seven significant digits, while every shop barcode (EAN-8, UPC,
// EAN-13, a scale label, ITF-14) has eight digits or more. So "3" and "2,5" stay quantities, and
// a scanned "8412345678905" or "TIJ001" is an article's code.
inline constexpr int CifrasEnterasNumero = 7;
// Whether the text reads as the number a cell takes: empty and "-" are 0.
bool es_numero_tecleado(const QString& texto);
bool es_codigo_en_numero(const QString& texto);

// ---- a scanner told from a person
// Short article codes ("1001", "2002", "7501234") read as numbers, so in a cell that takes a
// number the pace of the keys tells a scan from typing. A scanner sends a code and its Enter as
// one burst: at its factory settings its characters come a few milliseconds apart (a USB one a
// key report per poll, 1 to 8 ms; scanners that can be slowed down for old hosts add 0 ms by
// default), and a wireless one over Bluetooth keeps 12 ms between key reports, 35 to 50 ms for
// slow hosts. A person's keys come 100 ms apart and more even typing fast (120 words a minute is
// 100 ms a key), and the Enter after a number later still. Keys that carry no time of their own
// (sent by a program) came with no pause.
inline constexpr quint64 PausaEscaner = 80;  // ms, the longest gap between two keys of one scan
// Whether a key stamped `despues` came after one stamped `antes` (ms) with a longer gap than
// `PausaEscaner`. Stamps are compared modulo 2^32: the X server stamps keys with 32 bits of
// milliseconds, which wrap every 49.7 days of its uptime, and a burst across the wrap is still a
// burst. A clock that went back is a pause.
bool pausa_entre_teclas(quint64 antes, quint64 despues);
// Whether the keys pressed at `instantes` (ms, in the order they came; the last is the Enter that
// ended them) came at a scanner's pace: one character at least before the Enter, and no pause
// (`pausa_entre_teclas`) between two of them.
bool al_ritmo_de_escaner(const std::vector<quint64>& instantes);
// A burst that came after other keys in the same box (a person's digits, a correction, a
// selection) is a code only with this many characters or more: a person's last digit or two and
// their Enter often come as fast as a scan.
inline constexpr int CaracteresCodigoTrasTeclas = 3;

// ---- sizes and colours
// An article has sizes when it has rows in "Articulos por Tallas"; each row is one size and
// colour it is kept in (either may be empty). A line of the article carries the size and colour
// of one of its rows, or neither: anything else would move the stock of a size and colour the
// article does not have (rules/existencias/existencias.h creates the row it misses). Sizes and colours
// compare as the column's collation does (without case), as the stock service finds them.

bool tiene_tallas(QSqlDatabase db, const QString& articulo);
// Why `talla`, typed before its colour, cannot go on a line of `articulo`: empty when it is empty
// or the size of one of the article's rows, whatever its colour.
QString motivo_talla(QSqlDatabase db, const QString& articulo, const QString& talla);
// Why a line of `articulo` cannot carry `talla` and `color`: empty when both are empty or one of
// the article's rows has both.
QString motivo_talla_color(QSqlDatabase db, const QString& articulo, const QString& talla, const QString& color);

}  // namespace tpv
