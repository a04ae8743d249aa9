#pragma once
// The main menu and toolbar as data: every entry with its control name, caption, the menu it
// belongs to and what it opens. The main window builds its menu bar and toolbar from these
// tables, and the commands of the entries that open a window from their rows (shell/comandos.h).

#include "shell/registro_ventanas.h"

#include <QString>
#include <vector>

namespace tpv {

struct EntradaMenu {
    QString nombre;      // control name: "mnuFicClientes"
    QString texto;       // caption, "-" for a separator, with "&" access keys
    QString padre;       // control name of the menu that holds it ("" for a top-level menu)
    QString ventana;     // window opened by the entry ("" for sub-menus and the other commands)
    Miembros miembros;   // members written on the new window before it is shown
    int ayuda = 0;       // help context number given to the window
    bool modal = false;
    bool reloj = true;   // hourglass pointer while the window loads
    bool serie_b = false;
    bool oculta = false; // created hidden
    int guarda = -1;     // access level asked first; -1 none
    QString atajo;       // key sequence
};

struct BotonHerramienta {
    QString clave;       // "" for a separator
    QString consejo;     // tool tip
    QString entrada;     // name of the command the button runs (its menu entry's)
    QString pista;       // status-bar hint
    QString icono;       // its picture in the icon theme (shell/ventana_principal.h)
    QString letras;      // the two letters of the drawn tile shown when the theme lacks it
};

const std::vector<EntradaMenu>& entradas_menu();
const std::vector<BotonHerramienta>& botones_herramientas();

// The fourteen entries hidden while no company is open, in order.
const QStringList& entradas_sin_empresa();
// The twelve serie B entries, in order.
const QStringList& entradas_serie_b();

}  // namespace tpv
