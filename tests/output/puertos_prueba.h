#pragma once
// Stand-ins for the counter devices: a pseudo-terminal for a serial port and a FIFO for a
// parallel port, each mapped to a logical port for the test's life, with what the device got.

#include "base/ajustes.h"
#include "platform/host_dispositivos.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpv::prueba {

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

// A serial device: the slave side of a pseudo-terminal, mapped to `puerto` ("COM 1"...).
class PuertoSerie {
public:
    explicit PuertoSerie(const QString& puerto)
    {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maestro_ < 0 || ::grantpt(maestro_) != 0 || ::unlockpt(maestro_) != 0)
            return;
        ruta = QString::fromLocal8Bit(::ptsname(maestro_));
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
    QString ruta;

private:
    int maestro_ = -1;
    int esclavo_ = -1;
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
    QString ruta;

private:
    QTemporaryDir dir_;
    int lector_ = -1;
};

}  // namespace tpv::prueba
