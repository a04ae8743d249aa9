#pragma once
// frmUtiCalculadora, "Calculadora": the desk calculator, a small child window with its own state
// (each use of the menu entry opens another one). The key machine is rules/numeros/calculadora.h; the
// window routes its buttons and keys there, shows the display and tells the operator what a key
// left to tell. It reads no file and writes nothing.
//
// Keys (the window sees them before its buttons): the digits of the main row and of the keypad,
// Shift+0 "=", Shift+5 "%", the keypad's "*", "+", "-", "/", Backspace and Delete "Borrar", C
// "C" and E "CE" with any modifier, Ctrl+S closes. There is no key for the decimal point.

#include "rules/numeros/calculadora.h"

#include <QWidget>
#include <array>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;

namespace tpv {

class frmUtiCalculadora : public QWidget {
    Q_OBJECT
public:
    explicit frmUtiCalculadora(QWidget* padre = nullptr);

    // "salir": closes the window.
    void salir();
    void convierte_pesetas();
    void convierte_euros();

    const MaquinaCalculadora& maquina() const { return maquina_; }
    QLabel* Readout() const { return readout_; }
    QPushButton* Number(int i) const { return numero_[std::size_t(i)]; }
    // 0 "/", 1 "+", 2 "X", 3 "-", 4 "=".
    QPushButton* Operator(int i) const { return operador_[std::size_t(i)]; }
    QPushButton* Decimal() const { return decimal_; }
    QPushButton* Percent() const { return porcentaje_; }
    QPushButton* Cancel() const { return cancela_; }
    QPushButton* CancelEntry() const { return cancelaEntrada_; }
    QPushButton* Borrar() const { return borrar_; }
    QToolBar* toolFichero() const { return toolFichero_; }
    QAction* botonPesetas() const { return pesetas_; }
    QAction* botonEuros() const { return euros_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    void abre();
    void operador(QChar o);
    void muestra();
    bool tecla(const QKeyEvent* e);

    MaquinaCalculadora maquina_;
    QLabel* readout_ = nullptr;
    std::array<QPushButton*, 10> numero_{};
    std::array<QPushButton*, 5> operador_{};
    QPushButton* decimal_ = nullptr;
    QPushButton* porcentaje_ = nullptr;
    QPushButton* cancela_ = nullptr;
    QPushButton* cancelaEntrada_ = nullptr;
    QPushButton* borrar_ = nullptr;
    QToolBar* toolFichero_ = nullptr;
    QAction* pesetas_ = nullptr;
    QAction* euros_ = nullptr;
    bool abierta_ = false;
};

}  // namespace tpv
