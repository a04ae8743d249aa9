/*
 * Turns the column F4 was pressed on into a mode of one dialog, runs it and carries the choice
 * back to the grid. The value for the current column goes into the cell editor, so it is written
 * back only when the editor is left; what belongs to other columns of the line goes straight into
 * the model. The caller learns what was chosen, or gets nullopt when there was no picker or no
 * choice.
 */
#include "documents/selector_rejilla.h"

#include "documents/modelo_lineas.h"
#include "documents/rejilla_lineas.h"
#include "masters/tarifa_descuento.h"
#include "platform/dialogos.h"

namespace tpv {

namespace {

// The grid's column stored in `campo`; -1 none.
int columna_de(const ModeloLineas& m, const QString& campo)
{
    const std::vector<ColumnaLinea>& columnas = m.politica().columnas;
    for (int c = 0; c < int(columnas.size()); ++c)
        if (columnas[c].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

}  // namespace

std::optional<EleccionRejilla> elige_en_rejilla(RejillaLineas& rejilla, int fila, int columna, const ParteSelector& parte,
                                                QWidget* padre)
{
    ModeloLineas* m = rejilla.modelo();
    const int talla = columna_de(*m, QStringLiteral("Talla"));
    const int color = columna_de(*m, QStringLiteral("Color"));
    const int precio = columna_de(*m, QStringLiteral("Precio"));
    const int descuento = columna_de(*m, QStringLiteral("Descuento"));
    // A field the grid lacks gives -1, which cannot match here because negative columns are turned
    // away first.
    if (columna < 0 || columna >= int(m->politica().columnas.size()) || !m->politica().columnas[columna].f4 ||
        (columna != talla && columna != color && columna != precio && columna != descuento))
        return std::nullopt;

    frmTarifaDescuento d(padre);
    d.RefArticulo = m->texto(fila, m->politica().columna_codigo);
    d.PreciosTickets = parte.precios_tickets;
    d.ImpuestosCliente = parte.impuestos;
    const bool par = columna == talla || columna == color;
    if (par)
        d.modelo = QStringLiteral("3");
    else if (columna == precio)
        d.modelo = QStringLiteral("1");
    else {
        d.modelo = QStringLiteral("2");
        d.CodCliente = parte.cliente;
        d.TablaCliente = parte.tabla_cliente;
    }
    dialogos().ejecuta(d);
    if (!d.Eleccion)
        return std::nullopt;

    EleccionRejilla e;
    if (par) {
        // Resultado1 is the size, Resultado2 the colour: the other one goes into its cell.
        e.talla_color = true;
        const bool es_talla = columna == talla;
        // With the size in column 3 and the colour in 4, F4 on 4 makes `otra` 3, which takes
        // Resultado1, and the editor gets Resultado2. A grid without the other column simply drops
        // that half.
        const int otra = es_talla ? color : talla;
        if (otra >= 0)
            m->pon_texto(fila, otra, es_talla ? d.Resultado2 : d.Resultado1);
        // When this is skipped the line's price stays as it was and `e.precio` stays empty, which
        // tells the caller that the pair set none.
        if (parte.precio_de_talla && !d.Resultado3.isEmpty() && precio >= 0) {
            m->pon_texto(fila, precio, d.Resultado3);
            e.precio = d.Resultado3;
        }
        rejilla.pon_texto_editor(es_talla ? d.Resultado1 : d.Resultado2);
    } else {
        if (columna == precio)
            e.precio = d.Resultado2;
        rejilla.pon_texto_editor(d.Resultado2);
    }
    return e;
}

}  // namespace tpv
