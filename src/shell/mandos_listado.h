#pragma once
// What the windows that show a list share: the keys of their commands, and the printer set-up
// dialog beside their printer list.

#include <functional>

class QComboBox;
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

// The system's print set-up dialog over the program's current printer (the PDF file offered as
// printing to a file); the printer picked there becomes the current one. True when the dialog
// was accepted on a printer the program can print on.
bool propiedades_impresora(QWidget* padre);

// Fills the printer list with the installed printers and shows the current printer's entry (the
// last of several of that name), else the first, which becomes the current one as choosing it
// would. `propiedades` (the properties button) is enabled only when there is a printer.
void carga_impresoras(QComboBox* lista, QWidget* propiedades);

}  // namespace tpv
