/*
 * Builds the guards that put a fake in place of a global and later restore it. Each one reads the
 * earlier value before replacing it and keeps it in the undo step of a `Restaura`. The two
 * recorders hold such a guard as a member.
 */
#include "support/globales.h"

#include "platform/ventana_raiz.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>

namespace tpv::prueba {

Restaura& Restaura::operator=(Restaura&& otra) noexcept
{
    if (this != &otra) {
        if (deshaz_)
            deshaz_();
        // Leaves `otra` empty, so the undo step runs from one guard only.
        deshaz_ = std::exchange(otra.deshaz_, {});
    }
    return *this;
}

Restaura::~Restaura()
{
    if (deshaz_)
        deshaz_();
}

Restaura usa_ventana_raiz(QMainWindow* ventana)
{
    // QPointer turns null if the earlier window is destroyed meanwhile, so no dangling pointer is
    // put back.
    QPointer<QMainWindow> anterior = ventana_raiz();
    pon_ventana_raiz(ventana);
    return Restaura([anterior] { pon_ventana_raiz(anterior); });
}

Restaura registra_ventana_prueba(const QString& nombre, FabricaVentana fabrica)
{
    FabricaVentana anterior = fabrica_ventana(nombre);
    registra_ventana(nombre, std::move(fabrica));
    return Restaura([nombre, anterior] {
        if (anterior)
            registra_ventana(nombre, anterior);
        else
            quita_ventana(nombre);
    });
}

Restaura usa_variable_entorno(const char* nombre, const QByteArray& valor)
{
    // Tells an unset variable from one set to empty, which qgetenv's bytes alone do not show.
    const bool habia = qEnvironmentVariableIsSet(nombre);
    const QByteArray anterior = qgetenv(nombre);
    if (valor.isNull())
        qunsetenv(nombre);
    else
        qputenv(nombre, valor);
    const QByteArray clave(nombre);
    return Restaura([clave, habia, anterior] {
        if (habia)
            qputenv(clave.constData(), anterior);
        else
            qunsetenv(clave.constData());
    });
}

// The callback holds `this`, hence no copies; `restaura_`, declared last, is undone before the
// list goes.
AbridorGrabado::AbridorGrabado()
    : restaura_(sustituye(instala_abridor, [this](const QUrl& url) {
          abiertas << url;
          return responde;
      }))
{
}

CorreoGrabado::CorreoGrabado()
    : restaura_(sustituye(instala_cliente_correo, [this](const MensajeCorreo& m) {
          mensajes << m;
          QFile f(m.adjunto);
          // An absent or unreadable attachment adds empty bytes, keeping both lists aligned by
          // index.
          adjuntos << (!m.adjunto.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
          return responde;
      }))
{
}

}  // namespace tpv::prueba
