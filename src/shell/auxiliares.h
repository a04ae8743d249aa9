#pragma once
// Small windows of the shell: the wait window shown while a long operation runs, the about
// window, the serie B switch, and the printout of the main window's picture.

#include <QDialog>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tpv {

// ---- Wait window ----------------------------------------------------------------------------

// A window of its own (not a child of the main window): icon, the caller's message (`Label1`)
// and "Espere un momento por favor ..." (`Label2`); fixed border, no title-bar buttons.
class frmMensaje : public QWidget {
    Q_OBJECT
public:
    explicit frmMensaje(QWidget* padre = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};

// Shows the wait window with the message (replacing the message when it is shown already),
// with the hourglass pointer, and paints it at once; the dialog service is told, so that a
// recording service sees it too. Call it outside any open transaction: pending events other
// than user input run so that the window appears.
void muestra_mensaje(const QString& texto);
// Closes the wait window and gives back the pointer that `muestra_mensaje` set.
void oculta_mensaje();
// The wait window while it is shown; nullptr otherwise.
frmMensaje* ventana_mensaje();
// Runs a long command body with the wait window showing `texto`: shown (and painted) before
// the body, hidden after it, and before the common error box when the body throws. The body
// opens its transactions itself, after the window is painted. Returns false on a failure.
bool con_mensaje(const QString& texto, const std::function<void()>& cuerpo);

// ---- About window ---------------------------------------------------------------------------

// "Acerca de " + the application title: icon, version, program file, description, contact
// lines and "Aceptar" (default and cancel button). The device components it once held live in
// the device host (platform/host_dispositivos.h).
class frmAcerca : public QDialog {
    Q_OBJECT
public:
    explicit frmAcerca(QWidget* padre = nullptr);
    QLabel* picIcon = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// ---- Serie B switch -------------------------------------------------------------------------

// "Documentos serie B": one check box. However it is closed, it stores "Opciones"/"ModoB"
// ("Si" or "No"), sets ModoBActivo and applies it to the menus through the registered hook.
class frmModoB : public QDialog {
    Q_OBJECT
public:
    explicit frmModoB(QWidget* padre = nullptr);
    QCheckBox* chkModoB = nullptr;
    QPushButton* btnAceptar = nullptr;

    // Stores the box's state and applies it (once per window; closing runs it).
    void guarda();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool guardado_ = false;
};

// Shows the serie B switch modally (through the dialog service) and stores its state however
// the dialog ends.
void muestra_modo_b();

// The main window registers here how the serie B menus follow ModoBActivo; the switch calls it
// each time it closes. Nothing happens while none is registered.
void registra_menus_serie_b(std::function<void()> aplica);

// ---- Screen printout ------------------------------------------------------------------------

// Prints the picture of the main window at the top left corner of a page, at its size on the
// screen, through the printer surface (`nueva_superficie`). Failures go to the common error box.
void imprime_pantalla();

// Registers "frmAcerca", "frmModoB" and "frmCarpetas" in the window registry.
void registra_ventanas_auxiliares();

}  // namespace tpv
