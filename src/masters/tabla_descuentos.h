#pragma once
// frmTablaDescuentos, "Tabla de Descuentos": the one row of the discount table as a grid of 100
// boxes, a column per party discount group (customers and suppliers) and a row per article
// discount group. Box k = 10 * a + p shows cell "C" p a; the focus runs row by row.
//
// The window reads the row when it is first shown (or on `carga()`), marks itself changed on the
// first change of any box and writes every box with "&Actualizar", each as the number it shows
// (an empty box as 0), over the row it read: when someone else changed the row meanwhile the
// operator is told and the input stays. "&Salir" asks before dropping changes; closing the
// window any other way drops them without a question.

#include <QString>
#include <QWidget>

#include "rules/maestros/descuentos.h"

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tpv {

inline const QString TituloTablaDescuentos = QStringLiteral("Tabla de Descuentos");
inline const QString PreguntaSalirDescuentos = QStringLiteral("¿Desea realmente salir y perder los cambios?");

class frmTablaDescuentos : public QWidget {
    Q_OBJECT
public:
    explicit frmTablaDescuentos(QWidget* padre = nullptr);

    // Opens the shared connection when needed and shows the row. A failure is reported and
    // leaves `Cargado` false: the window then closes itself.
    void carga();
    // "&Actualizar": writes the boxes when changed. False when nothing was written.
    bool actualizar();
    // "&Salir".
    void salir();

    bool Modificado() const { return modificado_; }
    bool Cargado() const { return cargado_; }

    QLineEdit* bdCampo(int k) const { return campo_[std::size_t(k)]; }
    // The box of the cell for party group p and article group a.
    QLineEdit* caja(int p, int a) const { return bdCampo(10 * a + p); }
    QPushButton* btnAceptar() const { return btnAceptar_; }
    QPushButton* btnCerrar() const { return btnCerrar_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    void lee_registro();
    void cambiado();
    void formatea_caja(QLineEdit* caja);
    void cierra_ventana();

    std::array<QLineEdit*, CeldasDescuento> campo_{};
    QPushButton* btnAceptar_ = nullptr;
    QPushButton* btnCerrar_ = nullptr;
    std::optional<FilaDescuentos> fila_;
    bool modificado_ = false;
    bool cargado_ = false;
    bool intentada_ = false;
    bool leyendo_ = false;
};

}  // namespace tpv
