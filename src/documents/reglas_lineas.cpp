/*
 * Connects the signals of the line grid to the rules that load articles, check cells and work out
 * totals. When a cell is left, its column decides which rule runs, and a refusal makes the grid
 * reject the cell. A code entered in a number cell is carried to another line and then confirmed
 * by the same function as one typed in the article column. The connections hold the rules and the
 * flags as plain pointers, so both must live as long as the grid does.
 */
#include "documents/reglas_lineas.h"

#include "base/ajustes.h"
#include "documents/lineas_ticket.h"
#include "documents/rejilla_lineas.h"
#include "shell/codigos.h"


namespace tpv {

QString ReglasLineas::referencia_articulo(const QString& texto)
{
    return tpv::referencia_articulo(texto);
}

QString codigo_tecleado(ReglasLineas* reglas, const QString& texto)
{
    // With the setting off, or with an empty text, the text comes back unchanged and the rules are
    // not asked.
    return ajuste_si(ajuste::UsarRefProveedor) && !texto.isEmpty() ? reglas->referencia_articulo(texto) : texto;
}

void lleva_codigo_a_linea(RejillaLineas* rejilla, ReglasLineas* reglas, int fila, const QString& codigo,
                          const std::function<void(int, const QString&)>& confirma)
{
    ModeloLineas& m = *rejilla->modelo();
    const int c = m.politica().columna_codigo;
    // The column is noted before the grid moves, since it is needed at the end to return to the
    // cell where the code was entered.
    const int columna = rejilla->columna();
    int destino = fila + 1;
    // The line below is reused only if it exists, is empty and is not fixed. From row 2 with row 3
    // filled, a new line is asked for, and its row is then read from the grid, not assumed to be
    // 3.
    const bool nueva = !(destino < m.rowCount() && m.vacia(destino) && !m.fija(destino));
    if (nueva) {
        if (!rejilla->nueva_linea(false)) {
            rejilla->rechaza_celda();
            return;
        }
        destino = rejilla->fila();
    } else {
        rejilla->ir_a(destino, c);
    }
    const QString articulo = codigo_tecleado(reglas, codigo);
    m.pon_texto(destino, c, articulo);
    confirma(destino, articulo);
    // `confirma` returns nothing, so the outcome is read from the cell: a code still there was
    // accepted. An empty cell also counts as success when `articulo_acumulado` says so.
    if (!m.texto(destino, c).isEmpty() || reglas->articulo_acumulado())
        return;
    // Nothing went in: no line is left for it, and the scan stays where it was typed.
    if (nueva && destino < m.rowCount() && m.vacia(destino) && m.rowCount() > 1)
        m.elimina_linea(destino);
    rejilla->ir_a(fila, columna);
    rejilla->rechaza_celda();
}

void conecta_codigos_en_numero(RejillaLineas* rejilla, ReglasLineas* reglas,
                               const std::function<void(int, const QString&)>& confirma)
{
    // The column sent by the signal is left unnamed because `lleva_codigo_a_linea` asks the grid
    // for its current one.
    QObject::connect(rejilla, &RejillaLineas::codigo_en_numero, rejilla,
                     [rejilla, reglas, confirma](int fila, int, const QString& codigo) {
        lleva_codigo_a_linea(rejilla, reglas, fila, codigo, confirma);
    });
    // The text goes through the same conversion as on loading, so the test and the load look for
    // the same code.
    rejilla->pon_articulo_conocido(
        [reglas](const QString& texto) { return reglas->es_articulo(codigo_tecleado(reglas, texto)); });
}

void conecta_reglas_ticket(RejillaLineas* rejilla, ReglasLineas* reglas, const BanderasLinea* banderas)
{
    using Motivo = RejillaLineas::Motivo;
    // A code confirmed on line `fila`: the article, the totals, and unless its size or its price
    // is asked next, a new line at the end for the next code.
    const auto confirma = [rejilla, reglas, banderas](int fila, const QString& codigo) {
        // An empty code or a refused article stops here, with no totals worked out and no line
        // added.
        if (codigo.isEmpty() || !reglas->carga_articulo(fila, codigo))
            return;
        reglas->calcula_totales();
        // The flags are looked at only after the article is loaded. A null pointer means that
        // nothing more is asked, so the new line follows at once.
        if (!(banderas && (banderas->pide_talla || banderas->preguntar_precio)))
            rejilla->nueva_linea(true);
    };
    QObject::connect(rejilla, &RejillaLineas::celda_dejada, rejilla,
                     [rejilla, reglas, confirma](int fila, int columna, const QString& texto, Motivo motivo) {
        // Esc gives the cell back as it was: nothing of what the editor held is read, neither
        // priced, raised to a minimum nor checked against the stock.
        if (motivo == Motivo::Escape)
            return;
        switch (columna) {
        case columna_ticket::Articulo: {
            const QString codigo = codigo_tecleado(reglas, texto);
            if (codigo != texto)
                rejilla->modelo()->pon_texto(fila, columna, codigo);
            // Only Enter loads the article; leaving the cell in another way just puts the
            // converted code in it.
            if (motivo == Motivo::Intro)
                confirma(fila, codigo);
            return;
        }
        case columna_ticket::Talla:
        case columna_ticket::Color:
            if (!reglas->comprueba_talla_color(fila, columna, texto))
                rejilla->rechaza_celda();
            return;
        case columna_ticket::Cantidad:
            if (!reglas->linea_en_rango(fila)) {
                rejilla->rechaza_celda();
                return;
            }
            // The stock comes before the totals, so they count the quantity as that rule leaves
            // it.
            reglas->busca_stock(fila, texto);
            reglas->calcula_totales();
            return;
        case columna_ticket::Precio:
        case columna_ticket::Dto:
        case columna_ticket::Iva:
            if (!reglas->linea_en_rango(fila)) {
                rejilla->rechaza_celda();
                return;
            }
            reglas->calcula_totales();
            return;
        default:
            return;
        }
    });
    conecta_codigos_en_numero(rejilla, reglas, confirma);
    // Changes to the lines themselves do not pass through the cell cases above, so they need their
    // own recalculation.
    QObject::connect(rejilla, &RejillaLineas::lineas_cambiadas, rejilla, [reglas] { reglas->calcula_totales(); });
}

}  // namespace tpv
