#pragma once
// The ticket window's configuration of the line grid: its ten columns, their keys and hints,
// and the bridge between the grid's texts and the ticket totals.

#include "documents/modelo_lineas.h"
#include "rules/operaciones/tickets.h"
#include "rules/documentos/totales_ticket.h"

#include <vector>

namespace tpv {

class RejillaBases;

namespace columna_ticket {
enum : int { Articulo, Descripcion, Coste, Talla, Color, Cantidad, Precio, Dto, Importe, Iva, Total };
}

// Line-entry flags of the article on the line being entered; the window keeps them up to date
// and the grid asks them each time it is about to open the editor.
struct BanderasLinea {
    bool modificar_descripcion = false;
    bool preguntar_precio = false;
    // The company asks sizes and colours ("Preguntar Talla") and the article has them: the cursor
    // goes to its size, and Enter passes through size and colour; otherwise it skips both.
    bool pide_talla = false;
};

// Read when the window is built: the company's size option (`PreguntarTalla`), the name of tax 1
// and whether the tax column is shown. `banderas` outlives the grid.
PoliticaLineas politica_lineas_ticket(const BanderasLinea* banderas);

// The lines' values as the totals read them, every grid row counted (the empty one too).
QList<LineaTotales> lineas_de_totales(const ModeloLineas& modelo);
// The computed line amounts into the amount column.
void muestra_importes(ModeloLineas& modelo, const TotalesTicket& totales);

// The stored lines into the grid, emptied first: each on the row of its "Linea" (the rows
// between stay empty lines), amounts shown with the decimals of the ticket's currency `moneda`
// (1 pesetas, 2 euros), quantities and discounts with the company's; every value kept whole.
void pon_lineas_guardadas(ModeloLineas& modelo, const std::vector<LineaTicketGuardada>& lineas, int moneda);
// The grid's lines as the store takes them: every row but the empty ones, numbered by its row.
std::vector<LineaTicketGuardada> lineas_guardadas(const ModeloLineas& modelo);

// The ticket's totals recomputed from its grid: the line amounts written into the grid and the
// bases shown. The window shows the rest of what comes back.
TotalesTicket recalcula_ticket(ModeloLineas& modelo, RejillaBases& bases, const QString& pronto_pago,
                               bool en_pesetas);

}  // namespace tpv
