#pragma once
// frmContraseñas, "Accesos y Contraseñas": sets and removes the passwords of the five access
// levels. Per level N a check box (chkContraseña N), a password box (bdCampo 2N) and its
// confirmation (bdCampo 2N+1). A level that has a password opens ticked, its boxes holding a
// placeholder that is never the stored value; everything it changes is written when it closes,
// whichever way it closes, each new password as its verifier. A level whose two boxes differ
// when the window closes keeps the password it had.

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tpv {

inline const QString TituloContrasenas = QStringLiteral("Accesos y Contraseñas");
inline const QString MensajeNoCoinciden = QStringLiteral("La contraseña con coincide. Vuelva a introducirlas.");

class frmContrasenas : public QDialog {
    Q_OBJECT
public:
    explicit frmContrasenas(QWidget* padre = nullptr);

    QCheckBox* chkContrasena(int nivel) const { return chk_[nivel]; }
    QLineEdit* bdCampo(int indice) const { return campo_[indice]; }
    QLabel* etiCampo(int indice) const { return etiqueta_[indice]; }
    QPushButton* btnAceptar() const { return btnAceptar_; }

    // "&Aceptar": compares the pairs of levels 0 to 4 and closes when all of them agree.
    void aceptar();
    // What leaving the confirmation box of a level does: a pair that differs is reported and emptied.
    void comprueba_confirmacion(int nivel);

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carga();
    void marca(int nivel, bool marcado);
    void vacia_par(int nivel);
    bool par_coincide(int nivel) const;
    void guarda();

    std::array<QCheckBox*, 5> chk_{};
    std::array<QLineEdit*, 10> campo_{};
    std::array<QLabel*, 10> etiqueta_{};
    QPushButton* btnAceptar_ = nullptr;
    std::array<QString, 5> guardado_;   // stored value of each level when the window opened
    std::array<bool, 5> intacta_{};     // the password box still holds the placeholder
    bool cargando_ = false;
    bool guardada_ = false;
};

// The general options window's way in: asks the level 3 password every time (titled with the
// options window's caption) and then shows the passwords window modally.
void muestra_contrasenas(const QString& titulo);

}  // namespace tpv
