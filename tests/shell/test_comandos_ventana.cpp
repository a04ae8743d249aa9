// A window's command table: which pressed key runs which command, the rule that lets a key go
// on to the control, the first command of the table winning unless a later one runs after it,
// checkable buttons and the toolbar made from the table.
#include "shell/comandos_ventana.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tpv;

namespace {

// Tests a window's command table by building key events and handing them straight to it, with no
// event loop. The table goes through its commands in the order they were added, runs those whose
// key matches and whose rule allows them, and answers whether something ran; false means the key
// goes on to the control. The same commands can also be run by name or from toolbar buttons made
// from the table, so a command has to be added before its button is asked for. The actions write
// to local lists and counters captured by reference, which is how the tests see what ran and in
// what order.
TEST(ComandosVentana, AKeyMatchesItsModifiersExactlyOrAnyWhenSaidSo)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlMayus = Qt::ControlModifier | Qt::ShiftModifier;
    // Each row sets a declared key against a pressed one. With con the modifiers must be equal, so
    // Ctrl+Shift+G does not match Ctrl+G. With sola extra modifiers are accepted, so Ctrl+Alt+F7
    // matches F7; a modifier given to sola must be present, so the keypad plus matches with Shift
    // too but the main keyboard's plus does not.
    const struct {
        TeclaComando tecla;
        Qt::Key pulsada;
        Qt::KeyboardModifiers modificadores;
        bool coincide;
    } casos[] = {
        {TeclaComando::con(Qt::Key_G, ctrl), Qt::Key_G, ctrl, true},
        {TeclaComando::con(Qt::Key_G, ctrl), Qt::Key_G, Qt::NoModifier, false},
        {TeclaComando::con(Qt::Key_G, ctrl), Qt::Key_G, ctrlMayus, false},
        {TeclaComando::con(Qt::Key_G, ctrl), Qt::Key_H, ctrl, false},
        // The keypad does not count unless asked for.
        {TeclaComando::con(Qt::Key_Left, ctrl), Qt::Key_Left, ctrl | Qt::KeypadModifier, true},
        {TeclaComando::con(Qt::Key_Left, ctrlMayus), Qt::Key_Left, ctrlMayus, true},
        {TeclaComando::con(Qt::Key_Left, ctrlMayus), Qt::Key_Left, ctrl, false},
        {TeclaComando::sola(Qt::Key_F7), Qt::Key_F7, Qt::NoModifier, true},
        {TeclaComando::sola(Qt::Key_F7), Qt::Key_F7, Qt::ShiftModifier, true},
        {TeclaComando::sola(Qt::Key_F7), Qt::Key_F7, ctrl | Qt::AltModifier, true},
        {TeclaComando::sola(Qt::Key_F7), Qt::Key_F6, Qt::NoModifier, false},
        {TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier), Qt::Key_Plus, Qt::KeypadModifier, true},
        {TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier), Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier, true},
        {TeclaComando::sola(Qt::Key_Plus, Qt::KeypadModifier), Qt::Key_Plus, Qt::NoModifier, false},
    };
    for (const auto& c : casos) {
        const QKeyEvent e(QEvent::KeyPress, c.pulsada, c.modificadores);
        EXPECT_EQ(c.tecla.coincide(&e), c.coincide)
            << "key " << c.pulsada << " modifiers " << int(c.modificadores) << " against " << c.tecla.tecla;
    }
}

TEST(ComandosVentana, TheFirstCommandAllowedRunsAndAKeyOfNoneGoesOn)
{
    QStringList hechos;
    // The rule captures this by reference, so changing it between keys changes what the table
    // allows without building it again.
    bool nuevoPermitido = false;
    ComandosVentana t;
    // Declared first and without a rule. The next command's plain F5 accepts any modifiers and so
    // matches Ctrl+F5 as well; the order of the table is what gives that key to this one.
    t.anade({QStringLiteral("cliente"), {}, {}, {TeclaComando::con(Qt::Key_F5, Qt::ControlModifier)},
             [&] { hechos << QStringLiteral("cliente"); }});
    t.anade({QStringLiteral("nuevo"), {}, {}, {TeclaComando::sola(Qt::Key_F5)}, [&] { hechos << QStringLiteral("nuevo"); },
             [&] { return nuevoPermitido; }});

    const QKeyEvent ctrlF5(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier);
    const QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    const QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    EXPECT_TRUE(t.tecla(&ctrlF5));
    EXPECT_FALSE(t.tecla(&f5)) << "a command that may not run lets the key go on";
    EXPECT_FALSE(t.tecla(&f6));
    nuevoPermitido = true;
    EXPECT_TRUE(t.tecla(&f5));
    // Both commands match and both may run now, yet only the first does.
    EXPECT_TRUE(t.tecla(&ctrlF5)) << "the earlier command keeps its key";
    // Ctrl+F5, F5 and Ctrl+F5 each added one entry; the refused F5 and the F6 added none.
    EXPECT_EQ(hechos, (QStringList{QStringLiteral("cliente"), QStringLiteral("nuevo"), QStringLiteral("cliente")}));

    // By name a command runs whatever its rule says; an unknown name runs nothing.
    nuevoPermitido = false;
    EXPECT_TRUE(t.ejecuta(QStringLiteral("nuevo")));
    EXPECT_FALSE(t.ejecuta(QStringLiteral("otro")));
    // The three from the keys plus the one run by name.
    EXPECT_EQ(hechos.size(), 4);
}

TEST(ComandosVentana, AKeyThatRunsAfterRunsBothInTheTablesOrder)
{
    QStringList hechos;
    bool nuevoPermitido = true;
    ComandosVentana t;
    t.anade({QStringLiteral("nuevo"), {}, {}, {TeclaComando::sola(Qt::Key_F5)}, [&] { hechos << QStringLiteral("nuevo"); },
             [&] { return nuevoPermitido; }});
    // The mark lets this command run even after an earlier one has taken the key. Its modifiers
    // are still compared exactly, so Ctrl+Shift+F5 does not reach it.
    t.anade({QStringLiteral("cliente"), {}, {}, {TeclaComando::tras_anterior(Qt::Key_F5, Qt::ControlModifier)},
             [&] { hechos << QStringLiteral("cliente"); }});
    // A later command on the same key without the mark still yields to the first.
    t.anade({QStringLiteral("otro"), {}, {}, {TeclaComando::con(Qt::Key_F5, Qt::ControlModifier)},
             [&] { hechos << QStringLiteral("otro"); }});

    // For Ctrl+F5, nuevo runs, cliente follows because of its mark, and otro yields. When nuevo is
    // not allowed, cliente runs alone and otro yields to it just the same.
    const struct {
        Qt::KeyboardModifiers modificadores;
        bool permitido;
        QStringList hechos;
    } casos[] = {
        {Qt::ControlModifier, true, {"nuevo", "cliente"}},
        {Qt::ControlModifier, false, {"cliente"}},
        {Qt::NoModifier, true, {"nuevo"}},
        {Qt::ShiftModifier | Qt::ControlModifier, true, {"nuevo"}},
    };
    for (const auto& c : casos) {
        hechos.clear();
        nuevoPermitido = c.permitido;
        const QKeyEvent e(QEvent::KeyPress, Qt::Key_F5, c.modificadores);
        EXPECT_TRUE(t.tecla(&e));
        EXPECT_EQ(hechos, c.hechos) << int(c.modificadores) << " " << c.permitido;
    }
    nuevoPermitido = false;
    const QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Without Ctrl only nuevo matches, and its rule refuses, so nothing runs and the key goes on.
    EXPECT_FALSE(t.tecla(&f5));
}

TEST(ComandosVentana, TheToolbarIsMadeFromTheTableAndAKeyChecksACheckableButton)
{
    QWidget ventana;
    auto* barra = new QToolBar(&ventana);
    int guardados = 0;
    int ordenes = 0;
    ComandosVentana t;
    t.anade({QStringLiteral("guardar"), QStringLiteral("F12 Terminar"), QStringLiteral("Terminar (F12)"), {},
             [&] { ++guardados; }});
    ComandoVentana orden{QStringLiteral("orden nombre"), {}, QStringLiteral("Orden por nombre (Ctrl+R)"),
                         {TeclaComando::con(Qt::Key_R, Qt::ControlModifier)}, [&] { ++ordenes; }};
    // Set before the button is made, since the button's action takes its checkable state from the
    // command.
    orden.marcable = true;
    t.anade(orden);

    QAction* g = t.anade_boton(barra, QStringLiteral("guardar"), {}, &ventana);
    QAction* o = t.anade_boton(barra, QStringLiteral("orden nombre"), {}, &ventana);
    // An unknown name gives no action and leaves nothing on the toolbar, as the list of actions
    // below confirms.
    EXPECT_EQ(t.anade_boton(barra, QStringLiteral("nada"), {}, &ventana), nullptr);
    // The pointers are used from here on, so the test stops if either is null.
    ASSERT_TRUE(g && o);
    EXPECT_EQ(g->objectName(), QStringLiteral("guardar"));
    EXPECT_EQ(g->text(), QStringLiteral("F12 Terminar"));
    EXPECT_EQ(g->toolTip(), QStringLiteral("Terminar (F12)"));
    EXPECT_EQ(o->text(), QStringLiteral("Orden por nombre (Ctrl+R)")) << "without a text the button shows its hint";
    EXPECT_TRUE(o->isCheckable());
    EXPECT_EQ(t.boton(QStringLiteral("guardar")), g);
    EXPECT_EQ(barra->actions(), (QList<QAction*>{g, o}));

    g->trigger();
    EXPECT_EQ(guardados, 1);
    const QKeyEvent ctrlR(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    // The key both checks the button and runs the action, and the count of 1 shows that checking
    // it does not run the action a second time.
    EXPECT_TRUE(t.tecla(&ctrlR));
    EXPECT_TRUE(o->isChecked());
    EXPECT_EQ(ordenes, 1);
}

}  // namespace
