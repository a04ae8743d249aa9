#pragma once
// CajaTexto: the entry box of the windows whose fields select their whole text when they get
// the focus (the record windows, the general options). A plain line edit moves its caret to the
// point of the click that brings the focus into it, which undoes that selection: typing 15 over
// a price showing "0,00" then gave "150,00". Here the click that gives the focus keeps the whole
// text selected when the window selected it, so what is typed replaces what the operator saw;
// a drag begun with that click selects from where it began, and every later click puts the
// caret where it lands.

#include <QLineEdit>
#include <QPoint>
#include <optional>

namespace tpv {

class CajaTexto : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool clicEntrada_ = false;        // the focus came with a mouse press not handled yet
    std::optional<QPoint> pulsacion_;  // where that press was, while its button is held
};

}  // namespace tpv
