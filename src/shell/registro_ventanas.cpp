#include "shell/registro_ventanas.h"

#include <QHash>

namespace tpv {

namespace {
QHash<QString, FabricaVentana>& registro()
{
    static QHash<QString, FabricaVentana> r;
    return r;
}
}  // namespace

void registra_ventana(const QString& nombre, FabricaVentana fabrica)
{
    registro().insert(nombre, std::move(fabrica));
}

void quita_ventana(const QString& nombre)
{
    registro().remove(nombre);
}

bool existe_ventana(const QString& nombre)
{
    return registro().contains(nombre);
}

QWidget* crea_ventana(const QString& nombre)
{
    auto it = registro().constFind(nombre);
    if (it == registro().constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (w && w->objectName().isEmpty())
        w->setObjectName(nombre);
    return w;
}

void escribe_miembros(QWidget* ventana, const Miembros& miembros)
{
    for (const auto& [nombre, valor] : miembros)
        ventana->setProperty(nombre.toUtf8().constData(), valor);
}

}  // namespace tpv
