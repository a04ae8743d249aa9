#pragma once
// Scripted dialog service for tests: records everything the operator would see and answers
// from a queue.
//
// Recorded, in order, in `mostrados`: every message box (text, title, icon, buttons), input box
// (question, title, the text it opens with, whether it masks what is typed), modal window of
// our own (its class and title, whether one of its fields masks what is typed) and file dialog
// (title, folder, filter); with each, whether the hourglass pointer was showing and the wait
// window's message if one was on screen. The wait window's steps are kept in `esperas`, the
// beeps of refused keys counted in `pitidos`.
//
// With the queue empty a message box gets its cancelling answer (Aceptar for an OK-only box,
// No or Cancelar otherwise), an input box is cancelled and a modal window is rejected; each
// such unscripted dialog is counted in `sin_guion`. An answer scripted but never asked for
// fails the test when the service is removed (`GuionInstalado`), naming the answers left and
// where they were scripted; so does an hourglass pointer left showing.

#include "platform/dialogos.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <source_location>

namespace tpv::prueba {

struct DialogoMostrado {
    enum class Tipo { Mensaje, Entrada, Modal, AbrirFichero, GuardarFichero } tipo;
    QString texto;   // message text, question, or the modal window's class name
    QString titulo;
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::Aceptar;
    QString inicial;       // input box: the text it opens with; file dialog: the folder it opens on
    QString filtro;        // file dialog: the kinds of file it lists
    bool oculta = false;   // what is typed is masked (the input box, or a field of the modal window)
    bool reloj = false;    // the hourglass pointer was showing
    QString espera;        // the wait window's message on screen at the time ("" none)
};

// The name of an answer, as tests and failure messages write it ("Si", "Cancelar").
QString nombre_respuesta(Respuesta r);

class DialogosGuion : public Dialogos {
public:
    using Donde = std::source_location;

    // Answers, consumed in order by the dialog kind that asks.
    void responde(Respuesta r, Donde donde = Donde::current()) { mensajes_.push_back({r, donde}); }
    void escribe(std::optional<QString> texto, Donde donde = Donde::current())
    {
        entradas_.push_back({std::move(texto), donde});
    }
    // A handler for the next modal window: it may fill the window's fields and returns its result code.
    void en_modal(std::function<int(QDialog&)> f, Donde donde = Donde::current())
    {
        modales_.push_back({std::move(f), donde});
    }
    void elige_fichero(const QString& ruta, Donde donde = Donde::current()) { ficheros_.push_back({ruta, donde}); }

    Respuesta mensaje(const QString& texto, const QString& titulo, Icono icono, Botones botones) override;
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo, const QString& inicial,
                                   bool oculta) override;
    int ejecuta(QDialog& dialogo) override;
    QString abrir_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString guardar_fichero(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    void espera_mostrada(const QString& texto) override;
    void espera_cerrada() override;
    void pitido() override { ++pitidos; }

    QList<DialogoMostrado> mostrados;
    // The wait window's steps, in order: "+" and its message each time it is shown (or its message
    // changes), "-" when it closes, each with the number of dialogs shown by then: a test sees
    // the window up after the question and down before the closing message ("+Copiando. 1", "- 1").
    QStringList esperas;
    int sin_guion = 0;
    // The beeps of refused keys.
    int pitidos = 0;

    // Texts of the message boxes shown, in order.
    QStringList textos() const;
    const DialogoMostrado* ultimo() const { return mostrados.isEmpty() ? nullptr : &mostrados.last(); }
    bool pendiente() const { return !mensajes_.empty() || !entradas_.empty() || !modales_.empty() || !ficheros_.empty(); }
    // The scripted answers no dialog has taken yet, each with the place that scripted it.
    QStringList sin_usar() const;

private:
    template <class T>
    struct Guionada {
        T valor;
        Donde donde;
    };
    DialogoMostrado visto(DialogoMostrado::Tipo tipo, const QString& texto, const QString& titulo) const;

    std::deque<Guionada<Respuesta>> mensajes_;
    std::deque<Guionada<std::optional<QString>>> entradas_;
    std::deque<Guionada<std::function<int(QDialog&)>>> modales_;
    std::deque<Guionada<QString>> ficheros_;
    QString espera_;
};

// Installs a scripted service for the lifetime of the object and puts the previous one back,
// however the test ends. Scripted answers left unused, or the hourglass pointer left showing,
// fail the test then.
class GuionInstalado {
public:
    GuionInstalado();
    ~GuionInstalado();
    GuionInstalado(const GuionInstalado&) = delete;
    GuionInstalado& operator=(const GuionInstalado&) = delete;
    DialogosGuion& operator*() { return *guion_; }
    DialogosGuion* operator->() { return guion_; }

private:
    DialogosGuion* guion_;
    std::unique_ptr<Dialogos> anterior_;
    bool reloj_al_instalar_;
};

}  // namespace tpv::prueba
