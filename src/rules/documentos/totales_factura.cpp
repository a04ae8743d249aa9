/*
 * Turns the rows of a line grid into the figures and texts a window shows for the document. One
 * pass over the rows rebuilds the lines and delivery notes that `totales_de_lineas` expects, and
 * that single call gives the document's sums, taxes, total and commission. The same pass fills
 * `Pares`, which must be complete before the RE taxes are placed beside IVA bases. The amount
 * shown on each row is worked out apart and is not added into the totals.
 */
#include "rules/documentos/totales_factura.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/totales_ticket.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tpv {

namespace {

// Rates are doubles, so they match within a tolerance: 4 and 4.0000001 are one rate, 0.5 and 1 are
// two.
bool mismo_tipo(double a, double b)
{
    return std::fabs(a - b) < 5e-7;
}

}  // namespace

LineaTotales linea_totales(const LineaDocumento& l)
{
    LineaTotales x;
    x.articulo = l.articulo;
    x.cantidad = l.cantidad;
    x.precio = l.precio;
    x.descuento = l.descuento;
    x.iva = l.iva;
    x.re = l.re;
    return x;
}

namespace {

// Number and text go through the same rounding, so a figure kept as a number agrees with the text
// beside it.
class Texto {
public:
    explicit Texto(int moneda) : moneda_(moneda), decimales_(decimales_moneda(moneda)) {}
    QString importe(double v) const { return formatea(QVariant(redondea(v, decimales_)), moneda_); }
    double mostrado(double v) const { return redondea(v, decimales_); }

private:
    int moneda_;
    int decimales_;
};

// Which IVA rates the lines of each RE rate carry, and which RE rates the lines of each IVA rate
// carry: an RE rate belongs on an IVA rate's row only when the two sets of lines are the same.
class Pares {
public:
    // Each pair is kept once. A line with IVA but no RE is kept too, as (iva, 0): that pair is
    // what later stops an RE rate from sharing the IVA row.
    void anota(double iva, double re)
    {
        if (re == 0 && iva == 0)
            return;
        for (const auto& p : pares_)
            if (mismo_tipo(p.first, iva) && mismo_tipo(p.second, re))
                return;
        pares_.emplace_back(iva, re);
    }
    void anota(const LineaTotales& l) { anota(l.iva, l.re); }

    // The IVA rate whose row the RE rate `re` goes on, or nullopt for a row of its own.
    std::optional<double> iva_de(double re) const
    {
        std::optional<double> iva;
        for (const auto& p : pares_)
            if (mismo_tipo(p.second, re)) {
                // Lines with this RE rate carry two different IVA rates, so no single IVA row
                // matches them.
                if (iva && !mismo_tipo(*iva, p.first))
                    return std::nullopt;
                iva = p.first;
            }
        if (!iva || *iva == 0)
            return std::nullopt;
        // The IVA rate must not have lines with another RE. With only (16, 4), RE 4 goes on the
        // row of 16; add (16, 0) and that row's base covers lines without RE, so RE 4 gets its own
        // row.
        for (const auto& p : pares_)
            if (mismo_tipo(p.first, *iva) && !mismo_tipo(p.second, re))
                return std::nullopt;
        return iva;
    }

private:
    std::vector<std::pair<double, double>> pares_;
};

}  // namespace

// A code that is neither currency reads as the principal one, so that the engine and the texts
// use the same decimals.
int moneda_documento(int moneda)
{
    return moneda == Pesetas || moneda == Euros ? moneda : tipo_moneda_principal();
}

TotalesFactura calcula_totales_factura(const QString& tipo, const std::vector<FilaFactura>& filas,
                                       const CabeceraTotales& cabecera, const QList<AlbaranTotales>& albaranes)
{
    CabeceraTotales c = cabecera;
    c.moneda = moneda_documento(c.moneda);
    const Texto texto(c.moneda);

    auto guardado = [&](std::int32_t n) -> const AlbaranTotales* {
        for (const AlbaranTotales& a : albaranes)
            if (a.numero == n)
                return &a;
        return nullptr;
    };

    // The document's lines as the engine reads them: the invoice's own, and one line "ALBARAN<n>"
    // per heading. A note without its stored figures is made of the rows shown of it.
    QList<LineaTotales> lineas;
    // Starts with the stored notes; those known only from their rows are appended after the loop.
    QList<AlbaranTotales> notas = albaranes;
    std::map<std::int32_t, AlbaranTotales> mostradas;
    Pares pares;
    bool dtoDeAlbaranes = false;
    QList<std::int32_t> cabeceras;
    for (const FilaFactura& f : filas) {
        switch (f.tipo) {
        case TipoFilaFactura::Linea:
            lineas.append(linea_totales(f.linea));
            pares.anota(lineas.last());
            break;
        case TipoFilaFactura::CabeceraAlbaran: {
            LineaTotales l;
            l.articulo = QStringLiteral("ALBARAN") + QString::number(f.albaran);
            lineas.append(l);
            cabeceras.append(f.albaran);
            // A stored note's rates are noted from its own lines, because its rows in the grid are
            // skipped below.
            if (const AlbaranTotales* a = guardado(f.albaran))
                for (const LineaTotales& x : a->lineas)
                    pares.anota(x);
            break;
        }
        case TipoFilaFactura::LineaAlbaran:
        case TipoFilaFactura::DtoPPAlbaran: {
            // Counts only when the note's heading came earlier in the rows and the discount's
            // price is not zero.
            if (f.tipo == TipoFilaFactura::DtoPPAlbaran && f.linea.precio != 0 && cabeceras.contains(f.albaran))
                dtoDeAlbaranes = true;
            // The stored note already supplies these figures; gathering its rows would make a
            // second note with the same number.
            if (guardado(f.albaran))
                break;
            AlbaranTotales& a = mostradas[f.albaran];
            a.numero = f.albaran;
            a.cabecera.moneda = c.moneda;
            // Setting the amount makes the engine use it instead of a percent, and lets several
            // discount rows add up from zero.
            if (!a.importe_dto_pp)
                a.importe_dto_pp = 0.0;
            if (f.tipo == TipoFilaFactura::DtoPPAlbaran) {
                *a.importe_dto_pp += std::fabs(importe_linea(linea_totales(f.linea), c.moneda).importe);
            } else {
                a.lineas.append(linea_totales(f.linea));
                pares.anota(a.lineas.last());
            }
            break;
        }
        }
    }
    for (auto& [n, a] : mostradas)
        notas.append(std::move(a));

    const TotalesDocumento d = totales_de_lineas(tipo, c, lineas, notas);

    TotalesFactura t;
    t.documento = d;
    t.importes.reserve(filas.size());
    // One text per row in grid order, so both lists share an index. A heading shows zero; its
    // note's rows carry their own amounts.
    for (const FilaFactura& f : filas)
        t.importes.push_back(texto.importe(
            f.tipo == TipoFilaFactura::CabeceraAlbaran ? 0.0 : texto.mostrado(importe_linea(linea_totales(f.linea), c.moneda).neto)));
    t.suma_bruto = texto.importe(d.suma_bruto);
    t.dtos_lineales = texto.importe(d.dtos_lineales);
    t.importe_pronto_pago = texto.importe(d.importe_dto_pp);
    t.suma_neto = texto.importe(d.suma_neto);
    t.porcentaje_de_albaranes = dtoDeAlbaranes;
    t.porcentaje_pronto_pago = formatea(QVariant(d.porcentaje_dto_pp), Descuento);

    for (const TramoImpuesto& x : d.iva) {
        BaseFactura b;
        b.con_iva = true;
        b.base = texto.mostrado(x.base);
        b.tipo_iva = x.tipo;
        b.cuota_iva = texto.mostrado(x.cuota);
        b.texto_base = texto.importe(x.base);
        b.texto_iva = formatea_simple(QVariant(x.tipo));
        b.texto_cuota_iva = texto.importe(x.cuota);
        t.bases.push_back(b);
    }
    for (const TramoImpuesto& x : d.re) {
        BaseFactura* b = nullptr;
        if (const std::optional<double> iva = pares.iva_de(x.tipo))
            for (BaseFactura& y : t.bases)
                if (y.con_iva && !y.con_re && mismo_tipo(y.tipo_iva, *iva))
                    b = &y;
        // A row of its own shows the RE base; on a shared row the IVA base stays. `b` is taken
        // again for each rate because adding a row can move the vector's elements.
        if (!b) {
            t.bases.emplace_back();
            b = &t.bases.back();
            b->base = texto.mostrado(x.base);
            b->texto_base = texto.importe(x.base);
        }
        b->con_re = true;
        b->tipo_re = x.tipo;
        b->cuota_re = texto.mostrado(x.cuota);
        b->texto_re = formatea_simple(QVariant(x.tipo));
        b->texto_cuota_re = texto.importe(x.cuota);
    }
    // Taken from the engine, not by adding the rows: with 100 at IVA 16 and RE 4 plus 50 at IVA 16
    // alone, the rows show 150 and 100, but the taxable base is 150.
    t.suma_bases = texto.importe(d.base_imponible);
    t.suma_iva = texto.importe(d.importe_iva);
    t.suma_re = texto.importe(d.importe_re);

    const bool enPesetas = c.moneda == Pesetas;
    // The text and the other-currency amount both start from this rounded total, while
    // `t.documento` keeps the engine's figure.
    t.total = redondea(d.total, vp().DecimalesTotal);
    t.texto_total = formatea(QVariant(t.total), TotalDocumento);
    t.total_otra_moneda = en_otra_moneda(t.total, enPesetas);
    t.comision = d.comision;
    t.texto_comision = texto.importe(d.comision);
    t.comision_otra_moneda = en_otra_moneda(d.comision, enPesetas);
    return t;
}

}  // namespace tpv
