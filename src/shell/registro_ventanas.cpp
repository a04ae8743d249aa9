/*
 * Keeps one table from window name to factory and writes values on the windows it makes. A window
 * is created first and given its members afterwards, through `VentanaFicha` when it has that
 * interface and as Qt properties otherwise.
 */
#include "shell/registro_ventanas.h"

#include "shell/ventana_ficha.h"

#include <QHash>

namespace tpv {

namespace {
// The table is built on first use, so a registration made during static initialisation already
// finds it ready.
QHash<QString, FabricaVentana>& registro()
{
    static QHash<QString, FabricaVentana> r;
    return r;
}
}  // namespace

void registra_ventana(const QString& nombre, FabricaVentana fabrica)
{
    // A second registration under the same name replaces the first.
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

FabricaVentana fabrica_ventana(const QString& nombre)
{
    return registro().value(nombre);
}

QWidget* crea_ventana(const QString& nombre)
{
    auto it = registro().constFind(nombre);
    if (it == registro().constEnd())
        return nullptr;
    QWidget* w = (*it)();
    // A name the window chose for itself is kept; a factory may also return null, which is passed
    // on.
    if (w && w->objectName().isEmpty())
        w->setObjectName(nombre);
    return w;
}

bool es_miembro_ficha(const QString& nombre)
{
    return nombre == QLatin1String("AltaRapida") || nombre == QLatin1String("CodigoBusqueda") ||
           nombre == QLatin1String("CreandoAlta");
}

void pon_miembro(QWidget* ventana, const QString& nombre, const QVariant& valor)
{
    if (VentanaFicha* ficha = como_ficha(ventana)) {
        if (nombre == QLatin1String("AltaRapida"))
            return ficha->setAltaRapida(valor.toString());
        if (nombre == QLatin1String("CodigoBusqueda"))
            return ficha->setCodigoBusqueda(valor.toString());
        if (nombre == QLatin1String("CreandoAlta"))
            return ficha->setCreandoAlta(valor.toInt());
    }
    // A name the class does not declare becomes a dynamic property instead of failing.
    ventana->setProperty(nombre.toUtf8().constData(), valor);
}

void escribe_miembros(QWidget* ventana, const Miembros& miembros)
{
    for (const auto& [nombre, valor] : miembros)
        pon_miembro(ventana, nombre, valor);
}

}  // namespace tpv
