#pragma once
// Window registry: each subsystem plugs its windows in by name ("frmClientes" -> factory), so
// the menus, `abre_ficha` and quick creation open them without knowing their classes.
// A window's public members are written by name before it is shown: the members every record
// window has ("AltaRapida", "CodigoBusqueda", "CreandoAlta") through `VentanaFicha` where the
// window implements it, everything else (and those members on any other window) as Qt properties.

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
// The factory registered under the name; empty when there is none.
FabricaVentana fabrica_ventana(const QString& nombre);
// A new instance, or nullptr when no such window is registered.
QWidget* crea_ventana(const QString& nombre);

using Miembros = std::vector<std::pair<QString, QVariant>>;
// Writes one member of the window, as described above.
void pon_miembro(QWidget* ventana, const QString& nombre, const QVariant& valor);
// Writes each member, in order.
void escribe_miembros(QWidget* ventana, const Miembros& miembros);
// True when the name is one of the members `VentanaFicha` gives.
bool es_miembro_ficha(const QString& nombre);

}  // namespace tpv
