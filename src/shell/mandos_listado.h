#pragma once
// What the windows that show a list share: the keys of their commands, the printer set-up
// dialog beside their printer list, and their load at the first show.

#include <QSize>

#include <functional>

class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace tpv {

// The command a key asks for in a window with a list: F5 fills the list, F8 prints it and F9
// prints the selected rows, whatever modifier is held; Ctrl+S closes the window. Ctrl+F is
// swallowed; Enter and Esc move the focus to the next and the previous control (done here) and
// are swallowed too. Any other key is `Ninguna`, for the control to take.
enum class TeclaListado { Ninguna, Pantalla, Impresora, Seleccion, Salir, Tragada };
TeclaListado tecla_listado(const QKeyEvent* e);

// The same, run: the command of the key on the window (Ctrl+S closes `ventana`); true when the
// key was taken.
struct MandosListado {
    QWidget* ventana = nullptr;
    std::function<void()> pantalla, impresora, seleccion;
};
bool atiende_tecla_listado(const QKeyEvent* e, const MandosListado& mandos);

// A focus move the operator made inside the window (Tab, Shift+Tab, the mouse, an access key),
// not a change of window or a popup: the moves on which a range box checks what it holds.
bool salida_real(const QFocusEvent* e);

// The system's print set-up dialog over the program's current printer (the PDF file offered as
// printing to a file); the printer picked there becomes the current one, and an orientation
// turned there becomes the printed lists' for the rest of the run. True when the dialog was
// accepted on a printer the program can print on.
bool propiedades_impresora(QWidget* padre);

// The first show of a window with a list: its set-up under the hourglass, then its frame in the
// main window as large as the screen allows (at least `minimo`), leaving the main window's menu,
// toolbar and status bar in sight, and centred. An error of the set-up is reported and gives
// false (the window then closes at its first activation).
bool carga_ventana_listado(QWidget* ventana, QSize minimo, const std::function<void()>& prepara);
// Fills a window's printer list with the system's printers and enables its "Propiedades" button
// when there is any; the current printer's entry is chosen (the last of several of that name),
// else the first, which becomes the current printer as choosing it would.
void carga_impresoras(QComboBox* lista, QWidget* propiedades);

}  // namespace tpv
