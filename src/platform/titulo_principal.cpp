/*
 * Keeps a guarded pointer to one object and reads or writes its windowTitle property; QPointer
 * turns null when the object dies, so no caller reaches it afterwards.
 */
#include "platform/titulo_principal.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace tpv {

namespace {
QPointer<QObject>& ventana()
{
    static QPointer<QObject> v;
    return v;
}
}  // namespace

void pon_ventana_del_titulo(QObject* v)
{
    ventana() = v;
}

QString titulo_principal()
{
    return ventana() ? ventana()->property("windowTitle").toString() : QString();
}

void pon_titulo_principal(const QString& titulo)
{
    if (ventana())
        ventana()->setProperty("windowTitle", titulo);
}

}  // namespace tpv
