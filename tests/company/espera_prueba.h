#pragma once
// Follows the wait window during a command: each time it is shown ("+" and its text) or hidden
// ("-"), with the number of boxes the scripted dialog service had shown by then, so a test sees
// that the window is up after the question and down before the closing message.

#include "shell/auxiliares.h"
#include "support/dialogos_guion.h"

#include <QStringList>

namespace tpv::prueba {

class PasosEspera {
public:
    explicit PasosEspera(const DialogosGuion& guion)
    {
        observa_mensaje([this, &guion](const QString& texto) {
            pasos << (texto.isEmpty() ? QStringLiteral("-") : QLatin1Char('+') + texto) +
                         QStringLiteral(" %1").arg(guion.mostrados.size());
        });
    }
    ~PasosEspera() { observa_mensaje({}); }
    PasosEspera(const PasosEspera&) = delete;
    PasosEspera& operator=(const PasosEspera&) = delete;

    QStringList pasos;
};

}  // namespace tpv::prueba
