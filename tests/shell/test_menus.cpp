// Walks every menu entry and toolbar button: an entry whose window exists opens it with the
// members the menu sets (after its access level, when it has one); the others are disabled.
#include "base/ajustes.h"
#include "platform/ventana_raiz.h"
#include "base/variables.h"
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
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <gtest/gtest.h>
#include <set>

using namespace tpv;
using namespace tpv::prueba;

namespace {

// Drives the main window from its own table of entries, entradas_menu(), so an entry added there
// is tested without touching most of this code. The set built here names each window once,
// although several entries may share one; the fixture uses it to register a simple widget under
// each name and to remove them all afterwards. Tests then run entries by name through
// ejecuta_entrada() and look for the outcome in two places: child windows in the MDI area, and
// dialogs in the list kept by the dialog script. Registration must come before an entry is run,
// because an entry without its window stays disabled.
std::set<QString> ventanas_del_menu()
{
    std::set<QString> r;
    for (const auto& e : entradas_menu())
        if (!e.ventana.isEmpty())
            r.insert(e.ventana);
    return r;
}

// Gives each test a main window with a company already chosen and its menus showing, but with no
// entry window registered. Tests that need windows call registra_todas() themselves.
class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        principal = std::make_unique<frmTPV>();
        pon_ventana_raiz(principal.get());
        // The company is set before the menus are shown, the state the program is in once one has
        // been selected.
        vp().FicheroEmpresa = QStringLiteral("01.MDB");
        muestra_menus();
    }
    void TearDown() override
    {
        // Registrations and remembered access levels are kept outside the window, so they would
        // survive into the next test. The test that expects disabled entries would then find them
        // enabled.
        for (const QString& v : ventanas_del_menu())
            quita_ventana(v);
        olvida_accesos();
    }
    void registra_todas()
    {
        // The factory runs long after this loop, so it captures the name by value; a reference
        // would point into a set that no longer exists.
        for (const QString& v : ventanas_del_menu())
            registra_ventana(v, [v]() -> QWidget* {
                // Modal entries get a dialog, the others a plain child window.
                for (const auto& e : entradas_menu())
                    if (e.ventana == v && e.modal)
                        return new QDialog;
                return new QWidget;
            });
        // Actions do not follow the registry by themselves; this call enables those whose window
        // has just been registered.
        principal->actualiza_disponibles();
    }
    QWidget* ultima_hija()
    {
        // subWindowList() returns creation order by default, so the last item is the window opened
        // most recently. The result is the inner widget, which carries the properties, not its
        // frame; it is null when nothing is open.
        auto hijas = principal->area()->subWindowList();
        return hijas.isEmpty() ? nullptr : hijas.last()->widget();
    }

    CarpetaTemporal carpeta;
    GuionInstalado guion;
    // Declared last and so destroyed first, while the temporary folder and the dialog script still
    // exist.
    std::unique_ptr<frmTPV> principal;
};

TEST_F(Menus, EntriesWithoutTheirWindowAreDisabledAndDoNothing)
{
    for (const auto& e : entradas_menu()) {
        if (e.ventana.isEmpty())
            continue;
        EXPECT_FALSE(principal->accion(e.nombre)->isEnabled()) << e.nombre.toStdString();
        // Calling the entry directly goes past the disabled action, so this also checks that the
        // entry itself opens nothing when its window is absent.
        principal->ejecuta_entrada(e.nombre);
    }
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // Leaving and help need no registered window, so these two buttons are exempt.
    for (QAction* b : principal->barra()->actions())
        if (!b->isSeparator() && b->objectName() != QLatin1String("salir") && b->objectName() != QLatin1String("ayuda"))
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(Menus, EveryEntryOpensItsWindowWithItsMembers)
{
    registra_todas();
    for (const auto& e : entradas_menu()) {
        if (e.ventana.isEmpty())
            continue;
        ASSERT_TRUE(principal->accion(e.nombre)->isEnabled()) << e.nombre.toStdString();
        const auto antes = principal->area()->subWindowList().size();
        const auto modales = guion->mostrados.size();
        principal->ejecuta_entrada(e.nombre);
        // A modal entry appears in the script's list instead of the MDI area, and exactly one
        // dialog more is expected. With no password stored, guarded entries add no question to
        // that count.
        if (e.modal) {
            EXPECT_EQ(guion->mostrados.size(), modales + 1) << e.nombre.toStdString();
            continue;
        }
        ASSERT_EQ(principal->area()->subWindowList().size(), antes + 1) << e.nombre.toStdString();
        QWidget* w = ultima_hija();
        EXPECT_EQ(w->objectName(), e.ventana);
        // The expected values come from the same table the program reads. This proves that they
        // reach the widget, not that the table is right; the next test pins some of them by hand.
        for (const auto& [nombre, valor] : e.miembros)
            EXPECT_EQ(w->property(nombre.toUtf8().constData()), valor) << e.nombre.toStdString() << " " << nombre.toStdString();
        if (e.ayuda)
            EXPECT_EQ(w->property("HelpContextID").toInt(), e.ayuda);
    }
}

TEST_F(Menus, TheMenusSetWhatTheirEntriesSay)
{
    registra_todas();
    struct Caso {
        const char* entrada;
        Miembros miembros;
    } casos[] = {
        {"mnuVenAlbaranes", {{"NombreDocumento", "Albaranes de Venta"}, {"HelpContextID", 4004}}},
        {"mnuFicPagosDependientes", {{"NombreDocumento", "Pagos a Dependientes"}, {"HelpContextID", 6007}}},
        {"mnuUtiModTarifas", {{"tabla", "Articulos"}, {"modelo", 9001}}},
        {"mnuInfVenPedidosPendientes", {{"tabla", "Cabecera Pedidos de Clientes"}, {"tabla2", "Pedidos de Clientes"}, {"modelo", 8504}}},
        {"mnuInfVenSelFamilia", {{"tipo", "Ventas"}, {"modelo", "Familia"}}},
        {"mnuLisFacturasCompra", {{"tabla", "Cabecera Facturas de Compra"}, {"tabla2", "Facturas de Compra"}}},
        {"mnuLisEtiSolo", {{"tabla", "Solo"}}},
        {"mnuUtiEmisionRecibos", {{"tabla", "Recibos de Clientes"}}},
    };
    for (const auto& c : casos) {
        principal->ejecuta_entrada(QString::fromUtf8(c.entrada));
        QWidget* w = ultima_hija();
        ASSERT_NE(w, nullptr) << c.entrada;
        // Both sides are compared as text, so a number such as 4004 matches whether the property
        // holds an integer or a string.
        for (const auto& [n, v] : c.miembros)
            EXPECT_EQ(w->property(n.toUtf8().constData()).toString(), v.toString()) << c.entrada << " " << n.toStdString();
    }
    // No listing entry writes `modelo`: the plain listing.
    principal->ejecuta_entrada(QStringLiteral("mnuLisClientes"));
    // A property never set is an invalid QVariant, which tells it apart from one set to an empty
    // text.
    EXPECT_FALSE(ultima_hija()->property("modelo").isValid());
}

TEST_F(Menus, AccessLevelsGuardReportsTreasuryListingsAndModifications)
{
    int nivel1 = 0, nivel2 = 0;
    for (const auto& e : entradas_menu()) {
        // Each comparison adds 1 when true, so both levels are counted in one pass. A new guarded
        // entry changes these totals and needs the figures below updated.
        nivel1 += e.guarda == 1;
        nivel2 += e.guarda == 2;
    }
    EXPECT_EQ(nivel1, 9) << "the treasury listings";
    EXPECT_EQ(nivel2, 61 + 8 + 1) << "the reports, the modifications and the import from another company";

    registra_todas();
    // Only level 2 gets a password; level 1 is left without one for the treasury check at the end.
    escribe_contrasena(2, crea_verificador(QStringLiteral("clave")));
    // A wrong answer opens nothing and the next entry asks again.
    guion->en_modal([](QDialog& d) {
        if (auto* t = d.findChild<QLineEdit*>()) t->setText(QStringLiteral("mala"));
        return int(QDialog::Accepted);
    });
    principal->ejecuta_entrada(QStringLiteral("mnuInfGrandesClientes"));
    EXPECT_TRUE(principal->area()->subWindowList().isEmpty());
    EXPECT_TRUE(guion->textos().contains(QStringLiteral("Contraseña incorrecta. Acceso denegado.")));
    guion->en_modal([](QDialog& d) {
        if (auto* t = d.findChild<QLineEdit*>()) t->setText(QStringLiteral("clave"));
        return int(QDialog::Accepted);
    });
    principal->ejecuta_entrada(QStringLiteral("mnuInfGrandesClientes"));
    EXPECT_EQ(principal->area()->subWindowList().size(), 1);
    // Remembered for the run: the next report does not ask.
    const auto preguntas = guion->mostrados.size();
    principal->ejecuta_entrada(QStringLiteral("mnuInfRanClientes"));
    EXPECT_EQ(guion->mostrados.size(), preguntas);
    EXPECT_EQ(principal->area()->subWindowList().size(), 2);
    // Level 1 has no password: treasury listings open at once; other listings never ask.
    principal->ejecuta_entrada(QStringLiteral("mnuLisGastos"));
    principal->ejecuta_entrada(QStringLiteral("mnuLisClientes"));
    // Two reports, one treasury listing and one plain listing: the refused first attempt left no
    // window behind.
    EXPECT_EQ(principal->area()->subWindowList().size(), 4);
}

TEST_F(Menus, SerieBEntriesFollowTheSwitch)
{
    vp().ModoBActivo = false;
    menus_serie_b();
    int visibles_ventas = 0;
    // Separators are actions too, so visible ones are part of the total of 13.
    for (QAction* a : principal->menu(QStringLiteral("mnuInfVentas"))->actions())
        visibles_ventas += a->isVisible();
    EXPECT_EQ(visibles_ventas, 13);
    vp().ModoBActivo = true;
    // Changing the switch alone does not touch the menus; this call applies it.
    menus_serie_b();
    EXPECT_TRUE(principal->accion(QStringLiteral("mnuInfVenBenNotas"))->isVisible());
}

}  // namespace
