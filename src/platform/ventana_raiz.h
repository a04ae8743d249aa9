#pragma once
// The program's main window as the windows below the shell see it: the parent of dialogs and
// prompts. The shell sets it when the main window is made; it reads as nullptr once that window
// is gone.

#include <QString>

class QMainWindow;

namespace tpv {

QMainWindow* ventana_raiz();
void pon_ventana_raiz(QMainWindow* ventana);

// The program's caption: the main window's title ("" without one), and its change. The company
// engine sets it through these when a company opens, without knowing the window.
QString titulo_principal();
void pon_titulo_principal(const QString& titulo);

}  // namespace tpv
