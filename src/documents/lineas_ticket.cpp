/*
 * Sets up the ticket's line grid and recomputes the ticket from what the grid shows. The column
 * policy fixes titles and widths when it is built, but leaves some decisions to functions that
 * read the current article's flags while lines are being entered. For the totals, the rows are
 * read into plain values, calculated, and written back as line amounts, with the tax bases going
 * to their own grid. Reading and writing both go by row number, so the two must walk the rows
 * alike. Stored lines pass through the shared document functions.
 */
#include "documents/lineas_ticket.h"

#include "documents/rejilla_bases.h"

#include "base/ajustes.h"
#include "base/variables.h"
#include "rules/numeros/conversiones.h"

namespace tpv {

namespace {

// Two fifteenths of a pixel: the column stays in the grid, and in its keyboard moves, unseen.
constexpr int Oculta = 2;

const QString PistaFinal = QStringLiteral("  F7 Aplazar Ticket   F12 Terminar Ticket ");

}  // namespace

// The lambdas keep the pointer and not a copy of the flags, so a change made by the window counts
// the next time the grid asks. With a null pointer, description and price are not editable and
// size and colour are skipped.
PoliticaLineas politica_lineas_ticket(const BanderasLinea* b)
{
    using C = ColumnaLinea;
    using F = C::Forma;
    const bool tallas = vp().PreguntarTalla;
    QString impuesto = lee_ajuste(ajuste::TextoImpuesto1);
    if (impuesto.isEmpty())
        impuesto = QStringLiteral("IVA");
    const auto siempre = C::siempre();
    const Qt::Alignment izq = Qt::AlignLeft;
    const Qt::Alignment der = Qt::AlignRight;

    PoliticaLineas p;
    p.columna_codigo = columna_ticket::Articulo;
    p.columna_descripcion = columna_ticket::Descripcion;
    p.columna_cantidad = columna_ticket::Cantidad;
    auto& cs = p.columnas;
    cs.resize(columna_ticket::Total);

    C& art = cs[columna_ticket::Articulo];
    art = {QStringLiteral("Artículo"), tallas ? 1200 : 1400, izq, QStringLiteral("Articulo"), siempre, 13};
    art.pista = QStringLiteral("  F4 Buscar Artículo   F9 Cantidad   F7 Aplazar Ticket   F12 Terminar Ticket ");
    art.f4 = art.f9 = true;
    art.cifras = 13;

    C& des = cs[columna_ticket::Descripcion];
    des = {QStringLiteral("Descripción"), tallas ? 2500 : 2700, izq, QStringLiteral("Descripcion"),
           [b] { return b && b->modificar_descripcion; }, 40};
    des.intro = C::Intro::Derecha;
    // Goes past the hidden cost; without sizes it goes past size and colour too.
    des.siguiente = tallas ? columna_ticket::Talla : columna_ticket::Cantidad;

    C& coste = cs[columna_ticket::Coste];
    coste = {QStringLiteral(" "), Oculta, der, QStringLiteral("Coste")};
    coste.forma = F::Importe;
    coste.intro = C::Intro::Derecha;

    const QString pista_talla = QStringLiteral("  F4 Buscar Talla y Color   F7 Aplazar Ticket   F12 Terminar Ticket ");
    C& talla = cs[columna_ticket::Talla];
    talla = {tallas ? QStringLiteral("Talla") : QStringLiteral(" "), tallas ? 600 : Oculta, izq,
             QStringLiteral("Talla"), siempre, 15};
    talla.pista = pista_talla;
    talla.f4 = true;
    // The flag is inverted here: pide_talla false makes saltada true, so the column is passed over
    // although its editable rule is siempre. Colour receives this same test through the copy
    // below, which therefore has to come after it.
    talla.saltada = [b] { return !(b && b->pide_talla); };
    C& color = cs[columna_ticket::Color];
    color = talla;
    color.titulo = tallas ? QStringLiteral("Color") : QStringLiteral(" ");
    color.campo = QStringLiteral("Color");

    C& cant = cs[columna_ticket::Cantidad];
    cant = {QStringLiteral("Cantidad"), 800, der, QStringLiteral("Cantidad"), siempre, 14, true, F::Cantidad};
    cant.toma_codigo = true;

    C& precio = cs[columna_ticket::Precio];
    precio = {QStringLiteral("Precio"), tallas ? 800 : 900, der, QStringLiteral("Precio"),
              [b] { return b && b->preguntar_precio; }, 14, true, F::Importe};
    precio.pista = QStringLiteral("  F4 Buscar Tarifa   F7 Aplazar Ticket   F12 Terminar Ticket ");
    precio.f4 = true;
    precio.toma_codigo = true;

    C& dto = cs[columna_ticket::Dto];
    dto = {QStringLiteral("Dto."), 500, der, QStringLiteral("Descuento"), siempre, 14, true, F::Descuento};
    dto.pista = QStringLiteral("  F4 Buscar Descuentos   F7 Aplazar Ticket   F12 Terminar Ticket ");
    dto.f4 = true;
    dto.toma_codigo = true;

    C& imp = cs[columna_ticket::Importe];
    // With no field name or editable rule in the list, both keep their defaults; the text is
    // written by muestra_importes.
    imp = {QStringLiteral("Importe"), tallas ? 900 : 1000, der};
    imp.forma = F::Importe;
    imp.intro = C::Intro::Salida;

    C& iva = cs[columna_ticket::Iva];
    // Hiding the tax changes only the width. The column keeps its index and its values, and
    // lineas_de_totales goes on reading the rate from it.
    iva = {impuesto, ajuste_si(ajuste::MostrarIVA) ? 400 : Oculta, der, QStringLiteral("IVA"), siempre, 14, true,
           F::Numero};
    iva.intro = C::Intro::Salida;
    iva.toma_codigo = true;

    // Fills only the hints still empty, so it must follow the column settings above.
    for (C& c : cs)
        if (c.pista.isEmpty())
            c.pista = PistaFinal;
    return p;
}

QList<LineaTotales> lineas_de_totales(const ModeloLineas& m)
{
    QList<LineaTotales> r;
    // Empty rows are not filtered out, because muestra_importes puts amount f on row f: leaving
    // out row 1 of three would show row 2's amount on row 1.
    for (int f = 0; f < m.rowCount(); ++f) {
        LineaTotales l;
        l.articulo = m.texto(f, columna_ticket::Articulo);
        l.cantidad = m.numero(f, columna_ticket::Cantidad);
        l.precio = m.numero(f, columna_ticket::Precio);
        l.descuento = m.numero(f, columna_ticket::Dto);
        l.iva = m.numero(f, columna_ticket::Iva);
        r.append(l);
    }
    return r;
}

void muestra_importes(ModeloLineas& m, const TotalesTicket& t)
{
    for (int f = 0; f < m.rowCount() && f < int(t.importes.size()); ++f)
        m.pon_texto(f, columna_ticket::Importe, t.importes[size_t(f)]);
}

TotalesTicket recalcula_ticket(ModeloLineas& modelo, RejillaBases& bases, const QString& pronto_pago,
                               bool en_pesetas)
{
    // The amount column is not among the cells read, so the amounts written next never feed a
    // later calculation.
    TotalesTicket t = calcula_totales_ticket(lineas_de_totales(modelo), a_doble(pronto_pago), en_pesetas);
    muestra_importes(modelo, t);
    bases.muestra(t.bases);
    return t;
}

void pon_lineas_guardadas(ModeloLineas& m, const std::vector<LineaTicketGuardada>& lineas, int moneda)
{
    pon_lineas_documento(m, lineas, moneda);
}

std::vector<LineaTicketGuardada> lineas_guardadas(const ModeloLineas& m)
{
    return lineas_documento(m);
}

}  // namespace tpv
