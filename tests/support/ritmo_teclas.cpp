#include "support/ritmo_teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tpv::prueba {

namespace {

// Far from 0, which stands for no time.
quint64 reloj = 1'000'000;
Ritmo ultimo = Ritmo::Persona;

quint64 instante(Ritmo ritmo, bool repetida = false)
{
    // A burst comes after a pause: the scanner is picked up, aimed, triggered.
    const bool empieza = ritmo == Ritmo::RafagaX11 && ultimo != Ritmo::RafagaX11;
    ultimo = ritmo;
    switch (ritmo) {
    case Ritmo::Persona: return reloj += PausaPersona;
    case Ritmo::RafagaX11: return repetida ? reloj : (reloj += empieza ? PausaPersona : PausaRafaga);
    case Ritmo::Escaner: break;
    }
    return 0;
}

// The key X11 delivers with the character `c`, as Qt's plugin gives it: control characters
// for the keys that edit.
int tecla_de(QChar c, Qt::KeyboardModifiers& mods)
{
    mods = Qt::NoModifier;
    switch (c.unicode()) {
    case 0x01: mods = Qt::ControlModifier; return Qt::Key_A;
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x1b: return Qt::Key_Escape;
    case 0x7f: return Qt::Key_Delete;
    default: break;
    }
    return c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode();
}

}  // namespace

void teclea_al_ritmo(const QString& texto, Ritmo ritmo)
{
    QChar anterior;
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco)
            return;
        Qt::KeyboardModifiers mods;
        const int tecla = tecla_de(c, mods);
        const bool repetida = ritmo == Ritmo::RafagaX11 && c == anterior;
        anterior = c;
        const quint64 t = instante(ritmo, repetida);
        const QString texto(c);
        if (mods != Qt::NoModifier || tecla == Qt::Key_Escape || tecla == Qt::Key_Tab) {
            QKeyEvent atajo(QEvent::ShortcutOverride, tecla, mods, texto);
            atajo.setTimestamp(t);
            QApplication::sendEvent(foco, &atajo);
        }
        QKeyEvent pulsada(QEvent::KeyPress, tecla, mods, texto, repetida);
        pulsada.setTimestamp(t);
        QApplication::sendEvent(foco, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, mods, texto, repetida);
        soltada.setTimestamp(t);
        QApplication::sendEvent(foco, &soltada);
    }
}

void pulsa_al_ritmo(int tecla, Ritmo ritmo, Qt::KeyboardModifiers mods)
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    // The characters X11 sends with these keys.
    QString texto;
    if (tecla == Qt::Key_Return)
        texto = QStringLiteral("\r");
    else if (tecla == Qt::Key_Escape)
        texto = QString(QChar(27));
    else if (tecla == Qt::Key_Tab)
        texto = QStringLiteral("\t");
    else if (tecla == Qt::Key_Backspace)
        texto = QStringLiteral("\b");
    else if (tecla == Qt::Key_Delete)
        texto = QString(QChar(0x7f));
    const quint64 t = instante(ritmo);
    QKeyEvent atajo(QEvent::ShortcutOverride, tecla, mods, texto);
    atajo.setTimestamp(t);
    QApplication::sendEvent(foco, &atajo);
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mods, texto);
    pulsada.setTimestamp(t);
    QApplication::sendEvent(foco, &pulsada);
}

}  // namespace tpv::prueba
