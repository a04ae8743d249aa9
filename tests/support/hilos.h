#pragma once
// For tests of work on a worker thread: the worker waits for something the window thread does
// while it runs its events.

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>

namespace tpv::prueba {

// Waits on the calling (worker) thread until `hecho` is set; false when it is still unset after
// ten seconds, which only happens when the window thread runs no events meanwhile. A guard
// against a test that would otherwise hang, not a measure of time.
inline bool espera_senal(const std::atomic<bool>& hecho)
{
    const QDeadlineTimer limite(10000);
    while (!hecho.load() && !limite.hasExpired())
        QThread::msleep(1);
    return hecho.load();
}

}  // namespace tpv::prueba
