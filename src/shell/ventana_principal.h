#pragma once
// The main window frmTPV: the multiple-document frame of the whole program, with its menu bar,
// toolbar "toolAlquiler" and status bar "PanelMensaje", the company gate on activation and the
// question asked before the program ends. Its menu entries and toolbar buttons run the commands
// of its registry (shell/comandos.h).
//
// Keys of the menu entries (Ctrl+S "Salir") belong first to the child window that has the focus,
// whatever window it is: the key is claimed for it before the menu's shortcut can fire, the
// window sees it as any key press (through its own key handling, before its controls), and only
// a press that nothing in the window takes runs the menu entry. So Ctrl+S closes the window
// that has a "Salir" of its own, asking about what is being entered, and ends the program from
// one that has not.

#include "shell/comandos.h"
#include "shell/registro_ventanas.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QIcon;
class QImage;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace tpv {

class AreaFondo;

class frmTPV : public QMainWindow {
    Q_OBJECT
public:
    explicit frmTPV(QWidget* padre = nullptr);
    ~frmTPV() override;

    // The menu entry, sub-menu, top-level menu or toolbar with that control name; nullptr if none.
    QAction* accion(const QString& nombre) const;
    QMenu* menu(const QString& nombre) const;
    QToolBar* barra() const { return toolAlquiler_; }
    QMdiArea* area() const;
    // Replaces the built-in background picture ("fondo1024.jpg" on large screens).
    void pon_fondo(const QImage& imagen);
    bool fondo_propio() const { return fondo_propio_; }

    // The commands the menus and the toolbar run; subsystems plug their actions in here.
    RegistroComandos& comandos() { return comandos_; }
    const RegistroComandos& comandos() const { return comandos_; }
    // Runs the command of that name (what a menu entry does) once its requirements hold.
    // A name without a command, or a command without its action or window, does nothing.
    // True when the action ran.
    bool ejecuta_entrada(const QString& nombre);
    // Runs the command of a toolbar key; a key that matches none does nothing.
    bool ejecuta_boton(const QString& clave);

    // Opens a window as a child of the main window (or modally), with its members written first.
    // Returns the new window, or nullptr when the window does not exist.
    QWidget* abre_ventana(const QString& ventana, const Miembros& miembros = {}, bool modal = false,
                          int ayuda = 0, bool reloj = true);
    // Shows the window as a child in the area, in a frame that closes when the window closes
    // itself.
    QMdiSubWindow* muestra_hija(QWidget* ventana);

    // Loaded windows: the main window, its child windows and the hidden shared windows.
    int ventanas_cargadas() const;
    void registra_ventana_oculta(QWidget* w);
    // Closes every loaded window but the main one, last loaded first; each runs its own closing
    // (a record window with pending changes asks, and stays open when its question is cancelled).
    void cierra_todas();
    // Asks every loaded record window with pending changes, last loaded first, each brought to
    // the front before its question. True when one was cancelled or refused its save: the
    // windows after it are not asked and nothing is closed.
    bool cancela_por_cambios();

    // Cascade, and tiles in horizontal strips (one above the other) or vertical columns (side by
    // side) of the child windows that are shown and not minimised.
    void cascada();
    void mosaico(Qt::Orientation orientacion);

    // What the activation of the main window does (the company gate); run on every activation.
    void al_activar();
    // Runs the first activation when the window system has not activated the window by itself
    // (a display without a window manager).
    void primera_activacion();
    // Enables the entries and buttons whose commands are available now (after subsystems
    // registered their windows and plugged their actions in).
    void actualiza_disponibles();

    // Whether the next close asks first (tests and the orderly exit leave it on).
    bool preguntar_al_cerrar = true;

Q_SIGNALS:
    // The close was confirmed and the program ends: subsystems drop what the run kept (the
    // remembered access passwords).
    void saliendo();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_menus();
    void construye_barra();
    void construye_estado();
    void actualiza_reloj();
    // The enabled menu entry whose key `k` is, when the focus is in a child window; else nullptr.
    QAction* entrada_de_tecla_hija(const QKeyEvent& k) const;

    QHash<QString, QAction*> acciones_;
    QHash<QString, QMenu*> menus_;
    QToolBar* toolAlquiler_ = nullptr;
    AreaFondo* area_ = nullptr;
    QLabel* paneles_[7] = {};
    QList<QPointer<QWidget>> ocultas_;
    RegistroComandos comandos_;
    bool activacion_pendiente_ = false;
    int activaciones_ = 0;
    bool insertar_ = true;
    bool fondo_propio_ = false;
};

// The program's icon theme: "breeze" when it is installed (searched in the system's icon
// folders too where the platform names none, as the headless one). True when it is in use;
// otherwise the pictures are the drawn tiles of `icono_tema`.
bool elige_tema_iconos();
// The theme's picture of that name; where the theme lacks it (or none is installed), a coloured
// tile with those letters. Either shows its disabled state greyed (the style draws it).
QIcon icono_tema(const QString& nombre, const QString& letras);

// Menu visibility, on the main window `ventana_raiz()`.
void oculta_menus();
void muestra_menus();
void menus_serie_b();

frmTPV* ventana_principal();

// The program's end, once the main window has taken "Salir": the main window goes with every
// window in it, which the closing question did not ask (their lists' statements go with them),
// and then every connection closes, so that the engine writes the day's work from the WAL
// journal into each company file: a copy of the file alone holds everything.
void termina_programa(frmTPV* principal);

// The commands of the main menu (shell/comandos.h says which), declared by the main window when
// it is built.
void declara_comandos_menu(RegistroComandos& registro);

// Checks a command's requirements on the main window, asking the access password when one is needed.
// True when the command may run.
bool cumple_requisitos(const Requisitos& requisitos, frmTPV& principal);

}  // namespace tpv
