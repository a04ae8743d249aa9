#include "support/ritmo_teclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tpv::prueba {

namespace {

// Far from 0, which stands for no time.
quint64 reloj = 1'000'000;

quint64 instante(Ritmo ritmo, bool repetida = false)
{
    switch (ritmo) {
    case Ritmo::Persona: return reloj += PausaPersona;
    case Ritmo::RafagaX11: return repetida ? reloj : (reloj += PausaRafaga);
    case Ritmo::Escaner: break;
    }
    return 0;
}

}  // namespace

void teclea_al_ritmo(const QString& texto, Ritmo ritmo)
{
    QChar anterior;
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco)
            return;
        const int tecla = c == QLatin1Char('\b')                               ? int(Qt::Key_Backspace)
                          : c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode()
                                                                      : c.unicode();
        const bool repetida = ritmo == Ritmo::RafagaX11 && c == anterior;
        anterior = c;
        const quint64 t = instante(ritmo, repetida);
        const QString texto = tecla == Qt::Key_Backspace ? QString() : QString(c);
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto, repetida);
        pulsada.setTimestamp(t);
        QApplication::sendEvent(foco, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto, repetida);
        soltada.setTimestamp(t);
        QApplication::sendEvent(foco, &soltada);
    }
}

void pulsa_al_ritmo(int tecla, Ritmo ritmo, Qt::KeyboardModifiers mods)
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    QString texto;
    if (tecla == Qt::Key_Return)
        texto = QStringLiteral("\r");
    else if (tecla == Qt::Key_Escape)
        texto = QString(QChar(27));
    const quint64 t = instante(ritmo);
    QKeyEvent atajo(QEvent::ShortcutOverride, tecla, mods, texto);
    atajo.setTimestamp(t);
    QApplication::sendEvent(foco, &atajo);
    QKeyEvent pulsada(QEvent::KeyPress, tecla, mods, texto);
    pulsada.setTimestamp(t);
    QApplication::sendEvent(foco, &pulsada);
}

}  // namespace tpv::prueba
