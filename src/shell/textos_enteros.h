#pragma once
// Texts shown whole: a list or grid keeps the column widths it was designed with, and a column
// whose texts need more room than that gets it; a window is as wide as its title needs.

#include "platform/ancho_titulo.h"

class QAbstractItemView;
class QString;
class QWidget;

namespace tpv {

// Widens each column of the view that is narrower than the texts of its rows in sight; never
// narrows one. Hidden columns, columns kept one pixel wide or less (kept in the grid unseen) and
// columns that stretch over the free room are left as they are.
void ensancha_columnas(QAbstractItemView* vista);

// From now on the view's columns follow its texts: `ensancha_columnas` once the rows change
// (shown, written, added, read again) or others come into sight, once per turn of the event
// loop however many changes came. Call it once the view has its model.
void sigue_contenido(QAbstractItemView* vista);

// The window widens to what its title needs, within the screen's free room (once it has its
// size: shown, or resized).
void ajusta_a_titulo(QWidget* ventana);
// A top-level window that grew past the screen's free room moves back into it, its size kept
// where it fits.
void dentro_de_pantalla(QWidget* ventana);

}  // namespace tpv
