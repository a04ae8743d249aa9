#pragma once
// The rows a figure of a statistics or accumulations tab counts or sums, described as data, and
// the set-based queries over them: one query per source and company file, never one per row or
// per month.
//
// A source is a document type's headers, a treasury table, or a document type's lines joined to
// their header; dated by "Fecha" or "Vencimiento" (a line by its header's "Fecha"); for receipts
// and payments only the rows whose "Estado" is "Pagado", when asked; and selected by the record
// shown: a party field equal to its code, the customers of a zone, an article's lines, the lines
// of the articles of a family or a tax type, or every row (the company).
//
// Every amount is in the principal currency: a document with its kept total ("Total
// Documento"), converted by its "Moneda" and rounded to the decimals of document totals, as
// `componente_total` gives it (a header that keeps no total is totalled by the engine); a
// treasury row with its "Importe" rounded to its own currency, then converted and rounded to the
// principal one, as `suma_importe_tabla` gives it; a line with its net amount (quantity x price
// less the line discount; a ticket line's divided by 1 + IVA/100, its price holding the tax),
// converted by its header's "Moneda", not rounded. A ticket collects what was handed over
// ("Entrega"), never more than its total: change handed back is no payment.
//
// A commission is no figure a header keeps: a `MedidaFuente::Comision` source reads its chosen
// headers and their lines once each through the selection form of the totals engine
// (`recorre_totales_seleccion`), never one document at a time.
//
// Every code and date reaches SQL as a bound parameter; table and field names come from the
// catalogue and the table of document types. `esquema` is the alias of a company file attached
// to the connection ("" for the connection's own file). A failing query throws ErrorTPV with the
// engine's text.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string_view>

namespace tpv {

// What rows a source reads.
enum class OrigenFuente {
    Cabeceras,  // the headers of document type `tabla`
    Tesoreria,  // the treasury table `tabla` ("Recibos de Clientes", ..., "Ingresos", "Gastos")
    Lineas,     // the lines of document type `tabla`, each with its header
};

// How the record shown selects the rows.
enum class SeleccionFuente {
    Todas,             // every row (the company)
    Tercero,           // `campo` ("Cliente", "Proveedor", "Representante", "Dependiente", "Caja") = code
    ZonaCliente,       // rows whose "Cliente" is a customer of zone code ("Clientes"."Zona")
    Articulo,          // lines whose "Articulo" is the code, when that article exists in the file
    FamiliaArticulos,  // lines of the articles whose "Familia" is the code
    TipoImpuestoArticulos,  // lines of the articles whose "Tipo Impuesto" is the code
};

// What a source measures besides its count.
enum class MedidaFuente {
    TotalDocumento,  // headers: each document's total
    TotalCobrado,    // ticket headers: what each ticket collected, never more than its total
    Importe,         // treasury: each row's "Importe"
    Lineas,          // lines: quantity and net amount; the extremes give the unit price
    Comision,        // sales headers: each document's agent commission, worked out by the totals
                     // engine (its percentage of the total or of the taxable base, rounded to the
                     // document's currency), in the principal currency at its decimals
};

struct FuenteEstadistica {
    OrigenFuente origen = OrigenFuente::Cabeceras;
    QString tabla;                          // the document type or the treasury table
    QString campo_fecha = QStringLiteral("Fecha");  // or "Vencimiento"
    bool solo_pagados = false;              // only rows whose "Estado" is "Pagado"
    SeleccionFuente seleccion = SeleccionFuente::Todas;
    QString campo;                          // the party field of `SeleccionFuente::Tercero`
    MedidaFuente medida = MedidaFuente::TotalDocumento;
};

// The record shown and the optional date range (both days included; no range while `con_fechas`
// is false).
struct FiltroEstadistica {
    QVariant codigo;  // the record's code; ignored by `SeleccionFuente::Todas`
    bool con_fechas = false;
    QDate desde;
    QDate hasta;
};

// The line of latest or earliest date a source's lines hold, found in the pass that sums them
// (`extremo_fuente` then reads that line alone): `conocida` false when the pass was not asked
// for it or could not tell it exactly; `hay` false when no line has a date.
struct LineaExtrema {
    bool conocida = false;
    bool hay = false;
    std::int32_t numero = 0;  // its document's
    std::int32_t linea = 0;
};

// What one source gives over the range: how many rows, their amount and (lines) their quantity;
// and for lines, the latest and earliest line when asked for.
struct AgregadoFuente {
    qint64 cuenta = 0;
    double importe = 0;
    double cantidad = 0;
    LineaExtrema ultima, primera;
};

// Which extreme lines the pass that sums a source's lines finds as well.
struct ExtremosPedidos {
    bool ultima = false;
    bool primera = false;
};

struct AgregadoMes {
    int anyo = 0;
    int mes = 0;  // 1..12
    AgregadoFuente valor;
};

// The latest or earliest row: its date and its amount (the document's total, the treasury row's
// "Importe", or for a line its unit price without tax, converted by its header's "Moneda"; the
// line discount is not applied to a price).
struct ExtremoFuente {
    bool hay = false;
    QDate fecha;
    double valor = 0;
    std::int32_t numero = 0;  // the document or treasury row's number (a line: its document's)
};

// The count and sums over the filter's range. Throws ErrorTPV when a table the source reads is
// missing from the file. When the principal currency is neither pesetas nor euros, amounts are 0.
AgregadoFuente agrega_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                             const QString& esquema = {}, ExtremosPedidos extremos = {});

// The same per month of the date field, in one grouped query, in month order; months without rows
// are left out. Rows whose date is empty or unreadable are left out too.
QList<AgregadoMes> agrega_fuente_por_mes(QSqlDatabase db, const FuenteEstadistica& fuente,
                                         const FiltroEstadistica& filtro, const QString& esquema = {});

// The latest (`ultimo`) or earliest row within the range, by its date; among rows of one date the
// one of lowest number (a line: of lowest document number, then line). Lines without a header
// have no date and are never an extreme.
// `conocida`, when given and known, is that line as the pass that summed the same lines found it.
ExtremoFuente extremo_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                             bool ultimo, const QString& esquema = {}, const LineaExtrema* conocida = nullptr);

// The date of the earliest row within the range (`extremo_fuente` without its amount); an
// invalid date when there is none.
QDate primera_fecha_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                           const QString& esquema = {});

// The record's code as sources selecting by `seleccion` compare it: an article's code as typed; a
// party's, zone's, family's or tax type's whole number (a code that is no whole number stays the
// text it is, so it matches nothing); nothing for the sources of every row. Blanks around the
// code are no part of it.
QVariant codigo_fuente(SeleccionFuente seleccion, const QString& codigo);

// One row of a source as a list of documents shows it: its number and date, its amount as the
// sums above add it, and the few other values such a row shows. Amounts are in the principal
// currency, as the sums take them.
struct FilaFuente {
    std::int32_t numero = 0;  // the document's or treasury row's number (a line: its document's)
    QDate fecha;              // invalid when the row (a line: its header) holds none
    double importe = 0;       // the measure: a document's total, what a ticket collected, a
                              // treasury row's "Importe", a commission; a line's net amount
    double total = 0;         // headers: the document's total
    double entrega = 0;       // headers: what was handed over ("Entrega"), at the decimals of totals
    double cobrado = 0;       // headers: what was collected (handed over, never more than the total)
    double porcentaje = 0;    // headers: the commission percentage ("Comision") as kept
    bool pagado = false;      // treasury: its "Estado" is "Pagado"
    double cantidad = 0;      // lines: the quantity
    double precio = 0;        // lines: the unit price without tax, as `ExtremoFuente` gives it
    bool hay_tercero = false; // lines: the header names a party (a line without header names none)
    std::int32_t tercero = 0;      // its code ("Cliente" or "Proveedor" of the header)
    bool existe_tercero = false;   // the file read holds that party
    std::string_view nombre_tercero;  // its "Razon Social" in that file (UTF-8), valid during the visit
};

// Every row of the source within the filter's range, highest number first (a document's lines
// in "Linea" order), handed to `visita`: one ordered query (a line's party joined in it, from the
// same file), and for a commission one pass of the totals engine over the selection before it.
// What the documents tabs list, so that they and the statistics share one definition of every
// amount. Throws as `agrega_fuente`.
void recorre_filas_fuente(QSqlDatabase db, const FuenteEstadistica& fuente, const FiltroEstadistica& filtro,
                          const std::function<void(const FilaFuente&)>& visita, const QString& esquema = {});

}  // namespace tpv
