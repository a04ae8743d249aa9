#pragma once
// The journal entries handed to the accounting program: from the stored documents of one source
// (sales or purchase invoices, customer receipts, supplier payments, income, expenses) of a range
// of numbers to the rows of its journal file and of its sub-account file. Widget-free and
// file-free: the rows are values, which output/exportacion_contaplus.h writes as dBASE tables.
//
// Each record of the range is one entry, numbered by its place in the selection (1, 2, ...),
// read in number order. Amounts follow the record's own currency: a record kept in pesetas gives
// its peseta amount to the peseta columns and its conversion (rules/numeros/moneda.h, at the
// rate as it shows) to the euro ones, a record kept in euros the other way round; each figure is
// rounded to the decimals of its currency. Every entry balances in each currency: a difference
// left by the conversion goes onto the entry's last row, in the column where it belongs.
//
// An invoice entry: the party's row with the total, the sales (purchases) row with what is not
// tax (the total less the taxes booked: the taxable base, tax-free lines, expenses, carriage),
// then per tax type in the order of its code its VAT row and its RE row. One tax type takes each
// rate of the invoice, so a rate is booked once even when two tax types share it; the RE rate of
// the invoice goes with the tax type whose "Recargo" it is. A rate of the invoice that no tax
// type has stops the run naming the invoice, rather than booking its tax to another account.
//
// Only paid receipts and payments are cash movements: pending ones are left out. Every account
// written is checked: an empty account, prefix or party code, or a code that does not fit the
// sub-account length, stops the run naming the record; nothing is written with an empty SUBCTA,
// CONTRA or COD.

#include "rules/documentos/tipos_documento.h"
#include "rules/documentos/totales.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace tpv {

// Error number of a record the export refuses (its message names it).
inline constexpr int ErrorAsientoContable = 3402;

// The sources of the export, in the order of the window's list: the two invoice types as the
// table of document types names them, then four treasury tables.
inline const QString& FuenteFacturasVenta = TipoFacturasVenta;
inline const QString& FuenteFacturasCompra = TipoFacturasCompra;
inline constexpr const char* FuenteRecibosClientes = "Recibos de Clientes";
inline constexpr const char* FuentePagosProveedores = "Pagos a Proveedores";
inline constexpr const char* FuenteIngresos = "Ingresos";
inline constexpr const char* FuenteGastos = "Gastos";
const QStringList& fuentes_contables();
// The table each source reads and its number field.
QString tabla_fuente_contable(const QString& fuente);
QString campo_numero_fuente_contable(const QString& fuente);
bool es_factura_contable(const QString& fuente);

// The accounts of the link, as typed in the window.
struct CuentasContables {
    QString nivel = QStringLiteral("7");  // the length of a party or tax sub-account
    QString clientes = QStringLiteral("430");
    QString proveedores = QStringLiteral("400");
    QString iva_repercutido = QStringLiteral("477");
    QString iva_soportado = QStringLiteral("472");
    QString recargo = QStringLiteral("475");
    QString ventas = QStringLiteral("7000001");
    QString compras = QStringLiteral("6000001");
    QString tesoreria = QStringLiteral("5700001");
    QString caja = QStringLiteral("5700001");
};

// One row of the journal. The optional figures are written only on the rows that carry them
// (the tax rows of invoices; FACTURA 0 on an invoice's other rows).
struct ApunteContable {
    std::int32_t asiento = 0;
    QDate fecha;
    QString subcuenta;     // SUBCTA
    QString contrapartida; // CONTRA
    double pta_debe = 0;
    double pta_haber = 0;
    QString concepto;
    std::optional<std::int32_t> factura;
    std::optional<double> base_pta;   // BASEIMPO
    std::optional<double> iva;
    std::optional<double> recargo;    // RECEQUIV
    QString documento;
    double euro_debe = 0;
    double euro_haber = 0;
    std::optional<double> base_euro;  // BASEEURO

    bool operator==(const ApunteContable&) const = default;
};

// The party data of a sub-account row, as the party's record holds it (cut to the file's
// widths by the writer of the file).
struct DatosTerceroContable {
    QString nif;
    QString domicilio;
    QString poblacion;
    QString provincia;
    QString codigo_postal;  // five digits with leading zeros, "" when the record holds none

    bool operator==(const DatosTerceroContable&) const = default;
};

// One row of the sub-account file.
struct SubcuentaContable {
    QString codigo;  // COD
    QString titulo;
    std::optional<DatosTerceroContable> tercero;

    bool operator==(const SubcuentaContable&) const = default;
};

struct TerceroContable {
    QString razon_social;
    DatosTerceroContable datos;
};

struct TipoImpuestoContable {
    std::int32_t codigo = 0;
    double iva = 0;
    double recargo = 0;
};

// An invoice booked and the "Documento" it gets: the mark of the export ("En ContaPlus con
// fecha " and the invoice's own date) added to what it held (a conversion's mark stays), once
// however often the invoice is exported.
struct MarcaFactura {
    std::int32_t numero = 0;
    QString documento;

    bool operator==(const MarcaFactura&) const = default;
};

// What a run books: the rows of both files and the invoices to mark.
struct AsientosContables {
    std::vector<ApunteContable> diario;
    std::vector<SubcuentaContable> subcuentas;
    std::vector<MarcaFactura> marcas;  // none for the other sources
    int registros = 0;                 // the records booked
};

// An amount of currency `moneda` (1 pesetas, any other euros) in both, through the one
// conversion (`convierte`): pesetas at DecimalesPesetas, euros at DecimalesEuros.
struct ImporteContable {
    double pta = 0;
    double euro = 0;
};
ImporteContable importe_contable(double importe, int moneda);

// A party or tax sub-account: the prefix, zeros and the code, `nivel` characters in all. Throws
// ErrorAsientoContable (the message names `registro`) when the prefix or code is empty, the
// level is no whole number or the code does not fit.
QString subcuenta_contable(const QString& prefijo, const QString& nivel, const QString& codigo, const QString& registro);

// ---------------------------------------------------------------- one record, pure

struct FacturaContable {
    std::int32_t numero = 0;
    QDate fecha;
    std::optional<std::int32_t> tercero;  // "Cliente" or "Proveedor"; nullopt when the field is empty
    QString documento;                    // its "Documento" as stored
    TotalesDocumento totales;
};

// The entry of a sales or purchase invoice (`venta` chooses), appended to `a`. `tipos` are the
// tax types in code order; `tercero` the party's record, nullopt when it is not stored.
void asiento_factura(AsientosContables& a, bool venta, const FacturaContable& f, std::int32_t asiento,
                     const CuentasContables& c, const std::vector<TipoImpuestoContable>& tipos,
                     const std::optional<TerceroContable>& tercero);

struct MovimientoContable {
    std::int32_t numero = 0;
    QDate fecha;  // "Vencimiento" of receipts and payments, "Fecha" of income and expenses
    int moneda = 0;
    double importe = 0;
    std::optional<std::int32_t> tercero;
    QString clausulas;  // receipts: an account typed there takes the place of the treasury one
};

// The entry of a receipt, payment, income or expense (`fuente` chooses), appended to `a`.
void asiento_movimiento(AsientosContables& a, const QString& fuente, const MovimientoContable& m, std::int32_t asiento,
                        const CuentasContables& c, const std::optional<TerceroContable>& tercero);

// ---------------------------------------------------------------- the range, from the company file

// A bound of the range as typed: a whole number, or ErrorAsientoContable with the message to show.
std::int32_t limite_rango_contable(const QString& texto, const QString& etiqueta);

// The entries of every record of `fuente` numbered `desde` to `hasta` (paid receipts and
// payments only): one read of the records, their totals (the set form of the totals engine),
// their parties and the tax types. Throws ErrorAsientoContable naming a record that cannot be
// booked, ErrorTPV on a database failure; nothing is written.
AsientosContables asientos_contables(QSqlDatabase db, const QString& fuente, std::int32_t desde, std::int32_t hasta,
                                     const CuentasContables& c);

// The one line the window shows of record `numero` of `fuente`: its date, its total or amount
// (in the principal currency) and its party ("12 - " and its name, or " ¡¡ NO EXISTE !! ") or
// "Causante"; a number that is not stored gives the parts it can (no date, party 0).
QString descripcion_contable(QSqlDatabase db, const QString& fuente, std::int32_t numero);

// The export's mark of an invoice of that date.
QString marca_contable(const QDate& fecha);
// Writes the marks: "Documento" as given and "Facturado" set. Runs in the caller's
// transaction; throws on failure.
void marca_facturas_contables(QSqlDatabase db, const QString& fuente, const std::vector<MarcaFactura>& marcas);

}  // namespace tpv
