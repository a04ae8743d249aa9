#pragma once
// Whether what a window shows is whole at its present size and with its own fonts: the captions
// of a list's header, the texts of the rows in sight, a window's title, its labels and the
// choices of its combo boxes.

#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace tpv::prueba {

// The texts the view shows cut: each header caption its section cannot hold (bold, as the
// header draws a highlighted section, and in the lines its height holds where it wraps its
// captions), as "header: caption", and each text of the rows in sight wider than its cell, as
// "row,column: text". Hidden columns, and columns kept one pixel wide or less, are left out.
QStringList textos_cortados(const QAbstractItemView* vista);

// The window's title when a title bar of its width cannot show it whole beside its buttons; ""
// when it can. For a window in the main window's area, pass its MDI frame.
QString titulo_cortado(const QWidget* ventana);

// The labels and lists of fixed choices of the window, in sight, that do not show their texts
// whole: each label whose text its room cannot hold (in the lines its height holds, where it
// wraps its text), or that reaches past the frame holding it, as "label: text"; each item of a
// combo box longer than the box's room for text, as "combo: item". Every item counts, not only
// the one chosen: the box must be wide enough for its longest choice.
QStringList controles_cortados(const QWidget* ventana);

// The room in which the window can be seen, in its own coordinates: its rectangle, within the
// viewport of the MDI area that holds it (an area that scrolls shows the rest only when scrolled).
QRect vista_ventana(const QWidget* ventana);

// The buttons of the window's toolbars in sight that the operator cannot see whole: each whose
// button lies hidden behind the toolbar's extension button, or past the toolbar or the window's
// room (`vista_ventana`), as "toolbar: caption"; and "toolbar: »" while a toolbar shows its
// extension button.
QStringList botones_ocultos(const QWidget* ventana);

// The controls of the window in sight (labels, buttons, boxes, lists) that lie, whole or in part,
// past the window's room (`vista_ventana`), as "class: text or name". What a list or a box holds
// inside it is left out: it scrolls with it.
QStringList controles_fuera(const QWidget* ventana);

// For a look by eye, with TPV_CAPTURAS naming a folder and a real display (Xvfb): the whole
// screen, once the pending events ran, saved there as `nombre`. False, doing nothing, without it.
bool captura_pantalla(const QString& nombre);

}  // namespace tpv::prueba
