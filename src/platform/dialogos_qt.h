#pragma once
// The dialog service on Qt's standard dialogs: message boxes, input boxes and file dialogs over
// the window the operator is in. The program installs it at its start (`instala_dialogos`); the
// layers below the windows only see the service's interface (platform/dialogos.h).

#include "platform/dialogos.h"

namespace tpv {

class DialogosQt : public Dialogos {
public:
    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override;
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo, const QString& inicial,
                                   bool oculta) override;
    int ejecuta(QDialog& dialogo) override;
    QString abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    void pitido() override;
};

}  // namespace tpv
