/*
 * Edits the cells of a table through a single line edit that lives in the viewport, in place of
 * Qt's own cell editors. Keys and double clicks on the grid lead to `abre_edicion`, which notes
 * the cell in `fila_` and `columna_`; `confirma` and `cancela` set both back to -1, and that is
 * what "no box open" means. The cells alone hold the texts, so whoever reads them must call
 * `confirma` first or miss what is still in the box.
 */
#include "utilities/rejilla_notas.h"

#include "shell/medidas.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace tpv {

RejillaNotas::RejillaNotas(const QList<ColumnaNotas>& columnas, int filas, QWidget* padre)
    : QTableWidget(filas, int(columnas.size()), padre), columnas_(columnas)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < columnas_.size(); ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem(columnas_[c].cabecera));
        // A short column is at least as wide as the longest text it takes.
        int ancho = px(columnas_[c].ancho);
        // With a limit of 10 and digits 8 pixels wide the column gets at least 10 * 8 + 14 = 94
        // pixels; a limit of 40 is passed over and keeps the width given.
        if (columnas_[c].largo > 0 && columnas_[c].largo <= 10)
            ancho = std::max(ancho, fontMetrics().horizontalAdvance(QString(columnas_[c].largo, QLatin1Char('0'))) + 14);
        setColumnWidth(c, ancho);
    }
    horizontalHeader()->setStretchLastSection(true);
    vacia();

    // As a child of the viewport the box shares the coordinates of `visualRect`, so its place
    // needs no conversion.
    caja_ = new QLineEdit(viewport());
    caja_->setObjectName(QStringLiteral("txtEdit"));
    caja_->setFrame(false);
    caja_->hide();
    caja_->installEventFilter(this);

    // The signal comes when the current cell has already changed, which is why `confirma` writes
    // to the remembered cell and not to the current one.
    connect(this, &QTableWidget::currentCellChanged, this, [this] { confirma(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { confirma(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { confirma(); });
}

QString RejillaNotas::texto(int fila, int columna) const
{
    const QTableWidgetItem* i = item(fila, columna);
    return i ? i->text() : QString();
}

void RejillaNotas::pon_texto(int fila, int columna, const QString& texto)
{
    QTableWidgetItem* i = item(fila, columna);
    // A cell without an item gets one that can be selected but lacks the editable flag.
    if (!i) {
        i = new QTableWidgetItem;
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        i->setTextAlignment(columnas_.value(columna).alineacion);
        setItem(fila, columna, i);
    }
    i->setText(texto);
}

void RejillaNotas::vacia()
{
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < columnCount(); ++c)
            pon_texto(f, c, QString());
}

bool RejillaNotas::editando() const
{
    return fila_ >= 0;
}

void RejillaNotas::abre_edicion(QChar caracter)
{
    const int f = currentRow(), c = currentColumn();
    if (f < 0 || c < 0 || c >= columnas_.size())
        return;
    // An edit still open elsewhere is written back before its row and column are overwritten.
    confirma();
    fila_ = f;
    columna_ = c;
    const int largo = columnas_[c].largo;
    // The limit goes in before the text, because the line edit cuts whatever it is given to the
    // limit in force; 32767 is Qt's default.
    caja_->setMaxLength(largo > 0 ? largo : 32767);
    caja_->setAlignment(columnas_[c].alineacion);
    caja_->setText(caracter.isNull() ? texto(f, c) : QString(caracter));
    caja_->end(false);
    caja_->setGeometry(visualRect(model()->index(f, c)));
    caja_->show();
    caja_->setFocus(Qt::OtherFocusReason);
}

void RejillaNotas::confirma()
{
    if (fila_ < 0)
        return;
    const int f = fila_, c = columna_;
    // Marked as closed before the box is hidden: hiding it while it has the focus sends a FocusOut
    // to `eventFilter`, which must not find an open edit.
    fila_ = columna_ = -1;
    pon_texto(f, c, caja_->text());
    // Asked before hiding, which takes the focus away. The grid takes the focus only if the box
    // had it, so a click on another widget keeps its effect.
    const bool foco = caja_->hasFocus();
    caja_->hide();
    if (foco)
        setFocus(Qt::OtherFocusReason);
}

void RejillaNotas::cancela()
{
    fila_ = columna_ = -1;
    const bool foco = caja_->hasFocus();
    caja_->hide();
    if (foco)
        setFocus(Qt::OtherFocusReason);
}

void RejillaNotas::keyPressEvent(QKeyEvent* e)
{
    // Shift and the keypad flag are left out, so capitals and keypad digits open the box;
    // combinations with Ctrl, Alt or Meta go to the table.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            abre_edicion();
            return;
        default:
            break;
        }
        const QString t = e->text();
        if (t.size() == 1 && t.front().isPrint()) {
            abre_edicion(t.front());
            return;
        }
    }
    QTableWidget::keyPressEvent(e);
}

void RejillaNotas::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    abre_edicion();
}

bool RejillaNotas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == caja_) {
        if (evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Kept because `confirma` resets `columna_`. With three columns, 0 leads to 1 and
                // 1 to 2, while 2 stays, as 2 + 1 is not below 3.
                const int c = columna_;
                confirma();
                if (c >= 0 && c + 1 < columnCount())
                    setCurrentCell(currentRow(), c + 1);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                cancela();
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
            // Switching to another application window or opening a popup such as the box's context
            // menu leaves the edit open.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && fila_ >= 0)
                confirma();
        }
    }
    return QTableWidget::eventFilter(objeto, evento);
}

}  // namespace tpv
