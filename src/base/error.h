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
}  // namespace nerror

// "Se ha producido el error nº N." + line feed + description + ".", with no second full stop for
// a description that ends a sentence already (in ".", "?", "!" or "…").
QString texto_error(int numero, const QString& descripcion);

}  // namespace tpv
