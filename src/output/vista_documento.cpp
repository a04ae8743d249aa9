/*
 * Turns the items named in a print format into the values one document prints. The view reads the
 * header and lines on construction, then works out document totals, master records and the company
 * record when an item first needs them, and keeps them for later items. Item methods try the names
 * they treat specially and, for the header, footer and detail line, fall back to the stored field
 * of that name. They return a ValorImpreso, where an empty one means nothing to print, and
 * texto_impreso makes it text. filas_detalle decides the detail rows; each row carries the
 * currency or the delivery note that item_detalle or item_resumen_albaran needs.
 */
#include "output/vista_documento.h"
#include "rules/documentos/tipos_documento.h"

#include "rules/numeros/moneda.h"

#include "base/variables.h"
#include "output/items_formato.h"
#include "rules/maestros/campos_calculados.h"
#include "rules/numeros/conversiones.h"
#include "rules/impresos/formatos_impresion.h"
#include "rules/numeros/importe_letra.h"
#include "rules/numeros/redondeo.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QTime>

namespace tpv {

using recibo::Registro;

namespace {


// The decimals a kind of number is shown with.
int decimales(int tipo)
{
    // Currencies and kinds of figure share one set of codes, so callers pass a document's currency
    // straight in as the kind. A code not listed here gets the euro decimals.
    const VariablesPublicas& v = vp();
    switch (tipo) {
    case Pesetas: return v.DecimalesPesetas;
    case Cantidades: return v.DecimalesCantidades;
    case Descuento: return v.DecimalesDescuento;
    case TotalDocumento: return v.DecimalesTotal;
    default: return v.DecimalesEuros;
    }
}

double redondeado(double x, int tipo) { return redondea(x, decimales(tipo)); }

// The record and its lines, read once: the one place an output reads a document.
struct Leido {
    Registro cabecera;
    QList<Registro> lineas;
};

Leido lee_documento(QSqlDatabase db, const QString& fichero, std::int32_t numero)
{
    // A name that fichero_valido refuses returns before any query, so it never becomes part of a
    // table name. Lines are read only for a document type whose header was found; other records
    // come back with a header alone.
    Leido r;
    if (!fichero_valido(fichero))
        return r;
    r.cabecera = recibo::busca(db, tabla_impresa(fichero), numero);
    if (es_tipo_documento(fichero) && r.cabecera.existe)
        r.lineas = recibo::lee_filas(db, QStringLiteral("Lineas ") + fichero, QStringLiteral("Numero"), numero,
                                     QStringLiteral("Linea"));
    return r;
}

// The receipt names of the footer: "Numero 1º Recibo" ... "Vencimiento 6º Recibo".
bool es_item_recibo(const QString& nombre)
{
    // Built once, at the first call: four forms for each of six receipts, 24 names. The names hold
    // "º", hence the UTF-8 decoding, and the match must be exact.
    static const QStringList nombres = [] {
        QStringList r;
        for (int k = 1; k <= 6; ++k)
            for (const char* forma :
                 {"Numero %1º Recibo", "Importe %1º Recibo", "Importe Letra %1º Recibo", "Vencimiento %1º Recibo"})
                r << QString::fromUtf8(forma).arg(k);
        return r;
    }();
    return nombres.contains(nombre);
}

ValorImpreso codigo_postal(const QVariant& v) { return ValorImpreso::texto(recibo::codigo_postal(v)); }

ValorImpreso portes(const Registro& cabecera, const QString& n)
{
    // Only a missing field prints nothing. When the field is there, any content other than exactly
    // "P" counts as DEBIDOS.
    if (!cabecera.tiene(n))
        return {};
    return ValorImpreso::texto(cabecera.texto(n) == QLatin1String("P") ? QStringLiteral("PAGADOS")
                                                                      : QStringLiteral("DEBIDOS"));
}

}  // namespace

// ---------------------------------------------------------------- values

ValorImpreso ValorImpreso::numero(double x, std::optional<int> tipo, TipoCampo campo)
{
    // `tipo` is the kind that sets the decimals. Figures with no such kind, like the page number
    // or a tax rate, pass nullopt and rely on the field type in `campo`.
    ValorImpreso v;
    v.clase = Clase::Numero;
    v.valor = x;
    v.tipo = tipo;
    v.campo = campo;
    return v;
}

ValorImpreso ValorImpreso::texto(const QString& t)
{
    ValorImpreso v;
    v.clase = Clase::Texto;
    v.valor = t;
    v.campo = TipoCampo::Texto;
    return v;
}

ValorImpreso ValorImpreso::de_campo(const QVariant& valor, TipoCampo campo, std::optional<int> tipo)
{
    // The field type, kind and memo mark are set before the null test, so an empty value still
    // tells what sort of field it came from; only its class and value stay unset.
    ValorImpreso v;
    v.campo = campo;
    v.tipo = tipo;
    v.memo = campo == TipoCampo::Memo;
    if (valor.isNull() || !valor.isValid())
        return v;
    v.valor = valor;
    // The class follows the field type, not the type held in the QVariant. A boolean goes with the
    // texts, and any type not named here is taken as a number.
    switch (campo) {
    case TipoCampo::Fecha: v.clase = Clase::Fecha; break;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Booleano: v.clase = Clase::Texto; break;
    default: v.clase = Clase::Numero; break;
    }
    return v;
}

QString texto_impreso(const ValorImpreso& v)
{
    if (v.vacio())
        return {};
    return formatea_campo(v.valor, v.campo, v.tipo);
}

// ---------------------------------------------------------------- the view

VistaDocumento::VistaDocumento(QSqlDatabase db, const QString& fichero, std::int32_t numero)
    : db_(std::move(db)), fichero_(fichero), numero_(numero), documento_(es_tipo_documento(fichero))
{
    // Header and lines stay as read here for the life of the view. Totals, master records, the
    // company and delivery notes are queried later through db_, so the connection must stay open
    // while items are being asked for.
    Leido l = lee_documento(db_, fichero_, numero_);
    cabecera_ = std::move(l.cabecera);
    lineas_ = std::move(l.lineas);
}

Registro VistaDocumento::registro(const QString& tabla, const QSqlRecord& fila)
{
    return recibo::registro_de(tabla, fila);
}

const TotalesDocumento& VistaDocumento::totales()
{
    // Worked out at the first request from the database, not from lineas_, and then kept. Items
    // that do not need totals should be answered before calling this, to spare the calculation.
    if (!totales_)
        totales_ = calcula_totales_documento(db_, fichero_, numero_);
    return *totales_;
}

Registro VistaDocumento::busca(const QString& tabla, const QVariant& clave)
{
    // Records are kept by table and then by the key as text, so the number 5 and the text "5"
    // share an entry, as do a null and an empty key. A record not found is kept too, which avoids
    // asking again for each line that names it.
    QHash<QString, Registro>& de_tabla = registros_[tabla];
    const QString k = clave.isNull() ? QString() : clave.toString();
    auto i = de_tabla.find(k);
    if (i == de_tabla.end())
        i = de_tabla.insert(k, recibo::busca(db_, tabla, clave));
    // Returned as a copy on purpose of use: tercero still reads its first record after a second
    // lookup, and that insertion may move the entries in the hash.
    return *i;
}

ValorImpreso VistaDocumento::campo(const QString& nombre) const
{
    if (!cabecera_.existe || !cabecera_.tiene(nombre))
        return {};
    // An amount field is shown with the decimals of the document's currency; other fields go by
    // their own column type.
    const QVariant v = cabecera_.valor(nombre);
    if (es_campo_importe(nombre) && !v.isNull())
        return ValorImpreso::numero(v.toDouble(), moneda());
    return ValorImpreso::de_campo(v, cabecera_.tipo(nombre));
}

// An amount of currency `de`, as shown there (rounded), in the other currency. No exchange
// rate, no conversion: nothing rather than a figure out of nothing.
ValorImpreso VistaDocumento::en_otra_moneda(double x, int de) const
{
    if (relacion_monedas() == 0)
        return {};
    // Anything but Pesetas converts to Pesetas. The result keeps the target currency as its kind,
    // so it is shown with that currency's decimals.
    const int a = de == Pesetas ? Euros : Pesetas;
    return ValorImpreso::numero(convierte(x, de, a), a);
}

ValorImpreso VistaDocumento::en_principal(double importe, int tipo)
{
    // The totals are in the document's currency. `tipo` only chooses the decimals of the result;
    // when the conversion is not valid the item stays empty instead of showing an unconverted
    // figure.
    bool valido = true;
    const double x = a_moneda_principal(importe, totales().moneda, &valido);
    return valido ? ValorImpreso::numero(x, tipo) : ValorImpreso{};
}

// A party item: the master record whose code the header holds (nothing for a footer name that
// is no footer party item).
ValorImpreso VistaDocumento::tercero(const QString& n, bool pie)
{
    // The item describes two steps: `cabecera` is the header field holding the code, and `tabla`
    // with `campo` say where that code is looked up and what is printed.
    const ItemTercero* i = item_tercero(n);
    if (!i || (pie && !i->pie))
        return {};
    const QString codigo = QString::fromUtf8(i->cabecera);
    if (!cabecera_.existe || !cabecera_.tiene(codigo))
        return {};
    const Registro& r = busca(QString::fromUtf8(i->tabla), cabecera_.valor(codigo));
    const QString c = QString::fromUtf8(i->campo);
    if (c == QLatin1String("Codigo Postal"))
        return codigo_postal(r.valor(c));
    // A zone prints as code and name, such as "4 - Norte". The code still shows when the zone has
    // no record, followed by the warning in place of the name.
    if (c == QLatin1String("Zona")) {
        if (!r.existe)
            return {};
        const Registro& z = busca(QStringLiteral("Zonas"), r.valor(c));
        return ValorImpreso::texto(r.texto(c) + QStringLiteral(" - ") +
                                   (z.existe ? z.texto(QStringLiteral("Nombre")) : QStringLiteral(" ¡¡ NO EXISTE !! ")));
    }
    return r.existe ? ValorImpreso::de_campo(r.valor(c), r.tipo(c)) : ValorImpreso{};
}

ValorImpreso VistaDocumento::item_cabecera(const QString& n, int pagina)
{
    // Company and party items come before the test for the header: company data does not depend on
    // the document, and tercero makes its own test.
    if (const char* c = campo_empresa(n)) {
        // Only the first row counts. With no rows an empty record is stored, so the table is not
        // read again for the next company item.
        if (!empresa_) {
            const QList<Registro> e = recibo::lee_filas(db_, QStringLiteral("Datos Empresa"));
            empresa_ = e.isEmpty() ? Registro{} : e.first();
        }
        const QString campo = QString::fromUtf8(c);
        if (campo == QLatin1String("Codigo Postal"))
            return codigo_postal(empresa_->valor(campo));
        return ValorImpreso::de_campo(empresa_->valor(campo), empresa_->tipo(campo));
    }
    // The job of purchase and treasury records: none of their headers holds it.
    if (n == QLatin1String("Nombre Obra"))
        return {};
    if (item_tercero(n))
        return tercero(n, false);
    if (!cabecera_.existe)
        return {};
    if (n == QLatin1String("Tipo Portes"))
        return portes(cabecera_, n);
    if (n == QLatin1String("Codigo Postal")) {
        const QVariant v = cabecera_.valor(n);
        return v.isNull() ? ValorImpreso{} : codigo_postal(v);
    }
    if (n == QLatin1String("Numero Pagina"))
        return ValorImpreso::numero(pagina, std::nullopt, TipoCampo::Largo);
    if (n == QLatin1String("Hora")) {
        const QVariant h = cabecera_.valor(n);
        // The field may arrive as a date with time or as a time alone; both end as a QTime, and
        // one that is not valid prints nothing.
        const QTime t = h.typeId() == QMetaType::QDateTime ? h.toDateTime().time() : h.toTime();
        return t.isValid() ? ValorImpreso::texto(t.toString(QStringLiteral("HH:mm:ss"))) : ValorImpreso{};
    }
    const QString Importe = QStringLiteral("Importe");
    if (n == Importe || n == QLatin1String("Importe en Euros")) {
        if (!cabecera_.tiene(Importe))
            return {};
        const QVariant v = cabecera_.valor(Importe);
        if (n == Importe)
            return v.isNull() ? ValorImpreso{} : ValorImpreso::numero(v.toDouble(), moneda());
        // A record without a currency is taken in the principal one; with no exchange rate the
        // amount stays as it is.
        const int m = moneda() == Pesetas || moneda() == Euros ? moneda() : vp().MonedaPrincipal;
        if (relacion_monedas() == 0)
            return ValorImpreso::numero(v.toDouble(), m);
        // Rounded before converting, so the conversion starts from the amount as shown in its own
        // currency. The result is in the other currency of the pair: a record in euros gives
        // pesetas here.
        return en_otra_moneda(redondeado(v.toDouble(), m), m);
    }
    if (n == QLatin1String("Importe en Letra")) {
        // Both the amount and its currency are needed for the wording, so either one null leaves
        // the item empty. The text is enclosed between "#" marks.
        const QVariant i = cabecera_.valor(Importe);
        const QVariant m = cabecera_.valor(QStringLiteral("Moneda"));
        if (i.isNull() || m.isNull())
            return {};
        return ValorImpreso::texto(QLatin1Char('#') + importe_en_letra(i.toDouble(), std::int16_t(m.toInt())) +
                                   QLatin1Char('#'));
    }
    return campo(n);
}

ValorImpreso VistaDocumento::item_pie(const QString& n)
{
    if (const ItemTercero* i = item_tercero(n); i && i->pie)
        return tercero(n, true);
    if (!cabecera_.existe)
        return {};
    if (n == QLatin1String("Tipo Portes"))
        return portes(cabecera_, n);
    // `mp` is the principal currency, used for figures taken from the totals; `mt` is the
    // document's own, used for amounts read from the header and for the change.
    const int mp = vp().MonedaPrincipal;
    const int mt = moneda();
    if (n == QLatin1String("% Dto. PP.")) {
        const QVariant d = cabecera_.valor(QStringLiteral("Descuento PP"));
        return d.isNull() ? ValorImpreso{} : ValorImpreso::numero(d.toDouble(), Descuento);
    }
    // The IRPF rate is read from the header field "Gastos" and its amount from "Portes". The items
    // called "Gastos" and "Portes" further down come from the totals instead.
    if (n == QLatin1String("% IRPF"))
        return ValorImpreso::de_campo(cabecera_.valor(QStringLiteral("Gastos")), cabecera_.tipo(QStringLiteral("Gastos")));
    if (n == QLatin1String("Importe IRPF")) {
        const QVariant p = cabecera_.valor(QStringLiteral("Portes"));
        return p.isNull() ? ValorImpreso{} : ValorImpreso::numero(p.toDouble(), mt);
    }
    if (n == QLatin1String("Total Cantidad") || n == QLatin1String("Numero Lineas")) {
        // Both items run over the stored lines. A line that stands for a delivery note counts as
        // one, however many rows filas_detalle makes of it.
        double suma = 0;
        for (const Registro& l : lineas_)
            suma += n == QLatin1String("Numero Lineas") ? 1 : l.numero(QStringLiteral("Cantidad"));
        return ValorImpreso::numero(suma, Cantidades);
    }
    if (es_item_recibo(n))
        return ValorImpreso::texto(valor_campo_calculado(db_, QStringLiteral("Cabecera ") + fichero_, numero_, n));
    const double entrega = cabecera_.numero(QStringLiteral("Entrega"));
    if (n == QLatin1String("Entrega"))
        return cabecera_.tiene(n) ? ValorImpreso::numero(entrega, TotalDocumento) : ValorImpreso{};
    if (n == QLatin1String("Entrega Euros"))
        return en_otra_moneda(redondeado(entrega, mt), mt);

    // The items from here on need the totals; those above return first and so do not set off the
    // calculation.
    const TotalesDocumento& t = totales();
    if (n == QLatin1String("Cambio") || n == QLatin1String("Cambio Euros")) {
        // The change is worked out and shown in the ticket's own currency.
        double c = redondeado(entrega - t.total, mt);
        // With a total of 18.40, 20 handed over gives 1.60 back; 10 gives -8.40, which becomes 0.
        // An exact payment is not `sin_cambio`: its 0 prints with the currency's decimals. A
        // document marked "Cuenta" gives no change, whatever was handed over.
        const bool sin_cambio = c < 0 || cabecera_.si(QStringLiteral("Cuenta"));
        if (sin_cambio)
            c = 0;
        if (n != QLatin1String("Cambio"))
            return en_otra_moneda(c, mt);
        // No change to give back prints a bare 0, whatever the currency's decimals.
        return sin_cambio ? ValorImpreso::de_campo(QVariant(0), TipoCampo::Largo) : ValorImpreso::numero(c, mt);
    }
    // Figures in the document's currency, converted to the principal one by the loop below. Two
    // names lead to the same early-payment figure, so formats may use either.
    const std::pair<const char*, double> figuras[] = {
        {"Suma Bruto", t.suma_bruto},
        {"Dtos. Lineales", t.dtos_lineales},
        {"Importe Dto. PP.", t.importe_dto_pp},
        {"Dto. PP. Calculado", t.importe_dto_pp},
        {"Bruto menos Dto.Lin.", t.suma_bruto - t.dtos_lineales},
        {"Suma Neto", t.suma_neto},
        {"Total IVA", t.importe_iva},
        {"Total RE", t.importe_re},
        {"Gastos", t.gastos},
        {"Portes", t.portes},
        {"Total Base Imponible", t.base_imponible},
    };
    for (const auto& [nombre, valor] : figuras)
        if (n == QString::fromUtf8(nombre))
            return en_principal(valor, mp);
    if (n == QLatin1String("Total"))
        return en_principal(t.total, TotalDocumento);
    if (n == QLatin1String("Total Euros")) {
        // Converted in two steps: to the principal currency, rounded with the decimals of a total,
        // and from there to the other currency. It therefore starts from the figure the item
        // "Total" shows.
        const ValorImpreso total = en_principal(t.total, TotalDocumento);
        return total.vacio() ? total : en_otra_moneda(redondeado(total.valor.toDouble(), TotalDocumento), mp);
    }
    // The tax slots, in the principal currency like the totals.
    if (const auto r = item_ranura(n)) {
        // `ranura` is the slot's number within its own tax, so the same number means a different
        // slot for IVA and for RE.
        const TramoImpuesto x = r->iva ? t.ranura_iva(r->ranura) : t.ranura_re(r->ranura);
        // A slot the document does not use prints nothing: only rates in use take a slot, so
        // its zeros stand for no rate at all.
        if (x.tipo == 0)
            return {};
        // Rates are kept in single precision.
        if (r->figura == ItemRanura::Tipo)
            return ValorImpreso::numero(x.tipo, std::nullopt, TipoCampo::Simple);
        return en_principal(r->figura == ItemRanura::Base ? x.base : x.cuota, mp);
    }
    return campo(n);
}

ValorImpreso VistaDocumento::item_detalle(const QString& n, const Registro& l, int moneda_linea,
                                          SalidaDocumento salida)
{
    // The line may belong to an included delivery note. Its amounts therefore use `moneda_linea`,
    // which comes with the row, and not the currency of this document.
    const double cantidad = l.numero(QStringLiteral("Cantidad"));
    const double precio = l.numero(QStringLiteral("Precio"));
    // A lambda, so the article is looked up only for items that use it; busca keeps it for the
    // following items and lines.
    auto articulo = [&] { return busca(QStringLiteral("Articulos"), l.valor(QStringLiteral("Articulo"))); };
    if (n == QLatin1String("Cantidad"))
        return cantidad == 0 ? ValorImpreso{} : ValorImpreso::numero(cantidad, Cantidades);
    if (n == QLatin1String("Cantidad Cajas")) {
        const Registro& a = articulo();
        // 30 units at 12 a box give 2.5 boxes; the fraction is kept. The test for zero units below
        // must stay ahead of the division.
        const std::int32_t unidades = a_largo(a.texto(QStringLiteral("Unidades Bulto")));
        if (cantidad == 0 || unidades == 0 || !a.existe)
            return {};
        return ValorImpreso::numero(cantidad / unidades, Cantidades);
    }
    if (n == QLatin1String("Precio"))
        return precio == 0 ? ValorImpreso{} : ValorImpreso::numero(precio, moneda_linea);
    const double p = redondeado(precio, moneda_linea);
    const double tasa = l.numero(QStringLiteral("IVA"));
    // The stored price of a ticket includes the tax; every other document's excludes it.
    const bool incluido = fichero_ == QLatin1String(TipoTickets);
    // At a 21 % rate, a ticket price of 12.10 gives 10.00 without tax, and a price of 10.00 on
    // another document gives 12.10 with it. Both start from the price already rounded to the
    // line's currency.
    const double con_iva = incluido ? p : p + p * tasa / 100;
    const double sin_iva = incluido ? p / (tasa / 100 + 1) : p;
    // An amount shown when it is not zero at its decimals.
    auto importe_o_nada = [&](double x) {
        // Rounding serves only for the test: at two decimals 0.004 prints nothing, while an amount
        // that does print is passed on unrounded.
        return redondeado(x, moneda_linea) == 0 ? ValorImpreso{} : ValorImpreso::numero(x, moneda_linea);
    };
    // quantity x price less the line discount.
    auto importe = [&](double precio_linea) {
        // Each factor is rounded before multiplying, so the amount agrees with the figures printed
        // beside it. 3 x 2.50 with a 10 % discount is 7.50 - 0.75 = 6.75. The product itself is
        // not rounded here.
        const double b = redondeado(cantidad, Cantidades) * redondeado(precio_linea, moneda_linea);
        return b - b * redondeado(l.numero(QStringLiteral("Descuento")), Descuento) / 100;
    };
    if (n == QLatin1String("Precio Base"))
        return sin_iva == 0 ? ValorImpreso{} : ValorImpreso::numero(sin_iva, moneda_linea);
    if (n == QLatin1String("Precio con IVA"))
        return con_iva == 0 ? ValorImpreso{} : ValorImpreso::numero(con_iva, moneda_linea);
    if (n == QLatin1String("Descuento")) {
        // A line with neither quantity nor price shows no discount, even if one is stored.
        if (cantidad == 0 && precio == 0)
            return {};
        const double d = l.numero(n);
        return redondeado(d, Descuento) == 0 ? ValorImpreso{} : ValorImpreso::numero(d, Descuento);
    }
    if (n == QLatin1String("Importe"))
        return importe_o_nada(importe(precio));
    if (n == QLatin1String("Importe Base"))
        return importe_o_nada(importe(sin_iva));
    if (n == QLatin1String("Importe con IVA")) {
        // Tickets, and outputs other than Html, multiply the unit price with IVA and leave RE out.
        // One unit at 100 with 21 % IVA and 5.2 % RE gives 121 here, against 126.20 through the
        // calculation below.
        if (incluido || salida != SalidaDocumento::Html)
            return importe_o_nada(importe(con_iva));
        // The page adds the line's IVA and RE to its net; a rate left empty adds no tax.
        const double neto = importe(precio);
        const double tasas = tasa + l.numero(QStringLiteral("RE"));
        return importe_o_nada(neto + tasas * neto / 100);
    }
    if (n == QLatin1String("Nombre Familia Articulo")) {
        // Two lookups in a row: the line's article, then the family whose code that article holds,
        // turned into an integer to serve as key.
        const Registro& f = busca(QStringLiteral("Familias"), a_largo(articulo().texto(QStringLiteral("Familia"))));
        return ValorImpreso::de_campo(f.valor(QStringLiteral("Nombre")), TipoCampo::Texto);
    }
    if (const char* c = campo_articulo(n)) {
        const Registro& a = articulo();
        const QString campo = QString::fromUtf8(c);
        return ValorImpreso::de_campo(a.valor(campo), a.tipo(campo));
    }
    if (!l.tiene(n))
        return {};
    const QVariant v = l.valor(n);
    // Amount fields of the line take the line's currency as their kind, in the same way as campo
    // does for the header.
    if (es_campo_importe(n) && !v.isNull())
        return ValorImpreso::numero(v.toDouble(), moneda_linea);
    return ValorImpreso::de_campo(v, l.tipo(n));
}

ValorImpreso VistaDocumento::item_resumen_albaran(const QString& n, const FilaDetalle& fila)
{
    // A summary row stands for a whole delivery note, so it fills only the description and the
    // amount; the other columns stay empty.
    if (n == QLatin1String("Descripcion"))
        return ValorImpreso::texto(fila.titulo);
    if (n != QLatin1String("Importe"))
        return {};
    // Totals of the note itself, worked out at each call since totales() keeps only those of this
    // document. They are converted from the note's own currency, which may differ from the
    // document's.
    const TotalesDocumento t = calcula_totales_documento(db_, fila.tipo_albaran, fila.albaran);
    bool valido = true;
    const double x = a_moneda_principal(t.total, t.moneda, &valido);
    return valido ? ValorImpreso::numero(x, TotalDocumento) : ValorImpreso{};
}

QList<FilaDetalle> VistaDocumento::filas_detalle(bool en_detalle, bool con_titulo)
{
    // Stored lines become rows in their order. A line naming a delivery note turns into one
    // summary row when `en_detalle` is false, otherwise into the note's own lines, headed by a
    // title row if `con_titulo` is set.
    QList<FilaDetalle> filas;
    // The type's own delivery-note type, as the totals read it: a type that takes no delivery
    // notes in (a quote, an order, a delivery note, a ticket) prints such a line as it is.
    const QString tipo = tipo_albaran_incluido_en(fichero_);
    for (const Registro& l : lineas_) {
        const QVariant articulo = l.valor(QStringLiteral("Articulo"));
        if (tipo.isEmpty() || !es_linea_albaran(articulo)) {
            filas.append({FilaDetalle::Clase::Linea, l, moneda()});
            continue;
        }
        const std::int32_t n = numero_albaran_linea(articulo.toString());
        const Registro& nota = busca(QStringLiteral("Cabecera ") + tipo, n);
        // A note whose header is not found drops its line altogether: no title, summary or plain
        // line takes its place.
        if (!nota.existe)
            continue;
        FilaDetalle titulo;
        titulo.titulo = QStringLiteral("Albarán nº ") + QString::number(n) + QStringLiteral(" del ") +
                        nota.texto(QStringLiteral("Fecha"));
        // Number and type travel with the row because item_resumen_albaran needs them to work out
        // the note's total.
        titulo.albaran = n;
        titulo.tipo_albaran = tipo;
        if (!en_detalle) {
            titulo.clase = FilaDetalle::Clase::ResumenAlbaran;
            filas.append(titulo);
            continue;
        }
        const QList<Registro> suyas =
            recibo::lee_filas(db_, QStringLiteral("Lineas ") + tipo, QStringLiteral("Numero"), n, QStringLiteral("Linea"));
        // Tested before the title is added, so a note without lines does not leave a heading with
        // nothing under it.
        if (suyas.isEmpty())
            continue;
        if (con_titulo) {
            titulo.clase = FilaDetalle::Clase::TituloAlbaran;
            filas.append(titulo);
        }
        // The note's lines keep the note's currency, which item_detalle receives to round and show
        // their prices.
        const int moneda_nota = int(nota.numero(QStringLiteral("Moneda")));
        for (const Registro& s : suyas)
            filas.append({FilaDetalle::Clase::Linea, s, moneda_nota});
    }
    return filas;
}

}  // namespace tpv
