#pragma once
// Stand-ins for the counter devices: a pseudo-terminal for a serial port and a FIFO for a
// parallel port, each mapped to a logical port for the test's life, with what the device got.
// Either can stand still, as a printer off line or a stopped display does: its buffer filled so
// that a writer finds no room (`atasca`) until the test lets go (`suelta`); a FIFO can also
// lose its reader, as a device that is not there. A `Guarda` lets go by itself when the code
// under test would wait for the device for ever.

#include "base/ajustes.h"
#include "platform/host_dispositivos.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv::prueba {

// What the operator reads of a device that took nothing in time, after the device's name:
// its path and logical port, and why.
inline QString no_acepta(const QString& ruta, const QString& puerto)
{
    return QStringLiteral("No se puede escribir en ") + ruta + QStringLiteral(" (") + puerto +
           QStringLiteral("): el dispositivo no acepta los datos (apagado, fuera de línea o sin papel)");
}

// Reads and drops exactly `n` bytes from `fd` (fewer when nothing comes for 2 s).
inline void descarta(int fd, qint64 n)
{
    pollfd p{fd, POLLIN, 0};
    char buf[4096];
    while (n > 0 && ::poll(&p, 1, 2000) > 0 && (p.revents & POLLIN)) {
        const ssize_t r = ::read(fd, buf, size_t(std::min<qint64>(n, sizeof buf)));
        if (r <= 0)
            break;
        n -= r;
    }
}

// Writes filler to the non-blocking `fd` until the other side takes no more, also after a
// pause for it to make room. Returns how many bytes went in.
inline qint64 llena(int fd)
{
    const QByteArray relleno(4096, 'x');
    qint64 total = 0;
    for (;;) {
        for (qint64 trozo = relleno.size(); trozo > 0; trozo /= 2)
            for (ssize_t n; (n = ::write(fd, relleno.constData(), size_t(trozo))) > 0;)
                total += n;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) <= 0)
            return total;
    }
}

// Calls `suelta` on a thread of its own after `ms` milliseconds unless `cancela` comes first,
// so that a call that waits for a stalled device for ever comes back and the test fails on
// `salto()` instead of hanging.
class Guarda {
public:
    explicit Guarda(std::function<void()> suelta, int ms = 20000)
        : hilo_([this, suelta = std::move(suelta), ms] {
              std::unique_lock<std::mutex> l(m_);
              if (!cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return cancelada_; })) {
                  salto_ = true;
                  l.unlock();
                  suelta();
              }
          })
    {
    }
    ~Guarda() { cancela(); }
    Guarda(const Guarda&) = delete;
    Guarda& operator=(const Guarda&) = delete;

    void cancela()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            cancelada_ = true;
        }
        cv_.notify_all();
        if (hilo_.joinable())
            hilo_.join();
    }
    // The guard had to let go: the call under test waited for the device.
    bool salto() const { return salto_; }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool cancelada_ = false;
    std::atomic<bool> salto_{false};
    std::thread hilo_;
};

// Reads what is waiting on `fd`: until `esperados` bytes came (or 2 s pass with none), then
// whatever follows at once, so that a byte too many is seen.
inline QByteArray lee_descriptor(int fd, int esperados)
{
    QByteArray r;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int espera = r.size() < esperados ? 2000 : 50;
        if (::poll(&p, 1, espera) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        r.append(buf, n);
    }
    return r;
}

// What arrives on the descriptor while `falta` says something is still to come, until `ms`
// milliseconds have passed in all: a pause of the writer ends nothing sooner.
inline QByteArray lee_mientras(int fd, const std::function<bool(const QByteArray&)>& falta, int ms)
{
    QByteArray r;
    QElapsedTimer reloj;
    reloj.start();
    pollfd p{fd, POLLIN, 0};
    while (falta(r) && reloj.elapsed() < ms) {
        if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        r.append(buf, n);
    }
    return r;
}

// The `esperados` bytes of a writer that sends them slowly, as they come: a loaded machine can
// hold the writer back for longer than `lee_descriptor`'s pause.
inline QByteArray lee_todos(int fd, int esperados, int ms = 30000)
{
    return lee_mientras(fd, [esperados](const QByteArray& r) { return r.size() < esperados; }, ms);
}

// What arrives on the descriptor until `texto` is among it or `ms` milliseconds pass without it:
// a device written by a worker of its own may send a message in pieces, with gaps a loaded
// machine makes longer than `lee_descriptor`'s.
inline QByteArray lee_hasta(int fd, const QByteArray& texto, int ms = 10000)
{
    return lee_mientras(fd, [&texto](const QByteArray& r) { return !r.contains(texto); }, ms);
}

// A serial device: the slave side of a pseudo-terminal, mapped to `puerto` ("COM 1"...); an
// empty `puerto` maps it to none (the test chooses it in the device window).
class PuertoSerie {
public:
    explicit PuertoSerie(const QString& puerto)
    {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maestro_ < 0 || ::grantpt(maestro_) != 0 || ::unlockpt(maestro_) != 0)
            return;
        ruta = QString::fromLocal8Bit(::ptsname(maestro_));
        if (!puerto.isEmpty())
            escribe_ajuste(SeccionPuertos, puerto, ruta);
        // Keep the slave open so that the terminal's settings and data survive each close.
        esclavo_ = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_NOCTTY);
    }
    ~PuertoSerie()
    {
        if (esclavo_ >= 0)
            ::close(esclavo_);
        if (maestro_ >= 0)
            ::close(maestro_);
    }
    bool valido() const { return esclavo_ >= 0; }
    QByteArray recibido(int esperados) { return lee_descriptor(maestro_, esperados); }
    QByteArray recibido_hasta(const QByteArray& texto) { return lee_hasta(maestro_, texto); }

    // Stands still: the terminal's queue filled, nobody reading it.
    void atasca()
    {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
        relleno_ = fd >= 0 ? llena(fd) : 0;
        if (fd >= 0)
            ::close(fd);
    }
    // Takes bytes again: the filler read away (once, from whichever thread comes first).
    void suelta()
    {
        std::lock_guard<std::mutex> l(suelta_);
        descarta(maestro_, std::exchange(relleno_, 0));
    }
    QString ruta;

private:
    int maestro_ = -1;
    int esclavo_ = -1;
    std::mutex suelta_;
    qint64 relleno_ = 0;
};

// A parallel device: a FIFO with a reader waiting, mapped to `puerto` ("LPT1", "LPT2").
class PuertoParalelo {
public:
    explicit PuertoParalelo(const QString& puerto)
    {
        ruta = QDir(dir_.path()).filePath(QStringLiteral("lp"));
        if (::mkfifo(QFile::encodeName(ruta).constData(), 0600) != 0)
            return;
        lector_ = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK);
        escribe_ajuste(SeccionPuertos, puerto, ruta);
    }
    ~PuertoParalelo()
    {
        if (lector_ >= 0)
            ::close(lector_);
    }
    bool valido() const { return lector_ >= 0; }
    QByteArray recibido(int esperados) { return lee_descriptor(lector_, esperados); }
    QByteArray recibido_todo(int esperados) { return lee_todos(lector_, esperados); }

    // Stands still: the pipe made as small as it goes and filled, its reader reading nothing.
    void atasca()
    {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETPIPE_SZ, 4096);
        relleno_ = llena(fd);
        ::close(fd);
    }
    // Not there: nobody has the FIFO open for reading (a writer that does not wait gets ENXIO).
    void quita_lector()
    {
        ::close(lector_);
        lector_ = -1;
    }
    // Takes bytes again: the filler read away, or a reader back (once, from whichever thread
    // comes first).
    void suelta()
    {
        std::lock_guard<std::mutex> l(suelta_);
        if (lector_ < 0)
            lector_ = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK);
        else
            descarta(lector_, std::exchange(relleno_, 0));
    }
    QString ruta;

private:
    QTemporaryDir dir_;
    int lector_ = -1;
    std::mutex suelta_;
    qint64 relleno_ = 0;
};

}  // namespace tpv::prueba
