#pragma once
// How wide a window must be for its title bar to show its title whole beside the bar's buttons.
// A child window of the work area has the bar Qt's style draws; a top-level window (a message
// box, a dialog) has the bar of the desktop's window manager, whose font and buttons the program
// cannot read, so its room is estimated on the safe side. One measure serves both.

class QDialog;
class QString;
class QWidget;

namespace tpv {

// The width (the window's frame, in pixels) at which `ventana` shows `titulo` whole in either
// kind of title bar: the larger of Qt's own bar in its title-bar font, and the application's
// font in bold beside room for an icon and three buttons as wide as Qt's bar is high and for the
// frame at each side. Not capped by the screen: the caller knows the room it has.
int ancho_para_titulo(const QWidget* ventana, const QString& titulo);

// The dialog is at least as wide as its whole title needs (`ancho_para_titulo`), within the
// screen's free room: a box sized by its contents alone leaves a short message under a long
// title cut ("Presu…Venta"). A dialog that sizes itself from its layout when shown (the message
// and input boxes, one of a fixed size) takes the width as a strut of the layout, in a row of its
// own that takes no height; one without a layout as its minimum width. Call it once the title
// and the layout are in.
void a_lo_ancho_del_titulo(QDialog& caja);

}  // namespace tpv
