#include "platform/ancho_titulo.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <algorithm>

namespace tpv {

int ancho_para_titulo(const QWidget* ventana, const QString& titulo)
{
    const QStyle* estilo = ventana ? ventana->style() : QApplication::style();
    QStyleOptionTitleBar o;
    if (ventana) {
        o.initFrom(ventana);
        o.titleBarFlags = ventana->windowFlags();
    }
    o.text = titulo;
    o.subControls = QStyle::SC_All;
    o.state |= QStyle::State_Active;
    const int alto = estilo->pixelMetric(QStyle::PM_TitleBarHeight, &o, ventana);

    // Qt's bar: what the label's room in a bar of a known width leaves tells what the buttons
    // and the frame take.
    constexpr int Prueba = 2000;
    o.rect = QRect(0, 0, Prueba, alto);
    const QRect rotulo = estilo->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, ventana);
    const int propia =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo) + (Prueba - rotulo.width());

    // The window manager's bar: most draw the title in bold and put an icon and up to three
    // buttons beside it (minimise, maximise, close) even on a box that cannot be resized.
    QFont negrita = QApplication::font();
    negrita.setBold(true);
    const int marco = estilo->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, ventana);
    const int gestor = QFontMetrics(negrita).horizontalAdvance(titulo) + 4 * alto + alto / 2 + 2 * marco;

    return std::max(propia, gestor);
}

}  // namespace tpv
