#pragma once
// The program's main window as the windows below the shell see it: the parent of dialogs and
// prompts. The shell sets it when the main window is made; it reads as nullptr once that window
// is gone. Its title is the program's caption (platform/titulo_principal.h).

#include "platform/titulo_principal.h"

class QMainWindow;

namespace tpv {

QMainWindow* ventana_raiz();
void pon_ventana_raiz(QMainWindow* ventana);

}  // namespace tpv
