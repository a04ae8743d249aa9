#pragma once
// The hourglass pointer for the length of a scope (only where there is a screen to show it on).

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace tpv {

class RelojArena {
public:
    RelojArena() : activo_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (activo_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~RelojArena()
    {
        if (activo_ && QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    RelojArena(const RelojArena&) = delete;
    RelojArena& operator=(const RelojArena&) = delete;

private:
    bool activo_;
};

}  // namespace tpv
