/*
 * Runs work in another process in three ways: a separate program through QProcess, a fork killed
 * at a chosen point, and a fork whose result is read back. Both forks talk to the parent through a
 * pipe; the parent closes its writing end at once, so that a child's death shows as the end of the
 * data. Children leave through _exit, which skips the exit handlers and static destructors copied
 * from the parent.
 */
#include "support/otra_instancia.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tpv::prueba {

SalidaInstancia otra_instancia(const QString& ruta, const QStringList& sentencias)
{
    QProcess p;
    p.start(QStringLiteral(TPV_OTRA_INSTANCIA), QStringList{ruta} + sentencias);
    SalidaInstancia s;
    // False when the minute runs out and also when the program could not start. The second wait
    // collects the killed process before `p` is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        s.error = QStringLiteral("la otra instancia no ha terminado: ") + p.errorString();
        return s;
    }
    s.bien = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    s.filas = salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return s;
}

void mata_a_medias(const std::function<void(int senal)>& operacion, const std::function<void()>& entretanto)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(tubo[0]);
        // An exception that got out of here would unwind into the child's copy of the test runner,
        // which would go on running tests.
        try {
            operacion(tubo[1]);
        } catch (...) {
        }
        ::_exit(1);  // never reached when the operation waits to be killed
    }
    ::close(tubo[1]);
    char c = 0;
    const ssize_t n = ::read(tubo[0], &c, 1);  // the child's signal, or the end when it died early
    ::close(tubo[0]);
    if (n == 1 && entretanto) {
        std::mutex m;
        std::condition_variable cv;
        bool hecho = false, vencido = false;
        // A thread of its own does the killing because `entretanto` may be blocked on something
        // the child holds; the child's death is what lets it go on.
        std::thread guarda([&] {
            std::unique_lock<std::mutex> l(m);
            if (!cv.wait_for(l, std::chrono::minutes(1), [&] { return hecho; })) {
                vencido = true;
                ::kill(hijo, SIGKILL);
            }
        });
        // Nothing may escape before the join: destroying a thread still joinable ends the whole
        // program.
        try {
            entretanto();
        } catch (...) {
            ADD_FAILURE() << "lo hecho mientras la otra instancia espera lanzó una excepción";
        }
        {
            // Set under the mutex, so the change cannot fall between the guard's check of `hecho`
            // and its going to sleep.
            const std::lock_guard<std::mutex> l(m);
            hecho = true;
        }
        cv.notify_one();
        // After the join `vencido` can be read without the lock.
        guarda.join();
        EXPECT_FALSE(vencido) << "se esperó a la otra instancia sin límite: se la mató al minuto";
    }
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // Checked only after the kill and the wait, since ASSERT returns from the function and would
    // leave the child uncollected.
    ASSERT_EQ(n, 1) << "la operación terminó antes de llegar al punto";
    EXPECT_TRUE(WIFSIGNALED(estado));
}

void llega_al_punto(int senal)
{
    (void)::write(senal, "x", 1);
    // pause returns after a handled signal, hence the loop.
    for (;;)
        ::pause();
}

SalidaHijo en_proceso_hijo(const std::function<QByteArray()>& trabajo, std::chrono::seconds limite)
{
    SalidaHijo s;
    int tubo[2];
    if (::pipe(tubo) != 0) {
        s.fallo = QStringLiteral("no se pudo hacer la tubería");
        return s;
    }
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        QByteArray r;
        try {
            r = trabajo();
        } catch (const std::exception& e) {
            // An exception counts as a finished child: its message travels as the text and
            // `terminado` is true.
            r = QByteArray("excepción: ") + e.what();
        } catch (...) {
            r = "excepción";
        }
        // A write may take only part of the data, so it goes on from the bytes already sent.
        for (qsizetype hecho = 0; hecho < r.size();) {
            const ssize_t n = ::write(tubo[1], r.constData() + hecho, size_t(r.size() - hecho));
            if (n <= 0)
                break;
            hecho += n;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    if (hijo < 0) {
        ::close(tubo[0]);
        s.fallo = QStringLiteral("no se pudo lanzar el proceso");
        return s;
    }
    const auto fin = std::chrono::steady_clock::now() + limite;
    bool acabado = false;
    while (!acabado) {
        // Worked out again on each round, so the limit covers the whole work and not each silence:
        // with 5 s given and data arriving at 3 s, the next poll waits about 2 s at most.
        const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        if (queda.count() <= 0)
            break;
        pollfd p{tubo[0], POLLIN, 0};
        const int listo = ::poll(&p, 1, int(queda.count()));
        if (listo < 0 && errno == EINTR)
            continue;
        if (listo <= 0)
            break;
        char bloque[4096];
        // Zero bytes mean the writing end is closed, which happens when the child ends, well or
        // badly; an interrupted read is tried again.
        const ssize_t n = ::read(tubo[0], bloque, sizeof bloque);
        if (n > 0)
            s.texto.append(bloque, n);
        else
            acabado = n == 0 || errno != EINTR;
    }
    ::close(tubo[0]);
    if (!acabado)
        ::kill(hijo, SIGKILL);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    // A crash closes the pipe too and so leaves `acabado` true; only the exit status tells it from
    // a normal end.
    if (!acabado)
        s.fallo = QStringLiteral("no terminó en %1 s: se le mató").arg(limite.count());
    else if (WIFSIGNALED(estado))
        s.fallo = QStringLiteral("murió por la señal %1").arg(WTERMSIG(estado));
    else
        s.terminado = true;
    return s;
}

}  // namespace tpv::prueba
