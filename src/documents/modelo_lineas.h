#pragma once
// The lines of a document on screen: one row per line, the columns of the window's policy. The
// model always holds at least one row; a row whose code and description are empty is an empty
// line waiting to be filled.
//
// Each cell holds a value of its column's form (a QString for text, a double for the number
// forms; no value for an empty cell). The display role shows it with the column's decimals
// (amounts with those of the model's currency, `moneda`), the edit role gives the value, and
// `setData` takes a value or a typed text, read in the column's form. The stored lines and the
// totals are made from the values, so that nothing is rounded through a shown text.
//
// `pon_texto` puts a text as it is to be shown (what the loader, the window and the pickers
// write, and the text a quantity is typed as): the cell shows that text, its value is the text
// read in the column's form. `texto` is always what the cell shows.

#include "documents/columnas_lineas.h"
#include "rules/documentos/documento.h"

#include <QAbstractTableModel>
#include <vector>

namespace tpv {

class ModeloLineas : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLineas(PoliticaLineas politica, QObject* padre = nullptr);

    const PoliticaLineas& politica() const { return politica_; }
    const ColumnaLinea& columna(int c) const { return politica_.columnas.at(size_t(c)); }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    // The value of a cell: a QString, a double or no value.
    QVariant valor(int fila, int columna) const;
    // A value as it is (a number column keeps every decimal of a stored number); no value empties
    // the cell.
    void pon_valor(int fila, int columna, const QVariant& valor);
    // A number computed for the cell, kept as the cell shows it: rounded to the column's
    // decimals, as reading its shown text back would give.
    void pon_valor_mostrado(int fila, int columna, double valor);
    // The value of a number cell; 0 for an empty one.
    double numero(int fila, int columna) const;
    // What the cell shows.
    QString texto(int fila, int columna) const;
    // A text shown as given, its value read in the column's form; "" empties the cell.
    void pon_texto(int fila, int columna, const QString& texto);
    // The value a text typed into the column's editor stands for (an empty text in a number
    // column is 0), in the model's currency.
    QVariant valor_tecleado(int columna, const QString& texto) const;

    // A cell whole (its value and the text it shows), to put back as it was.
    struct Celda {
        QVariant valor;
        QString mostrado;  // the text `pon_texto` gave
        bool tal_cual = false;
        bool operator==(const Celda&) const = default;
    };
    Celda celda(int fila, int columna) const;
    void pon_celda(int fila, int columna, const Celda& celda);

    // The currency of the amount columns (1 pesetas, 2 euros); the principal currency until set,
    // and again once the model is emptied (`vacia_todo`).
    int moneda() const;
    void pon_moneda(int moneda);
    // True when the line has neither code nor description.
    bool vacia(int fila) const;

    // What a row stands for: 0 a line of the document, which the operator edits; any other value
    // a row the window only shows (the rows of a delivery note opened out inside an invoice),
    // which takes no edit and no line command. A new or emptied row is a line.
    int tipo_fila(int fila) const;
    bool fija(int fila) const { return tipo_fila(fila) != 0; }
    // The row's kind, whether its texts show in bold (a heading), and what the window keeps
    // with it (the stored line a shown-only row stands for).
    void pon_tipo_fila(int fila, int tipo, bool negrita = false, const QVariant& dato = {});
    QVariant dato_fila(int fila) const;

    // An empty line at `fila` (0 to the count); the lines from there move down one.
    void inserta_linea(int fila);
    // Removes the line; the last one left is emptied instead.
    void elimina_linea(int fila);
    // Every column of `origen` into `destino`.
    void copia_linea(int origen, int destino);
    // One empty line, amounts in the principal currency.
    void vacia_todo();

private:
    using Fila = std::vector<Celda>;
    struct Tipo {
        int tipo = 0;
        bool negrita = false;
        QVariant dato;
    };
    Fila fila_vacia() const;
    bool dentro(int fila, int columna) const;

    PoliticaLineas politica_;
    std::vector<Fila> filas_;
    std::vector<Tipo> tipos_;  // one per row
    int moneda_ = 0;  // 0: the principal currency
};

// The one mapping between a document's stored lines and the rows of its grid, through the
// columns' `campo` (a column without one is shown only).
//
// The lines into the grid, emptied first: each on the row of its "Linea" (the rows between stay
// empty lines), every column holding the line's field of its name as it is stored, amounts in
// the document's currency `moneda` (1 pesetas, 2 euros).
void pon_lineas_documento(ModeloLineas& modelo, const std::vector<LineaDocumento>& lineas, int moneda);
// The grid's lines as the store takes them: every row but the empty ones, numbered by its row,
// each field with the value its cell holds (an empty number cell is 0).
std::vector<LineaDocumento> lineas_documento(const ModeloLineas& modelo);
// The line of row `fila` the same way, whatever it holds.
LineaDocumento linea_de_fila(const ModeloLineas& modelo, int fila);

}  // namespace tpv
