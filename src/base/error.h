#pragma once
// Failures that commands trap and report with the common error box.

#include <QString>
#include <stdexcept>

namespace tpv {

// A failure with the number and description the common report shows. A failure of the
// database engine also keeps the engine's own result code (`motor`, 0 for any other failure),
// which tells a file in use, damaged or read-only apart from a faulty statement.
class ErrorTPV : public std::runtime_error {
public:
    ErrorTPV(int numero, const QString& descripcion, int motor = 0)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), motor_(motor), descripcion_(descripcion)
    {
    }
    int numero() const { return numero_; }
    int motor() const { return motor_; }
    const QString& descripcion() const { return descripcion_; }

private:
    int numero_;
    int motor_;
    QString descripcion_;
};

// Error numbers of the program's own failures, as the common error box shows them.
namespace nerror {
inline constexpr int TipoNoCoincide = 13;      // a text that does not convert
inline constexpr int Desbordamiento = 6;       // value out of range
inline constexpr int ArgumentoNoValido = 5;    // invalid procedure call or argument
inline constexpr int FicheroNoEncontrado = 53;
inline constexpr int SinRegistroActual = 3021;
inline constexpr int BaseDatos = 3001;         // any failure reported by the database engine
// The company file is held by another connection (another till's save) beyond the wait: the
// engine's "busy" or "locked", told apart so that callers can keep what is on screen and let
// the operator try again.
inline constexpr int EmpresaOcupada = 3218;
}  // namespace nerror

// What the operator is told of nerror::EmpresaOcupada, wherever it comes from.
inline const QString TextoEmpresaOcupada = QStringLiteral("La empresa está ocupada por otro puesto; vuelva a intentarlo.");

// "Se ha producido el error nº N." + line feed + description + ".", with no second full stop for
// a description that ends a sentence already (in ".", "?", "!" or "…"); for
// nerror::EmpresaOcupada, which is no fault to report but a moment to wait, `TextoEmpresaOcupada`
// alone.
QString texto_error(int numero, const QString& descripcion);

}  // namespace tpv
