#pragma once
// The treasury store: the rows of the eight treasury tables (data/catalogo.h, `TablaTesoreria`),
// read, numbered, navigated, saved and deleted without a window, the receipts and payments of one
// document made from its instalment schedule (rules/tesoreria/plazos.h), and the rows and sums the rest of
// the program asks of treasury (a document's collected amount, a party's or a till's balance,
// what falls due on a day, what a till moved on a day).
//
// Every table is reached through its descriptor: its number field, its date field ("Vencimiento"
// of receipts and payments, "Fecha" of income and expenses), its party and source-document
// fields. A table the catalogue does not list as treasury is refused (ErrorTesoreriaTabla).
//
// Writes run in one transaction each (data/consulta.h `Transaccion`, which nests inside one the
// caller has open, so a document's save can take its receipts into its own): a new row's number
// is taken inside it, and a failure anywhere leaves nothing written.
//
// Rows are read by field name (SELECT *), so a file upgraded from an older version that lacks a
// field reads it as empty, and the writer skips what the file lacks.

#include "data/catalogo.h"
#include "rules/tesoreria/plazos.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// Error numbers of the refusals of the store.
inline constexpr int ErrorTesoreriaTabla = 3301;     // a table that is not a treasury table
inline constexpr int ErrorTesoreriaNoExiste = 3302;  // changing or deleting a row no longer stored
inline constexpr int ErrorTesoreriaCambiado = 3303;  // changed by another till since it was read

// "Estado" of a paid (collected) instalment and of a pending one.
inline constexpr const char* EstadoPagado = "Pagado";
inline constexpr const char* EstadoPendiente = "Pendiente";

// The fields of a receipt or payment that hold the bank that collects or pays it, and the four
// parts of the account.
const QStringList& campos_banco();
// The places in `campos` of its names in the order a QVariantMap keeps them: a map filled in
// that order, each field put at its end, is filled without a search.
std::vector<qsizetype> orden_de_mapa(const QStringList& campos);

// One row of a treasury table. Fields a table lacks (the party, the document and the state of
// income and expenses; "Causante" of receipts) are left at their empty values and not written.
struct MovimientoTesoreria {
    std::int32_t numero = 0;
    QDate fecha;              // "Vencimiento" (receipts and payments) or "Fecha" (income, expenses)
    int moneda = 0;           // 1 pesetas, 2 euros: the currency of `importe`
    double importe = 0;
    std::int32_t caja = 0;
    QString descripcion;
    QString observaciones;
    // Receipts and payments.
    std::int32_t tercero = 0;    // the party's code (customer, supplier, agent, shop assistant)
    std::int32_t documento = 0;  // the number of the document it comes from ("Factura", "Parte Trabajo")
    int orden = 0;               // its place among the instalments of that document (1, 2, ...)
    QDate fecha_libramiento;
    QString lugar_libramiento;
    QString clausulas;
    bool pagado = false;         // "Estado": "Pagado" or "Pendiente"
    QVariantMap banco;           // the fields of `campos_banco()` by name; absent ones are empty
    // Income and expenses.
    QString causante;

    bool operator==(const MovimientoTesoreria&) const = default;
};

// The descriptor of a treasury table; throws ErrorTesoreriaTabla for any other name.
const TablaTesoreria& tabla_tesoreria_de(const QString& tabla);

// ---------------------------------------------------------------- reading and navigation

std::optional<MovimientoTesoreria> lee_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero);
bool existe_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero);

// The number a new row is offered: the last number + 1, 1 in an empty table. Only a proposal:
// the save takes the real one inside its transaction.
std::int32_t siguiente_numero_tesoreria(QSqlDatabase db, const QString& tabla);

// Navigation in number order; nullopt when there is no such row. `anterior`/`siguiente` are the
// nearest stored numbers below/above `numero` (which need not be stored itself).
std::optional<std::int32_t> primer_movimiento(QSqlDatabase db, const QString& tabla);
std::optional<std::int32_t> ultimo_movimiento(QSqlDatabase db, const QString& tabla);
std::optional<std::int32_t> movimiento_anterior(QSqlDatabase db, const QString& tabla, std::int32_t numero);
std::optional<std::int32_t> movimiento_siguiente(QSqlDatabase db, const QString& tabla, std::int32_t numero);

// ---------------------------------------------------------------- writing

// Saves the row in one transaction. `nuevo`: a row being added; a number of 0, or one already
// taken, gets the next free number. Otherwise the stored row `numero` is rewritten
// (ErrorTesoreriaNoExiste when it is gone). `como_se_leyo`, when given, is the row as the window
// read it: when the stored one differs (another till changed it meanwhile) nothing is written and
// ErrorTesoreriaCambiado is thrown. Returns the number it was stored under, also left in
// `m.numero`. Throws ErrorTPV with nothing written. `numero_libre`: a new row's number was found
// free by the caller inside this same transaction, which already writes: it is not looked up again.
std::int32_t guarda_movimiento(QSqlDatabase db, const QString& tabla, MovimientoTesoreria& m, bool nuevo,
                               const std::optional<MovimientoTesoreria>& como_se_leyo = std::nullopt,
                               bool numero_libre = false);

// Deletes the stored row. Returns the row to show next: the nearest lower number, else the
// first; nullopt when none is left. ErrorTesoreriaNoExiste when it is not stored.
std::optional<std::int32_t> elimina_movimiento(QSqlDatabase db, const QString& tabla, std::int32_t numero);

// ---------------------------------------------------------------- the receipts of a document

// The receipts (collections, payments) of document `documento` in a receipt or payment table,
// in instalment order ("Orden", then number).
std::vector<MovimientoTesoreria> recibos_documento(QSqlDatabase db, const QString& tabla, std::int32_t documento);

// Creates one receipt per instalment of `plazos`, in one transaction: each a copy of `modelo`
// (party, till, currency, state, issue date and place, description, clauses, bank) with the
// document's number `documento`, its place from 1 in "Orden", the instalment's due date and
// amount, and the next free number. The amounts are written as the schedule gives them, so the
// receipts of a document add up to its total exactly (`calcula_plazos`). Returns the receipts as
// stored, in order.
std::vector<MovimientoTesoreria> crea_recibos(QSqlDatabase db, const QString& tabla, std::int32_t documento,
                                              const MovimientoTesoreria& modelo, const std::vector<Plazo>& plazos);

// The stored document a receipt, collection or payment belongs to: the document type whose
// instalments the table holds (a customer receipt's sales invoice, a collection's sales note),
// its number as the row names it, and how messages call it ("la factura de venta"). nullopt when
// the row is not stored, names no document (0), names one that is not stored, or its table
// belongs to no document type (payments to agents and shop assistants, income and expenses).
struct DocumentoMovimiento {
    QString tipo;
    QString nombre;
    std::int32_t numero = 0;
};
std::optional<DocumentoMovimiento> documento_de_movimiento(QSqlDatabase db, const QString& tabla,
                                                           std::int32_t numero);

// Deletes the receipts of a document (the document itself is going, or its receipts are made
// again); returns how many.
int elimina_recibos_documento(QSqlDatabase db, const QString& tabla, std::int32_t documento);

// ---------------------------------------------------------------- rows and sums

// Which rows of a table: every condition given must hold.
struct FiltroTesoreria {
    std::optional<QDate> fecha;            // the table's date field on this day
    std::optional<QDate> desde_fecha;      // the table's date field from this day ...
    std::optional<QDate> hasta_fecha;      // ... to this one, both included
    std::optional<std::int32_t> desde_numero;  // numbers from this one ...
    std::optional<std::int32_t> hasta_numero;  // ... to this one, both included
    std::optional<std::int32_t> caja;
    std::optional<std::int32_t> tercero;
    std::optional<std::int32_t> documento;
    // Only paid instalments ("Estado" = "Pagado", as every paid and pending sum of the program
    // counts them), or only those not paid; income and expenses have no state and always count.
    std::optional<bool> pagado;
};

// The rows the filter selects, in number order.
std::vector<MovimientoTesoreria> movimientos(QSqlDatabase db, const QString& tabla, const FiltroTesoreria& filtro);

// An amount of currency `moneda` rounded to that currency's decimals, in the principal currency
// at its decimals; 0 when the principal currency is neither pesetas nor euros.
double importe_tesoreria_principal(double importe, int moneda);

// What a group of rows adds up to.
struct SumaTesoreria {
    qint64 filas = 0;
    double importe = 0;    // the amounts as stored, whatever their currency (one document's rows
                           // share its currency)
    double principal = 0;  // each row in the principal currency (`importe_tesoreria_principal`)
};

// How the rows are grouped for `sumas_tesoreria`: by one of the row's fields (the party, "Caja",
// the source document), or, with `campo_tercero`, by that field of the row's party record (the
// customer's "Zona"), counting only rows whose party and whose group are stored in `tabla_grupo`.
struct GrupoTesoreria {
    QString campo;          // a field of the treasury row; ignored with `campo_tercero`
    QString campo_tercero;  // a field of the party table (the descriptor's `tabla_tercero`)
    QString tabla_grupo;    // with `campo_tercero`: the table its value is a code of ("Zonas")
    // Only the group with this key (bound as it comes: a number or a text); every group without.
    std::optional<QVariant> clave;
};

// The sums of the rows the filter selects, by group key (as text, "7"); a group without rows is
// absent.
QHash<QString, SumaTesoreria> sumas_tesoreria(QSqlDatabase db, const QString& tabla, const GrupoTesoreria& grupo,
                                              const FiltroTesoreria& filtro = {});

}  // namespace tpv
