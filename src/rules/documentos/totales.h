#pragma once
// The totals of a stored document: the one definition of what a document adds up to, read by
// printing, HTML, the search list, invoicing runs, the cash close, listings and statistics.
//
// A document is its header row ("Cabecera " + type) and its lines ("Lineas " + type, in "Linea"
// order). Per ordinary line: importe = quantity x price (each rounded to its decimals), the line
// discount, the net; the net enters the tax group of its IVA rate and of its RE rate. A line
// "ALBARAN<n>" of an invoice or note brings in the lines of that delivery note (sales notes for
// sales invoices and notes, purchase notes for purchase ones) and its prompt-payment amount; in
// any other type (quotes, pro formas, orders, delivery notes, tickets) it is an ordinary line, so
// a delivery note never brings in another and references cannot chain. Then the
// prompt-payment discount, the bases and taxes of every rate, expenses, carriage, the total and
// the agent's commission.
//
// Arithmetic is in double precision; rounding is `redondea` (rules/numeros/redondeo.h) to the decimals
// of the document's currency and of each kind, where the figures are rounded. Every rate counts:
// the first five of each kind are the slots that printing shows, but a document with more rates
// still adds the tax of all of them. A base that carries RE but is no IVA base is added to the
// tax base once. A line with neither IVA nor RE is tax-free: it counts in the gross, the net and
// the total, but not in the taxable base, nor in a commission taken on that base; its amount
// after the prompt-payment discount is kept apart (`base_exenta`). Quantities keep their
// decimals.
//
// The figures are in the document's own currency ("Moneda"); an included delivery note kept in
// the other currency is converted into it before it is added. `componente_total` and
// `total_documento_moneda` give figures in the principal currency, as display text.
//
// Delivery-note references that lead back to a document already being totalled throw
// ErrorTPV (`ErrorAlbaranCircular`) with a clear message instead of recursing; since a delivery
// note brings in nothing, stored documents cannot form one, and the check only guards.
//
// Every header table carries the field "Total Documento" (Double): the document's total in its
// own currency, kept by `guarda_total_documento`, which every save, conversion, invoicing,
// import or deletion of lines calls inside its transaction. Lists sort and filter on it; the
// engine stays the one definition.
//
// `esquema` below names another company file attached to the connection under an alias the
// program made (data layer); empty for the company file of the connection itself.

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>

namespace tpv {

struct CabeceraDocumento;

// The error of a delivery-note reference that leads back to a document being totalled.
inline constexpr int ErrorAlbaranCircular = 3102;

// The slots that print per document: the first five rates of each kind.
inline constexpr int RanurasImpuesto = 5;

// The field of every header table that keeps the document's total.
inline constexpr const char* CampoTotalDocumento = "Total Documento";

// One tax rate of a document: the rate in percent, the base of its lines after every discount,
// and its tax (base x rate / 100, not rounded).
struct TramoImpuesto {
    double tipo = 0;
    double base = 0;
    double cuota = 0;
};

// Every figure of one document, in its own currency.
struct TotalesDocumento {
    bool existe = false;  // false when no header has that number (every figure 0)
    int moneda = 0;       // the header's "Moneda": 1 pesetas, 2 euros
    double suma_bruto = 0;
    double dtos_lineales = 0;
    double porcentaje_dto_pp = 0;
    double importe_dto_pp = 0;
    double suma_neto = 0;       // bruto - line discounts - prompt-payment amount
    double base_imponible = 0;  // the IVA bases, plus RE bases that are no IVA base
    double base_exenta = 0;     // the net of the tax-free lines (no IVA, no RE), after every discount
    double gastos = 0;
    double portes = 0;
    double importe_iva = 0;  // not rounded
    double importe_re = 0;   // not rounded
    double total = 0;        // rounded to the currency
    double comision = 0;     // rounded to the currency
    // Every rate in the order first met (delivery notes' lines where the note's line stands);
    // the first `RanurasImpuesto` of each are the printed slots.
    QList<TramoImpuesto> iva;
    QList<TramoImpuesto> re;

    // The printed slot k (1 to 5) of each kind; a slot that no rate fills is all zeros.
    TramoImpuesto ranura_iva(int k) const;
    TramoImpuesto ranura_re(int k) const;
};

// The header fields the engine reads ("Moneda", "Descuento PP", "Gastos", "Portes", "Comision",
// "Aplicar Comision"); a field an older file lacks counts as 0.
struct CabeceraTotales {
    int moneda = 0;
    double descuento_pp = 0;
    double gastos = 0;
    double portes = 0;
    double comision = 0;
    bool comision_total = false;  // "Aplicar Comision" is "Total": the commission is on the total
};

// One line as the engine reads it ("Articulo", "Cantidad", "Precio", "Descuento", "IVA", "RE").
struct LineaTotales {
    QString articulo;
    double cantidad = 0;
    double precio = 0;  // tax included in tickets, excluded in every other type
    double descuento = 0;
    double iva = 0;
    double re = 0;
};

// The header fields the engine reads, from a document's header (rules/documentos/documento.h).
CabeceraTotales cabecera_totales(const CabeceraDocumento& c);

// The amounts of one ordinary line in currency `moneda`: quantity (at its decimals) x price (at
// the currency's), the line discount and the net, none of them rounded.
struct ImporteLinea {
    double importe = 0;
    double dto = 0;
    double neto = 0;
};
ImporteLinea importe_linea(const LineaTotales& linea, int moneda);

// A delivery note held in memory, for a document in memory whose line "ALBARAN<n>" takes it in:
// its header (its currency and prompt-payment percent count) and its lines in "Linea" order.
// With `importe_dto_pp`, that amount is the note's prompt-payment discount in place of what its
// percent gives (a note known only from the rows shown of it).
struct AlbaranTotales {
    std::int32_t numero = 0;
    CabeceraTotales cabecera;
    QList<LineaTotales> lineas;
    std::optional<double> importe_dto_pp;
};

// The totals of a document of type `tipo` from a header and lines (in "Linea" order) held in
// memory: the figures `calcula_totales_documento` gives once they are stored. What a window shows
// while the document is being entered. A line that stands for a whole delivery note brings in the
// note of that number from `albaranes` as a stored note would be brought in (its own lines
// "ALBARAN<n>" bring nothing); a note not among them adds nothing.
TotalesDocumento totales_de_lineas(const QString& tipo, const CabeceraTotales& cabecera,
                                   const QList<LineaTotales>& lineas, const QList<AlbaranTotales>& albaranes = {});

// The document types that have a header and a line table ("Tickets de Venta", "Facturas de
// Venta", ..., "Notas de Compra").
const QStringList& tipos_documento();
bool es_tipo_documento(const QString& tipo);

// The totals of document `numero` of type `tipo`. With `destacado`, the first line (by "Linea")
// is left out unless it is a delivery-note line. A missing header gives `existe` false and zeros;
// a field that an older file lacks counts as 0. Database failures and circular delivery-note
// references throw ErrorTPV; a type that is not a document type gives zeros.
TotalesDocumento calcula_totales_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero,
                                           const QString& esquema = {}, bool destacado = false);

// The document's total in its own currency (`calcula_totales_documento(...).total`).
double total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema = {});

// An amount kept in currency `moneda` (1 pesetas, anything else euros) in the principal currency
// (vp().MonedaPrincipal, RelacionMonedas). `valido`, when given, is set false (and 0 returned)
// when the principal currency is neither pesetas nor euros.
double a_moneda_principal(double importe, int moneda, bool* valido = nullptr);
// The same rounded as display kind `tipo` shows it (conversiones.h `redondea_como`): the figure a
// component's text stands for, as a number. 0 when the principal currency is neither.
double cifra_principal(double importe, int moneda, int tipo);

// One named figure of the document as display text in the principal currency: "Suma Bruto",
// "Dtos. Lineales", "Importe Dto. PP", "Suma Neto", "Base Imponible", "Importe IVA",
// "Importe RE", "Gastos", "Portes", "Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 7%",
// "IVA 16%", "RE 0.5%", "RE 1%", "RE 4%", "Total", "Total Destacado"; any other name gives the
// total. "Total" has the decimals of document totals, every other name those of the principal
// currency; "" when the principal currency is neither pesetas nor euros. A database failure
// throws; a missing document gives zero.
QString componente_total(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& nombre,
                         const QString& esquema = {});
// The sales agent's commission of the document in the principal currency, rounded to its
// decimals as its text shows it; 0 for a document that does not exist or a principal currency
// that is neither pesetas nor euros.
double comision_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema = {});
// The sales agent's commission of the document, as display text in the principal currency.
QString total_documento_moneda(QSqlDatabase db, const QString& tipo, std::int32_t numero,
                               const QString& esquema = {});

// One named figure of totals already computed, as `componente_total` shows it (for "Total
// Destacado", `t` must be the totals computed without the first line); the commission as
// `total_documento_moneda` shows it.
QString texto_componente(const TotalesDocumento& t, const QString& nombre);
// The same figure as a number, as reading that text back gives it.
double cifra_componente(const TotalesDocumento& t, const QString& nombre);
QString texto_comision(const TotalesDocumento& t);
// Any amount of the document `t` (in its own currency) as the components show theirs.
QString texto_importe(const TotalesDocumento& t, double importe);

// The set form of the engine: the totals of every document of type `tipo`, handed to `visita`
// in key order, from one query over the headers and one over the lines (each in key order, the
// lines by "Linea"), not two queries per document. The figures are those
// `calcula_totales_documento` gives one by one, `destacado` included; delivery notes that lines
// bring in are read as the engine reads them. Listings, statistics and the whole-table forms of
// calculated fields use it. Throws as the engine does; a type that is not a document type, or a
// file without its header table, visits nothing.
void recorre_totales(QSqlDatabase db, const QString& tipo,
                     const std::function<void(std::int32_t, const TotalesDocumento&)>& visita,
                     bool destacado = false);
// The same with each document's cost beside its totals, from the same reads: the sum of
// "Cantidad" x "Coste" over its lines, in "Linea" order, leaving out the lines that stand for a
// delivery note (those the type brings in); a line with either field null adds nothing.
void recorre_totales_coste(QSqlDatabase db, const QString& tipo,
                           const std::function<void(std::int32_t, const TotalesDocumento&, double)>& visita);
// The same for the documents numbered `desde` to `hasta`, both included (none when `desde` is
// above `hasta`): that stretch of the header and line key indexes, the bounds bound as values.
void recorre_totales_rango(QSqlDatabase db, const QString& tipo, std::int32_t desde, std::int32_t hasta,
                           const std::function<void(std::int32_t, const TotalesDocumento&)>& visita);

// The same for the documents that the query `numeros` chooses, in file `esquema`: `numeros` is a
// SELECT of one column, the document numbers ("SELECT M.\"Numero\" FROM ... AS M WHERE ..."), its
// values `valores`, bound wherever it is used; no value is ever joined into it. The headers and
// the lines are each read once, in key order, restricted to those numbers: two queries for the
// whole selection. With each document the visitor gets the header fields `campos` in order (a
// field the file lacks reads as null). Delivery notes that lines bring in are read from the same
// file. What statistics and documents tabs use for figures the headers do not keep (the agent's
// commission, the taxable base).
void recorre_totales_seleccion(QSqlDatabase db, const QString& tipo, const QString& numeros,
                               const QVariantList& valores, const QString& esquema, const QStringList& campos,
                               const std::function<void(std::int32_t, const TotalesDocumento&, const QVariantList&)>& visita);

// ---------------------------------------------------------------- delivery-note lines

// "albaran" when the article text stands for a whole delivery note (seven characters or more,
// beginning exactly "ALBARAN" or "Albaran"), else "normal".
QString tipo_linea(const QString& articulo);
// The same question for any value; a null value is an ordinary line.
bool es_linea_albaran(const QVariant& articulo);
// The delivery-note number of such a line: the characters after the seventh read as a whole
// number (empty or not a number gives 0).
std::int32_t numero_albaran_linea(const QString& articulo);
// The delivery-note type that lines "ALBARAN<n>" of documents of type `tipo` refer to:
// "Albaranes de Venta" for sales invoices and notes, "Albaranes de Compra" for purchase invoices
// and notes, "" for every other type and any name that is no type (such a line is ordinary).
QString tipo_albaran_incluido_en(const QString& tipo);
// True when the stored document has such a line ("Lineas " + type as `tabla_lineas`). Throws on
// a database failure.
bool tiene_albaranes(QSqlDatabase db, const QString& tabla_lineas, std::int32_t numero);

// ---------------------------------------------------------------- amounts of one row

// The "Importe" of the row of `tabla` whose key (the first field of its first index) is `clave`,
// rounded to its own currency and shown in the principal currency; zero when no row has it, ""
// when the principal currency is neither pesetas nor euros. Only catalogue tables are read.
QString suma_importe_tabla(QSqlDatabase db, std::int32_t clave, const QString& tabla, const QString& esquema = {});
// The same with "Precio" (rounded to its currency) x "Horas".
QString suma_precio_horas(QSqlDatabase db, std::int32_t clave, const QString& tabla, const QString& esquema = {});

// ---------------------------------------------------------------- the kept total

// Writes "Total Documento" of the header from the engine (nothing when there is no header, or
// the file lacks the field). Runs inside the caller's transaction; throws on failure.
void guarda_total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero);
// The same with the total already worked out by the engine (`totales_de_lineas` over the header
// and lines just stored, as they read back), for a save that has them in hand.
void guarda_total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, double total);
// Writes "Total Documento" of every header of one document type, or of every type, in one
// transaction; the structure upgrade and the generator call them. Return the headers written.
qint64 guarda_totales_tipo(QSqlDatabase db, const QString& tipo);
qint64 guarda_totales_todos(QSqlDatabase db);
// The SQL expression (in parentheses) of the kept total of the header row `alias` of type `tipo`
// in the principal currency, not rounded; NULL when the principal currency is neither pesetas nor
// euros, or the header keeps no total. Its values (the principal currency and the exchange rate
// of the global variables) are appended to `valores` in the order of its "?": the text holds
// none. The file's header table must exist.
QString sql_total_principal(QSqlDatabase db, const QString& tipo, const QString& alias, QVariantList& valores);
// The engine's total of a document in the principal currency, for a header that keeps none;
// NULL when the document does not exist or the principal currency is neither pesetas nor euros.
QVariant total_principal_motor(QSqlDatabase db, const QString& tipo, std::int32_t numero);

// The documents of type `tipo` dated from `desde` to `hasta`, both days included: how many, and
// the sum of their totals in the principal currency, each at the decimals of document totals as
// the lists show it. One aggregate over that range of the headers' date index and the totals they
// keep; a header whose total was never kept is totalled by the engine. `total` is NULL when the
// principal currency is neither pesetas nor euros. Throws ErrorTPV when the file lacks the header
// table or a type is no document type.
struct SumaDocumentos {
    qint64 documentos = 0;
    QVariant total;
};
SumaDocumentos suma_totales_periodo(QSqlDatabase db, const QString& tipo, const QDate& desde, const QDate& hasta);

// The totals of every document of type `tipo` in one pass (`recorre_totales`), in key order:
// number -> total in its own currency, the same values `total_documento` gives one by one.
QList<QPair<std::int32_t, double>> totales_de_tipo(QSqlDatabase db, const QString& tipo);

}  // namespace tpv
