#pragma once
// Window registry: each subsystem plugs its windows in by name ("frmClientes" -> factory), so
// the menus, `abre_ficha` and quick creation open them without knowing their classes.
// A window's public members are Qt properties, written by name before it is shown.

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace tpv {

using FabricaVentana = std::function<QWidget*()>;

void registra_ventana(const QString& nombre, FabricaVentana fabrica);
void quita_ventana(const QString& nombre);
bool existe_ventana(const QString& nombre);
// A new instance, or nullptr when no such window is registered.
QWidget* crea_ventana(const QString& nombre);

using Miembros = std::vector<std::pair<QString, QVariant>>;
// Writes each member as a property of the window, in order.
void escribe_miembros(QWidget* ventana, const Miembros& miembros);

}  // namespace tpv
