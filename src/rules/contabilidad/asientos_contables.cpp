/*
 * Turns invoices, receipts, payments, income and expense records into double-entry journal rows
 * held in memory, with the sub-accounts they use and a mark for each invoice. asientos_contables
 * is the way in from the database: it reads a number range of one source, numbers the entries from
 * 1 and hands each record to asiento_factura or asiento_movimiento, which add to one shared
 * AsientosContables. Amounts are kept in pesetas and euros side by side. A record that cannot be
 * booked, for want of an account or a tax type for instance, stops the whole run with an
 * exception. Nothing is written to the database until marca_facturas_contables is given the marks.
 */
#include "rules/contabilidad/asientos_contables.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/tesoreria/tesoreria.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tpv {

namespace {

// Refusals of a record or a setting go through here, so they share one error code. Callers rely on
// it not returning: code after a check uses the checked value with no else.
[[noreturn]] void rechaza(const QString& texto)
{
    throw ErrorTPV(ErrorAsientoContable, texto);
}

// Two rates are one when they agree to the precision a single-precision field keeps.
bool mismo_tipo(double a, double b)
{
    // A rate of 5.2 read back from a single-precision field is about 5.1999998, some 0.0000002
    // away, so it still matches; 5.2 and 5.3 do not. An exact comparison would miss the first
    // pair.
    return std::fabs(a - b) < 1e-4;
}

// Plain digits with no thousands separator, because the result also becomes part of sub-account
// codes, where a separator would change the account and its length.
QString digitos(std::int32_t n)
{
    return QString::number(n);
}

// How a message names the record: "la factura de venta 57", "el recibo 3".
QString nombre_registro(const QString& fuente, std::int32_t numero)
{
    // A source that is not in the table gives an empty name, leaving only a space and the number.
    // asiento_movimiento builds this text before it has checked the source, so the lookup must not
    // fail there.
    static const QHash<QString, QString> nombres{
        {FuenteFacturasVenta, QStringLiteral("la factura de venta")},
        {FuenteFacturasCompra, QStringLiteral("la factura de compra")},
        {QString::fromLatin1(FuenteRecibosClientes), QStringLiteral("el recibo")},
        {QString::fromLatin1(FuentePagosProveedores), QStringLiteral("el pago")},
        {QString::fromLatin1(FuenteIngresos), QStringLiteral("el ingreso")},
        {QString::fromLatin1(FuenteGastos), QStringLiteral("el gasto")}};
    return nombres.value(fuente) + QLatin1Char(' ') + digitos(numero);
}

// A fixed account of the window, written as typed: an empty one stops the run.
QString cuenta_fija(const QString& cuenta, const QString& etiqueta, const QString& registro)
{
    if (cuenta.trimmed().isEmpty())
        rechaza(QStringLiteral("No se puede traspasar %1: la cuenta \"%2\" está vacía.").arg(registro, etiqueta));
    return cuenta;
}

// The text of a rate as a title shows it ("16", "7,5").
QString texto_tipo(double tipo)
{
    return formatea_simple(tipo);
}

// The rate as the code of a sub-account: its digits only ("16", "75" for 7,5).
QString codigo_tipo(double tipo)
{
    QString r;
    for (const QChar ch : texto_tipo(tipo))
        if (ch.isDigit())
            r += ch;
    return r;
}

// The title and data of a customer or supplier account. When the party's record was not found the
// account is still listed, with an empty title and no data, since the journal rows refer to it.
SubcuentaContable fila_tercero(const QString& cuenta, const std::optional<TerceroContable>& t)
{
    SubcuentaContable s{cuenta, {}, {}};
    if (t) {
        s.titulo = t->razon_social;
        s.tercero = t->datos;
    }
    return s;
}

// The rows of one entry while they are made: each added with its amounts, the balance in both
// currencies kept, and at the end the difference put on the last row.
class Asiento {
public:
    // Remembers how many rows the journal already holds, so that cuadra adds up this entry's rows
    // and not those of earlier entries. Rows of two entries must therefore not be interleaved:
    // finish one before starting the next.
    Asiento(AsientosContables& a, std::int32_t numero, QDate fecha, QString concepto, QString documento)
        : a_(a), numero_(numero), fecha_(fecha), concepto_(std::move(concepto)), documento_(std::move(documento)),
          primero_(a.diario.size())
    {
    }

    // The reference returned points into the journal vector and holds only until the next row is
    // added, which may move the rows. Set the extra fields of a row before asking for another.
    ApunteContable& debe(const QString& cuenta, const QString& contra, const ImporteContable& i)
    {
        ApunteContable& r = nuevo(cuenta, contra);
        ultimo_debe_ = true;
        r.pta_debe = i.pta;
        r.euro_debe = i.euro;
        return r;
    }
    ApunteContable& haber(const QString& cuenta, const QString& contra, const ImporteContable& i)
    {
        ApunteContable& r = nuevo(cuenta, contra);
        ultimo_debe_ = false;
        r.pta_haber = i.pta;
        r.euro_haber = i.euro;
        return r;
    }
    void subcuenta(SubcuentaContable s) { a_.subcuentas.push_back(std::move(s)); }

    // The debit less the credit of the rows so far goes onto the last row: taken from its debit
    // when it is a debit row, added to its credit otherwise; in each currency on its own.
    void cuadra()
    {
        // Call it after the last row. With a credit of 100 against debits of 60 and 39 the balance
        // is -1, and the last debit becomes 39 - (-1) = 40. With a debit of 100 against credits of
        // 60 and 39 it is 1, and the last credit becomes 39 + 1 = 40.
        double pta = 0;
        double euro = 0;
        for (std::size_t i = primero_; i < a_.diario.size(); ++i) {
            const ApunteContable& r = a_.diario[i];
            pta += r.pta_debe - r.pta_haber;
            euro += r.euro_debe - r.euro_haber;
        }
        // Rounded before the test against zero: a sum of doubles such as 0.1 + 0.2 - 0.3 leaves a
        // tiny remainder that is no real difference and must not alter the last row.
        pta = redondea(pta, vp().DecimalesPesetas);
        euro = redondea(euro, vp().DecimalesEuros);
        // An entry with no rows of its own must stop here, as the last row of the journal would
        // then belong to the entry before it.
        if (a_.diario.size() == primero_ || (pta == 0 && euro == 0))
            return;
        // The whole difference lands on one row, so the order in which the caller adds rows
        // decides which account absorbs it.
        ApunteContable& u = a_.diario.back();
        if (ultimo_debe_) {
            u.pta_debe = redondea(u.pta_debe - pta, vp().DecimalesPesetas);
            u.euro_debe = redondea(u.euro_debe - euro, vp().DecimalesEuros);
        } else {
            u.pta_haber = redondea(u.pta_haber + pta, vp().DecimalesPesetas);
            u.euro_haber = redondea(u.euro_haber + euro, vp().DecimalesEuros);
        }
    }

private:
    ApunteContable& nuevo(const QString& cuenta, const QString& contra)
    {
        ApunteContable r;
        r.asiento = numero_;
        r.fecha = fecha_;
        r.subcuenta = cuenta;
        r.contrapartida = contra;
        r.concepto = concepto_;
        r.documento = documento_;
        a_.diario.push_back(r);
        return a_.diario.back();
    }

    // Held by reference: the result must outlive the entry being made, and rows go straight into
    // it, with no step to commit or undo them.
    AsientosContables& a_;
    std::int32_t numero_;
    QDate fecha_;
    QString concepto_;
    QString documento_;
    // An index and not an iterator or pointer, since adding rows may reallocate the vector.
    std::size_t primero_;
    // The side of the last row. It is recorded because the amounts cannot tell: a row of zero
    // looks the same on both sides.
    bool ultimo_debe_ = false;
};

// One tax type's share of an invoice: its IVA rate and its RE rate, each when the invoice has it.
struct ParteImpuesto {
    // At least one of the two shares below is set in the parts that reparte_impuestos returns. A
    // part with only `re` comes from a surcharge that no IVA rate of the invoice claimed.
    TipoImpuestoContable tipo;
    std::optional<TramoImpuesto> iva;
    std::optional<TramoImpuesto> re;
};

// Gives each rate of the invoice to one tax type. An IVA rate goes to the tax type of that rate
// whose RE rate the invoice also has (its lines carry RE), else to the first of that rate; the
// RE rate of the invoice goes with it. An RE rate left over goes to the first tax type of that
// "Recargo". A rate with tax that no tax type has stops the run.
std::vector<ParteImpuesto> reparte_impuestos(const TotalesDocumento& t, const std::vector<TipoImpuestoContable>& tipos,
                                             const QString& registro)
{
    std::vector<ParteImpuesto> partes;
    // One flag per RE rate of the invoice, at the same index. A surcharge is given out once, so
    // its tax cannot be booked under two tax types.
    std::vector<bool> re_usado(t.re.size(), false);
    // Index of the first RE rate of this value not yet given out, or -1. It only looks; the caller
    // sets the flag once it takes the rate.
    auto re_libre = [&](double tipo) -> int {
        for (int i = 0; i < t.re.size(); ++i)
            if (!re_usado[i] && mismo_tipo(t.re[i].tipo, tipo))
                return i;
        return -1;
    };
    // Finds the part of a tax type or adds it, so that a type met in both passes below ends as one
    // part. The reference may dangle after the next call, which can grow the vector.
    auto parte_de = [&](const TipoImpuestoContable& tipo) -> ParteImpuesto& {
        for (ParteImpuesto& p : partes)
            if (p.tipo.codigo == tipo.codigo)
                return p;
        partes.push_back(ParteImpuesto{tipo, {}, {}});
        return partes.back();
    };
    for (const TramoImpuesto& iva : t.iva) {
        const TipoImpuestoContable* elegido = nullptr;
        // Suppose types 1 (IVA 16, no surcharge) and 2 (IVA 16, surcharge 4). For an invoice with
        // IVA 16 and RE 4, type 1 is kept as the fallback, then type 2 replaces it because RE 4 is
        // free. Without RE the loop ends with type 1.
        for (const TipoImpuestoContable& x : tipos) {
            if (!mismo_tipo(x.iva, iva.tipo))
                continue;
            if (!elegido)
                elegido = &x;
            if (x.recargo != 0 && re_libre(x.recargo) >= 0) {
                elegido = &x;
                break;
            }
        }
        if (!elegido) {
            // A rate that carries no tax needs no account, so the lack of a tax type for it is no
            // reason to stop.
            if (iva.cuota == 0)
                continue;
            rechaza(QStringLiteral("No se puede traspasar %1: ningún tipo de impuesto tiene el I.V.A. del %2 %.")
                        .arg(registro, texto_tipo(iva.tipo)));
        }
        ParteImpuesto& p = parte_de(*elegido);
        p.iva = iva;
        if (elegido->recargo != 0) {
            // Searched again because the type may be the fallback: it can have a surcharge that
            // this invoice does not carry, and then its part keeps only the IVA.
            if (const int i = re_libre(elegido->recargo); i >= 0) {
                re_usado[i] = true;
                p.re = t.re[i];
            }
        }
    }
    // Second pass, for the surcharges left over. It must follow the IVA pass, which pairs a
    // surcharge with its own IVA rate first; here the tax type is picked by the surcharge alone.
    for (int i = 0; i < t.re.size(); ++i) {
        if (re_usado[i])
            continue;
        const TipoImpuestoContable* elegido = nullptr;
        for (const TipoImpuestoContable& x : tipos) {
            if (x.recargo != 0 && mismo_tipo(x.recargo, t.re[i].tipo)) {
                elegido = &x;
                break;
            }
        }
        if (!elegido) {
            if (t.re[i].cuota == 0)
                continue;
            rechaza(QStringLiteral("No se puede traspasar %1: ningún tipo de impuesto tiene el recargo del %2 %.")
                        .arg(registro, texto_tipo(t.re[i].tipo)));
        }
        ParteImpuesto& p = parte_de(*elegido);
        if (p.re)  // the tax type's RE rate is taken already: the same rate twice cannot be
            p.re->cuota += t.re[i].cuota;
        else
            p.re = t.re[i];
    }
    // The tax rows of an entry follow the codes of the tax types, whatever the order of the rates
    // in the totals. The last of them is also the row that cuadra adjusts.
    std::stable_sort(partes.begin(), partes.end(),
                     [](const ParteImpuesto& a, const ParteImpuesto& b) { return a.tipo.codigo < b.tipo.codigo; });
    return partes;
}

}  // namespace

// The source names accepted by tabla_fuente_contable, which checks against this list. A new source
// needs more than a line here: nombre_registro and asiento_movimiento, or es_factura_contable,
// must know it as well.
const QStringList& fuentes_contables()
{
    static const QStringList f{FuenteFacturasVenta,    FuenteFacturasCompra,
                               QString::fromLatin1(FuenteRecibosClientes),  QString::fromLatin1(FuentePagosProveedores),
                               QString::fromLatin1(FuenteIngresos),         QString::fromLatin1(FuenteGastos)};
    return f;
}

// Separates the two paths used throughout: invoices have tax rows and marks, the other sources
// make two-row entries. It does not refuse an unknown name, it answers false.
bool es_factura_contable(const QString& fuente)
{
    return fuente == FuenteFacturasVenta || fuente == FuenteFacturasCompra;
}

// Invoices are read from their header table, named by a prefix before the source; a treasury
// source is itself the table name. A name outside fuentes_contables throws, so the callers that
// start with this function need no check of their own.
QString tabla_fuente_contable(const QString& fuente)
{
    if (!fuentes_contables().contains(fuente))
        rechaza(QStringLiteral("\"%1\" no es un origen de datos del enlace contable.").arg(fuente));
    return es_factura_contable(fuente) ? QStringLiteral("Cabecera ") + fuente : fuente;
}

// The table name is asked for first even for invoices, whose field is fixed, because that call is
// what refuses an unknown source.
QString campo_numero_fuente_contable(const QString& fuente)
{
    const QString tabla = tabla_fuente_contable(fuente);
    if (es_factura_contable(fuente))
        return QStringLiteral("Numero");
    return tabla_tesoreria_de(tabla).numero;
}

// Both amounts are converted from the same original, not one from the other. Rows converted one by
// one may then fail to add up in one of the currencies, which is why asiento_factura ends with
// cuadra.
ImporteContable importe_contable(double importe, int moneda)
{
    return {convierte(importe, moneda, Pesetas), convierte(importe, moneda, Euros)};
}

// Fills the middle with zeros so that the account has exactly `nivel` digits. Prefix "430", level
// "8" and code "57" need 8 - 3 - 2 = 3 zeros and give "43000057". The prefix is trimmed, the code
// is used as it comes.
QString subcuenta_contable(const QString& prefijo, const QString& nivel, const QString& codigo, const QString& registro)
{
    const QString p = prefijo.trimmed();
    if (p.isEmpty())
        rechaza(QStringLiteral("No se puede traspasar %1: la cuenta de la subcuenta está vacía.").arg(registro));
    if (codigo.isEmpty())
        rechaza(QStringLiteral("No se puede traspasar %1: no tiene código para la subcuenta %2.").arg(registro, p));
    bool bien = false;
    const int largo = nivel.trimmed().toInt(&bien);
    if (!bien || largo <= 0)
        rechaza(QStringLiteral("El nivel de subcuenta \"%1\" no es un número entero.").arg(nivel));
    const int ceros = largo - int(p.size()) - int(codigo.size());
    // Zero is allowed, as prefix and code then fill the level exactly. Below zero the account
    // would have to lose digits and could coincide with another one, so the record is refused.
    if (ceros < 0)
        rechaza(QStringLiteral("No se puede traspasar %1: la cuenta %2 y el código %3 no caben en una subcuenta de %4 "
                               "dígitos.")
                    .arg(registro, p, codigo)
                    .arg(largo));
    return p + QString(ceros, QLatin1Char('0')) + codigo;
}

// Appends one invoice: the party's row, the sales or purchases row, then the tax rows; a purchase
// has the sides swapped. The accounts and tax types are all worked out before the first row is
// added, so an invoice refused for one of them leaves `a` as it was. `tercero` may be empty, but
// the code in `f.tercero` may not.
void asiento_factura(AsientosContables& a, bool venta, const FacturaContable& f, std::int32_t numero,
                     const CuentasContables& c, const std::vector<TipoImpuestoContable>& tipos,
                     const std::optional<TerceroContable>& tercero)
{
    const QString registro =
        nombre_registro(venta ? FuenteFacturasVenta : FuenteFacturasCompra, f.numero);
    if (!f.tercero)
        rechaza(QStringLiteral("No se puede traspasar %1: no tiene %2.")
                    .arg(registro, venta ? QStringLiteral("cliente") : QStringLiteral("proveedor")));
    const QString cuenta_tercero = subcuenta_contable(venta ? c.clientes : c.proveedores, c.nivel,
                                                      digitos(*f.tercero), registro);
    const QString fija = venta ? cuenta_fija(c.ventas, QStringLiteral("Subcuenta Ventas:"), registro)
                               : cuenta_fija(c.compras, QStringLiteral("Subcuenta Compras:"), registro);
    const std::vector<ParteImpuesto> partes = reparte_impuestos(f.totales, tipos, registro);
    const QString iva_prefijo = venta ? c.iva_repercutido : c.iva_soportado;
    const QString titulo_iva = venta ? QStringLiteral("IVA REPERCUTIDO AL ") : QStringLiteral("IVA SOPORTADO AL ");

    const TotalesDocumento& t = f.totales;
    // Currency 1 is the peseta; any other value takes the decimals of the euro.
    const int dm = t.moneda == 1 ? vp().DecimalesPesetas : vp().DecimalesEuros;
    const ImporteContable total = importe_contable(t.total, t.moneda);
    const ImporteContable base = importe_contable(t.base_imponible, t.moneda);

    // The tax rows first worked out, so that the sales row takes what is no tax.
    struct FilaImpuesto {
        QString cuenta;
        QString titulo;
        ImporteContable importe;
        double iva = 0;
        double recargo = 0;
    };
    std::vector<FilaImpuesto> filas;
    double impuestos = 0;
    for (const ParteImpuesto& p : partes) {
        const double cuota_iva = p.iva ? redondea(p.iva->cuota, dm) : 0.0;
        const double cuota_re = p.re ? redondea(p.re->cuota, dm) : 0.0;
        const QString titulo = titulo_iva + texto_tipo(p.tipo.iva) + QStringLiteral(" %");
        // With a surcharge the IVA row is written even if its own tax is zero, so a RE row always
        // has its IVA row before it.
        if (cuota_iva != 0 || cuota_re != 0) {
            // Without a surcharge the IVA account ends in the rate, for example 16. With one it
            // ends in the code of the tax type, which keeps IVA sold with a surcharge apart from
            // plain IVA of the same rate.
            const QString codigo = cuota_re != 0 ? digitos(p.tipo.codigo) : codigo_tipo(p.tipo.iva);
            filas.push_back({subcuenta_contable(iva_prefijo, c.nivel, codigo, registro), titulo,
                             importe_contable(cuota_iva, t.moneda), p.tipo.iva, cuota_re != 0 ? p.tipo.recargo : 0.0});
            impuestos += cuota_iva;
        }
        if (cuota_re != 0) {
            filas.push_back({subcuenta_contable(c.recargo, c.nivel, digitos(p.tipo.codigo), registro), titulo,
                             importe_contable(cuota_re, t.moneda), 0.0, p.tipo.recargo});
            impuestos += cuota_re;
        }
    }
    // Total less the rounded taxes, and not the taxable base, so that the split adds up exactly in
    // the invoice's currency. A total of 120 with IVA 16 and RE 4 leaves 100, and any cent of
    // rounding stays in sales or purchases.
    const ImporteContable resto = importe_contable(redondea(t.total - impuestos, dm), t.moneda);

    const QString n = digitos(f.numero);
    Asiento as(a, numero, f.fecha, (venta ? QStringLiteral("Mi Factura n. ") : QStringLiteral("Entrada n. ")) + n,
               (venta ? QStringLiteral("Fac.") : QStringLiteral("Ent.")) + n);
    // The first two rows get explicit zeros in the invoice fields. The rows of asiento_movimiento
    // leave those fields as a new ApunteContable has them.
    auto sin_impuesto = [](ApunteContable& r) {
        r.factura = 0;
        r.base_pta = 0.0;
        r.iva = 0.0;
        r.recargo = 0.0;
        r.base_euro = 0.0;
    };
    // A sale of 116 with 16 of IVA debits the customer 116, then credits sales 100 and IVA 16. A
    // purchase credits the supplier 116 and debits the other two.
    sin_impuesto(venta ? as.debe(cuenta_tercero, fija, total) : as.haber(cuenta_tercero, fija, total));
    as.subcuenta(fila_tercero(cuenta_tercero, tercero));
    sin_impuesto(venta ? as.haber(fija, cuenta_tercero, resto) : as.debe(fija, cuenta_tercero, resto));
    as.subcuenta({fija, venta ? QStringLiteral("VENTAS") : QStringLiteral("COMPRAS"), {}});
    for (const FilaImpuesto& x : filas) {
        // The counter account of a tax row is the party, not the sales or purchases account. The
        // reference is filled in before the next turn adds a row.
        ApunteContable& r = venta ? as.haber(x.cuenta, cuenta_tercero, x.importe) : as.debe(x.cuenta, cuenta_tercero, x.importe);
        r.factura = f.numero;
        r.base_pta = base.pta;
        r.base_euro = base.euro;
        r.iva = x.iva;
        r.recargo = x.recargo;
        as.subcuenta({x.cuenta, x.titulo, {}});
    }
    // Here the last row is the last tax row, or the sales or purchases row when there is no tax.
    as.cuadra();
    // The conversion's mark stays; the export's is added once.
    const QString marca = marca_contable(f.fecha);
    // The text already in the document field is kept and the mark goes after it, separated by ";
    // ". An invoice exported again already contains the mark, because the mark depends on the
    // invoice's date and not on the day of the export.
    QString texto = f.documento.trimmed();
    if (texto.isEmpty())
        texto = marca;
    else if (!texto.contains(marca))
        texto += QStringLiteral("; ") + marca;
    a.marcas.push_back({f.numero, texto});
    ++a.registros;
}

// Appends a two-row entry for a receipt, payment, income or expense. Both rows carry the same pair
// of converted amounts, so it balances in each currency without cuadra. As with invoices, the
// accounts are checked before the first row is added.
void asiento_movimiento(AsientosContables& a, const QString& fuente, const MovimientoContable& m, std::int32_t numero,
                        const CuentasContables& c, const std::optional<TerceroContable>& tercero)
{
    const QString registro = nombre_registro(fuente, m.numero);
    const QString n = digitos(m.numero);
    const ImporteContable i = importe_contable(m.importe, m.moneda);
    if (fuente == QLatin1String(FuenteRecibosClientes) || fuente == QLatin1String(FuentePagosProveedores)) {
        const bool recibo = fuente == QLatin1String(FuenteRecibosClientes);
        if (!m.tercero)
            rechaza(QStringLiteral("No se puede traspasar %1: no tiene %2.")
                        .arg(registro, recibo ? QStringLiteral("cliente") : QStringLiteral("proveedor")));
        const QString cuenta_tercero =
            subcuenta_contable(recibo ? c.clientes : c.proveedores, c.nivel, digitos(*m.tercero), registro);
        // A receipt may name the account it was collected into in its clauses.
        QString tesoreria = recibo ? m.clausulas.trimmed() : QString();
        // The treasury account of the settings is needed only when the receipt names none, so a
        // run of receipts that all name theirs passes with that setting empty. Payments always
        // arrive here empty.
        if (tesoreria.isEmpty())
            tesoreria = cuenta_fija(c.tesoreria, QStringLiteral("Subcuenta Tesorería:"), registro);
        Asiento as(a, numero, m.fecha, (recibo ? QStringLiteral("Mi Recibo n. ") : QStringLiteral("Mi Pago n. ")) + n,
                   (recibo ? QStringLiteral("Rec.") : QStringLiteral("Pago")) + n);
        if (recibo) {
            as.haber(cuenta_tercero, tesoreria, i);
            as.subcuenta(fila_tercero(cuenta_tercero, tercero));
            as.debe(tesoreria, cuenta_tercero, i);
        } else {
            as.debe(cuenta_tercero, tesoreria, i);
            as.subcuenta(fila_tercero(cuenta_tercero, tercero));
            as.haber(tesoreria, cuenta_tercero, i);
            as.subcuenta({tesoreria, QStringLiteral("TESORERIA"), {}});
        }
    } else if (fuente == QLatin1String(FuenteIngresos) || fuente == QLatin1String(FuenteGastos)) {
        const bool ingreso = fuente == QLatin1String(FuenteIngresos);
        const QString caja = cuenta_fija(c.caja, QStringLiteral("Subcuenta Caja:"), registro);
        const QString tesoreria = cuenta_fija(c.tesoreria, QStringLiteral("Subcuenta Tesorería:"), registro);
        Asiento as(a, numero, m.fecha, (ingreso ? QStringLiteral("Mi Ingreso n. ") : QStringLiteral("Mi Gasto n. ")) + n,
                   (ingreso ? QStringLiteral("Ingreso") : QStringLiteral("Gasto")) + n);
        // Income debits cash and credits treasury, an expense does the reverse. The cash row comes
        // first in both.
        if (ingreso)
            as.debe(caja, tesoreria, i);
        else
            as.haber(caja, tesoreria, i);
        as.subcuenta({caja, QStringLiteral("CAJA"), {}});
        if (ingreso)
            as.haber(tesoreria, caja, i);
        else
            as.debe(tesoreria, caja, i);
        as.subcuenta({tesoreria, QStringLiteral("TESORERIA"), {}});
    } else {
        tabla_fuente_contable(fuente);  // refuses the name
    }
    ++a.registros;
}

// Reads one end of the number range as typed. It is parsed in 64 bits and then held to 32, so that
// 3000000000 is refused and not wrapped to another number; empty text is refused too.
std::int32_t limite_rango_contable(const QString& texto, const QString& etiqueta)
{
    bool bien = false;
    const qlonglong n = texto.trimmed().toLongLong(&bien);
    if (!bien || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        rechaza(QStringLiteral("%1 \"%2\" no es un número entero.").arg(etiqueta, texto));
    return static_cast<std::int32_t>(n);
}

namespace {

// The parties that the records of the range name, in one query: code -> record.
QHash<std::int32_t, TerceroContable> terceros_de(QSqlDatabase db, const QString& tabla_terceros, const QString& tabla,
                                                 const QString& campo_numero, const QString& campo_tercero,
                                                 std::int32_t desde, std::int32_t hasta)
{
    QHash<std::int32_t, TerceroContable> r;
    const QStringList cols = columnas(db, tabla_terceros);
    // No columns means there is no such table to query. The entries are still made, with untitled
    // party accounts.
    if (cols.isEmpty())
        return r;
    const QStringList campos{QStringLiteral("Razon Social"), QStringLiteral("NIF"), QStringLiteral("Domicilio"),
                             QStringLiteral("Poblacion"), QStringLiteral("Provincia"), QStringLiteral("Codigo Postal")};
    // A column the table lacks is read as NULL in its place, so positions 0 to 6 mean the same in
    // every database and the loop below can read by number.
    QString lista = QStringLiteral("t.") + nombre_sql(QStringLiteral("Codigo"));
    for (const QString& c : campos)
        lista += cols.contains(c, Qt::CaseInsensitive) ? QStringLiteral(", t.") + nombre_sql(c) : QStringLiteral(", NULL");
    Sentencia s(db, QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + nombre_sql(tabla_terceros) +
                        QStringLiteral(" AS t WHERE t.") + nombre_sql(QStringLiteral("Codigo")) + QStringLiteral(" IN (SELECT ") +
                        nombre_sql(campo_tercero) + QStringLiteral(" FROM ") + nombre_sql(tabla) + QStringLiteral(" WHERE ") +
                        nombre_sql(campo_numero) + QStringLiteral(" BETWEEN ? AND ?)"));
    // Both ends are included. The subquery yields each party once, however many records name it.
    s.enlaza({desde, hasta});
    while (s.siguiente()) {
        TerceroContable t;
        t.razon_social = s.valor(1).toString();
        t.datos.nif = s.valor(2).toString();
        t.datos.domicilio = s.valor(3).toString();
        t.datos.poblacion = s.valor(4).toString();
        t.datos.provincia = s.valor(5).toString();
        if (!s.es_nulo(6)) {
            const QVariant cp = s.valor(6);
            bool numero = false;
            // A postal code that reads as a whole number is passed through formatea, and any other
            // text is kept as stored. NULL leaves the field untouched.
            const qlonglong n = cp.toString().trimmed().toLongLong(&numero);
            t.datos.codigo_postal = numero ? formatea(QVariant(n), 99) : cp.toString();
        }
        r.insert(static_cast<std::int32_t>(s.entero(0)), t);
    }
    return r;
}

// The order by code matters: reparte_impuestos falls back to the first type of a rate, which is
// thus the one with the lowest code.
std::vector<TipoImpuestoContable> tipos_impuesto(QSqlDatabase db)
{
    std::vector<TipoImpuestoContable> r;
    Sentencia s(db, QStringLiteral("SELECT ") + nombre_sql(QStringLiteral("Codigo")) + QStringLiteral(", ") +
                        nombre_sql(QStringLiteral("IVA")) + QStringLiteral(", ") + nombre_sql(QStringLiteral("Recargo")) +
                        QStringLiteral(" FROM ") + nombre_sql(QStringLiteral("Tipos de Impuestos")) + QStringLiteral(" ORDER BY ") +
                        nombre_sql(QStringLiteral("Codigo")));
    while (s.siguiente())
        r.push_back({static_cast<std::int32_t>(s.entero(0)), s.real(1), s.real(2)});
    return r;
}

// Gives nothing both for a record without a party and for a code that has no record. The entry
// functions tell the two apart by the code itself: the first is refused, the second only loses its
// title and data.
std::optional<TerceroContable> busca(const QHash<std::int32_t, TerceroContable>& terceros, std::optional<std::int32_t> codigo)
{
    if (!codigo)
        return std::nullopt;
    const auto it = terceros.constFind(*codigo);
    return it == terceros.cend() ? std::nullopt : std::optional<TerceroContable>(*it);
}

}  // namespace

// Works through the range in number order for invoices, and in the order movimientos returns for
// the rest. It only reads: the marks are left in the result. An exception on any record discards
// the entries already made, as the result is local.
AsientosContables asientos_contables(QSqlDatabase db, const QString& fuente, std::int32_t desde, std::int32_t hasta,
                                     const CuentasContables& c)
{
    const QString tabla = tabla_fuente_contable(fuente);
    const QString numero = campo_numero_fuente_contable(fuente);
    AsientosContables a;
    std::int32_t asiento = 0;
    if (es_factura_contable(fuente)) {
        const bool venta = fuente == FuenteFacturasVenta;
        const QString campo_tercero = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
        const QHash<std::int32_t, TerceroContable> terceros =
            terceros_de(db, venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), tabla, numero,
                        campo_tercero, desde, hasta);
        // Parties and tax types are read once, before the walk, so no query is repeated per
        // invoice.
        const std::vector<TipoImpuestoContable> tipos = tipos_impuesto(db);
        // The headers' date and party, read in the same key order as the totals come.
        Sentencia h(db, QStringLiteral("SELECT ") + nombre_sql(numero) + QStringLiteral(", ") +
                            nombre_sql(QStringLiteral("Fecha")) + QStringLiteral(", ") + nombre_sql(campo_tercero) +
                            QStringLiteral(", ") + nombre_sql(QStringLiteral("Documento")) + QStringLiteral(" FROM ") + nombre_sql(tabla) + QStringLiteral(" WHERE ") + nombre_sql(numero) +
                            QStringLiteral(" BETWEEN ? AND ? ORDER BY ") + nombre_sql(numero));
        h.enlaza({desde, hasta});
        // The totals drive the walk and the header query advances one row per visit. If an invoice
        // appears or disappears between the two reads, the numbers part and the run stops, since
        // otherwise totals would be booked with another invoice's date and party.
        recorre_totales_rango(db, fuente, desde, hasta, [&](std::int32_t n, const TotalesDocumento& t) {
            // One header per visit, both in key order over the same stretch.
            if (!h.siguiente() || h.entero(0) != n)
                throw ErrorTPV(nerror::BaseDatos, QStringLiteral("Las facturas han cambiado durante el traspaso."));
            FacturaContable f;
            f.numero = n;
            f.fecha = de_valor_sql(h.valor(1), TipoCampo::Fecha).toDate();
            // A NULL party must stay empty and not become code 0: asiento_factura refuses the
            // empty one, while 0 would produce an account.
            if (!h.es_nulo(2))
                f.tercero = static_cast<std::int32_t>(h.entero(2));
            f.documento = h.valor(3).toString();
            f.totales = t;
            asiento_factura(a, venta, f, ++asiento, c, tipos, busca(terceros, f.tercero));
        });
        return a;
    }
    const TablaTesoreria& t = tabla_tesoreria_de(tabla);
    FiltroTesoreria filtro;
    filtro.desde_numero = desde;
    filtro.hasta_numero = hasta;
    QHash<std::int32_t, TerceroContable> terceros;
    // Sources made of instalments have a party and are filtered to the paid ones; the others take
    // every record of the range and need no party lookup.
    if (t.de_plazos()) {
        filtro.pagado = true;
        terceros = terceros_de(db, t.tabla_tercero, tabla, numero, t.tercero, desde, hasta);
    }
    for (const MovimientoTesoreria& m : movimientos(db, tabla, filtro)) {
        MovimientoContable x;
        x.numero = m.numero;
        x.fecha = m.fecha;
        x.moneda = m.moneda;
        x.importe = m.importe;
        if (t.de_plazos())
            x.tercero = m.tercero;
        x.clausulas = m.clausulas;
        asiento_movimiento(a, fuente, x, ++asiento, c, busca(terceros, x.tercero));
    }
    return a;
}

// asiento_factura searches for this exact text to avoid adding it twice. A change of wording or of
// date format would make invoices marked before receive a second mark.
QString marca_contable(const QDate& fecha)
{
    return QStringLiteral("En ContaPlus con fecha ") + formatea(QVariant(fecha));
}

// Sets the invoices as "Facturado" and replaces the whole document field, so each mark must
// already include the earlier text, as asiento_factura prepares it. Other sources are passed over
// silently. It opens no transaction, so a caller that wants all marks or none must hold one.
void marca_facturas_contables(QSqlDatabase db, const QString& fuente, const std::vector<MarcaFactura>& marcas)
{
    if (!es_factura_contable(fuente) || marcas.empty())
        return;
    const QString tabla = tabla_fuente_contable(fuente);
    Sentencia escribe(db, QStringLiteral("UPDATE ") + nombre_sql(tabla) + QStringLiteral(" SET ") +
                              nombre_sql(QStringLiteral("Facturado")) + QStringLiteral(" = 1, ") +
                              nombre_sql(QStringLiteral("Documento")) + QStringLiteral(" = ? WHERE ") +
                              nombre_sql(QStringLiteral("Numero")) + QStringLiteral(" = ?"));
    for (const MarcaFactura& m : marcas) {
        // One prepared statement serves all the invoices; it has to be reset before new values are
        // bound.
        escribe.reinicia();
        escribe.enlaza({m.documento, m.numero});
        escribe.ejecuta();
    }
}

// One line describing a record, with date, amount and party. A number that does not exist gives no
// error: the date comes out empty, and for treasury sources the amount is zero.
QString descripcion_contable(QSqlDatabase db, const QString& fuente, std::int32_t numero)
{
    const QString tabla = tabla_fuente_contable(fuente);
    const QString campo_numero = campo_numero_fuente_contable(fuente);
    const bool factura = es_factura_contable(fuente);
    QString fecha = QStringLiteral("Fecha");
    QString tercero;
    QString tabla_tercero;
    if (factura) {
        const bool venta = fuente == FuenteFacturasVenta;
        tercero = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
        tabla_tercero = venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    } else {
        const TablaTesoreria& t = tabla_tesoreria_de(tabla);
        fecha = t.fecha;
        tercero = t.tercero;
        tabla_tercero = t.tabla_tercero;
    }
    const QStringList cols = columnas(db, tabla);
    // Invoices take their total from componente_total further down; the NULL only keeps the party
    // at position 2 for both kinds of source.
    const QString importe = factura ? QStringLiteral("NULL") : nombre_sql(QStringLiteral("Importe"));
    // The party's code if the table has one, else the "Causante" text where that column exists.
    // The two are read differently below, as a number or as text.
    const QString otro = !tercero.isEmpty() ? nombre_sql(tercero)
                         : cols.contains(QStringLiteral("Causante"), Qt::CaseInsensitive) ? nombre_sql(QStringLiteral("Causante"))
                                                                                         : QStringLiteral("NULL");
    Sentencia s(db, QStringLiteral("SELECT ") + nombre_sql(fecha) + QStringLiteral(", ") + importe + QStringLiteral(", ") + otro +
                        QStringLiteral(" FROM ") + nombre_sql(tabla) + QStringLiteral(" WHERE ") + nombre_sql(campo_numero) +
                        QStringLiteral(" = ?"));
    s.enlaza({numero});
    const bool hay = s.siguiente();
    const QString texto_fecha = hay ? formatea(de_valor_sql(s.valor(0), TipoCampo::Fecha)) : QString();
    QString r = (factura || tercero.isEmpty() ? QStringLiteral("Fecha: ") : QStringLiteral("Vcto: ")) + texto_fecha;
    if (factura)
        r += QStringLiteral(" Total: ") + componente_total(db, fuente, numero, QStringLiteral("Total"));
    else
        r += QStringLiteral(" Importe: ") + formatea(QVariant(hay ? s.real(1) : 0.0), vp().MonedaPrincipal);
    // Without a party field there is no record to look up, so the text in position 2 closes the
    // line.
    if (tercero.isEmpty())
        return r + QStringLiteral(" Causante: ") + (hay ? s.valor(2).toString() : QString());
    // A missing record falls back to code 0, which is then looked up like any other code; if no
    // party has it, the line ends with the notice that it does not exist.
    const std::int32_t codigo = hay ? static_cast<std::int32_t>(s.entero(2)) : 0;
    r += QLatin1Char(' ') + tercero + QStringLiteral(": ") + digitos(codigo) + QStringLiteral(" - ");
    Sentencia p(db, QStringLiteral("SELECT ") + nombre_sql(QStringLiteral("Razon Social")) + QStringLiteral(" FROM ") +
                        nombre_sql(tabla_tercero) + QStringLiteral(" WHERE ") + nombre_sql(QStringLiteral("Codigo")) +
                        QStringLiteral(" = ?"));
    p.enlaza({codigo});
    return r + (p.siguiente() ? p.valor(0).toString() : QStringLiteral(" ¡¡ NO EXISTE !! "));
}

}  // namespace tpv
