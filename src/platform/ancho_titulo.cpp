#include "platform/ancho_titulo.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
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

void a_lo_ancho_del_titulo(QDialog& caja)
{
    // An input box builds its layout when it is first measured; a minimum width set on a window
    // that sizes itself from its layout would not hold.
    if (!caja.layout())
        caja.sizeHint();
    int ancho = ancho_para_titulo(&caja, caja.windowTitle());
    if (const QScreen* pantalla = caja.screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width());
    QLayout* l = caja.layout();
    if (!l) {
        caja.setMinimumWidth(std::max(caja.minimumWidth(), ancho));
        return;
    }
    const QMargins m = l->contentsMargins();
    auto* puntal = new QSpacerItem(std::max(0, ancho - m.left() - m.right()), 0, QSizePolicy::Fixed,
                                   QSizePolicy::Minimum);
    if (auto* rejilla = qobject_cast<QGridLayout*>(l))
        rejilla->addItem(puntal, rejilla->rowCount(), 0, 1, std::max(1, rejilla->columnCount()));
    else
        l->addItem(puntal);
}

}  // namespace tpv
