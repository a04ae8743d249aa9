#pragma once
// The wait window of long company-file work (a new company's import). The engine has no
// windows: the windows layer registers how the wait window is shown and hidden, and the engine
// shows it for the length of a scope. Without a registration (tools, plain tests) nothing is
// shown.
//
// A scope opens before any transaction of its work: showing the window lets pending events
// other than user input run, so that it is painted.

#include <QString>
#include <functional>

namespace tpv {

class Espera {
public:
    explicit Espera(const QString& texto);
    ~Espera();
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;
};

// Registers how the wait window is shown (with its text) and hidden; empty functions unregister.
void registra_espera(std::function<void(const QString&)> muestra, std::function<void()> oculta);

}  // namespace tpv
