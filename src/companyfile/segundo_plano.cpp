#include "companyfile/segundo_plano.h"

#include "base/error.h"
#include "data/consulta.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QThread>

#include <exception>
#include <memory>

namespace tpv {

namespace {

thread_local bool t_enTrabajo = false;

// Drops every input event meant for an object of the window thread while it lives, and refuses
// closing and quitting. Events are dropped, not held back: held back, a click made during the
// wait would start its command once the wait is over.
class BloqueoEntrada : public QObject {
public:
    BloqueoEntrada() { QCoreApplication::instance()->installEventFilter(this); }
    ~BloqueoEntrada() override { QCoreApplication::instance()->removeEventFilter(this); }
    BloqueoEntrada(const BloqueoEntrada&) = delete;
    BloqueoEntrada& operator=(const BloqueoEntrada&) = delete;

protected:
    bool eventFilter(QObject* /*objeto*/, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::Close:
            evento->ignore();  // an ignored close event keeps the window open
            return true;
        case QEvent::Quit:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

// The worker could wait on the locks of an open transaction, while the window thread waits on
// the worker; and an event run during the wait must not find a half-done transaction.
void comprueba_sin_transacciones()
{
    for (const QString& nombre : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.isValid() && en_transaccion(db))
            throw ErrorTPV(nerror::BaseDatos, QStringLiteral("La conexión %1 tiene una transacción abierta: el "
                                                             "proceso no puede empezar")
                                                  .arg(nombre));
    }
}

}  // namespace

bool en_hilo_de_trabajo()
{
    return t_enTrabajo;
}

void en_segundo_plano(const std::function<void()>& paso)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || t_enTrabajo) {
        paso();
        return;
    }
    comprueba_sin_transacciones();

    std::exception_ptr fallo;
    const std::unique_ptr<QThread> hilo(QThread::create([&paso, &fallo] {
        t_enTrabajo = true;
        try {
            paso();
        } catch (...) {
            fallo = std::current_exception();
        }
    }));
    hilo->setObjectName(QStringLiteral("tpv-segundo-plano"));
    {
        QEventLoop bucle;
        // Queued: should the worker end before the loop runs, the loop still sees it and ends.
        QObject::connect(hilo.get(), &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
        BloqueoEntrada bloqueo;
        hilo->start();
        bucle.exec();
        // The loop ends early only when the whole program is told to end: the step still
        // finishes before anything it uses goes away.
        hilo->wait();
        // What the worker handed to the window thread (texts for the panel) arrives before
        // the caller goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    if (fallo)
        std::rethrow_exception(fallo);
}

}  // namespace tpv
