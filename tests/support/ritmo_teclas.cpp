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

// The keys that edit or move on, with the control character Qt's X11 plugin gives each.
const struct {
    QChar caracter;
    int tecla;
    Qt::KeyboardModifiers mods;
} TeclasDeControl[] = {
    {QChar(0x01), Qt::Key_A, Qt::ControlModifier}, {QChar(0x08), Qt::Key_Backspace, Qt::NoModifier},
    {QChar(0x09), Qt::Key_Tab, Qt::NoModifier},     {QChar(0x0d), Qt::Key_Return, Qt::NoModifier},
    {QChar(0x1b), Qt::Key_Escape, Qt::NoModifier},  {QChar(0x7f), Qt::Key_Delete, Qt::NoModifier},
};

// The key X11 delivers with the character `c`.
int tecla_de(QChar c, Qt::KeyboardModifiers& mods)
{
    mods = Qt::NoModifier;
    for (const auto& t : TeclasDeControl)
        if (t.caracter == c) {
            mods = t.mods;
            return t.tecla;
        }
    return c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode();
}

// The character X11 sends with the key `tecla`; none for the keys that type.
QString texto_de(int tecla)
{
    for (const auto& t : TeclasDeControl)
        if (t.tecla == tecla && t.mods == Qt::NoModifier)
            return QString(t.caracter);
    return {};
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
    const QString texto = texto_de(tecla);
    const quint64 t = instante(ritmo);
    QKeyEvent atajo(QEvent::ShortcutOverride, tecla, mods, texto);
    atajo.setTimestamp(t);
    QApplication::sendEvent(foco, &atajo);
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mods, texto);
    pulsada.setTimestamp(t);
    QApplication::sendEvent(foco, &pulsada);
}

}  // namespace tpv::prueba
