/*
 * Works out what a document adds up to: gross, discounts, tax brackets, total and commission.
 * Stored or in-memory lines go through Motor::acumula_lineas, which fills a Parcial and brings in
 * the delivery notes they name; Motor::cierra then turns that Parcial into a TotalesDocumento. The
 * same two steps serve a single document and the passes that read many in key order. Amounts stay
 * in the document's own currency until the text and figure functions convert them to the principal
 * one. The last part writes totals to the headers and sums them over a period, calling the engine
 * where a header keeps none.
 */
#include "rules/documentos/totales.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"
#include "data/consulta.h"
#include "data/texto_sql.h"
#include "data/valores.h"
#include "rules/numeros/conversiones.h"
#include "rules/documentos/documento.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/tipos_documento.h"

#include <QSet>
#include <QStringList>

#include <cmath>
#include <optional>
#include <utility>

namespace tpv {

namespace {

// The trailing space belongs to the table name: the prefix is joined directly to the document
// type.
const QString PrefijoCabecera = QStringLiteral("Cabecera ");
const QString PrefijoLineas = QStringLiteral("Lineas ");
const QString CampoNumero = QStringLiteral("Numero");

// A line "ALBARAN<n>" (or "Albaran<n>") that brings delivery note n in.
bool es_albaran(QStringView s)
{
    return s.size() >= 7 && (s.startsWith(QLatin1String("ALBARAN")) || s.startsWith(QLatin1String("Albaran")));
}

// A stored rate as the single-precision field shows it, so that 4 and 4,0000001 are one rate.
double normaliza_tipo(double t)
{
    // suma_tramo and tramo_de compare rates with ==, so a rate has to pass through here first. Six
    // decimals survive: 16.0000004 * 1e6 rounds to 16000000 and comes back as exactly 16.
    return std::round(t * 1e6) / 1e6;
}

double numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

using Cabecera = CabeceraTotales;
using Linea = LineaTotales;

// The figures a document's lines (and the delivery notes they bring in) add up to, before the
// prompt-payment discount reaches the bases.
struct Parcial {
    bool existe = false;
    Cabecera cabecera;
    double bruto = 0;
    double dtos = 0;
    // A value other than 0 before the lines are finished means that a delivery note or a stated
    // amount supplied it, and the header's percentage is then left out.
    double dto_pp = 0;
    double pct_pp = -1;  // the header's percentage when it gave the amount, else -1
    // Brackets stand in the order in which their rates first appear in the lines. Only rate and
    // base are filled here; cierra works out the tax amounts.
    QList<TramoImpuesto> iva;
    QList<TramoImpuesto> re;
    double base_solo_re = 0;  // lines with RE and no IVA: a base of their own, in no IVA slot
    double base_exenta = 0;   // lines with neither IVA nor RE: outside the taxable base
};

// Adds a base to the bracket of its rate, opening one at the end when the rate is new. The order
// matters, because ranura_iva and ranura_re hand brackets out by position.
void suma_tramo(QList<TramoImpuesto>& tramos, double tipo, double base)
{
    if (tipo == 0)
        return;
    for (TramoImpuesto& t : tramos)
        if (t.tipo == tipo) {
            t.base += base;
            return;
        }
    tramos.append(TramoImpuesto{tipo, base, 0});
}

// The SQL of a column that the file may lack: the quoted column, or NULL.
QString columna_o_nulo(const QStringList& cols, const QString& campo, const QString& alias = {})
{
    // The name is matched without regard to case, but the file's own spelling goes into the SQL. A
    // missing column becomes NULL instead of being dropped, so the fixed column positions used by
    // the readers still hold.
    for (const QString& c : cols)
        if (c.compare(campo, Qt::CaseInsensitive) == 0)
            return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + nombre_sql(c);
    return QStringLiteral("NULL");
}

// The key is the first field the catalogue lists for the table; a table that is unknown or has no
// fields falls back to "Numero".
QString campo_clave(const QString& tabla)
{
    const Tabla* t = catalogo().tabla(tabla);
    return t && !t->campos.isEmpty() ? t->campos.first().nombre : CampoNumero;
}

// lee_cabecera reads these by position, offsets 0 to 5, so a change of order or number here must
// be made there too.
const QStringList CamposCabecera{QStringLiteral("Moneda"), QStringLiteral("Descuento PP"), QStringLiteral("Gastos"),
                                 QStringLiteral("Portes"), QStringLiteral("Comision"),
                                 QStringLiteral("Aplicar Comision")};
// lee_linea reads these by position after the note flag and the article text, at offsets 2 to 6.
const QStringList CamposLinea{QStringLiteral("Cantidad"), QStringLiteral("Precio"), QStringLiteral("Descuento"),
                              QStringLiteral("IVA"), QStringLiteral("RE")};

// The select list of the header fields (alias "h") and of the line fields (alias "l").
QString lista_campos(const QStringList& cols, const QStringList& campos, const QString& alias)
{
    QStringList r;
    for (const QString& c : campos)
        r << columna_o_nulo(cols, c, alias);
    return r.join(QStringLiteral(", "));
}

// The select list of a line (alias "l"): whether it stands for a delivery note, its article
// text only then (so that a pass over a million lines makes no text of the others), and the
// numbers. The test is `es_linea_albaran`'s: seven characters or more beginning exactly
// "ALBARAN" or "Albaran". Lines of a type that includes no delivery notes (tickets) are never
// one.
QString lista_linea(const QStringList& cols, const QString& tipo)
{
    const QString articulo = columna_o_nulo(cols, QStringLiteral("Articulo"), QStringLiteral("l"));
    // The constants 0 and NULL take the places of the flag and the article, so both forms of the
    // list have the same seven columns.
    if (articulo == QLatin1String("NULL") || tipo_albaran_incluido_en(tipo).isEmpty())
        return QStringLiteral("0, NULL, ") + lista_campos(cols, CamposLinea, QStringLiteral("l"));
    const QString albaran =
        QStringLiteral("(substr(") + articulo + QStringLiteral(", 1, 7) COLLATE BINARY IN ('ALBARAN', 'Albaran'))");
    return albaran + QStringLiteral(", CASE WHEN ") + albaran + QStringLiteral(" THEN ") + articulo +
           QStringLiteral(" END, ") + lista_campos(cols, CamposLinea, QStringLiteral("l"));
}
// The flag, the article text and the five CamposLinea. recorre_totales_de uses it to find the
// "Coste" column that follows them, so it has to change together with lista_linea.
constexpr int ColumnasLinea = 7;

// Reads the header fields from `s` starting at column `desde`.
Cabecera lee_cabecera(const Sentencia& s, int desde)
{
    Cabecera c;
    c.moneda = static_cast<int>(s.real(desde));
    c.descuento_pp = s.real(desde + 1);
    c.gastos = s.real(desde + 2);
    c.portes = s.real(desde + 3);
    c.comision = s.real(desde + 4);
    // The commission is taken on the total only for the exact text "Total"; NULL or another text
    // leaves it on the taxable base.
    c.comision_total = !s.es_nulo(desde + 5) && s.valor(desde + 5).toString() == QLatin1String("Total");
    return c;
}

// Reads a line of `lista_linea` from `s` starting at column `desde`.
void lee_linea(const Sentencia& s, int desde, Linea& l)
{
    // Text is kept only for a line that stands for a delivery note. The others get an empty
    // article, which es_albaran answers with false in acumula_lineas.
    if (s.entero(desde) != 0)
        l.articulo = s.valor(desde + 1).toString();
    else
        l.articulo.clear();
    l.cantidad = s.real(desde + 2);
    l.precio = s.real(desde + 3);
    l.descuento = s.real(desde + 4);
    l.iva = normaliza_tipo(s.real(desde + 5));
    l.re = normaliza_tipo(s.real(desde + 6));
}

// Totals documents of one company file. The documents on `pila_` are those being totalled, so
// that a delivery-note reference back to one of them stops.
class Motor {
public:
    // With this constructor memoria_ stays null, and that is what makes incluye_albaran read the
    // notes from the file.
    Motor(QSqlDatabase db, QString esquema) : db_(std::move(db)), esquema_(std::move(esquema)) {}
    // A document held in memory: the delivery notes its lines take in are these, never the file's.
    explicit Motor(const QList<AlbaranTotales>& albaranes) : memoria_(&albaranes) {}

    // The lines of one stored document; `existe` false when the file has no such header.
    Parcial acumula(const QString& tipo, std::int32_t numero, bool destacado)
    {
        Parcial p;
        const QString cabecera = PrefijoCabecera + tipo;
        const QStringList colsCab = columnas(db_, cabecera, esquema_);
        if (colsCab.isEmpty())
            return p;
        const QString clave = campo_clave(cabecera);
        {
            // The inner block ends the header statement before the lines are read. The line
            // statement has a block of its own too, so neither is still in scope when
            // acumula_lineas comes back to acumula for a note.
            Sentencia s(db_, QStringLiteral("SELECT ") + lista_campos(colsCab, CamposCabecera, QStringLiteral("h")) +
                                 QStringLiteral(" FROM ") + nombre_sql(esquema_, cabecera) +
                                 QStringLiteral(" AS h WHERE h.") + nombre_sql(clave) + QStringLiteral(" = ?"));
            s.enlaza(0, numero);
            if (!s.siguiente())
                return p;
            p.cabecera = lee_cabecera(s, 0);
        }
        p.existe = true;

        QList<Linea> lineas;
        const QString tablaLineas = PrefijoLineas + tipo;
        const QStringList colsLin = columnas(db_, tablaLineas, esquema_);
        // A lines table without the header's key column leaves the list empty. The document still
        // exists, and its total then comes from "Gastos" and "Portes" alone.
        if (tiene_columna(db_, tablaLineas, clave, esquema_)) {
            // The order counts for two things: `destacado` leaves out the first line, and the tax
            // brackets follow the order in which rates appear.
            const QString orden = tiene_columna(db_, tablaLineas, QStringLiteral("Linea"), esquema_)
                                      ? QStringLiteral(" ORDER BY l.\"Linea\"")
                                      : QString();
            Sentencia s(db_, QStringLiteral("SELECT ") + lista_linea(colsLin, tipo) + QStringLiteral(" FROM ") +
                                 nombre_sql(esquema_, tablaLineas) + QStringLiteral(" AS l WHERE l.") +
                                 nombre_sql(clave) + QStringLiteral(" = ?") + orden);
            s.enlaza(0, numero);
            while (s.siguiente()) {
                lineas.append(Linea{});
                lee_linea(s, 0, lineas.last());
            }
        }
        acumula_lineas(tipo, numero, p, lineas, destacado);
        return p;
    }

    // Adds the lines to `p` (whose header is read), bringing in the delivery notes they name,
    // and works out the prompt-payment amount.
    void acumula_lineas(const QString& tipo, std::int32_t numero, Parcial& p, const QList<Linea>& lineas,
                        bool destacado)
    {
        const QPair<QString, std::int32_t> este{tipo, numero};
        // The document stays on the stack while its lines are added up, and removeLast below takes
        // it off. incluye_albaran and de_memoria both rely on finding it there.
        pila_.append(este);
        const int dm = decimales_moneda(p.cabecera.moneda);
        const int dd = vp().DecimalesDescuento;
        const bool ticket = tipo == QLatin1String(TipoTickets);
        const QString tipoAlbaran = tipo_albaran_incluido_en(tipo);
        int posicion = 0;
        for (const Linea& l : lineas) {
            // Counts the note lines too, so position 1 is the first line of the document whatever
            // its kind.
            ++posicion;
            if (!tipoAlbaran.isEmpty() && es_albaran(l.articulo)) {
                incluye_albaran(tipoAlbaran, numero_albaran_linea(l.articulo), p);
                continue;
            }
            // Reached only by ordinary lines. A document that opens with a delivery note therefore
            // keeps that note even with `destacado`.
            if (destacado && posicion == 1)
                continue;
            const auto [importe, dto, neto] = importe_linea(l, p.cabecera.moneda);
            p.bruto += importe;
            p.dtos += dto;
            // The rates as the file's brackets hold them (a rate read from a single-precision
            // field comes a little off).
            const double iva = normaliza_tipo(l.iva), re = normaliza_tipo(l.re);
            // Ticket prices carry the IVA inside, so the base is found by dividing: a net of 11.60
            // at 16% gives 11.60 / 1.16 = 10.00. Other documents have prices without tax, and the
            // net itself is the base.
            if (iva != 0)
                suma_tramo(p.iva, iva, ticket ? redondea(neto, dm) / (1.0 + iva / 100.0) : neto);
            else if (re != 0)
                p.base_solo_re += neto;
            else
                p.base_exenta += neto;
            // Runs for lines with and without IVA, so a line that bears both rates has its net in
            // a bracket of each list. A rate of 0 is ignored by suma_tramo.
            suma_tramo(p.re, re, neto);
        }
        pila_.removeLast();
        const double antes = p.bruto - p.dtos;
        // The header's percentage applies only when nothing has set an amount so far, and then to
        // the whole net, notes included: 2% of 1000 gives 20. Once a note has brought its own
        // discount, that amount stands and pct_pp remains -1, which tells cierra to derive the
        // percentage.
        if (p.dto_pp == 0) {
            p.pct_pp = redondea(p.cabecera.descuento_pp, dd);
            p.dto_pp = redondea(antes * p.pct_pp / 100.0, dm);
        }
    }

    // The figures of one document from its lines' figures.
    static TotalesDocumento cierra(const QString& tipo, const Parcial& p)
    {
        // Works from the Parcial alone and reads nothing from the file, so acumula_lineas must
        // have finished with it. A document that does not exist returns at once with `existe`
        // false.
        TotalesDocumento t;
        t.existe = p.existe;
        if (!p.existe)
            return t;
        const Cabecera& c = p.cabecera;
        const int dm = decimales_moneda(c.moneda);
        const int dd = vp().DecimalesDescuento;
        const bool ticket = tipo == QLatin1String(TipoTickets);
        t.moneda = c.moneda;
        t.suma_bruto = p.bruto;
        t.dtos_lineales = p.dtos;
        t.importe_dto_pp = p.dto_pp;
        const double antes = p.bruto - p.dtos;
        // One share of the net comes off every base, so the bases add up to the net after every
        // discount whatever rounding the shown percentage has.
        const double parte = antes != 0 ? p.dto_pp / antes : 0.0;
        // Without a percentage from the header, the one shown is derived from the amount: 20 off a
        // net of 1000 gives 2. An empty document has a net of 0 and shows 0 instead of dividing by
        // it.
        t.porcentaje_dto_pp = p.pct_pp >= 0 ? p.pct_pp : antes != 0 ? redondea(parte * 100.0, dd) : 0.0;
        t.suma_neto = antes - p.dto_pp;
        t.gastos = redondea(c.gastos, dm);
        t.portes = redondea(c.portes, dm);

        // With a share of 0.02, a base of 250 loses 5 and becomes 245. Tickets round the amount
        // taken off to the currency's decimals, while other documents keep full precision until
        // the total.
        auto descuenta = [&](double base) {
            return ticket ? base - redondea(base * parte, dm) : base - base * parte;
        };
        t.iva = p.iva;
        // The discount comes off the base first and the tax is worked out on what is left: 245 at
        // 16% gives 39.20. Neither figure is rounded here.
        for (TramoImpuesto& x : t.iva) {
            x.base = descuenta(x.base);
            x.cuota = x.base * x.tipo / 100.0;
            t.base_imponible += x.base;
            t.importe_iva += x.cuota;
        }
        t.re = p.re;
        // These bases are not added to base_imponible: where a line also has IVA, its net is
        // already there through the IVA bracket.
        for (TramoImpuesto& x : t.re) {
            x.base = descuenta(x.base);
            x.cuota = x.base * x.tipo / 100.0;
            t.importe_re += x.cuota;
        }
        // Lines with RE and no IVA reach the taxable base here, since no IVA bracket holds them.
        t.base_imponible += descuenta(p.base_solo_re);
        t.base_exenta = descuenta(p.base_exenta);

        // "Gastos" and "Portes" enter the total after the discount and belong to no tax base, so
        // they raise neither IVA nor RE.
        const double neto = t.suma_neto + t.gastos + t.portes;
        // A ticket's net already contains the tax, so nothing is added to it. Elsewhere each part
        // is rounded before the sum, so the total agrees with the rounded parts: with two
        // decimals, 10.004 and 1.604 give 10.00 + 1.60 = 11.60, where rounding only the sum would
        // give 11.61.
        t.total = ticket ? redondea(neto, dm)
                         : redondea(neto, dm) + redondea(t.importe_iva, dm) + redondea(t.importe_re, dm);
        t.total = redondea(t.total, dm);  // no binary residue of the three parts
        // Needs the finished total and taxable base, so it comes last. A commission of 5 on a base
        // of 200 gives 10.
        t.comision = redondea(c.comision * (c.comision_total ? t.total : t.base_imponible) / 100.0, dm);
        return t;
    }

private:
    void incluye_albaran(const QString& tipo, std::int32_t numero, Parcial& p)
    {
        // Only documents still being added up are on the stack. A note named on two lines of one
        // document is not circular, and its figures are added twice.
        if (pila_.contains(QPair<QString, std::int32_t>{tipo, numero}))
            throw ErrorTPV(ErrorAlbaranCircular,
                           QStringLiteral("El albarán %1 (%2) lleva de nuevo a un documento que ya se está "
                                          "sumando: revise sus líneas \"ALBARAN\".")
                               .arg(numero)
                               .arg(tipo));
        // `destacado` is not passed on: it concerns the first line of the outer document, and a
        // note is taken in whole.
        const Parcial a = memoria_ ? de_memoria(tipo, numero) : acumula(tipo, numero, false);
        // A note that cannot be found adds nothing and raises no error.
        if (!a.existe)
            return;
        // Converts from the note's currency to that of the document taking it in. Only line
        // figures and the prompt-payment amount cross over; the note's "Gastos", "Portes" and
        // commission stay behind.
        const double f = factor_moneda(a.cabecera.moneda, p.cabecera.moneda);
        const int dm = decimales_moneda(p.cabecera.moneda);
        p.bruto += a.bruto * f;
        p.dtos += a.dtos * f;
        // The note's amount is already rounded in its own currency, so it is rounded again only
        // after a conversion.
        p.dto_pp += f == 1.0 ? a.dto_pp : redondea(a.dto_pp * f, dm);
        for (const TramoImpuesto& x : a.iva)
            suma_tramo(p.iva, x.tipo, x.base * f);
        for (const TramoImpuesto& x : a.re)
            suma_tramo(p.re, x.tipo, x.base * f);
        p.base_solo_re += a.base_solo_re * f;
        p.base_exenta += a.base_exenta * f;
    }

    // A note of the document in memory, added up as `acumula` adds up a stored one. Only the
    // document's own lines take notes in: a note's lines "ALBARAN<n>" bring nothing here.
    Parcial de_memoria(const QString& tipo, std::int32_t numero)
    {
        Parcial a;
        // One entry means that the document itself is asking. While a note's lines are being added
        // there are two, and the empty result returned here makes incluye_albaran add nothing.
        if (pila_.size() != 1)
            return a;
        // The first note with the number is used and the search stops. A number that is not in the
        // list leaves `existe` false.
        for (const AlbaranTotales& x : *memoria_) {
            if (x.numero != numero)
                continue;
            a.existe = true;
            a.cabecera = x.cabecera;
            // A stated amount takes the place of the percentage. Clearing descuento_pp matters
            // when that amount is 0, because acumula_lineas would otherwise work out a discount
            // from the percentage.
            if (x.importe_dto_pp) {
                a.cabecera.descuento_pp = 0;
                a.dto_pp = *x.importe_dto_pp;
            }
            acumula_lineas(tipo, numero, a, x.lineas, false);
            break;
        }
        return a;
    }

    QSqlDatabase db_;
    QString esquema_;
    // Points to the caller's list without owning it, so the list must outlive the Motor. Null
    // means that notes are read from the file.
    const QList<AlbaranTotales>* memoria_ = nullptr;
    QList<QPair<QString, std::int32_t>> pila_;
};


// The display text of an amount of the document in the principal currency.
QString en_moneda_principal(double importe, int moneda, int tipo)
{
    // Gives an empty text, not a zero, when the principal currency is neither 1 nor 2.
    bool valido = true;
    const double x = a_moneda_principal(importe, moneda, &valido);
    if (!valido)
        return {};
    return formatea(QVariant(x), tipo);
}

}  // namespace

// The numeric counterpart of en_moneda_principal: it rounds as the display kind does, and gives 0
// where the text would be empty.
double cifra_principal(double importe, int moneda, int tipo)
{
    bool valido = true;
    const double x = a_moneda_principal(importe, moneda, &valido);
    return valido ? redondea_como(x, tipo) : 0.0;
}

namespace {

// The first tax of rate `tipo` among the printed slots.
const TramoImpuesto* tramo_de(const QList<TramoImpuesto>& tramos, double tipo)
{
    // Brackets beyond RanurasImpuesto are not looked at, so their rate counts as absent. The
    // pointer leads into the caller's list and lasts no longer than it does.
    for (int k = 0; k < tramos.size() && k < RanurasImpuesto; ++k)
        if (tramos[k].tipo == tipo)
            return &tramos[k];
    return nullptr;
}

// Gives one row's amount as text in the principal currency: "Precio" times "Horas" with
// `conHoras`, otherwise "Importe" alone. A table that the catalogue does not know, or knows
// without a key, raises an error; a principal currency other than 1 or 2 gives an empty text.
QString importe_de_fila(QSqlDatabase db, std::int32_t clave, const QString& tabla, const QString& esquema,
                        bool conHoras)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t || !t->clave() || t->clave()->campos.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla));
    const int principal = vp().MonedaPrincipal;
    if (principal != 1 && principal != 2)
        return {};
    // The catalogue may put a minus sign before a key field. It is not part of the column name and
    // has to go before the name is used in the SQL.
    QString campoClave = t->clave()->campos.first();
    if (campoClave.startsWith(QLatin1Char('-')))
        campoClave = campoClave.mid(1);
    const QStringList cols = columnas(db, t->nombre, esquema);
    // These zeros stay when the file lacks the table or its key column, or when no row has the
    // key, so the result is the text of a zero amount.
    double importe = 0;
    int moneda = 0;
    if (!cols.isEmpty() && tiene_columna(db, t->nombre, campoClave, esquema)) {
        const QString valor = conHoras ? columna_o_nulo(cols, QStringLiteral("Precio"))
                                       : columna_o_nulo(cols, QStringLiteral("Importe"));
        // The literal 1 keeps three columns in the select list and leaves "Importe" unchanged in
        // the product below.
        const QString horas = conHoras ? columna_o_nulo(cols, QStringLiteral("Horas")) : QStringLiteral("1");
        Sentencia s(db, QStringLiteral("SELECT ") + valor + QStringLiteral(", ") + horas + QStringLiteral(", ") +
                            columna_o_nulo(cols, QStringLiteral("Moneda")) + QStringLiteral(" FROM ") +
                            nombre_sql(esquema, t->nombre) + QStringLiteral(" WHERE ") + nombre_sql(campoClave) +
                            QStringLiteral(" = ? LIMIT 1"));
        s.enlaza(0, clave);
        if (s.siguiente()) {
            moneda = static_cast<int>(numero(s.valor(2)));
            // The price is rounded in its own currency before the hours multiply it: with two
            // decimals, 10.126 for 3 hours is 10.13 * 3 = 30.39. A NULL in either factor counts as
            // 0.
            importe = redondea(numero(s.valor(0)), decimales_moneda(moneda)) * numero(s.valor(1));
        }
    }
    return formatea(QVariant(a_moneda_principal(importe, moneda)), principal);
}

// The total is bound first and the document number second; both callers pass them in that order.
const QString& sql_guarda_total(const QString& cabecera)
{
    return texto_sql(cabecera, [&] {
        return QStringLiteral("UPDATE ") + nombre_sql(cabecera) + QStringLiteral(" SET ") +
               nombre_sql(QLatin1String(CampoTotalDocumento)) + QStringLiteral(" = ? WHERE ") +
               nombre_sql(campo_clave(cabecera)) + QStringLiteral(" = ?");
    });
}

}  // namespace

// Slots count from 1, so slot 1 is iva[0]. A slot outside the printed range, or one with no
// bracket, gives an empty bracket, and callers need not check how many there are.
TramoImpuesto TotalesDocumento::ranura_iva(int k) const
{
    return k >= 1 && k <= RanurasImpuesto && k <= iva.size() ? iva[k - 1] : TramoImpuesto{};
}

TramoImpuesto TotalesDocumento::ranura_re(int k) const
{
    return k >= 1 && k <= RanurasImpuesto && k <= re.size() ? re[k - 1] : TramoImpuesto{};
}

const QStringList& tipos_documento()
{
    // Built once, on the first call, in the order of tabla_tipos_documento, which is also the
    // order in which guarda_totales_todos works.
    static const QStringList t = [] {
        QStringList r;
        for (const TipoDocumento& d : tabla_tipos_documento())
            r << d.nombre;
        return r;
    }();
    return t;
}

// The comparison is exact, case included. The type becomes part of table names, so the functions
// that read or write totals test it here before they touch the file.
bool es_tipo_documento(const QString& tipo)
{
    return tipos_documento().contains(tipo);
}

TotalesDocumento calcula_totales_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero,
                                           const QString& esquema, bool destacado)
{
    // An unknown type gives back this default result without any query.
    TotalesDocumento t;
    if (es_tipo_documento(tipo)) {
        Motor m(std::move(db), esquema);
        t = Motor::cierra(tipo, m.acumula(tipo, numero, destacado));
    }
    return t;
}

// Builds from a document in memory the same header that lee_cabecera builds from a row, with the
// same exact test for "Total". Fields that the document lacks count as 0.
CabeceraTotales cabecera_totales(const CabeceraDocumento& c)
{
    CabeceraTotales t;
    t.moneda = c.moneda;
    t.descuento_pp = c.descuento_pp;
    t.gastos = campo(c, QStringLiteral("Gastos"), 0.0).toDouble();
    t.portes = campo(c, QStringLiteral("Portes"), 0.0).toDouble();
    t.comision = campo(c, QStringLiteral("Comision"), 0.0).toDouble();
    t.comision_total = campo(c, QStringLiteral("Aplicar Comision")).toString() == QLatin1String("Total");
    return t;
}

// Quantity, price and discount percentage are each rounded before use, but the products are not.
// With two decimals throughout, 3 units at 10.126 with 10% off give 3 * 10.13 = 30.39, a discount
// of 3.039 and a net of 27.351.
ImporteLinea importe_linea(const LineaTotales& l, int moneda)
{
    const VariablesPublicas& v = vp();
    ImporteLinea r;
    r.importe = redondea(l.cantidad, v.DecimalesCantidades) * redondea(l.precio, decimales_moneda(moneda));
    r.dto = r.importe * redondea(l.descuento, v.DecimalesDescuento) / 100.0;
    r.neto = r.importe - r.dto;
    return r;
}

TotalesDocumento totales_de_lineas(const QString& tipo, const CabeceraTotales& cabecera,
                                   const QList<LineaTotales>& lineas, const QList<AlbaranTotales>& albaranes)
{
    Parcial p;
    // There is no stored header to find, so the document is declared to exist; otherwise cierra
    // would return without any figures.
    p.existe = true;
    p.cabecera = cabecera;
    Motor m(albaranes);
    // The 0 serves only as the document's number on the engine's stack.
    m.acumula_lineas(tipo, 0, p, lineas, false);
    return Motor::cierra(tipo, p);
}

double total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema)
{
    return calcula_totales_documento(std::move(db), tipo, numero, esquema).total;
}

// The result is not rounded. With a principal currency other than 1 or 2 it is 0, which a caller
// can tell from a true zero amount only through `valido`.
double a_moneda_principal(double importe, int moneda, bool* valido)
{
    const int principal = vp().MonedaPrincipal;
    if (valido)
        *valido = principal == 1 || principal == 2;
    if (principal != 1 && principal != 2)
        return 0;
    return importe * factor_moneda(moneda, principal);
}

namespace {

// The figure of the component `nombre` in the document's own currency, and the display kind it
// is shown in.
std::pair<double, int> figura_componente(const TotalesDocumento& t, const QString& nombre)
{
    const int principal = vp().MonedaPrincipal;

    struct PorTipo {
        const char* nombre;
        bool iva;  // false: RE
        bool base;
        double tipo;
    };
    // Each name stands for a fixed rate and for either the base or the tax of its bracket.
    // Documents with other rates still have those amounts in the overall figures, but no name here
    // reaches them singly.
    static const PorTipo porTipo[] = {
        {"Base 4%", true, true, 4},   {"Base 7%", true, true, 7},    {"Base 16%", true, true, 16},
        {"IVA 4%", true, false, 4},   {"IVA 7%", true, false, 7},    {"IVA 16%", true, false, 16},
        {"RE 0.5%", false, false, 0.5}, {"RE 1%", false, false, 1}, {"RE 4%", false, false, 4},
    };
    const std::pair<const char*, double> figuras[] = {
        {"Suma Bruto", t.suma_bruto},     {"Dtos. Lineales", t.dtos_lineales}, {"Importe Dto. PP", t.importe_dto_pp},
        {"Suma Neto", t.suma_neto},       {"Base Imponible", t.base_imponible}, {"Importe IVA", t.importe_iva},
        {"Importe RE", t.importe_re},     {"Gastos", t.gastos},               {"Portes", t.portes},
    };
    for (const auto& [n, valor] : figuras)
        if (nombre == QLatin1String(n))
            return {valor, principal};
    for (const PorTipo& p : porTipo)
        if (nombre == QLatin1String(p.nombre)) {
            // A rate that the document does not use among its printed slots gives 0, not an error.
            const TramoImpuesto* x = tramo_de(p.iva ? t.iva : t.re, p.tipo);
            return {x ? (p.base ? x->base : x->cuota) : 0.0, principal};
        }
    // "Total" alone is shown with the document-total kind; the other components use the principal
    // currency as theirs.
    if (nombre == QLatin1String("Total"))
        return {t.total, TotalDocumento};
    // Names not matched above end here and give the total. "Total Destacado" is one of them: its
    // difference lies in how the document was added up, not in the figure chosen.
    return {t.total, principal};
}

}  // namespace

// Text and number come from the same figura_componente, so what is shown and what is calculated
// with cannot choose different figures.
QString texto_componente(const TotalesDocumento& t, const QString& nombre)
{
    const auto [valor, tipo] = figura_componente(t, nombre);
    return en_moneda_principal(valor, t.moneda, tipo);
}

double cifra_componente(const TotalesDocumento& t, const QString& nombre)
{
    const auto [valor, tipo] = figura_componente(t, nombre);
    return cifra_principal(valor, t.moneda, tipo);
}

QString texto_comision(const TotalesDocumento& t)
{
    return texto_importe(t, t.comision);
}

QString texto_importe(const TotalesDocumento& t, double importe)
{
    return en_moneda_principal(importe, t.moneda, vp().MonedaPrincipal);
}

QString componente_total(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& nombre,
                         const QString& esquema)
{
    // This name makes the engine leave out the document's first line unless that line is a
    // delivery note.
    const bool destacado = nombre == QLatin1String("Total Destacado");
    return texto_componente(calcula_totales_documento(std::move(db), tipo, numero, esquema, destacado), nombre);
}

double comision_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema)
{
    const TotalesDocumento t = calcula_totales_documento(std::move(db), tipo, numero, esquema);
    // A document that does not exist counts as a commission of 0.
    return t.existe ? cifra_principal(t.comision, t.moneda, vp().MonedaPrincipal) : 0.0;
}

QString total_documento_moneda(QSqlDatabase db, const QString& tipo, std::int32_t numero, const QString& esquema)
{
    // The text that comes back is the commission converted to the principal currency.
    return texto_comision(calcula_totales_documento(std::move(db), tipo, numero, esquema));
}

// ---------------------------------------------------------------- delivery-note lines

QString tipo_linea(const QString& articulo)
{
    return es_albaran(articulo) ? QStringLiteral("albaran") : QStringLiteral("normal");
}

bool es_linea_albaran(const QVariant& articulo)
{
    if (articulo.isNull() || !articulo.isValid())
        return false;
    // A string variant is read in place, without making a copy for each line tested; other types
    // go through toString.
    if (articulo.typeId() == QMetaType::QString)
        return es_albaran(*static_cast<const QString*>(articulo.constData()));
    return es_albaran(articulo.toString());
}

std::int32_t numero_albaran_linea(const QString& articulo)
{
    // Nearly always the prefix and the note's digits, as the program writes them: read straight.
    const QStringView cifras = QStringView(articulo).mid(std::min<qsizetype>(7, articulo.size()));
    // Nine digits at most, because 999999999 still fits in 32 bits while ten digits might not. An
    // empty rest does not count as a number here.
    if (!cifras.isEmpty() && cifras.size() <= 9) {
        std::int32_t n = 0;
        bool solo_cifras = true;
        for (const QChar c : cifras) {
            if (c < u'0' || c > u'9') {
                solo_cifras = false;
                break;
            }
            // For "ALBARAN123" the value grows as 1, 12, 123.
            n = n * 10 + (c.unicode() - u'0');
        }
        if (solo_cifras)
            return n;
    }
    // Takes what the quick path refuses: no text after the prefix, more than nine characters, or a
    // character that is not a digit.
    return a_largo(articulo.mid(7));
}

QString tipo_albaran_incluido_en(const QString& tipo)
{
    const TipoDocumento* t = busca_tipo_documento(tipo);
    // An empty text means that the type takes in no delivery notes, and it is also the answer for
    // an unknown type. acumula_lineas and lista_linea both test for it.
    return t ? t->albaran_lineas : QString();
}

bool tiene_albaranes(QSqlDatabase db, const QString& tabla_lineas, std::int32_t numero)
{
    // The table is checked against the catalogue, not the file, and its first field there is taken
    // as the document number.
    const Tabla* t = catalogo().tabla(tabla_lineas);
    if (!t || !t->campo(QStringLiteral("Articulo")))
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(tabla_lineas));
    Sentencia s(db, QStringLiteral("SELECT \"Articulo\" FROM ") + nombre_sql(t->nombre) +
                        QStringLiteral(" WHERE ") + nombre_sql(t->campos.first().nombre) +
                        QStringLiteral(" = ? ORDER BY \"Linea\""));
    s.enlaza(0, numero);
    // Stops at the first note line; the rest of the lines are not read.
    while (s.siguiente())
        if (es_linea_albaran(s.valor(0)))
            return true;
    return false;
}

// ---------------------------------------------------------------- amounts of one row

QString suma_importe_tabla(QSqlDatabase db, std::int32_t clave, const QString& tabla, const QString& esquema)
{
    return importe_de_fila(std::move(db), clave, tabla, esquema, false);
}

QString suma_precio_horas(QSqlDatabase db, std::int32_t clave, const QString& tabla, const QString& esquema)
{
    return importe_de_fila(std::move(db), clave, tabla, esquema, true);
}

// ---------------------------------------------------------------- the kept total

namespace {

// True when the type's header keeps a total in this file.
bool guarda_total(const QSqlDatabase& db, const QString& tipo)
{
    return es_tipo_documento(tipo) && tiene_columna(db, PrefijoCabecera + tipo, QLatin1String(CampoTotalDocumento));
}

// Does not check that the column exists: both callers ask guarda_total first. A number without a
// header matches no row and changes nothing.
void escribe_total(const QSqlDatabase& db, const QString& tipo, std::int32_t numero, double total)
{
    Sentencia s(db, sql_guarda_total(PrefijoCabecera + tipo));
    s.enlaza({total, numero});
    s.ejecuta();
}

}  // namespace

void guarda_total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero)
{
    // Tested before the totalling, so types that keep no total cost no reading of lines.
    if (!guarda_total(db, tipo))
        return;
    const TotalesDocumento t = calcula_totales_documento(db, tipo, numero);
    if (t.existe)
        escribe_total(db, tipo, numero, t.total);
}

// For callers that already have the total. It must be in the document's own currency, because
// sql_total_principal later converts the kept figure according to the header's "Moneda".
void guarda_total_documento(QSqlDatabase db, const QString& tipo, std::int32_t numero, double total)
{
    if (guarda_total(db, tipo))
        escribe_total(db, tipo, numero, total);
}

namespace {

// Which documents a pass reads: the conditions on the header (alias "h") and on the lines (alias
// "l"), each with its values, and the header fields handed to the visitor with each document.
struct FiltroPasada {
    // Both conditions have to choose the same documents. If the one on the lines were narrower, a
    // header would be visited with lines missing from its total.
    QString cabeceras;
    QVariantList valores_cabeceras;
    QString lineas;
    QVariantList valores_lineas;
};

// With `coste` the visitor gets each document's sum of "Cantidad" x "Coste" over its lines that
// do not stand for a delivery note, as the lines come; else 0.
void recorre_totales_de(QSqlDatabase db, const QString& tipo, const std::optional<FiltroPasada>& filtro,
                        const QString& esquema, const QStringList& campos,
                        const std::function<void(std::int32_t, const TotalesDocumento&, const QVariantList&, double)>& visita,
                        bool destacado, bool coste = false)
{
    if (!es_tipo_documento(tipo))
        return;
    const QString cabecera = PrefijoCabecera + tipo;
    const QString tablaLineas = PrefijoLineas + tipo;
    const QStringList colsCab = columnas(db, cabecera, esquema);
    if (colsCab.isEmpty())
        return;
    const QString clave = campo_clave(cabecera);
    const QString claveSql = nombre_sql(clave);
    const QStringList colsLin = columnas(db, tablaLineas, esquema);
    // Without a usable lines table the headers are still visited, each totalled with no lines.
    const bool hayLineas = tiene_columna(db, tablaLineas, clave, esquema);

    // Headers and lines each in key order, read side by side: no join, no sort beyond what
    // their key indexes give. A filter reads only the documents it chooses, its values bound.
    QString extra;
    for (const QString& c : campos)
        extra += QStringLiteral(", ") + columna_o_nulo(colsCab, c, QStringLiteral("h"));
    // Column 0 is the key and 1 to 6 are the six CamposCabecera, so the caller's own fields start
    // at 7.
    const int primeroExtra = 1 + static_cast<int>(CamposCabecera.size());
    // The key order here and in the line statement is what lets the loop below match the two by
    // moving forward only.
    Sentencia h(db, QStringLiteral("SELECT h.") + claveSql + QStringLiteral(", ") +
                        lista_campos(colsCab, CamposCabecera, QStringLiteral("h")) + extra + QStringLiteral(" FROM ") +
                        nombre_sql(esquema, cabecera) + QStringLiteral(" AS h") +
                        (filtro ? QStringLiteral(" WHERE ") + filtro->cabeceras : QString()) +
                        QStringLiteral(" ORDER BY h.") + claveSql);
    if (filtro)
        h.enlaza(filtro->valores_cabeceras);
    std::optional<Sentencia> l;
    bool hayLinea = false;
    if (hayLineas) {
        // Where the column is missing this sorts by NULL, and the lines of one document come in no
        // fixed order.
        const QString linea = columna_o_nulo(colsLin, QStringLiteral("Linea"), QStringLiteral("l"));
        // Goes last in the select list, after the key and the ColumnasLinea columns, so it can be
        // present or absent without moving the others.
        const QString conCoste =
            coste ? QStringLiteral(", ") + columna_o_nulo(colsLin, QStringLiteral("Coste"), QStringLiteral("l")) : QString();
        l.emplace(db, QStringLiteral("SELECT l.") + claveSql + QStringLiteral(", ") + lista_linea(colsLin, tipo) +
                          conCoste + QStringLiteral(" FROM ") + nombre_sql(esquema, tablaLineas) + QStringLiteral(" AS l") +
                          (filtro ? QStringLiteral(" WHERE ") + filtro->lineas : QString()) +
                          QStringLiteral(" ORDER BY l.") + claveSql + QStringLiteral(", ") + linea);
        if (filtro)
            l->enlaza(filtro->valores_lineas);
        // The statement is kept one row ahead: while hayLinea is true it stands on a line that no
        // document has taken yet.
        hayLinea = l->siguiente();
    }

    // One engine serves the whole pass, since its stack is empty again after each document. The
    // notes that lines name are read by its own queries, apart from the two statements open here.
    Motor m(db, esquema);
    QList<Linea> lineas;
    QVariantList valores;
    while (h.siguiente()) {
        const qint64 n = h.entero(0);
        Parcial p;
        p.existe = true;
        p.cabecera = lee_cabecera(h, 1);
        lineas.clear();
        double costeLineas = 0;
        // Lines of no header (a number below this one) are passed over, as the engine never
        // reads them.
        while (hayLinea && l->entero(0) < n)
            hayLinea = l->siguiente();
        // With headers 3 and 5 and lines of 3, 3, 4 and 5, header 3 takes two lines; at header 5
        // the line of 4 is skipped and the last one is taken.
        while (hayLinea && l->entero(0) == n) {
            lineas.append(Linea{});
            lee_linea(*l, 1, lineas.last());
            // Column 1 is the note flag, 3 the quantity and 1 + ColumnasLinea the cost. A line
            // lacking quantity or cost adds nothing, and the quantity is used as stored, without
            // the rounding of importe_linea.
            if (coste && l->entero(1) == 0 && !l->es_nulo(1 + ColumnasLinea) && !l->es_nulo(3))
                costeLineas += lineas.last().cantidad * l->real(1 + ColumnasLinea);
            hayLinea = l->siguiente();
        }
        valores.clear();
        for (int i = 0; i < campos.size(); ++i)
            valores << h.valor(primeroExtra + i);
        const auto numero = static_cast<std::int32_t>(n);
        m.acumula_lineas(tipo, numero, p, lineas, destacado);
        // The visitor runs while both statements are still open, and `valores` is reused for the
        // next document, so a visitor that wants to keep the fields must copy them.
        visita(numero, Motor::cierra(tipo, p), valores, costeLineas);
    }
}

// The visitor of the forms that take no header fields.
std::function<void(std::int32_t, const TotalesDocumento&, const QVariantList&, double)>
sin_campos(const std::function<void(std::int32_t, const TotalesDocumento&)>& visita)
{
    // Holds the caller's function by reference, so the adapter must not outlive it. The callers
    // here use it only within their own call.
    return [&visita](std::int32_t n, const TotalesDocumento& t, const QVariantList&, double) { visita(n, t); };
}

}  // namespace

void recorre_totales(QSqlDatabase db, const QString& tipo,
                     const std::function<void(std::int32_t, const TotalesDocumento&)>& visita, bool destacado)
{
    recorre_totales_de(std::move(db), tipo, std::nullopt, QString(), {}, sin_campos(visita), destacado);
}

void recorre_totales_rango(QSqlDatabase db, const QString& tipo, std::int32_t desde, std::int32_t hasta,
                           const std::function<void(std::int32_t, const TotalesDocumento&)>& visita)
{
    const QString clave = nombre_sql(campo_clave(PrefijoCabecera + tipo));
    // Both ends are included. The same two values are bound to the header statement and again to
    // the line statement.
    const QVariantList limites{desde, hasta};
    const FiltroPasada f{QStringLiteral("h.") + clave + QStringLiteral(" BETWEEN ? AND ?"), limites,
                         QStringLiteral("l.") + clave + QStringLiteral(" BETWEEN ? AND ?"), limites};
    recorre_totales_de(std::move(db), tipo, f, QString(), {}, sin_campos(visita), false);
}

void recorre_totales_seleccion(QSqlDatabase db, const QString& tipo, const QString& numeros,
                               const QVariantList& valores, const QString& esquema, const QStringList& campos,
                               const std::function<void(std::int32_t, const TotalesDocumento&, const QVariantList&)>& visita)
{
    if (!es_tipo_documento(tipo))
        return;
    const QString clave = nombre_sql(campo_clave(PrefijoCabecera + tipo));
    // `numeros` is SQL text for the inside of IN, such as "?, ?", and its placeholders take
    // `valores` once for the headers and once for the lines. Documents are visited in key order,
    // not in the order of the list.
    const QString en = QStringLiteral(" IN (") + numeros + QLatin1Char(')');
    const FiltroPasada f{QStringLiteral("h.") + clave + en, valores, QStringLiteral("l.") + clave + en, valores};
    recorre_totales_de(
        std::move(db), tipo, f, esquema, campos,
        [&visita](std::int32_t n, const TotalesDocumento& t, const QVariantList& v, double) { visita(n, t, v); }, false);
}

void recorre_totales_coste(QSqlDatabase db, const QString& tipo,
                           const std::function<void(std::int32_t, const TotalesDocumento&, double)>& visita)
{
    // The last argument asks for the "Coste" column and its sum, which the other passes do
    // without.
    recorre_totales_de(
        std::move(db), tipo, std::nullopt, QString(), {},
        [&visita](std::int32_t n, const TotalesDocumento& t, const QVariantList&, double coste) { visita(n, t, coste); },
        false, true);
}

// Gives an SQL expression for the kept total in the principal currency. It is NULL when the header
// keeps no total, when the file lacks the column, or when the principal currency is neither 1 nor
// 2.
QString sql_total_principal(QSqlDatabase db, const QString& tipo, const QString& alias, QVariantList& valores)
{
    const QString cabecera = PrefijoCabecera + tipo;
    const QString total = columna_real(db, cabecera, QLatin1String(CampoTotalDocumento));
    const QString moneda = columna_real(db, cabecera, QStringLiteral("Moneda"));
    const QString kept = total.isEmpty() ? QStringLiteral("NULL") : alias + QLatin1Char('.') + nombre_sql(total);
    const QString enPesetas =
        moneda.isEmpty() ? QStringLiteral("0") : QStringLiteral("(%1.%2 = 1)").arg(alias, nombre_sql(moneda));
    const double rel = relacion_monedas();
    // Three values for the three placeholders, in the order they stand in the text. The caller
    // must already have added the values of placeholders that come before this expression, and add
    // later ones afterwards.
    valores << vp().MonedaPrincipal << rel << rel;
    // Currency 1 is pesetas: with a relation of 166.386 and principal currency 2, a kept 1663.86
    // in pesetas becomes 10. A header whose "Moneda" is NULL takes the ELSE branch and counts as
    // not being in pesetas.
    return QStringLiteral("(CASE ? WHEN 1 THEN CASE WHEN %2 THEN %1 ELSE %1 * ? END "
                          "WHEN 2 THEN CASE WHEN %2 THEN %1 / ? ELSE %1 END END)")
        .arg(kept, enPesetas);
}

QVariant total_principal_motor(QSqlDatabase db, const QString& tipo, std::int32_t numero)
{
    bool valido = false;
    const TotalesDocumento t = calcula_totales_documento(std::move(db), tipo, numero);
    const double x = a_moneda_principal(t.total, t.moneda, &valido);
    // An empty variant tells a missing document or an unusable principal currency apart from a
    // total of 0.
    return valido && t.existe ? QVariant(x) : QVariant();
}

SumaDocumentos suma_totales_periodo(QSqlDatabase db, const QString& tipo, const QDate& desde, const QDate& hasta)
{
    const QString cabecera = PrefijoCabecera + tipo;
    // An unknown type and a header without "Fecha" both leave this empty and end in the same
    // error.
    const QString fecha = es_tipo_documento(tipo) ? columna_real(db, cabecera, QStringLiteral("Fecha")) : QString();
    if (fecha.isEmpty())
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("No se encuentra la tabla \"%1\"").arg(cabecera));
    const int decimales = vp().DecimalesTotal;
    // The values follow the placeholders of the outer query: decimals for the rounding, then the
    // three of the total expression, then the two dates.
    QVariantList valores{decimales};
    const QString total = sql_total_principal(db, tipo, QStringLiteral("h"), valores);
    // Dates are kept as ISO text, some with a time: the range is every text from the first day's
    // to the next day's after the last, one range of the date index.
    const QString rango = QStringLiteral(" FROM %1 AS h WHERE h.%2 >= ? AND h.%2 < ?").arg(nombre_sql(cabecera), nombre_sql(fecha));
    // A text with a time sorts after the bare date of the same day, so a "<=" on the last day
    // would lose it; "<" on the following day keeps it.
    const QVariantList limites{desde.toString(Qt::ISODate), hasta.addDays(1).toString(Qt::ISODate)};
    valores << limites;
    SumaDocumentos r;
    double suma = 0;
    qint64 guardados = 0;
    {
        // COUNT(*) counts the documents and COUNT(t) those with a kept total, so a difference
        // shows that some lack one. Each total is rounded before it is added, and TOTAL gives 0
        // instead of NULL for an empty period.
        Sentencia s(db, QStringLiteral("SELECT COUNT(*), TOTAL(redondea(t, ?)), COUNT(t) FROM (SELECT ") + total +
                            QStringLiteral(" AS t") + rango + QLatin1Char(')'));
        s.enlaza(valores);
        if (s.siguiente()) {
            r.documentos = s.entero(0);
            suma = s.real(1);
            guardados = s.entero(2);
        }
    }
    // With no principal currency to convert to, every `t` is NULL. Only the document count is
    // returned, and the engine is not sent over the whole period for nothing.
    const int principal = vp().MonedaPrincipal;
    if (principal != 1 && principal != 2)
        return r;
    if (guardados < r.documentos) {
        // Headers that keep no total (written by another program): the engine totals them.
        QVariantList v = limites;
        // The range comes first in this query, so `v` starts with the dates and the three values
        // of the expression go after them, the reverse of the query above.
        const QString sinTotal = sql_total_principal(db, tipo, QStringLiteral("h"), v);
        Sentencia s(db, QStringLiteral("SELECT h.") + nombre_sql(campo_clave(cabecera)) + rango + QStringLiteral(" AND ") +
                            sinTotal + QStringLiteral(" IS NULL"));
        s.enlaza(v);
        // The numbers are gathered before the engine starts its own queries.
        QList<std::int32_t> numeros;
        while (s.siguiente())
            numeros << static_cast<std::int32_t>(s.entero(0));
        // Rounded one by one like the SQL sum, so a document counts the same whether or not its
        // header keeps a total. An empty result adds 0.
        for (std::int32_t n : numeros)
            suma += redondea(total_principal_motor(db, tipo, n).toDouble(), decimales);
    }
    // The parts are already rounded; this takes off the binary residue of adding them.
    r.total = redondea(suma, decimales);
    return r;
}

QList<QPair<std::int32_t, double>> totales_de_tipo(QSqlDatabase db, const QString& tipo)
{
    QList<QPair<std::int32_t, double>> r;
    // The totals are in each document's own currency, so they cannot be added together without
    // conversion.
    recorre_totales(std::move(db), tipo, [&r](std::int32_t n, const TotalesDocumento& t) { r.append({n, t.total}); });
    return r;
}

qint64 guarda_totales_tipo(QSqlDatabase db, const QString& tipo)
{
    const QString cabecera = PrefijoCabecera + tipo;
    if (!es_tipo_documento(tipo) || !tiene_columna(db, cabecera, QLatin1String(CampoTotalDocumento)))
        return 0;
    // All totals are collected before the first update, so no pass is reading the headers while
    // they are written.
    const QList<QPair<std::int32_t, double>> totales = totales_de_tipo(db, tipo);
    Transaccion tr(db);
    const QString sql = sql_guarda_total(cabecera);
    for (const auto& [numero, total] : totales) {
        Sentencia s(db, sql);
        s.enlaza({total, numero});
        s.ejecuta();
    }
    // Reached only after every update has run. The count returned is that of documents totalled,
    // including those whose total did not change.
    tr.confirma();
    return totales.size();
}

qint64 guarda_totales_todos(QSqlDatabase db)
{
    // guarda_totales_tipo opens a Transaccion of its own for each type inside this one, so the
    // class has to support nesting.
    Transaccion tr(db);
    qint64 n = 0;
    for (const QString& tipo : tipos_documento())
        n += guarda_totales_tipo(db, tipo);
    tr.confirma();
    return n;
}

}  // namespace tpv
