// The command registry: what makes a command available, the requirements that refuse it, and
// the main window's menus and toolbar running registered commands.
#include "base/variables.h"
#include "platform/ventana_raiz.h"
#include "shell/comandos.h"
#include "shell/contrasenas.h"
#include "shell/menu_principal.h"
#include "shell/registro_ventanas.h"
#include "shell/ventana_principal.h"
#include "support/dialogos_guion.h"
#include "support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Tests the command registry by itself and then through a real main window. The first tests fill a
// local registry, while the fixture's tests add commands to the registry of a frmTPV and run them
// by menu action, toolbar button or name. The window registry, the values behind vp() and the
// remembered accesses live outside the registry object, so what one test leaves there has to be
// undone for the next. After a direct change to the window's registry, actualiza_disponibles has
// to run before its menu and toolbar actions are compared with it.
const QString VentanaPrueba = QStringLiteral("frmPruebaComandos");

TEST(RegistroComandos, AvailableOnlyWithItsActionAndItsWindow)
{
    RegistroComandos r;
    EXPECT_EQ(r.busca(QStringLiteral("nada")), nullptr);
    EXPECT_FALSE(r.disponible(QStringLiteral("nada")));

    // Declared with its requirements; the action comes later and keeps them.
    r.registra(QStringLiteral("uno"), Comando{{.ventana = VentanaPrueba, .nivel_acceso = 2}, {}, {}});
    // The name is known by now, but it has neither an action nor a registered window.
    EXPECT_FALSE(r.disponible(QStringLiteral("uno")));
    int veces = 0;
    r.conecta(QStringLiteral("uno"), [&](frmTPV&) { ++veces; });
    EXPECT_FALSE(r.disponible(QStringLiteral("uno"))) << "its window is not registered";
    // Availability is worked out at each call: registering the window later turns the same command
    // from false to true, with no change to the command.
    registra_ventana(VentanaPrueba, [] { return new QWidget; });
    EXPECT_TRUE(r.disponible(QStringLiteral("uno")));
    ASSERT_NE(r.busca(QStringLiteral("uno")), nullptr);
    // conecta filled in the action only; level 2 and the window given to registra are still there.
    EXPECT_EQ(r.busca(QStringLiteral("uno"))->requisitos.nivel_acceso, 2);
    EXPECT_EQ(r.busca(QStringLiteral("uno"))->requisitos.ventana, VentanaPrueba);
    // The window registry outlives r, so a name left in it would still be registered for later
    // tests.
    quita_ventana(VentanaPrueba);

    // Plugging an action into a new name makes a command without requirements.
    r.conecta(QStringLiteral("dos"), [](frmTPV&) {});
    // With no window named, the action alone is enough.
    EXPECT_TRUE(r.disponible(QStringLiteral("dos")));
    r.quita(QStringLiteral("dos"));
    EXPECT_EQ(r.busca(QStringLiteral("dos")), nullptr);
}

TEST(RegistroComandos, EveryMenuEntryHasACommand)
{
    RegistroComandos r;
    declara_comandos_menu(r);
    for (const EntradaMenu& e : entradas_menu()) {
        // An entry is a submenu when some other entry names it as its padre.
        const bool tiene_hijos = std::any_of(entradas_menu().begin(), entradas_menu().end(),
                                             [&](const EntradaMenu& h) { return h.padre == e.nombre; });
        // Top level titles, submenus and separators run nothing themselves, so no command is
        // required for them.
        if (e.padre.isEmpty() || tiene_hijos || e.texto == QLatin1String("-"))
            continue;
        EXPECT_NE(r.busca(e.nombre), nullptr) << e.nombre.toStdString();
    }
    // A button has no command of its own: entrada names the menu entry whose command it shares.
    // Buttons with an empty clave are passed over.
    for (const BotonHerramienta& b : botones_herramientas())
        if (!b.clave.isEmpty())
            EXPECT_NE(r.busca(b.entrada), nullptr) << b.clave.toStdString();
    // The window entries carry the table's access level and serie B mark.
    EXPECT_EQ(r.busca(QStringLiteral("mnuInfGrandesClientes"))->requisitos.nivel_acceso, 2);
    EXPECT_TRUE(r.busca(QStringLiteral("mnuVenNotas"))->requisitos.serie_b);
    EXPECT_EQ(r.busca(QStringLiteral("mnuVenNotas"))->requisitos.ventana, QStringLiteral("frmFacVentas"));
}

class Comandos : public ::testing::Test {
protected:
    void SetUp() override
    {
        principal = std::make_unique<frmTPV>();
        pon_ventana_raiz(principal.get());
    }
    void TearDown() override
    {
        // The unregistered window case ends with the window registered, so it is removed here for
        // the tests that follow.
        quita_ventana(VentanaPrueba);
        olvida_accesos();
        // The root is a plain pointer to principal, which is destroyed after TearDown; it has to
        // be cleared while the window still exists.
        pon_ventana_raiz(nullptr);
    }
    // Registers a command whose action counts in veces and refreshes the window's actions. The
    // requirements table reuses one name for all its cases and relies on the newer command
    // replacing the older.
    void registra(const QString& nombre, Requisitos requisitos)
    {
        principal->comandos().registra(nombre, Comando{std::move(requisitos), [this](frmTPV&) { ++veces; }, {}});
        principal->actualiza_disponibles();
    }
    // Leaves an answer for the next modal dialog. The dialog is always accepted, so only the text
    // decides whether the guard lets the command through. The text is captured by value because
    // the handler runs after this method has returned.
    void contesta_contrasena(const QString& texto)
    {
        guion->en_modal([texto](QDialog& d) {
            if (auto* t = d.findChild<QLineEdit*>())
                t->setText(texto);
            return int(QDialog::Accepted);
        });
    }

    CarpetaTemporal carpeta;
    GuionInstalado guion;
    // Declared after carpeta and guion so that it is destroyed before them, while the folder and
    // the scripted dialogs still exist.
    std::unique_ptr<frmTPV> principal;
    int veces = 0;
};

TEST_F(Comandos, ARegisteredCommandRunsFromItsMenuEntryAndItsToolbarButton)
{
    registra(QStringLiteral("mnuFicClientes"), {});
    QAction* entrada = principal->accion(QStringLiteral("mnuFicClientes"));
    QAction* boton = nullptr;
    for (QAction* a : principal->barra()->actions())
        if (a->objectName() == QLatin1String("clientes"))
            boton = a;
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(entrada->isEnabled());
    EXPECT_TRUE(boton->isEnabled());
    entrada->trigger();
    boton->trigger();
    EXPECT_EQ(veces, 2);
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty()) << "the registered action replaced the window";

    principal->comandos().quita(QStringLiteral("mnuFicClientes"));
    // The registry was changed directly, so the menu entry and the button are brought up to date
    // before they are checked.
    principal->actualiza_disponibles();
    EXPECT_FALSE(entrada->isEnabled());
    EXPECT_FALSE(boton->isEnabled());
    // Running by name does not pass through the disabled QAction, so the refusal has to come from
    // the lookup itself.
    EXPECT_FALSE(principal->ejecuta_entrada(QStringLiteral("mnuFicClientes")));
    EXPECT_EQ(veces, 2);
}

TEST_F(Comandos, AnUnknownNameDoesNothing)
{
    EXPECT_FALSE(principal->ejecuta_entrada(QStringLiteral("mnuNoExiste")));
    EXPECT_FALSE(principal->ejecuta_entrada(QString()));
    EXPECT_FALSE(principal->ejecuta_boton(QStringLiteral("noexiste")));
    EXPECT_FALSE(principal->ejecuta_boton(QString()));
    // An unknown name is refused quietly, with no message and no window.
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
}

// Each requirement refuses the command while it fails (showing what it says, if anything), and
// lets it run once it holds.
TEST_F(Comandos, RequirementsRefuseUntilTheyHold)
{
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    struct Caso {
        const char* nombre;
        Requisitos requisitos;
        std::function<void()> falla;      // makes the requirement fail
        std::function<void()> cumple;     // makes it hold
        QString aviso;                    // what the refusal shows ("" nothing)
        QString titulo;
    };
    // Tells the two titles apart: without aviso_con_titulo the warning carries TituloAplicacion,
    // with it the title the main window has at that moment.
    const QString titulo = QStringLiteral("Tavorino TPV. Empresa: 01 - Prueba");
    const Caso casos[] = {
        {"no company", {.empresa_abierta = true}, [] { vp().FicheroEmpresa.clear(); },
         [] { vp().FicheroEmpresa = QStringLiteral("01.MDB"); }, {}, {}},
        {"serie B off", {.serie_b = true}, [] { vp().ModoBActivo = false; }, [] { vp().ModoBActivo = true; }, {}, {}},
        {"window not registered", {.ventana = VentanaPrueba}, [] { quita_ventana(VentanaPrueba); },
         [] { registra_ventana(VentanaPrueba, [] { return new QWidget; }); }, {}, {}},
        {"another window open", {.aviso_otras_ventanas = QStringLiteral("Cierre las demás.")},
         [&] { principal->muestra_hija(new QWidget); }, [&] { principal->cierra_todas(); },
         QStringLiteral("Cierre las demás."), TituloAplicacion},
        {"another window open, titled", {.aviso_otras_ventanas = QStringLiteral("Cierre las demás."), .aviso_con_titulo = true},
         [&] { principal->muestra_hija(new QWidget); }, [&] { principal->cierra_todas(); },
         QStringLiteral("Cierre las demás."), titulo},
        {"wrong password", {.nivel_acceso = 2}, [&] { contesta_contrasena(QStringLiteral("mala")); },
         [&] { contesta_contrasena(QStringLiteral("clave")); }, QStringLiteral("Contraseña incorrecta. Acceso denegado."),
         {}},
    };
    principal->setWindowTitle(titulo);
    for (const Caso& c : casos) {
        // A count of 1 left by the previous case would break the check that a refused command did
        // not run.
        veces = 0;
        guion->mostrados.clear();
        registra(QStringLiteral("cmdPrueba"), c.requisitos);
        c.falla();
        EXPECT_FALSE(principal->ejecuta_entrada(QStringLiteral("cmdPrueba"))) << c.nombre;
        EXPECT_EQ(veces, 0) << c.nombre;
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(guion->mostrados.isEmpty()) << c.nombre;
        } else {
            ASSERT_FALSE(guion->mostrados.isEmpty()) << c.nombre;
            // The last dialog is compared because a wrong password shows two, first the prompt and
            // then the refusal.
            EXPECT_EQ(guion->mostrados.last().texto, c.aviso) << c.nombre;
            if (!c.titulo.isEmpty())
                EXPECT_EQ(guion->mostrados.last().titulo, c.titulo) << c.nombre;
        }
        c.cumple();
        // Closing the child windows can leave events pending; they are handled before the command
        // looks for other windows again.
        QApplication::processEvents();
        EXPECT_TRUE(principal->ejecuta_entrada(QStringLiteral("cmdPrueba"))) << c.nombre;
        EXPECT_EQ(veces, 1) << c.nombre;
    }
}

TEST_F(Comandos, WhatTheCommandNotesComesAfterItsRequirementsAndBeforeItsAction)
{
    QStringList pasos;
    // Registered directly because the fixture's helper leaves the note empty. No refresh is
    // needed, as the command is run by name and not through an action.
    principal->comandos().registra(
        QStringLiteral("cmdPrueba"),
        Comando{{.empresa_abierta = true}, [&](frmTPV&) { pasos << QStringLiteral("acción"); },
                [&](frmTPV&) { pasos << QStringLiteral("nota"); }});
    principal->ejecuta_entrada(QStringLiteral("cmdPrueba"));
    // With no company open the refusal comes first, so not even the note is taken.
    EXPECT_TRUE(pasos.isEmpty());
    vp().FicheroEmpresa = QStringLiteral("01.MDB");
    principal->ejecuta_entrada(QStringLiteral("cmdPrueba"));
    // The note runs first although Comando lists it after the action.
    EXPECT_EQ(pasos, (QStringList{QStringLiteral("nota"), QStringLiteral("acción")}));
}

}  // namespace
