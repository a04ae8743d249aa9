#pragma once
// What a document window tells the line grid about its columns: title, width, alignment, the
// field the column is stored in, when the cell editor opens over it, its maximum length and key
// filter, the form the typed text is written back in, the key hint, which function keys it
// hands to the window, and where Enter goes. Tickets, invoices, sales documents and purchases
// each give their own list; the grid and the line model are the same for all.

#include "shell/editor_celda.h"

#include <QString>
#include <Qt>
#include <functional>
#include <vector>

namespace tpv {

struct ColumnaLinea {
    // The form of the column's values (shell/editor_celda.h): what a typed text is read as, and
    // how the value shows; amounts are in the model's currency.
    using Forma = FormaCelda;
    // Enter pressed while the grid itself has the focus on this column.
    enum class Intro {
        Edita,    // opens the editor on the cell's text when the column is editable
        Derecha,  // when the column is not editable: one column to the right
        Salida,   // the window moves the focus on (`RejillaLineas::intro_fin_linea`)
    };

    QString titulo;
    int ancho = 1000;  // fifteenths of a pixel (shell/medidas.h)
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString campo;  // field of the line table; "" for a column that is shown only
    // When typing and a double click open the editor; empty: never.
    std::function<bool()> editable;
    int longitud = 0;      // maximum length of the editor
    bool decimal = false;  // keys through the amounts filter, negatives allowed
    Forma forma = Forma::Texto;
    QString pista;  // key hint shown while the column is current
    bool f4 = false;  // F4 opens the editor and asks the window for the column's picker
    bool f9 = false;  // F9 on the grid opens the editor and asks the quantity
    // F12 ends line entry from this column (`RejillaLineas::fin_lineas`): the window moves the
    // focus on, to what follows the lines.
    bool f12 = false;
    // Typing on the cell opens the editor; false: only a double click does (a rate that is
    // changed on purpose, never by a key meant for the next line).
    bool por_teclado = true;
    Intro intro = Intro::Edita;
    int siguiente = -1;  // the column Enter in the editor moves to; -1: the next one
    // While it holds true, Enter in the editor moves past this column to the one after it (the
    // size and colour of an article kept without them).
    std::function<bool()> saltada;
    int cifras = 0;      // digits the column shows whole however narrow `ancho` is (codes)
    // A number column a scanned code may land in (the quantity, the price, the discount and the
    // rates, which follow the size and colour, each confirmed with Enter): it takes a code's
    // letters, and a code left in it with Enter goes to the next line
    // (`RejillaLineas::codigo_en_numero`) instead of becoming the number.
    bool toma_codigo = false;

    static std::function<bool()> siempre() { return [] { return true; }; }
    // What the cell editor takes over this column.
    ReglaCelda regla() const { return {longitud, decimal, false, forma, toma_codigo}; }
};

struct PoliticaLineas {
    std::vector<ColumnaLinea> columnas;
    int columna_codigo = 0;     // the article code: an empty code marks an empty line
    int columna_descripcion = 1;
    int columna_cantidad = -1;  // F9 and the refund of a line act on it; -1 none
    // A line may hold a description alone (a text line of an invoice): a new line may follow any
    // line that is not wholly empty. Otherwise only a line with a code is followed by a new one.
    bool lineas_sin_codigo = false;
};

// The editor's text in the form its column writes back, amounts in the principal currency.
QString forma_escrita(ColumnaLinea::Forma forma, const QString& texto);

}  // namespace tpv
