#pragma once
// The frame the small modal dialogs of the counter share: one code box of a master table with
// the record's name beside it and a search button, optional rows below, and "&Aceptar" and
// "&Cancelar". The dialog sees every key first.
//
// The code box takes digits only, up to its length; getting the focus selects its text and
// writes the look-up hint ("  F4 Buscar Caja ") into the message panel every 250 ms until the
// box is left. Leaving it by a real focus move shows the record's name, nothing for an empty
// box, or, for a code no record has, offers its quick creation: the record window opens over
// the dialog, and the name shows once the record is saved (" ¡¡ NO EXISTE !! " meanwhile, and
// when the offer is declined). A code that still names no record is refused on accept.
// F4 in the box, or the search button, opens the search over the table; a chosen row
// fills the box and the name and moves on. Enter moves to the next control; the mouse over the
// code box or a caption clears the panel.

#include <QDialog>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tpv {

struct CampoCodigo {
    QString tabla;       // "Cajas"
    QString campoNombre; // "Nombre"
    QString rotulo;      // "Caja:"
    int largo = 0;       // digits that fit in the box
    QString pista;       // "  F4 Buscar Caja "
    QString ayudaBoton;  // tooltip of the search button
};

class DialogoCodigo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)

public:
    DialogoCodigo(const QString& nombre, const QString& titulo, CampoCodigo campo, QWidget* padre);
    ~DialogoCodigo() override;

    QLineEdit* bdCampo1() const { return codigo_; }
    QLabel* etiNombre1() const { return nombre_; }
    QLabel* etiCampo4() const { return rotulo_; }
    QToolButton* btnBuscar1() const { return buscar_; }
    QPushButton* btnAceptar() const { return aceptar_; }
    QPushButton* btnCancelar() const { return cancelar_; }
    QTimer* timerBuscar1() const { return timer_; }
    // False when the set-up failed: the dialog closes as soon as it is shown.
    bool cargado() const { return cargado_; }
    // The code box that started a quick creation (1), taken back to at the next activation.
    qint16 CreandoAlta = 0;

    // The name of the record with the code typed: "" for an empty box, " ¡¡ NO EXISTE !! "
    // for a code no record has.
    QString nombre_codigo(const QString& codigo) const;
    // True when the box names a record of the table.
    bool codigo_valido() const;
    // The search over the table (F4 or the search button).
    void busca();
    // On accept: when the box names no record, the name shown again, the information box with
    // `mensaje` titled with the dialog's caption, the focus back on the box, and false.
    bool codigo_aceptable(const QString& mensaje);

protected:
    // Rows the dialog adds under the code box, starting at row 1 of the grid (columns: caption,
    // box, and three more).
    QGridLayout* rejilla() const { return rejilla_; }
    // The set-up after the dialog is built: fill the boxes. An exception marks it not loaded.
    virtual void carga() = 0;
    // The code box was left and its name shown.
    virtual void codigo_dejado() {}
    virtual void acepta() = 0;
    virtual void cancela();
    // Esc: cancels (true) or moves to the previous control (false).
    virtual bool esc_cancela() const { return true; }
    // After the controls of the rows are added: the window sees their keys and mouse first.
    void vigila(QWidget* control);
    // The name of the code box looked up again (on accept); no quick creation is offered.
    void comprueba_codigo();
    // The code box left by a real focus move: the look-up with the quick-creation offer.
    void deja_codigo();

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    virtual void activada() {}

private:
    CampoCodigo campo_;
    QGridLayout* rejilla_ = nullptr;
    QLabel* rotulo_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLabel* nombre_ = nullptr;
    QToolButton* buscar_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QTimer* timer_ = nullptr;
    bool cargado_ = false;
    bool iniciado_ = false;
};

}  // namespace tpv
