#pragma once
// The grid of the desk tools (the agenda's slots, the telephone book's tabs): a fixed number of
// rows of text cells, edited through one edit box laid over the current cell.
//
// A key that types a printable character opens the box with that character alone (typing over
// a cell replaces its text); Enter, Backspace, Esc, the space and a double click open it with the
// cell's text and the caret at its end. In the box, Enter writes the text back and moves to the
// next column of the row (the last column stays), Esc drops what was typed. Leaving the cell,
// scrolling the grid or moving the focus elsewhere writes the box back too, so that nothing
// typed is lost before a save reads the cells (`confirma`).

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class QLineEdit;

namespace tpv {

struct ColumnaNotas {
    QString cabecera;
    int ancho = 0;            // fifteenths of a pixel
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    int largo = 0;            // the longest text the box takes; 0 no limit
};

class RejillaNotas : public QTableWidget {
    Q_OBJECT
public:
    RejillaNotas(const QList<ColumnaNotas>& columnas, int filas, QWidget* padre = nullptr);

    QString texto(int fila, int columna) const;
    void pon_texto(int fila, int columna, const QString& texto);
    // Every cell emptied.
    void vacia();

    // Opens the box over the current cell as a key with character `caracter` would (see above;
    // a null character: with the cell's text).
    void abre_edicion(QChar caracter = QChar());
    // The open box's text into its cell, the box hidden; nothing when no box is open.
    void confirma();
    // The box hidden, what was typed dropped.
    void cancela();
    bool editando() const;
    QLineEdit* txtEdit() const { return caja_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<ColumnaNotas> columnas_;
    QLineEdit* caja_ = nullptr;
    int fila_ = -1, columna_ = -1;  // the cell the box edits
};

}  // namespace tpv
