#pragma once
// The one dialog service: message boxes, input boxes, file dialogs and modal windows of our own.
// Every window calls it; tests install a scripted service that records what was shown and
// answers from a queue, so that no test ever blocks on a real dialog.

#include <QString>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace tpv {

enum class Icono { Ninguno, Informacion, Pregunta, Exclamacion, Critico };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Respuesta { Ninguna, Aceptar, Cancelar, Si, No, Reintentar };

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // Message box. An empty title means the application title.
    virtual Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) = 0;
    // Input box; nullopt when cancelled. `oculta` masks what is typed (passwords).
    virtual std::optional<QString> entrada(const QString& pregunta, const QString& titulo,
                                           const QString& inicial, bool oculta) = 0;
    // Shows one of our own modal windows and returns its result code (QDialog::Accepted ...).
    virtual int ejecuta(QDialog& dialogo) = 0;
    // Common file dialogs; an empty text when cancelled.
    virtual QString abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) = 0;
    virtual QString guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) = 0;
    // The shell's wait window tells the service when it shows a message (or changes it) and when
    // it closes, so that a service that records what the operator sees notes it too. The window
    // shows itself: the standard service does nothing here.
    virtual void espera_mostrada(const QString& /*texto*/) {}
    virtual void espera_cerrada() {}
    // The system's beep: a key a field refuses is refused aloud, never in silence. A service
    // with no screen says nothing.
    virtual void pitido() {}
};

// The service in use. Until the windows install theirs (`DialogosQt`, platform/dialogos_qt.h) it
// is one with no screen: a message goes to the error output and every question is refused, as
// the command-line tools need.
Dialogos& dialogos();
// Replaces the service (the program's start, tests); returns the previous one.
std::unique_ptr<Dialogos> instala_dialogos(std::unique_ptr<Dialogos> nuevo);

// The title a dialog shows for `titulo`: the application title when it is empty.
QString titulo_o_aplicacion(const QString& titulo);

// Short forms. An empty title means the application title.
Respuesta mensaje(const QString& texto, Icono icono = Icono::Informacion, Botones botones = Botones::Aceptar,
                  const QString& titulo = {});
inline void informa(const QString& texto, const QString& titulo = {})
{
    mensaje(texto, Icono::Informacion, Botones::Aceptar, titulo);
}
inline bool pregunta_si(const QString& texto, const QString& titulo = {})
{
    return mensaje(texto, Icono::Pregunta, Botones::SiNo, titulo) == Respuesta::Si;
}

}  // namespace tpv
