#pragma once
// A disk that fails under the database engine, for the tests of what the operator is told then.

#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>

namespace tpv::prueba {

// How the disk fails while `falla` is set.
enum class FalloDisco {
    // It stops taking writes (EIO): every write is an input/output error, and so is growing the
    // "-shm" beside a file (at the file's first read or write), SQLITE_IOERR_SHMSIZE.
    Escritura,
    // It has no room left (ENOSPC), as the system's layer meets it: a write gives SQLITE_FULL,
    // and growing the "-shm" SQLITE_IOERR_SHMSIZE with the system's ENOSPC kept by the engine.
    SinEspacio,
};
// Either way a region of the "-shm" that is there already is mapped as ever.

// The system's file layer, failing as `fallo` says while `falla` is set. It is the engine's
// default file layer while the object lives; connections opened meanwhile must be closed before
// it goes.
class DiscoQueFalla {
public:
    explicit DiscoQueFalla(FalloDisco fallo = FalloDisco::Escritura)
        : fallo_(fallo), real_(sqlite3_vfs_find(nullptr)), propio_(*real_)
    {
        propio_.zName = "tpv_disco_que_falla";
        propio_.pAppData = this;
        propio_.xOpen = &abre;
        propio_.xGetLastError = &ultimo_error;
        sqlite3_vfs_register(&propio_, 1);
    }
    ~DiscoQueFalla()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&propio_);
    }
    DiscoQueFalla(const DiscoQueFalla&) = delete;
    DiscoQueFalla& operator=(const DiscoQueFalla&) = delete;

    std::atomic<bool> falla{false};

private:
    // The methods of the files the system's layer opens, with the writes taken over; the first
    // member, so that a file's methods lead back to these.
    struct Metodos {
        sqlite3_io_methods propios;
        const sqlite3_io_methods* originales;
        DiscoQueFalla* disco;
    };

    static int abre(sqlite3_vfs* vfs, sqlite3_filename nombre, sqlite3_file* f, int flags, int* salida)
    {
        auto* d = static_cast<DiscoQueFalla*>(vfs->pAppData);
        const int r = d->real_->xOpen(d->real_, nombre, f, flags, salida);
        if (r == SQLITE_OK && f->pMethods) {
            QMutexLocker l(&d->cerrojo_);
            std::unique_ptr<Metodos>& m = d->metodos_[f->pMethods];
            if (!m) {
                m = std::make_unique<Metodos>(Metodos{*f->pMethods, f->pMethods, d});
                m->propios.xWrite = &escribe;
                if (m->propios.iVersion >= 2 && m->propios.xShmMap)
                    m->propios.xShmMap = &mapea;
            }
            f->pMethods = &m->propios;
        }
        return r;
    }

    // The system's error number of the failure made last, as the system's layer gives it.
    static int ultimo_error(sqlite3_vfs* vfs, int largo, char* texto)
    {
        auto* d = static_cast<DiscoQueFalla*>(vfs->pAppData);
        if (d->falla)
            return d->fallo_ == FalloDisco::SinEspacio ? ENOSPC : EIO;
        return d->real_->xGetLastError(d->real_, largo, texto);
    }

    int falla_con(int codigo) const
    {
        errno = fallo_ == FalloDisco::SinEspacio ? ENOSPC : EIO;
        return codigo;
    }

    static int escribe(sqlite3_file* f, const void* datos, int largo, sqlite3_int64 donde)
    {
        const auto* m = reinterpret_cast<const Metodos*>(f->pMethods);
        if (m->disco->falla)
            return m->disco->falla_con(m->disco->fallo_ == FalloDisco::SinEspacio ? SQLITE_FULL : SQLITE_IOERR_WRITE);
        return m->originales->xWrite(f, datos, largo, donde);
    }

    static int mapea(sqlite3_file* f, int region, int tamano, int crece, void volatile** memoria)
    {
        const auto* m = reinterpret_cast<const Metodos*>(f->pMethods);
        if (!m->disco->falla || !crece)
            return m->originales->xShmMap(f, region, tamano, crece, memoria);
        // A region there already takes no room; growing the file to hold a new one does.
        const int r = m->originales->xShmMap(f, region, tamano, 0, memoria);
        if (r != SQLITE_OK || *memoria)
            return r;
        return m->disco->falla_con(SQLITE_IOERR_SHMSIZE);
    }

    FalloDisco fallo_;
    sqlite3_vfs* real_;
    sqlite3_vfs propio_;
    QMutex cerrojo_;
    std::map<const sqlite3_io_methods*, std::unique_ptr<Metodos>> metodos_;
};

}  // namespace tpv::prueba
