/*
 * Matches key presses and toolbar clicks against one ordered table of commands. A key must also
 * pass the command's rule, while a button goes straight to its action by name. Buttons are
 * remembered under the same name, so that a key can check the one belonging to its command.
 */
#include "shell/comandos_ventana.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

namespace tpv {

bool TeclaComando::coincide(const QKeyEvent* e) const
{
    if (!e || e->key() != tecla)
        return false;
    const Qt::KeyboardModifiers mascara = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Masking both sides leaves the keypad flag out of this test: an exact Ctrl+F5 entry refuses
    // Ctrl+Shift+F5.
    if (!cualquiera && (e->modifiers() & mascara) != (modificadores & mascara))
        return false;
    // The keypad demand holds even for entries that accept any modifiers.
    return !(modificadores & Qt::KeypadModifier) || (e->modifiers() & Qt::KeypadModifier);
}

void ComandosVentana::anade(ComandoVentana comando)
{
    comandos_.push_back(std::move(comando));
}

const ComandoVentana* ComandosVentana::busca(const QString& clave) const
{
    for (const ComandoVentana& c : comandos_)
        if (c.clave == clave)
            return &c;
    return nullptr;
}

const TeclaComando* ComandosVentana::entrada(const ComandoVentana& c, const QKeyEvent* e)
{
    // The first matching entry decides: when the rule refuses, later entries of the same command
    // are not tried.
    for (const TeclaComando& t : c.teclas)
        if (t.coincide(e))
            return !c.permitido || c.permitido() ? &t : nullptr;
    return nullptr;
}

const ComandoVentana* ComandosVentana::de_tecla(const QKeyEvent* e) const
{
    for (const ComandoVentana& c : comandos_)
        if (entrada(c, e))
            return &c;
    return nullptr;
}

bool ComandosVentana::ejecuta(const QString& clave) const
{
    const ComandoVentana* c = busca(clave);
    if (!c || !c->accion)
        return false;
    c->accion();
    return true;
}

void ComandosVentana::corre(const ComandoVentana& c, QAction* boton)
{
    // Checking the button from code does not emit triggered, so the action runs once, below.
    if (c.marcable && boton)
        boton->setChecked(true);
    if (c.accion)
        c.accion();
}

bool ComandosVentana::tecla(const QKeyEvent* e) const
{
    bool corrido = false;
    // Each rule is asked when its turn comes, after earlier actions have run, so it sees their
    // effects. An action must not add commands, since growing the vector would invalidate this
    // loop.
    for (const ComandoVentana& c : comandos_) {
        const TeclaComando* t = entrada(c, e);
        if (!t || (corrido && !t->tras))
            continue;
        corre(c, boton(c.clave));
        corrido = true;
    }
    return corrido;
}

QAction* ComandosVentana::anade_boton(QToolBar* barra, const QString& clave, const QIcon& icono, QObject* contexto)
{
    const ComandoVentana* c = busca(clave);
    if (!c || !barra)
        return nullptr;
    QAction* a = barra->addAction(icono, c->texto.isEmpty() ? c->pista : c->texto);
    a->setObjectName(clave);
    a->setToolTip(c->pista);
    a->setCheckable(c->marcable);
    botones_.insert(clave, a);
    // By name: the table may grow after the button is made.
    QObject::connect(a, &QAction::triggered, contexto, [this, clave] { ejecuta(clave); });
    return a;
}

}  // namespace tpv
