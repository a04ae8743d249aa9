/*
 * Fits columns to their texts and windows to their titles and screen. `sigue_contenido` ties
 * changes of the model and vertical scrolling to a timer that calls `ensancha_columnas`;
 * `ajusta_a_titulo` widens a window and then has `dentro_de_pantalla` move it.
 */
#include "shell/textos_enteros.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace tpv {

namespace {

QHeaderView* cabecera(QAbstractItemView* vista)
{
    if (auto* t = qobject_cast<QTableView*>(vista))
        return t->horizontalHeader();
    if (auto* a = qobject_cast<QTreeView*>(vista))
        return a->header();
    return nullptr;
}

}  // namespace

void ensancha_columnas(QAbstractItemView* vista)
{
    QHeaderView* h = cabecera(vista);
    if (!h || !vista->model())
        return;
    for (int c = 0; c < h->count(); ++c) {
        // Only columns in Interactive mode are widened, since in the other modes the header or the
        // program governs the size.
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 1 || h->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        const int necesario = vista->sizeHintForColumn(c);
        if (necesario > h->sectionSize(c))
            h->resizeSection(c, necesario);
    }
}

void sigue_contenido(QAbstractItemView* vista)
{
    QAbstractItemModel* m = vista->model();
    if (!m)
        return;
    // The timer is a child of the view and the context of the connections, so all of them end with
    // the view.
    auto* turno = new QTimer(vista);
    turno->setSingleShot(true);
    turno->setInterval(0);
    QObject::connect(turno, &QTimer::timeout, vista, [vista] { ensancha_columnas(vista); });
    // Starting a timer that is already waiting only restarts it, so a burst of a hundred inserted
    // rows costs one pass.
    const auto pide = [turno] { turno->start(); };
    QObject::connect(m, &QAbstractItemModel::dataChanged, turno, pide);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, turno, pide);
    QObject::connect(m, &QAbstractItemModel::modelReset, turno, pide);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, turno, pide);
    QObject::connect(vista->verticalScrollBar(), &QScrollBar::valueChanged, turno, pide);
    turno->start();
}

void ajusta_a_titulo(QWidget* ventana)
{
    int ancho = ancho_para_titulo(ventana, ventana->windowTitle());
    if (const QScreen* pantalla = ventana->screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width());
    if (ventana->width() < ancho)
        ventana->resize(ancho, ventana->height());
    dentro_de_pantalla(ventana);
}

void dentro_de_pantalla(QWidget* ventana)
{
    const QScreen* pantalla = ventana->screen();
    if (!ventana->isWindow() || !pantalla)
        return;
    const QRect libre = pantalla->availableGeometry();
    const QRect marco = ventana->frameGeometry();
    QPoint sitio = marco.topLeft();
    // With a free area from 0 to 1919, a frame 800 wide at 1500 moves to 1919 + 1 - 800 = 1120.
    // One 2000 wide would get -80, and the outer `max` brings it back to 0, so the left edge stays
    // in sight.
    sitio.setX(std::max(libre.left(), std::min(marco.left(), libre.right() + 1 - marco.width())));
    sitio.setY(std::max(libre.top(), std::min(marco.top(), libre.bottom() + 1 - marco.height())));
    if (sitio != marco.topLeft())
        ventana->move(sitio);
}

}  // namespace tpv
