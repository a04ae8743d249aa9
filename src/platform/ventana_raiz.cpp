/*
 * Holds the main window in a QPointer, which turns null on destruction, and names that same window
 * as caption owner.
 */
#include "platform/ventana_raiz.h"

#include <QMainWindow>
#include <QPointer>

namespace tpv {

namespace {
QPointer<QMainWindow>& raiz()
{
    static QPointer<QMainWindow> v;
    return v;
}
}  // namespace

QMainWindow* ventana_raiz()
{
    return raiz().data();
}

void pon_ventana_raiz(QMainWindow* ventana)
{
    raiz() = ventana;
    pon_ventana_del_titulo(ventana);
}

}  // namespace tpv
