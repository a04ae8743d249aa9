/*
 * Fills a read-only five-column table with the taxable bases of a ticket or an invoice. Both
 * `muestra` overloads turn their bases into rows of ready-made texts for `muestra_textos`, which
 * empties the model, writes the cells and widens the columns. The widths live in the horizontal
 * header: the constructor sets them, `muestra_textos` raises them and `minimumSizeHint` adds them
 * up. A resized section or a changed scroll range calls `updateGeometry`, so that the layout asks
 * for that sum again.
 */
#include "documents/rejilla_bases.h"

#include "base/ajustes.h"
#include "shell/medidas.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

namespace tpv {

namespace {

constexpr int AltoFila = 210;

// An empty setting falls back to `defecto`, so a caption is never a bare "%": with both unset they
// read "%IVA" and "%RE".
QString nombre_impuesto(ClaveAjuste clave, const char* defecto)
{
    const QString n = lee_ajuste(clave);
    return n.isEmpty() ? QString::fromLatin1(defecto) : n;
}

}  // namespace

RejillaBases::RejillaBases(QWidget* padre) : QTableView(padre)
{
    setObjectName(QStringLiteral("gridBases"));
    modelo_ = new QStandardItemModel(0, 5, this);
    // Read once here: a tax name changed later does not reach the captions of a grid already
    // built.
    const QString titulos[] = {QStringLiteral("B. Imponible"),
                               QLatin1Char('%') + nombre_impuesto(ajuste::TextoImpuesto1, "IVA"),
                               QStringLiteral("Importe"),
                               QLatin1Char('%') + nombre_impuesto(ajuste::TextoImpuesto2, "RE"),
                               QStringLiteral("Importe")};
    const int anchos[] = {1000, 450, 725, 400, 725};
    for (int c = 0; c < 5; ++c) {
        modelo_->setHeaderData(c, Qt::Horizontal, titulos[c]);
        modelo_->setHeaderData(c, Qt::Horizontal, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)),
                               Qt::TextAlignmentRole);
    }
    setModel(modelo_);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    // Rows and columns at least as large as their text needs.
    const QFontMetrics medidas(font());
    verticalHeader()->setDefaultSectionSize(std::max(px(AltoFila), medidas.height() + 4));
    // A caption is measured bold, as the header draws a highlighted section.
    QFont negrita = horizontalHeader()->font();
    negrita.setBold(true);
    const QFontMetrics titulo(negrita);
    for (int c = 0; c < 5; ++c)
        horizontalHeader()->resizeSection(c, std::max(px(anchos[c]), titulo.horizontalAdvance(titulos[c]) + 10));
    // A column that grows, or the vertical scroll bar coming or going, changes the width it needs.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
    limpia();
}

QSize RejillaBases::minimumSizeHint() const
{
    QSize s = QTableView::minimumSizeHint();
    int ancho = 2 * frameWidth() + horizontalHeader()->length();
    if (verticalHeader()->isVisible())
        ancho += verticalHeader()->width();
    // More rows than its height shows: the vertical scroll bar takes its width from the columns.
    if (verticalScrollBar()->maximum() > 0 && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        ancho += verticalScrollBar()->sizeHint().width();
    s.setWidth(std::max(s.width(), ancho));
    return s;
}

// Going through zero rows drops the old cells; `setRowCount(1)` alone would keep the texts of the
// first row.
void RejillaBases::limpia()
{
    modelo_->setRowCount(0);
    modelo_->setRowCount(1);
}

void RejillaBases::muestra(const std::vector<BaseTicket>& bases)
{
    std::vector<QStringList> filas;
    for (const BaseTicket& b : bases)
        filas.push_back({b.texto_base, b.texto_tipo, b.texto_cuota});
    muestra_textos(filas);
}

void RejillaBases::muestra(const std::vector<BaseFactura>& bases)
{
    std::vector<QStringList> filas;
    for (const BaseFactura& b : bases)
        filas.push_back({b.texto_base, b.texto_iva, b.texto_cuota_iva, b.texto_re, b.texto_cuota_re});
    muestra_textos(filas);
}

void RejillaBases::muestra_textos(const std::vector<QStringList>& filas)
{
    // Needed even when rows follow: a ticket's three texts written over an invoice's five would
    // leave the old recargo in the last two columns.
    limpia();
    if (filas.empty())
        return;
    modelo_->setRowCount(int(filas.size()));
    for (int f = 0; f < int(filas.size()); ++f)
        for (int c = 0; c < filas[size_t(f)].size(); ++c) {
            auto* item = new QStandardItem(filas[size_t(f)].at(c));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The model takes ownership of the item.
            modelo_->setItem(f, c, item);
        }
    // A column grows to the widest amount it shows (a quota of thousands), never shrinks.
    const QFontMetrics medidas(font());
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Starting from the present width is what keeps a column from shrinking: at 80 pixels, a
        // text 95 wide takes it to 105, and a later one 40 wide leaves it there.
        int ancho = horizontalHeader()->sectionSize(c);
        for (const QStringList& fila : filas)
            if (c < fila.size())
                ancho = std::max(ancho, medidas.horizontalAdvance(fila.at(c)) + 10);
        horizontalHeader()->resizeSection(c, ancho);
    }
}

// A cell never filled, or a position outside the table, gives an empty text.
QString RejillaBases::texto(int fila, int columna) const
{
    return modelo_->index(fila, columna).data().toString();
}

// At least 1, as the empty row counts: 1 may mean one base or none.
int RejillaBases::filas() const
{
    return modelo_->rowCount();
}

}  // namespace tpv
