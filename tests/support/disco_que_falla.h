#pragma once
// A disk that fails under the database engine, for the tests of what the operator is told then.

#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <memory>

namespace tpv::prueba {

// The system's file layer, its writes refused with the engine's code `codigo` while `falla` is
// set: an input/output error is what the engine meets on a disk that stops taking writes,
// SQLITE_FULL what it meets on one with no room left (the system's layer gives it for ENOSPC). It
// is the engine's default file layer while the object lives; connections opened meanwhile must be
// closed before it goes.
class DiscoQueFalla {
public:
    explicit DiscoQueFalla(int codigo = SQLITE_IOERR_WRITE)
        : codigo_(codigo), real_(sqlite3_vfs_find(nullptr)), propio_(*real_)
    {
        propio_.zName = "tpv_disco_que_falla";
        propio_.pAppData = this;
        propio_.xOpen = &abre;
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
            }
            f->pMethods = &m->propios;
        }
        return r;
    }

    static int escribe(sqlite3_file* f, const void* datos, int largo, sqlite3_int64 donde)
    {
        const auto* m = reinterpret_cast<const Metodos*>(f->pMethods);
        if (m->disco->falla)
            return m->disco->codigo_;
        return m->originales->xWrite(f, datos, largo, donde);
    }

    int codigo_;
    sqlite3_vfs* real_;
    sqlite3_vfs propio_;
    QMutex cerrojo_;
    std::map<const sqlite3_io_methods*, std::unique_ptr<Metodos>> metodos_;
};

}  // namespace tpv::prueba
