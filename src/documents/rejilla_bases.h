#pragma once
// The small grid of taxable bases under a document's lines: base, tax rate and tax amount, then
// the recargo rate and amount. Tickets fill the first three columns only. With no base to show
// it keeps one empty row. Its columns are always in sight whole: the grid asks its layout for
// their width, and for more when a column grows to a wider amount.

#include "rules/documentos/totales_factura.h"
#include "rules/documentos/totales_ticket.h"

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

namespace tpv {

class RejillaBases : public QTableView {
    Q_OBJECT
public:
    explicit RejillaBases(QWidget* padre = nullptr);

    void muestra(const std::vector<BaseTicket>& bases);
    // An invoice's bases, with their recargo rate and amount.
    void muestra(const std::vector<BaseFactura>& bases);
    void limpia();
    QString texto(int fila, int columna) const;
    int filas() const;

    // Never narrower than its columns: no horizontal scroll bar hides one.
    QSize minimumSizeHint() const override;

private:
    void muestra_textos(const std::vector<QStringList>& filas);

    QStandardItemModel* modelo_;
};

}  // namespace tpv
