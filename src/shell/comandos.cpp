/*
 * Keeps commands in a hash keyed by control name, so that one can be declared first and given its
 * action later.
 */
#include "shell/comandos.h"

#include "shell/registro_ventanas.h"

namespace tpv {

void RegistroComandos::registra(const QString& nombre, Comando comando)
{
    comandos_.insert(nombre, std::move(comando));
}

void RegistroComandos::conecta(const QString& nombre, AccionComando accion)
{
    // The subscript creates an empty command for an unknown name; for a declared one only the
    // action changes.
    comandos_[nombre].accion = std::move(accion);
}

void RegistroComandos::quita(const QString& nombre)
{
    comandos_.remove(nombre);
}

const Comando* RegistroComandos::busca(const QString& nombre) const
{
    auto it = comandos_.constFind(nombre);
    // Points into the hash, so don't keep it across a registration or removal.
    return it == comandos_.constEnd() ? nullptr : &*it;
}

bool RegistroComandos::disponible(const QString& nombre) const
{
    const Comando* c = busca(nombre);
    if (!c || !c->accion)
        return false;
    return c->requisitos.ventana.isEmpty() || existe_ventana(c->requisitos.ventana);
}

}  // namespace tpv
