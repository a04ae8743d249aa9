#pragma once
// The commands of a record or document window as one table: each command is an action name
// (the object name of its toolbar button, "guardar", "añadir" ...), the button's text and hint,
// the keys that run it, what it does and when it may run. The window builds its toolbar from the
// table, runs a pressed button by its name, and hands every key it sees to the table first; the
// master base and the document windows describe their commands here rather than in chains of
// comparisons of names and key codes.
//
// Keys: a key entry matches a pressed key with exactly its Shift, Ctrl and Alt, or with any of
// them when the entry says so; the keypad is required only when the entry asks for it. The
// first command of the table whose key matches and whose rule allows it now runs; a key that
// finds none goes on to the control. A key bound to two commands runs both, in the table's
// order, when the later one's entry says it runs after (`tras`): Ctrl+F5 adds a line while F5
// may, and then changes the customer.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QObject;
class QToolBar;

namespace tpv {

struct TeclaComando {
    Qt::Key tecla = Qt::Key_unknown;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    bool cualquiera = false;  // the key alone decides, whatever Shift, Ctrl or Alt are held
    bool tras = false;        // runs also after an earlier command of the table took the key

    // The key with exactly these modifiers.
    static TeclaComando con(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        return {tecla, modificadores, false};
    }
    // The key with any modifiers (`teclado`: Qt::KeypadModifier for a key of the keypad only).
    static TeclaComando sola(Qt::Key tecla, Qt::KeyboardModifiers teclado = Qt::NoModifier)
    {
        return {tecla, teclado, true};
    }
    // The key with exactly these modifiers, running its command also after the earlier command
    // of the table that took it.
    static TeclaComando tras_anterior(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        return {tecla, modificadores, false, true};
    }

    bool coincide(const QKeyEvent* e) const;
};

struct ComandoVentana {
    QString clave;  // the action's name, and its button's object name
    QString texto;  // the button's text; "" for a command of keys alone
    QString pista;  // the button's tooltip
    QList<TeclaComando> teclas;
    std::function<void()> accion;
    // When a key may run it; empty: always. A key of a command that may not run goes on.
    std::function<bool()> permitido;
    // The button is checkable, and a key checks it before the action runs (an order button).
    bool marcable = false;
};

class ComandosVentana {
public:
    // Adds the command at the end of the table (after the ones its keys must yield to).
    void anade(ComandoVentana comando);

    const ComandoVentana* busca(const QString& clave) const;
    // The first command whose key matches and that may run now; nullptr for none.
    const ComandoVentana* de_tecla(const QKeyEvent* e) const;
    // Runs the command of that name, whatever its rule; false when the table has none.
    bool ejecuta(const QString& clave) const;
    // Runs the command of the key (see de_tecla), checking its button first when it is
    // checkable, and then each later command whose entry for the key runs after (`tras`) and
    // that may run by then; true when one ran.
    bool tecla(const QKeyEvent* e) const;

    // A button on `barra` for the command of that name, its object name the command's, its
    // text the command's (the tooltip when it has none), pressing it running the command.
    // nullptr when the table has no such command.
    QAction* anade_boton(QToolBar* barra, const QString& clave, const QIcon& icono, QObject* contexto);
    // The button made for the command; nullptr for none.
    QAction* boton(const QString& clave) const { return botones_.value(clave); }
    const QHash<QString, QAction*>& botones() const { return botones_; }

private:
    // The command's entry that matches the key and may run now; nullptr for none.
    static const TeclaComando* entrada(const ComandoVentana& c, const QKeyEvent* e);
    static void corre(const ComandoVentana& c, QAction* boton);

    std::vector<ComandoVentana> comandos_;
    QHash<QString, QAction*> botones_;
};

}  // namespace tpv
