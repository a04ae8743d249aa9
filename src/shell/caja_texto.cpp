#include "shell/caja_texto.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace tpv {

void CajaTexto::focusInEvent(QFocusEvent* e)
{
    // The window's own handling of the focus (its event filter) has run already.
    QLineEdit::focusInEvent(e);
    clicEntrada_ = e->reason() == Qt::MouseFocusReason;
}

void CajaTexto::focusOutEvent(QFocusEvent* e)
{
    clicEntrada_ = false;
    pulsacion_.reset();
    QLineEdit::focusOutEvent(e);
}

void CajaTexto::mousePressEvent(QMouseEvent* e)
{
    // The press that gave the focus arrives after the focus itself: the selection it finds is
    // the one made on entry.
    const bool entrada = clicEntrada_ && e->button() == Qt::LeftButton &&
                         !(e->modifiers() & Qt::ShiftModifier) && !text().isEmpty() &&
                         selectionStart() == 0 && selectedText().size() == text().size();
    clicEntrada_ = false;
    QLineEdit::mousePressEvent(e);
    if (entrada) {
        selectAll();
        pulsacion_ = e->position().toPoint();
    }
}

void CajaTexto::mouseMoveEvent(QMouseEvent* e)
{
    if (pulsacion_ && (e->buttons() & Qt::LeftButton)) {
        // A hand that trembles while clicking keeps the selection; a real drag selects from
        // the point of the press, as in any other box.
        if ((e->position().toPoint() - *pulsacion_).manhattanLength() < QApplication::startDragDistance())
            return;
        setCursorPosition(cursorPositionAt(*pulsacion_));
        pulsacion_.reset();
    }
    QLineEdit::mouseMoveEvent(e);
}

void CajaTexto::mouseReleaseEvent(QMouseEvent* e)
{
    pulsacion_.reset();
    QLineEdit::mouseReleaseEvent(e);
}

}  // namespace tpv
