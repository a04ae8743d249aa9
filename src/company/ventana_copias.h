#pragma once
// The window "Copias de Seguridad" that runs the backup and restore of companyfile/copias.h.

#include "companyfile/copias.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace tpv {

// ---- the window -------------------------------------------------------------------------------

inline const QString TituloCopias = QStringLiteral("Copias de Seguridad");
// The destination a fresh installation proposes: the user's home folder.
QString carpeta_seguridad_por_defecto();
inline const QString MensajeSinDestino = QStringLiteral("Debe especificar una carpeta de destino.");
inline const QString MensajeSinOrigen = QStringLiteral("Debe especificar una carpeta de origen.");
// The wait window's texts while the archiver runs.
inline const QString MensajeCopiando = QStringLiteral("Realizando copia de seguridad.");
inline const QString MensajeRestaurando = QStringLiteral("Restaurando copia de seguridad.");
inline const QString MensajeCopiaHecha = QStringLiteral("Copia realizada correctamente.");
inline const QString MensajeRestauracionHecha = QStringLiteral("Restauración realizada correctamente.");
// "En primer lugar se borrarán antiguos" + lf + "archivos de la carpeta " + folder + lf +
// "¿Desea iniciar el proceso?"
QString pregunta_copia(const QString& carpeta);
// The question asked before a restore.
QString pregunta_restauracion(const QString& carpeta);

// "Copias de Seguridad": the file and name of the open company above two tabs, "&Hacer Copia"
// (destination folder, one file or volumes, "&Iniciar Copia") and "&Restaurar Copia" (origin
// folder, "Iniciar &Restauración"), and a toolbar with help and exit. Both folder fields show
// "Gestion"/"CarpetaSeguridad" (the home folder when it is empty) and store their text there when they
// lose the focus. After a restore the company options are read again.
class frmCopiaSeguridad : public QDialog {
    Q_OBJECT
public:
    explicit frmCopiaSeguridad(QWidget* padre = nullptr);

    QLabel* etiNombre(int i) const { return etiNombre_[i]; }
    QLineEdit* bdCampo(int i) const { return bdCampo_[i]; }
    QToolButton* btnAbrir(int i) const { return btnAbrir_[i]; }
    QPushButton* btnComando(int i) const { return btnComando_[i]; }
    QRadioButton* optUnicoFichero() const { return optUnicoFichero_; }
    QRadioButton* optVariosFicheros() const { return optVariosFicheros_; }
    QComboBox* comTamanoMaximo() const { return comTamanoMaximo_; }
    QTabWidget* tabFichero() const { return tabFichero_; }
    QToolBar* toolFichero() const { return toolFichero_; }
    bool Cargado = false;

    // Both empty the two labels above the tabs.
    void limpia_pestana_general();
    void limpia_todo();

    // The volumes chosen on the first tab.
    Volumenes volumenes() const;

    // "&Iniciar Copia" and "Iniciar &Restauración".
    void inicia_copia();
    void inicia_restauracion();

    // The archiver the commands run (the system's `arj` unless a test puts another one).
    Archivador archivador;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void carga();
    void lee_nombre_empresa();

    std::array<QLabel*, 2> etiNombre_{};
    std::array<QLineEdit*, 2> bdCampo_{};
    std::array<QToolButton*, 2> btnAbrir_{};
    std::array<QPushButton*, 2> btnComando_{};
    QRadioButton* optUnicoFichero_ = nullptr;
    QRadioButton* optVariosFicheros_ = nullptr;
    QComboBox* comTamanoMaximo_ = nullptr;
    QTabWidget* tabFichero_ = nullptr;
    QToolBar* toolFichero_ = nullptr;
};

// What the main window's "&Copias de Seguridad" runs: the window, modal, from a new instance.
void muestra_copias_seguridad();

}  // namespace tpv
