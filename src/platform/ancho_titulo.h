#pragma once
// How wide a window must be for its title bar to show its title whole beside the bar's buttons.
// A child window of the work area has the bar Qt's style draws; a top-level window (a message
// box, a dialog) has the bar of the desktop's window manager, whose font and buttons the program
// cannot read, so its room is estimated on the safe side. One measure serves both.

class QString;
class QWidget;

namespace tpv {

// The width (the window's frame, in pixels) at which `ventana` shows `titulo` whole in either
// kind of title bar: the larger of Qt's own bar in its title-bar font, and the application's
// font in bold beside room for an icon and three buttons as wide as Qt's bar is high and for the
// frame at each side. Not capped by the screen: the caller knows the room it has.
int ancho_para_titulo(const QWidget* ventana, const QString& titulo);

}  // namespace tpv
