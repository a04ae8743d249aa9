#pragma once
// The program's caption: the main window's title ("" without one), and its change. The company
// engine sets it through these when a company opens, without knowing the window: the windows
// name the object whose "windowTitle" is the caption when they make the main window.

#include <QString>

class QObject;

namespace tpv {

QString titulo_principal();
void pon_titulo_principal(const QString& titulo);
// The window whose title is the caption; nullptr (or its destruction) leaves none.
void pon_ventana_del_titulo(QObject* ventana);

}  // namespace tpv
