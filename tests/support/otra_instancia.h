#pragma once
// Another instance of the program on a company file: a process of its own (tests/otra_instancia)
// that opens the file with the engine, runs the statements, prints what the queries give and
// closes the file as an instance does when it ends. For what two processes do to each other
// and a second connection of this process cannot show: the engine's locks are the process's.
// And an instance killed half-way: a child process of this one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tpv::prueba {

struct SalidaInstancia {
    bool bien = false;   // exit status 0
    QStringList filas;   // the queries' rows, the values joined by "|"
    QString error;       // what it wrote on standard error
};

SalidaInstancia otra_instancia(const QString& ruta, const QStringList& sentencias);

// An instance killed half-way: a child process (a fork of this one) runs `operacion` until it
// writes a byte into the descriptor it was given (`llega_al_punto` does, and waits); there it
// is killed (SIGKILL). The test fails when the child ends before it reaches that point. A connection of this process to a file the child works on
// is to be closed first: the engine's connections do not survive a fork, and the child opens
// its own. `entretanto`, when given, runs here while the child waits at that point, for what
// this instance does meanwhile; should it wait for the child for ever, the child is killed
// after a minute and the test fails.
void mata_a_medias(const std::function<void(int senal)>& operacion, const std::function<void()>& entretanto = {});
// Inside `operacion`: tells the parent the point is reached and waits there to be killed.
[[noreturn]] void llega_al_punto(int senal);

// What a child process gave back: the text of its work, or why it gave none.
struct SalidaHijo {
    bool terminado = false;  // it ended of itself, its text given
    QByteArray texto;
    QString fallo;           // otherwise: it died of a signal, or did not end in time
};
// Runs `trabajo` in a child process (a fork of this one, closing first any connection to a file
// it works on, as for mata_a_medias), so that a crash or a work without end stops the child and
// not this test: a child that has not ended after `limite` is killed.
SalidaHijo en_proceso_hijo(const std::function<QByteArray()>& trabajo, std::chrono::seconds limite);

}  // namespace tpv::prueba
