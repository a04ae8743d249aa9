#pragma once
// Scripted dialog service for tests: records every dialog shown and answers from a queue.
// With the queue empty a message box gets its cancelling answer (Aceptar for an OK-only box,
// No or Cancelar otherwise), an input box is cancelled and a modal window is rejected; each
// such unscripted dialog is counted in `sin_guion`.

#include "platform/dialogos.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace tpv::prueba {

struct DialogoMostrado {
    enum class Tipo { Mensaje, Entrada, Modal, AbrirFichero, GuardarFichero } tipo;
    QString texto;   // message text, question, or the modal window's class name
    QString titulo;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
};

class DialogosGuion : public Dialogos {
public:
    // Answers, consumed in order by the dialog kind that asks.
    void responde(Respuesta r) { mensajes_.push_back(r); }
    void escribe(std::optional<QString> texto) { entradas_.push_back(std::move(texto)); }
    // A handler for the next modal window: it may fill the window's fields and returns its result code.
    void en_modal(std::function<int(QDialog&)> f) { modales_.push_back(std::move(f)); }
    void elige_fichero(const QString& ruta) { ficheros_.push_back(ruta); }

    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override;
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo, const QString& inicial,
                                   bool oculta) override;
    int ejecuta(QDialog& dialogo) override;
    QString abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;

    QList<DialogoMostrado> mostrados;
    int sin_guion = 0;

    // Texts of the message boxes shown, in order.
    QStringList textos() const;
    const DialogoMostrado* ultimo() const { return mostrados.isEmpty() ? nullptr : &mostrados.last(); }
    bool pendiente() const { return !mensajes_.empty() || !entradas_.empty() || !modales_.empty() || !ficheros_.empty(); }

private:
    std::deque<Respuesta> mensajes_;
    std::deque<std::optional<QString>> entradas_;
    std::deque<std::function<int(QDialog&)>> modales_;
    std::deque<QString> ficheros_;
};

// Installs a scripted service for the lifetime of the object, and puts the previous one back.
class GuionInstalado {
public:
    GuionInstalado();
    ~GuionInstalado();
    DialogosGuion& operator*() { return *guion_; }
    DialogosGuion* operator->() { return guion_; }

private:
    DialogosGuion* guion_;
    std::unique_ptr<Dialogos> anterior_;
};

}  // namespace tpv::prueba
