#include "shell/comandos.h"

#include "base/variables.h"
#include "platform/dialogos.h"
#include "shell/ayuda.h"
#include "shell/contrasenas.h"
#include "shell/menu_principal.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"

namespace tpv {

void RegistroComandos::registra(const QString& nombre, Comando comando)
{
    comandos_.insert(nombre, std::move(comando));
}

void RegistroComandos::conecta(const QString& nombre, AccionComando accion)
{
    comandos_[nombre].accion = std::move(accion);
}

void RegistroComandos::quita(const QString& nombre)
{
    comandos_.remove(nombre);
}

const Comando* RegistroComandos::busca(const QString& nombre) const
{
    auto it = comandos_.constFind(nombre);
    return it == comandos_.constEnd() ? nullptr : &*it;
}

bool RegistroComandos::disponible(const QString& nombre) const
{
    const Comando* c = busca(nombre);
    if (!c || !c->accion)
        return false;
    return c->requisitos.ventana.isEmpty() || existe_ventana(c->requisitos.ventana);
}

namespace {

const QString AvisoSalirVentanas = QStringLiteral("Debe salir primero de todas las ventanas abiertas.");

// A command of the shell itself: an action and no requirements.
Comando propio(AccionComando accion)
{
    return Comando{{}, std::move(accion), {}};
}

// A command whose action another subsystem plugs in.
Comando de_subsistema(Requisitos requisitos)
{
    return Comando{std::move(requisitos), {}, {}};
}

}  // namespace

void declara_comandos_menu(RegistroComandos& registro)
{
    // The entries that open a window: the window with the members the table gives it.
    for (const EntradaMenu& e : entradas_menu()) {
        if (e.ventana.isEmpty())
            continue;
        Requisitos r;
        r.ventana = e.ventana;
        r.serie_b = e.serie_b;
        r.nivel_acceso = e.guarda;
        registro.registra(e.nombre, Comando{r, [e](frmTPV& p) { p.abre_ventana(e.ventana, e.miembros, e.modal, e.ayuda, e.reloj); }, {}});
    }

    registro.registra(QStringLiteral("mnuFicSalir"), propio([](frmTPV& p) { p.close(); }));
    registro.registra(QStringLiteral("mnuVenOrganizar"), propio([](frmTPV& p) { p.cierra_todas(); }));
    registro.registra(QStringLiteral("mnuVenCascada"), propio([](frmTPV& p) { p.cascada(); }));
    registro.registra(QStringLiteral("mnuVenMosaicoHorizontal"), propio([](frmTPV& p) { p.mosaico(Qt::Horizontal); }));
    registro.registra(QStringLiteral("mnuVenMosaicoVertical"), propio([](frmTPV& p) { p.mosaico(Qt::Vertical); }));
    registro.registra(QStringLiteral("mnuAyuContenido"), propio([](frmTPV&) { muestra_ayuda(0); }));
    registro.registra(QStringLiteral("mnuAyuBuscar"), propio([](frmTPV&) { busca_ayuda(); }));
    {
        Comando acerca = propio([](frmTPV& p) { p.abre_ventana(QStringLiteral("frmAcerca"), {}, true, 0, false); });
        acerca.requisitos.ventana = QStringLiteral("frmAcerca");
        registro.registra(QStringLiteral("mnuAyuAcerca"), std::move(acerca));
    }

    // Selection, deletion, backup and repair work on the company file: nothing else may be open.
    registro.registra(ComandoSeleccionEmpresa, de_subsistema({.aviso_otras_ventanas = AvisoSalirVentanas}));
    registro.registra(ComandoNuevaEmpresa, de_subsistema({}));
    registro.registra(ComandoEliminaEmpresa, de_subsistema({.aviso_otras_ventanas = AvisoSalirVentanas}));
    registro.registra(ComandoCopiasSeguridad,
                      de_subsistema({.aviso_otras_ventanas = QStringLiteral(
                                         "Debe cerrar primero todas las ventanas para hacer copias de seguridad."),
                                     .aviso_con_titulo = true}));
    registro.registra(ComandoReparaBD,
                      de_subsistema({.empresa_abierta = true, .aviso_otras_ventanas = AvisoSalirVentanas}));
    {
        // Once the tickets have been opened in this run, the main window no longer opens them
        // by itself on activation.
        Comando tickets = de_subsistema({.empresa_abierta = true});
        tickets.al_empezar = [](frmTPV&) { vp().TicketsAbiertos = true; };
        registro.registra(ComandoTickets, std::move(tickets));
    }
    registro.registra(ComandoCierreCaja, de_subsistema({.empresa_abierta = true}));
}

bool cumple_requisitos(const Requisitos& r, frmTPV& principal)
{
    if (!r.ventana.isEmpty() && !existe_ventana(r.ventana))
        return false;
    if (r.serie_b && !vp().ModoBActivo)
        return false;
    if (r.empresa_abierta && vp().FicheroEmpresa.isEmpty())
        return false;
    if (!r.aviso_otras_ventanas.isEmpty() && principal.ventanas_cargadas() > 1) {
        informa(r.aviso_otras_ventanas, r.aviso_con_titulo ? principal.windowTitle() : QString());
        return false;
    }
    if (r.nivel_acceso >= 0 && !comprueba_acceso(r.nivel_acceso, principal.windowTitle(), PreguntaAccesoOpcion, true))
        return false;
    return true;
}

}  // namespace tpv
