/*
 * Finds texts and controls that a user would see cut or not at all, and gives back their names, so
 * an empty result means none was found. Some checks measure a text with its font and the style's
 * metrics against the room its own widget gives it; others compare a control's rectangle with the
 * part of the window that vista_ventana says can be seen. They read the geometry as it stands, so
 * the window has to be laid out first. Visibility is asked relative to the window, which therefore
 * need not be on screen itself.
 */
#include "support/textos_cortados.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace tpv::prueba {

namespace {

// Null for views other than tables and trees; textos_cortados then checks the cells of every
// column and no header.
QHeaderView* cabecera(const QAbstractItemView* vista)
{
    if (auto* t = qobject_cast<const QTableView*>(vista))
        return t->horizontalHeader();
    if (auto* a = qobject_cast<const QTreeView*>(vista))
        return a->header();
    return nullptr;
}

// A section squeezed to a pixel or less counts as hidden, so its text is not reported as cut.
bool mostrada(const QHeaderView* h, int c)
{
    return !h->isSectionHidden(c) && h->sectionSize(c) > 1;
}

QStringList cabeceras_cortadas(const QHeaderView* h)
{
    QStringList r;
    const QAbstractItemModel* m = h->model();
    if (!m || h->isHidden())
        return r;
    // Bold is the wider case, the one a header can use to highlight the sections of the selection;
    // a text that fits only in plain weight is reported.
    QFont negrita = h->font();
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const bool parte = h->defaultAlignment() & Qt::TextWordWrap;
    for (int c = 0; c < h->count(); ++c) {
        if (!mostrada(h, c))
            continue;
        const QString texto = m->headerData(c, h->orientation(), Qt::DisplayRole).toString();
        if (texto.trimmed().isEmpty())
            continue;
        bool cabe;
        if (parte) {
            // The margin comes off both sides: a section 100 wide with a margin of 4 leaves 92 for
            // the text.
            const QRect sitio(0, 0, h->sectionSize(c) - 2 * margen, h->height() - 2 * margen);
            // The great height lets the text wrap into as many lines as it needs. The width can
            // still exceed the room, when a single word is too long to break.
            const QRect ocupa = fm.boundingRect(QRect(0, 0, sitio.width(), 10000), Qt::TextWordWrap, texto);
            cabe = ocupa.width() <= sitio.width() && ocupa.height() <= sitio.height();
        } else {
            // The size hint already includes the margins, so it is compared with the whole
            // section.
            cabe = h->sectionSizeHint(c) <= h->sectionSize(c);
        }
        if (!cabe)
            r << QStringLiteral("header: ") + texto;
    }
    return r;
}

// The text as the label shows it: with a buddy, "&" marks the shortcut and "&&" is one "&".
QString texto_mostrado(const QLabel* l)
{
    QString t = l->text();
    if (!l->buddy())
        return t;
    // The pairs are set aside first, or removing the single marks would take them too: "A && &B"
    // ends as "A & B".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    return t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The label's text fits its room.
bool etiqueta_entera(const QLabel* l)
{
    const QString texto = texto_mostrado(l);
    const int m = l->margin();
    QRect sitio = l->contentsRect().adjusted(m, m, -m, -m);
    if (l->indent() > 0)
        sitio.setLeft(sitio.left() + l->indent());
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        const QRect ocupa = fm.boundingRect(QRect(0, 0, sitio.width(), 100000), Qt::TextWordWrap, texto);
        return ocupa.width() <= sitio.width() && ocupa.height() <= sitio.height();
    }
    // Without wrapping each line is measured by itself and only its width counts.
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(linea) > sitio.width())
            return false;
    return true;
}

// The widget lies whole inside each of its parents up to `ventana`.
bool dentro_de_su_marco(const QWidget* w, const QWidget* ventana)
{
    // geometry() is in the parent's coordinates, so each step compares a widget with its direct
    // parent, the last one with the window. Checking the label alone would miss a frame that is
    // itself cut by the one around it.
    for (const QWidget* p = w; p && p != ventana; p = p->parentWidget()) {
        const QWidget* padre = p->parentWidget();
        if (padre && !padre->rect().contains(p->geometry()))
            return false;
    }
    return true;
}

// The room a combo box gives the text of its choice, as the style draws it.
int sitio_lista(const QComboBox* c)
{
    // The style places the edit field according to these settings, so they must match the real
    // control before the rectangle is asked for.
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    // The label is drawn a pixel in from each side of the field.
    return r.width() - 2;
}

}  // namespace

QStringList textos_cortados(const QAbstractItemView* vista)
{
    QStringList r;
    const QHeaderView* h = cabecera(vista);
    if (h)
        r << cabeceras_cortadas(h);
    const QAbstractItemModel* m = vista->model();
    if (!m)
        return r;
    const QRect vista_rect = vista->viewport()->rect();
    // Only top-level rows are visited; the children of a tree's nodes are not.
    for (int f = 0; f < m->rowCount(); ++f) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h && !mostrada(h, c))
                continue;
            const QModelIndex i = m->index(f, c);
            const QString texto = i.data(Qt::DisplayRole).toString();
            // In viewport coordinates. Cells scrolled wholly out of view are skipped, while one
            // partly in view is measured at its full width.
            const QRect celda = vista->visualRect(i);
            if (texto.isEmpty() || !celda.intersects(vista_rect))
                continue;
            QStyleOptionViewItem o;
            o.initFrom(vista);
            o.font = vista->font();
            o.fontMetrics = QFontMetrics(o.font);
            o.rect = celda;
            o.widget = vista;
            o.features = QStyleOptionViewItem::HasDisplay;
            // The delegate's hint takes in its own margins, hence the comparison with the whole
            // cell. Row and column in the result count from 0.
            if (vista->itemDelegateForIndex(i)->sizeHint(o, i).width() > celda.width())
                r << QStringLiteral("%1,%2: %3").arg(f).arg(c).arg(texto);
        }
    }
    return r;
}

QString titulo_cortado(const QWidget* ventana)
{
    // The title bar is described to the style by hand, across the window's full width, to learn
    // what room its buttons leave for the label.
    QStyleOptionTitleBar o;
    o.initFrom(ventana);
    o.text = ventana->windowTitle();
    o.titleBarFlags = ventana->windowFlags();
    o.titleBarState = int(ventana->windowState());
    o.subControls = QStyle::SC_All;
    o.state |= QStyle::State_Active;
    o.rect = QRect(0, 0, ventana->width(), ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, ventana));
    const QRect rotulo = ventana->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, ventana);
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    // An empty result means the title fits.
    return fm.horizontalAdvance(o.text) > rotulo.width() ? o.text : QString();
}

QStringList controles_cortados(const QWidget* ventana)
{
    QStringList r;
    for (const QLabel* l : ventana->findChildren<QLabel*>()) {
        // Rich text is left out because the font metrics would measure its tags as if they were
        // shown.
        if (!l->isVisibleTo(ventana) || l->text().trimmed().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        if (!etiqueta_entera(l) || !dentro_de_su_marco(l, ventana))
            r << QStringLiteral("label: ") + texto_mostrado(l);
    }
    for (const QComboBox* c : ventana->findChildren<QComboBox*>()) {
        if (!c->isVisibleTo(ventana))
            continue;
        const int sitio = sitio_lista(c);
        const QFontMetrics fm(c->font());
        // Every entry is measured, not just the current one, since any of them may be chosen. An
        // icon 16 wide takes 20 from the room.
        for (int i = 0; i < c->count(); ++i) {
            const QString t = c->itemText(i);
            const int icono = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
            if (fm.horizontalAdvance(t) + icono > sitio)
                r << QStringLiteral("combo: ") + t;
        }
    }
    return r;
}

// The part of the window that can be seen, in the window's own coordinates: all of it, unless it
// lives in an MDI area, whose viewport cuts it.
QRect vista_ventana(const QWidget* ventana)
{
    QRect vista = ventana->rect();
    for (const QWidget* p = ventana->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QMdiArea*>(p)) {
            const QWidget* zona = area->viewport();
            // For a window 400 wide placed at x = 700 in a viewport 1000 wide, the viewport starts
            // at -700 in window coordinates and the intersection leaves 300 visible.
            vista &= QRect(ventana->mapFrom(zona, QPoint(0, 0)), zona->size());
            break;
        }
    return vista;
}

QStringList botones_ocultos(const QWidget* ventana)
{
    const QRect vista = vista_ventana(ventana);
    QStringList r;
    for (const QToolBar* barra : ventana->findChildren<QToolBar*>()) {
        if (!barra->isVisibleTo(ventana))
            continue;
        const QString nombre = barra->objectName() + QStringLiteral(": ");
        for (QAction* a : barra->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            // A button the toolbar has no room for is hidden and offered from the extension.
            const QWidget* b = barra->widgetForAction(a);
            // The button must lie whole inside the bar and also inside the visible part of the
            // window, since the bar itself may run past the edge.
            const bool visto = b && b->isVisibleTo(barra) && barra->rect().contains(b->geometry()) &&
                               vista.contains(QRect(b->mapTo(ventana, QPoint(0, 0)), b->size()));
            if (!visto)
                r << nombre + a->text();
        }
        // Qt gives its extension button this object name; while it shows, the bar is reported with
        // "»" besides the actions it left out.
        for (const QToolButton* e : barra->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (e->isVisibleTo(barra))
                r << nombre + QStringLiteral("»");
    }
    return r;
}

QStringList controles_fuera(const QWidget* ventana)
{
    const QRect vista = vista_ventana(ventana);
    QStringList r;
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        const bool control = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                             qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                             qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
        if (!control || !w->isVisibleTo(ventana))
            continue;
        // What a list or a box holds inside it scrolls with it.
        bool dentro = false;
        for (const QWidget* p = w->parentWidget(); p && p != ventana && !dentro; p = p->parentWidget())
            dentro = qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
                     qobject_cast<const QAbstractSpinBox*>(p);
        // A control only partly in view is reported as well, because the whole rectangle must be
        // contained.
        if (dentro || vista.contains(QRect(w->mapTo(ventana, QPoint(0, 0)), w->size())))
            continue;
        QString texto;
        if (auto* l = qobject_cast<const QLabel*>(w))
            texto = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            texto = b->text();
        // Controls without a text of their own, such as line edits, are named by their object
        // name.
        if (texto.isEmpty())
            texto = w->objectName();
        r << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(": ") + texto;
    }
    return r;
}

bool captura_pantalla(const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("TPV_CAPTURAS");
    if (carpeta.isEmpty())
        return false;
    // Handling one event can post others, such as a layout followed by a repaint, so several
    // rounds run before the picture is taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // execute waits for the command to end, so the window stays as it is until then. True means
    // the capture was tried, whatever the command's exit code.
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), carpeta + QLatin1Char('/') + nombre});
    return true;
}

}  // namespace tpv::prueba
