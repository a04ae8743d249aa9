#pragma once
// Guards for the program's replaceable globals. A test that puts a fake in place of a global
// (the desktop's URL opener, the printer list, the printer surface, the root window, a registered
// window, an environment variable) holds a guard; the guard puts back what was there when it
// goes out of scope, however the test ends, a failed ASSERT included.
//
// The program's state (public variables, number format, settings file, current folder) needs no
// guard: it is reset to its start-up form before every test (support/entorno.h).

#include "platform/escritorio.h"
#include "shell/registro_ventanas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QMainWindow;

namespace tpv::prueba {

// Runs its undo step once, when it is destroyed (or moved into another guard that is).
class Restaura {
public:
    Restaura() = default;
    explicit Restaura(std::function<void()> deshaz) : deshaz_(std::move(deshaz)) {}
    Restaura(Restaura&& otra) noexcept : deshaz_(std::exchange(otra.deshaz_, {})) {}
    Restaura& operator=(Restaura&& otra) noexcept;
    Restaura(const Restaura&) = delete;
    Restaura& operator=(const Restaura&) = delete;
    ~Restaura();

private:
    std::function<void()> deshaz_;
};

// Installs `nuevo` through an installer that returns what it replaces (instala_abridor,
// instala_proveedor_impresoras, instala_fabrica_superficie, instala_dialogos...), and installs
// that again at the end. Later installs through the same function while the guard lives replace
// only the fake: the guard still puts back the original.
template <class T>
[[nodiscard]] Restaura sustituye(T (*instala)(T), std::type_identity_t<T> nuevo)
{
    auto anterior = std::make_shared<T>(instala(std::move(nuevo)));
    return Restaura([instala, anterior] { instala(std::move(*anterior)); });
}

// The root window (the parent of dialogs and the caption's owner) for the guard's life.
[[nodiscard]] Restaura usa_ventana_raiz(QMainWindow* ventana);

// A window of the registry for the guard's life; the window registered under that name before,
// if any, comes back at the end.
[[nodiscard]] Restaura registra_ventana_prueba(const QString& nombre, FabricaVentana fabrica);

// An environment variable set (or, with a null value, removed) for the guard's life.
[[nodiscard]] Restaura usa_variable_entorno(const char* nombre, const QByteArray& valor);

// The desktop's URL opener replaced by a recorder: what would have been opened, in order, and
// what the desktop answers (`responde`, true by default).
class AbridorGrabado {
public:
    AbridorGrabado();
    AbridorGrabado(const AbridorGrabado&) = delete;
    AbridorGrabado& operator=(const AbridorGrabado&) = delete;
    QList<QUrl> abiertas;
    bool responde = true;

private:
    Restaura restaura_;
};

// The mail client replaced by a recorder: the messages that would have been handed to it, in
// order, each with the attachment's bytes as they were when it was handed over, and what the
// client answers (`responde`, true by default).
class CorreoGrabado {
public:
    CorreoGrabado();
    CorreoGrabado(const CorreoGrabado&) = delete;
    CorreoGrabado& operator=(const CorreoGrabado&) = delete;
    QList<MensajeCorreo> mensajes;
    QList<QByteArray> adjuntos;
    bool responde = true;

private:
    Restaura restaura_;
};

}  // namespace tpv::prueba
