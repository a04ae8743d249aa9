#include "rules/documentos/totales_ticket.h"
#include "rules/documentos/tipos_documento.h"

#include "base/variables.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"
#include "rules/numeros/redondeo.h"
#include "rules/documentos/totales.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace tpv {

int tipo_moneda_principal()
{
    return vp().MonedaPrincipal == Pesetas ? Pesetas : Euros;
}

int decimales_moneda_principal()
{
    return tipo_moneda_principal() == Pesetas ? vp().DecimalesPesetas : vp().DecimalesEuros;
}

namespace {

// Two rates are one when they show alike (as the engine keeps them).
bool mismo_tipo(double a, double b)
{
    return std::fabs(a - b) < 5e-7;
}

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
    const int de = en_pesetas ? Pesetas : Euros;
    const int a = en_pesetas ? Euros : Pesetas;
    return formatea(QVariant(convierte(importe_moneda, de, a)), a);
}

TotalesTicket calcula_totales_ticket(const std::vector<LineaTicket>& lineas, const QString& pronto_pago,
                                     bool en_pesetas)
{
    QList<LineaTotales> leidas;
    for (const LineaTicket& l : lineas) {
        LineaTotales x;
        x.cantidad = a_doble(l.cantidad);
        x.precio = a_doble(l.precio);
        x.descuento = a_doble(l.descuento);
        x.iva = a_doble(l.iva);
        leidas.append(x);
    }
    return calcula_totales_ticket(leidas, a_doble(pronto_pago), en_pesetas);
}

TotalesTicket calcula_totales_ticket(const QList<LineaTotales>& leidas, double pronto_pago, bool en_pesetas)
{
    CabeceraTotales cabecera;
    cabecera.moneda = en_pesetas ? Pesetas : Euros;
    cabecera.descuento_pp = pronto_pago;
    // The rates in the order they first appear on lines in use, 0 among them: the empty line
    // at the end (no article, no quantity, no price) uses none.
    std::vector<double> tipos;
    for (const LineaTotales& x : leidas)
        if ((!x.articulo.trimmed().isEmpty() || x.cantidad != 0 || x.precio != 0) &&
            std::none_of(tipos.begin(), tipos.end(), [&](double t) { return mismo_tipo(t, x.iva); }))
            tipos.push_back(x.iva);
    const TotalesDocumento d = totales_de_lineas(QString::fromLatin1(TipoTickets), cabecera, leidas);

    TotalesTicket t;
    for (const LineaTotales& l : leidas)
        t.importes.push_back(importe(mostrado(importe_linea(l, cabecera.moneda).neto)));
    t.suma_bruto = importe(d.suma_bruto);
    t.dtos_lineales = importe(d.dtos_lineales);
    t.importe_pronto_pago = importe(d.importe_dto_pp);
    t.suma_neto = importe(d.suma_neto);

    // Every rate's row: the engine's base and tax for it; the row of rate 0 shows what the
    // tax-free lines add up to, which is no part of the taxable base below it.
    for (double tipo : tipos) {
        TramoImpuesto tramo{tipo, d.base_exenta, 0};
        if (tipo != 0)
            for (const TramoImpuesto& x : d.iva)
                if (mismo_tipo(x.tipo, tipo))
                    tramo = x;
        BaseTicket b;
        b.tipo = tipo;
        b.base = mostrado(tramo.base);
        b.cuota = mostrado(tramo.cuota);
        b.texto_base = importe(tramo.base);
        b.texto_tipo = formatea_simple(QVariant(tipo));
        b.texto_cuota = importe(b.cuota);
        t.bases.push_back(b);
    }
    t.suma_bases = importe(d.base_imponible);
    t.suma_iva = importe(d.importe_iva);
    t.total = redondea(d.total, vp().DecimalesTotal);
    t.texto_total = formatea(QVariant(t.total), TotalDocumento);
    t.total_otra_moneda = en_otra_moneda(t.total, en_pesetas);
    return t;
}

CambioTicket calcula_cambio_ticket(const QString& total, const QString& entrega, bool a_cuenta, bool en_pesetas)
{
    const double t = a_doble(total);
    const double dado = a_doble(entrega);
    // No change (short, or on account) is an amount too: 0,00, as every other amount shows.
    const double cambio = t > dado || a_cuenta ? 0.0 : redondea(dado - t, vp().DecimalesTotal);
    CambioTicket c;
    c.cambio = formatea(QVariant(cambio), TotalDocumento);
    c.otra_moneda = en_otra_moneda(cambio, en_pesetas);
    return c;
}

}  // namespace tpv
