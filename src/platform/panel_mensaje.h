#pragma once
// The status bar of the main window, "PanelMensaje": seven panels (1 message, 2 data folder,
// 3 caps lock, 4 num lock, 5 insert, 6 date, 7 time). The main window registers its panels
// here (its labels, reached through their "text" property and their "repaint" slot, so that
// the layers below the windows write them without knowing a widget); any window writes its hints into panel 1 through these calls. Without a main window
// (tests of plain routines) the texts are kept here all the same. A text written from another
// thread than the windows' (a long step on a worker) is handed to the window thread, which shows
// it when it next runs its events; read the panels from the window thread only.

#include <QString>

class QObject;

namespace tpv {

inline constexpr int NumeroPaneles = 7;

void registra_panel(int numero, QObject* etiqueta);  // 1..7; nullptr unregisters
void escribe_panel(int numero, const QString& texto);
QString texto_panel(int numero);
// Paints the panel at once, for texts written during a long task that yields to no events
// (from a worker thread it does nothing: the window thread paints by itself meanwhile).
void pinta_panel(int numero);

}  // namespace tpv
