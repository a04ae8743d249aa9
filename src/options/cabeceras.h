#pragma once
// frmCabeceras, "Datos de Cabecera de Listados": which company data head the listings. Five
// check boxes, each ticked when its key of "Opciones" is not empty; however the window closes
// it writes "Si" for a ticked box and the empty text for any other. Enter moves the focus to the
// next control and Esc to the previous one; neither closes the window.

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace tpv {

class frmCabeceras : public QDialog {
    Q_OBJECT
public:
    explicit frmCabeceras(QWidget* padre = nullptr);

    // 0 "Razón Social.", 1 "Domicilio.", 2 "Código Postal, Población y Provincia.",
    // 3 "Teléfono y Fax.", 4 "NIF/CIF.".
    QCheckBox* chkCampo(int indice) const { return casillas_[indice]; }
    QPushButton* btnAceptar = nullptr;

    // Writes the five keys (once; closing runs it).
    void guarda();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool guardada_ = false;
    std::array<QCheckBox*, 5> casillas_{};
};

// Shows it modally through the dialog service.
void muestra_cabeceras();

}  // namespace tpv
