#pragma once
// Command registry: every menu entry and toolbar button of the main window runs a command found
// here by the entry's control name ("mnuFicClientes" -> open "frmClientes"). A command is an
// action on the main window and the requirements it has before it runs, kept as data: the window
// it needs, serie B, an open company, no other window loaded, an access level.
//
// The main window declares the commands of its menu when it is built: one for each entry that
// opens a window (from the menu table), its own (exit, window arrangement, help) and the ones
// whose action belongs to another subsystem (company selection, backup, repair, tickets...),
// which stay disabled until that subsystem plugs its action in with `conecta`
// (`declara_comandos_menu`, ventana_principal.h, which also checks the requirements).

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace tpv {

class frmTPV;

using AccionComando = std::function<void(frmTPV&)>;

// What must hold before a command runs, checked in the order of the fields; the first that fails
// ends the command. The window, serie B and the company are silent: their entries are disabled
// or hidden while they fail.
struct Requisitos {
    QString ventana;                // the registered window the command needs ("" none)
    bool serie_b = false;           // only while serie B is active
    bool empresa_abierta = false;   // only while a company is open
    QString aviso_otras_ventanas;   // not empty: refused with this message while another window is loaded
    bool aviso_con_titulo = false;  // that message is titled with the main window's caption
    int nivel_acceso = -1;          // access level whose password is asked first; -1 none
};

struct Comando {
    Requisitos requisitos;
    AccionComando accion;      // empty until a subsystem plugs it in: its entries stay disabled
    AccionComando al_empezar;  // what the main window notes once every requirement holds, before the action
};

class RegistroComandos {
public:
    // Registers a command, replacing any of that name.
    void registra(const QString& nombre, Comando comando);
    // Plugs the action into a declared command, keeping its requirements; a new name becomes a
    // command without requirements.
    void conecta(const QString& nombre, AccionComando accion);
    void quita(const QString& nombre);
    // The command of that name; nullptr when there is none.
    const Comando* busca(const QString& nombre) const;
    // True when the command has an action and the window it needs is registered.
    bool disponible(const QString& nombre) const;
    QStringList nombres() const { return comandos_.keys(); }

private:
    QHash<QString, Comando> comandos_;
};

// The names of the declared commands whose action another subsystem plugs in.
inline const QString ComandoSeleccionEmpresa = QStringLiteral("mnuEmpSeleccion");
inline const QString ComandoNuevaEmpresa = QStringLiteral("mnuEmpCrearNueva");
inline const QString ComandoEliminaEmpresa = QStringLiteral("mnuEmpEliminar");
inline const QString ComandoCopiasSeguridad = QStringLiteral("mnuFicCopiasSeguridad");
inline const QString ComandoReparaBD = QStringLiteral("mnuHerReparar");
inline const QString ComandoTickets = QStringLiteral("mnuVenTickets");
inline const QString ComandoCierreCaja = QStringLiteral("mnuInfCierreCaja");

}  // namespace tpv
