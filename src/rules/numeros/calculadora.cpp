/*
 * Runs a calculator as a state machine driven by its keys. pantalla_ is the display text, ultima_
 * tells a digit whether to extend the number or start another, and operandos_ counts the operands
 * gathered. When operador finds two, it applies the pending operator and keeps the result as the
 * first operand of the next, so chains run left to right: 2 + 3 X 4 = gives 20.
 */
#include "rules/numeros/calculadora.h"

#include "base/formato_numerico.h"
#include "rules/numeros/conversiones.h"
#include "rules/numeros/moneda.h"

#include <cmath>

namespace tpv {

QChar MaquinaCalculadora::separador()
{
    return formato_numerico().decimal;
}

QString MaquinaCalculadora::cero()
{
    return QStringLiteral("0") + separador();
}

QString MaquinaCalculadora::texto_general(double x)
{
    if (x == 0.0)
        x = 0.0;  // no "-0"
    QString t = QString::number(x, 'G', 15);
    t.replace(QLatin1Char('.'), separador());
    return t;
}

void MaquinaCalculadora::reinicia()
{
    con_decimales_ = false;
    operandos_ = 0;
    ultima_ = Entrada::Ninguna;
    pendiente_ = QLatin1Char(' ');
    pantalla_ = cero();
    en_euros_ = false;
}

double MaquinaCalculadora::acumulado() const
{
    if (const auto* texto = std::get_if<QString>(&acumulado_))
        return a_doble(*texto);
    return std::get<double>(acumulado_);
}

void MaquinaCalculadora::digito(int d)
{
    const QChar s = separador();
    if (ultima_ != Entrada::Numero) {
        // A fresh entry starts as the bare separator, and whole digits go in before it: with a
        // comma, 1 then 2 show "1," and "12,".
        pantalla_ = QString(s);
        con_decimales_ = false;
    }
    const QString cifra = QString::number(d);
    if (con_decimales_) {
        pantalla_ += cifra;
    } else {
        // A converted amount shown without decimals has no separator: the digit goes at its end.
        const qsizetype i = pantalla_.indexOf(s);
        pantalla_ = (i < 0 ? pantalla_ : pantalla_.left(i)) + cifra + s;
    }
    // Restarting the display dropped the minus sign, so the first digit puts it back; later digits
    // find ultima_ at Numero.
    if (ultima_ == Entrada::Negativo)
        pantalla_.prepend(QLatin1Char('-'));
    ultima_ = Entrada::Numero;
}

void MaquinaCalculadora::decimal()
{
    if (ultima_ == Entrada::Negativo)
        pantalla_ = QStringLiteral("-") + cero();
    else if (ultima_ != Entrada::Numero)
        pantalla_ = cero();
    con_decimales_ = true;
    ultima_ = Entrada::Numero;
}

AvisoCalculadora MaquinaCalculadora::operador(QChar o)
{
    AvisoCalculadora aviso = AvisoCalculadora::Ninguno;
    // Just a typed number counts here as a new operand, so an operator pressed after another
    // replaces it: 5 + X 3 = gives 15.
    if (ultima_ == Entrada::Numero)
        ++operandos_;
    switch (operandos_) {
    case 0:
        if (o == QLatin1Char('-') && ultima_ != Entrada::Negativo) {
            pantalla_.prepend(QLatin1Char('-'));
            ultima_ = Entrada::Negativo;
        }
        break;
    case 1:
        acumulado_ = pantalla_;
        // A minus right after another operator is the sign of the next number, and pendiente_
        // stays: 5 X - 3 = gives -15. After = it subtracts.
        if (o == QLatin1Char('-') && ultima_ != Entrada::Numero && pendiente_ != QLatin1Char('=')) {
            pantalla_ = QStringLiteral("-");
            ultima_ = Entrada::Negativo;
        }
        break;
    case 2: {
        const double a = acumulado();
        const double b = a_doble(pantalla_);
        // Starts as the first operand, so a division by zero leaves it in place and shows it
        // again.
        std::variant<double, QString> r = acumulado_;
        switch (pendiente_.unicode()) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case 'X': r = a * b; break;
        case '/':
            if (b == 0.0)
                aviso = AvisoCalculadora::DivisionCero;
            else
                r = a / b;
            break;
        case '=': r = b; break;
        case '%': r = a * b; break;
        default: break;
        }
        if (const double* x = std::get_if<double>(&r); x && !std::isfinite(*x)) {
            aviso = AvisoCalculadora::Desbordamiento;
            r = acumulado_;
        }
        acumulado_ = r;
        if (const auto* texto = std::get_if<QString>(&acumulado_))
            pantalla_ = *texto;
        else
            pantalla_ = texto_general(std::get<double>(acumulado_));
        operandos_ = 1;
        break;
    }
    default:
        break;
    }
    if (ultima_ != Entrada::Negativo) {
        ultima_ = Entrada::Operador;
        pendiente_ = o;
    }
    return aviso;
}

// Counts its operand itself and sets ultima_ to Operador, so that operador does not count it
// again. 200 X 10 % shows 0.1, and = then gives 200 * 0.1 = 20.
void MaquinaCalculadora::porcentaje()
{
    pantalla_ = texto_general(a_doble(pantalla_) / 100.0);
    ultima_ = Entrada::Operador;
    pendiente_ = QLatin1Char('%');
    con_decimales_ = true;
    ++operandos_;
}

// The first operand and the pending operator survive: 5 + 3, clear entry, 4 = gives 9.
void MaquinaCalculadora::borra_entrada()
{
    pantalla_ = cero();
    con_decimales_ = false;
    ultima_ = Entrada::BorradoEntrada;
}

void MaquinaCalculadora::borra_todo()
{
    acumulado_ = 0.0;
    reinicia();
}

void MaquinaCalculadora::retrocede()
{
    const QChar s = separador();
    QString t = pantalla_;
    // The trailing separator is not a digit, so it goes first: "12," becomes "1,", while "12,5"
    // becomes "12,".
    if (t.endsWith(s))
        t.chop(1);
    t.chop(1);
    if (t.isEmpty())
        pantalla_ = cero();
    else
        pantalla_ = t.contains(s) ? t : t + s;
}

void MaquinaCalculadora::a_pesetas()
{
    if (!en_euros_)
        return;
    en_euros_ = false;
    pantalla_ = formatea(QVariant(convierte(a_doble(pantalla_), Euros, Pesetas)), Pesetas);
    if (!pantalla_.contains(separador()))
        pantalla_ += separador();
}

void MaquinaCalculadora::a_euros()
{
    if (en_euros_)
        return;
    en_euros_ = true;
    pantalla_ = formatea(QVariant(convierte(a_doble(pantalla_), Pesetas, Euros)), Euros);
}

}  // namespace tpv
