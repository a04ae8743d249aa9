#include "platform/panel_mensaje.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVariant>
#include <array>

namespace tpv {

namespace {
struct Panel {
    QPointer<QObject> etiqueta;
    QString texto;
};
std::array<Panel, NumeroPaneles + 1>& paneles()
{
    static std::array<Panel, NumeroPaneles + 1> p;
    return p;
}
bool valido(int n) { return n >= 1 && n <= NumeroPaneles; }
// A worker thread (a long step of the company-file engine) may not touch a widget: what it
// writes is handed to the window thread.
bool fuera_del_hilo_de_ventanas()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}
}  // namespace

void registra_panel(int numero, QObject* etiqueta)
{
    if (valido(numero))
        paneles()[numero].etiqueta = etiqueta;
}

void escribe_panel(int numero, const QString& texto)
{
    if (!valido(numero))
        return;
    if (fuera_del_hilo_de_ventanas()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [numero, texto] { escribe_panel(numero, texto); }, Qt::QueuedConnection);
        return;
    }
    auto& p = paneles()[numero];
    p.texto = texto;
    if (p.etiqueta)
        p.etiqueta->setProperty("text", texto);
}

void pinta_panel(int numero)
{
    // The window thread paints by itself while a worker runs.
    if (valido(numero) && paneles()[numero].etiqueta && !fuera_del_hilo_de_ventanas())
        QMetaObject::invokeMethod(paneles()[numero].etiqueta, "repaint", Qt::DirectConnection);
}

QString texto_panel(int numero)
{
    if (!valido(numero))
        return {};
    auto& p = paneles()[numero];
    return p.etiqueta ? p.etiqueta->property("text").toString() : p.texto;
}

}  // namespace tpv
