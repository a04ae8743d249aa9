#pragma once
// Start-up: the splash window, the start-up initialisation and the main window's load.

#include <QDialog>

class QTimer;

namespace tpv {

class frmTPV;

// The splash window: closes after five seconds, on a click or on a key that types a character.
class frmInicio : public QDialog {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* padre = nullptr);
    QString version() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTimer* temporizador_;
};

// "Versión " + major.minor.revision of the program.
QString texto_version();

// Qt's own texts (file dialogs, standard buttons, context menus) in Spanish, from the Qt
// translations the system has (Debian's qt6-translations-l10n). False when they are missing:
// the program then shows Qt's English texts.
bool carga_traducciones();

// Global defaults, serie B flag, number format, menus of serie B and the printer fonts.
void inicializa_programa(frmTPV* principal);
// The main window's load: initialisation, menus hidden, background picture on large screens.
void carga_ventana_principal(frmTPV* principal, QSize pantalla);

}  // namespace tpv
