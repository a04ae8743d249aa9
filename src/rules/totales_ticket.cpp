/*
 * Works out a ticket in two passes: the lines first fill one bucket per tax rate, then each bucket
 * takes its share of the prompt-payment discount and yields base and tax. The total comes from
 * those rounded figures and is converted to the other currency last. Change is computed
 * separately, from texts. Currency, decimals and exchange rate are read from vp() on each call.
 */
#include "rules/totales_ticket.h"

#include "base/variables.h"
#include "rules/conversiones.h"
#include "rules/redondeo.h"

#include <QVariant>
#include <algorithm>

namespace tpv {

// Any setting other than Pesetas counts as Euros.
int tipo_moneda_principal()
{
    return vp().MonedaPrincipal == Pesetas ? Pesetas : Euros;
}

int decimales_moneda_principal()
{
    return tipo_moneda_principal() == Pesetas ? vp().DecimalesPesetas : vp().DecimalesEuros;
}

namespace {

struct Cubo {
    double tipo;
    double base;
};

QString importe(double valor)
{
    return formatea(QVariant(redondea(valor, decimales_moneda_principal())), tipo_moneda_principal());
}

// A shown amount read back with its decimals.
double mostrado(double valor)
{
    return redondea(valor, decimales_moneda_principal());
}

}  // namespace

QString en_otra_moneda(double importe_moneda, bool en_pesetas)
{
    // A zero rate gives 0 in both directions; the test avoids the division.
    const double relacion = vp().RelacionMonedas;
    if (en_pesetas)
        return formatea(QVariant(relacion != 0 ? importe_moneda / relacion : 0.0), Euros);
    return formatea(QVariant(importe_moneda * relacion), Pesetas);
}

TotalesTicket calcula_totales_ticket(const std::vector<LineaTicket>& lineas, const QString& pronto_pago,
                                     bool en_pesetas)
{
    TotalesTicket t;
    std::vector<Cubo> cubos;
    double bruto = 0;
    double dtos = 0;
    for (const LineaTicket& l : lineas) {
        const double tipo = a_doble(l.iva);
        const double linea_bruto = a_doble(l.precio) * a_doble(l.cantidad);
        const double linea_dto = a_doble(l.descuento) * linea_bruto / 100;
        // Rounded before the tax is taken out: 3 x 10 less 10 % at 21 % IVA gives 27.00, and 27 /
        // 1.21 adds an unrounded 22.314 to the bucket.
        const double neto = mostrado(linea_bruto - linea_dto);
        t.importes.push_back(importe(neto));
        // The gross and discount sums stay unrounded until shown.
        bruto += linea_bruto;
        dtos += linea_dto;
        const double aporte = neto / (tipo / 100 + 1);
        auto cubo = std::find_if(cubos.begin(), cubos.end(), [tipo](const Cubo& c) { return c.tipo == tipo; });
        if (cubo == cubos.end())
            cubos.push_back({tipo, aporte});
        else
            cubo->base += aporte;
    }

    const double pct = a_doble(pronto_pago);
    const double dto_pp = (bruto - dtos) * pct / 100;
    t.suma_bruto = importe(bruto);
    t.dtos_lineales = importe(dtos);
    t.importe_pronto_pago = importe(dto_pp);
    t.suma_neto = importe(bruto - dtos - dto_pp);

    double suma_bases = 0;
    double suma_iva = 0;
    for (Cubo& c : cubos) {
        // The discount is rounded per rate, the base is not: at 2 % and two decimals, 22.314 loses
        // 0.45 and keeps 21.864.
        c.base -= mostrado(pct * c.base / 100);
        BaseTicket b;
        b.tipo = c.tipo;
        b.base = mostrado(c.base);
        // Taken from the unrounded base, not from b.base: 21 % of 21.864 gives 4.59.
        b.cuota = mostrado(c.tipo * c.base / 100);
        b.texto_base = importe(c.base);
        b.texto_tipo = formatea(QVariant(float(c.tipo)));
        b.texto_cuota = importe(b.cuota);
        suma_bases += b.base;
        suma_iva += b.cuota;
        t.bases.push_back(b);
    }
    t.suma_bases = importe(suma_bases);
    t.suma_iva = importe(suma_iva);
    // Here 21.86 + 4.59 = 26.45, though suma_neto shows 26.46.
    t.total = redondea(mostrado(suma_bases) + mostrado(suma_iva), vp().DecimalesTotal);
    t.texto_total = formatea(QVariant(t.total), TotalDocumento);
    t.total_otra_moneda = en_otra_moneda(t.total, en_pesetas);
    return t;
}

CambioTicket calcula_cambio_ticket(const QString& total, const QString& entrega, bool a_cuenta, bool en_pesetas)
{
    const double t = a_doble(total);
    const double dado = a_doble(entrega);
    double cambio = 0;
    CambioTicket c;
    // cambio stays 0 here, so the other currency shows a formatted zero. An exact payment takes
    // the other branch.
    if (t > dado || a_cuenta) {
        c.cambio = QStringLiteral("0");
    } else {
        cambio = redondea(dado - t, vp().DecimalesTotal);
        c.cambio = formatea(QVariant(cambio), TotalDocumento);
    }
    c.otra_moneda = en_otra_moneda(cambio, en_pesetas);
    return c;
}

}  // namespace tpv
