#pragma once
// The desk calculator's key machine: what each key does to the display and to the pending
// calculation, and the conversion of the display between pesetas and euros. The window only
// routes its buttons and keys here and shows `pantalla()`; the machine knows no widget.
//
// The display is text, as typed: a number typed without decimals ends in the decimal separator
// of the program's number format ("125,"), one with decimals shows them ("125,5"), a result is
// written in the general form (no grouping, up to 15 significant digits, no trailing separator).
// Operators chain from left to right without precedence (2 + 3 X 4 = gives 20); "-" right after
// another operator starts a negative number; the percentage turns the pending operation into a
// multiplication by the percentage (200 + 10 % = gives 20).

#include <QChar>
#include <QString>
#include <variant>

namespace tpv {

// What a key left for the window to tell the operator.
enum class AvisoCalculadora {
    Ninguno,
    DivisionCero,    // "Imposible dividir entre cero": the first operand stays
    Desbordamiento,  // the result is beyond a double: the first operand stays
};

inline const QString TituloCalculadora = QStringLiteral("Calculadora");
inline const QString TextoDivisionCero = QStringLiteral("Imposible dividir entre cero");
inline const QString TextoDesbordamiento = QStringLiteral("Desbordamiento");

class MaquinaCalculadora {
public:
    // The kind of the last input.
    enum class Entrada { Ninguna, Numero, Operador, Negativo, BorradoEntrada };

    MaquinaCalculadora() { reinicia(); }

    // Digit 0..9.
    void digito(int d);
    // The decimal point.
    void decimal();
    // "+", "-", "X", "/" or "=".
    AvisoCalculadora operador(QChar o);
    // "%".
    void porcentaje();
    // "CE": the display only; the pending calculation stays.
    void borra_entrada();
    // "C": back to the state of a new calculator (in pesetas).
    void borra_todo();
    // "Borrar": the last character typed.
    void retrocede();
    // The display in the other currency, at the company's rate; nothing when it is shown in that
    // currency already. The pending calculation is not touched.
    void a_pesetas();
    void a_euros();

    const QString& pantalla() const { return pantalla_; }
    bool en_euros() const { return en_euros_; }
    int operandos() const { return operandos_; }
    QChar pendiente() const { return pendiente_; }
    Entrada ultima() const { return ultima_; }

    // A result in the general form the display shows it in.
    static QString texto_general(double x);

private:
    void reinicia();
    double acumulado() const;
    static QChar separador();
    static QString cero();

    // The first operand: the text typed, or after a calculation its result.
    std::variant<double, QString> acumulado_ = 0.0;
    QString pantalla_;
    int operandos_ = 0;
    bool con_decimales_ = false;
    Entrada ultima_ = Entrada::Ninguna;
    QChar pendiente_ = QLatin1Char(' ');
    bool en_euros_ = false;
};

}  // namespace tpv
