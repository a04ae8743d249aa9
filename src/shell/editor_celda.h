#pragma once
// What the cells of the program's grids do with what the operator types, kept in one place for
// the document line grid and the masters' grids: the form a typed text is read in and shown in,
// the keys a cell's edit box takes (maximum length, the amounts filter with negatives, upper
// case), and what the keys that leave the box (Enter, Esc, Up, Down) ask the grid to do.
//
// `EditorCelda` is the cell delegate of the grids that let their view open the edit box (the
// masters' grids). The document grid keeps one box of its own laid over the current cell (a
// scanner's keys reach it before the focus moves, and it has its own rules for leaving) and goes
// through the same functions (`prepara_caja`, `filtra_tecla_celda`, `salida_de_tecla`,
// `valor_tecleado`). Tab is left to the view (the next cell, writing back).

#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>

class QKeyEvent;
class QLineEdit;

namespace tpv {

// The form of a cell's value. The number forms read a typed text as a number (empty, "-" or
// unreadable text give 0) and show it with the decimals of their kind.
enum class FormaCelda {
    Texto,      // as typed
    Cantidad,   // the company's quantity decimals
    Importe,    // an amount of a currency (the grid says which; the principal one by default)
    Descuento,  // the company's discount decimals
    Numero,     // a whole value grouped, any other in general form
};

bool es_forma_numero(FormaCelda forma);

// The value a typed text stands for in a cell of that form: a number form's value rounded as
// the cell shows it (what reading its text back would give), a text as typed; an empty text
// in a text cell is no value. `moneda` is the currency of amounts (1 pesetas, 2 euros).
QVariant valor_tecleado(FormaCelda forma, const QString& texto, int moneda);
// A value as a cell of that form shows it; "" for no value.
QString texto_de_valor(FormaCelda forma, const QVariant& valor, int moneda);
// A number as a cell of that form shows it, read back: rounded to the decimals it is shown
// with (a number form's general form keeps it whole).
double como_se_muestra(FormaCelda forma, double valor, int moneda);

// What one column's edit box takes.
struct ReglaCelda {
    int longitud = 0;      // maximum length; 0 none
    bool decimal = false;  // keys through the amounts filter, negatives allowed
    bool mayusculas = false;  // letters typed go in upper case
    FormaCelda forma = FormaCelda::Texto;  // the form the text is written back in
    // With `decimal`: an article's code may be typed here too (a scanner's, into a line's quantity
    // or price), so a letter is taken as typed, and once the text holds one every key is: the
    // amounts filter holds only while the text can still be a number.
    bool codigo = false;
};

// How a key leaves an open edit box, as every grid takes it: Enter writes back and moves on,
// Esc drops what was typed, Up and Down write back and move one line.
enum class SalidaCelda { Ninguna, Intro, Escape, Arriba, Abajo };
// The leave a key asks for; `Ninguna` for a key the box itself takes. Up and Down with Shift,
// Ctrl or Alt held are the box's own when `solas_flechas` (selection with the arrows).
SalidaCelda salida_de_tecla(const QKeyEvent* tecla, bool solas_flechas = false);

// The box made ready for a column: its length and alignment.
void prepara_caja(QLineEdit* caja, const ReglaCelda& regla);
// The column's filters on a key typed into the box: true when the key was dropped or typed here
// in its changed form ("." as ",", a letter in upper case), so the caller drops the event. A
// character dropped is refused with the system's beep (platform/dialogos.h); the box keeps its
// text.
bool filtra_tecla_celda(const QKeyEvent* tecla, QLineEdit* caja, const ReglaCelda& regla);

// The cell delegate of the masters' grids: a line edit over the cell, configured per column by
// `regla`, whose keys leave it as `salida_de_tecla` says. The grid says what follows a leave
// (`tras_salida`: the next column, a line up or down) and may see every key first (`previa`,
// the window's own keys). A text the grid refuses (`acepta` false) is not written: the box
// opens again over the cell with the refused text, selected for correction.
class EditorCelda : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Config {
        // The rule of the cell's column (its `forma`: the form the default write-back uses).
        std::function<ReglaCelda(const QModelIndex&)> regla;
        // Up and Down with a modifier stay in the box.
        bool solas_flechas = false;
        // What the grid does once the box has closed by a key (after the write-back).
        std::function<void(const QModelIndex&, SalidaCelda)> tras_salida;
        // The window's keys, before the box's own; true when consumed.
        std::function<bool(QKeyEvent*, QLineEdit*)> previa;
        // True when the grid takes the text typed into the cell.
        std::function<bool(const QModelIndex&, const QString&)> acepta;
        // Writes the text typed into the cell; by default the model's edit role gets the text
        // in the column's form.
        std::function<void(const QModelIndex&, const QString&, bool con_intro)> escribe;
    };

    explicit EditorCelda(Config config, QObject* padre = nullptr);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

    // The text typed written back in the column's form (the currency of amounts: the principal).
    static QString texto_escrito(const ReglaCelda& regla, const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ReglaCelda regla(const QModelIndex& i) const;

    Config config_;
    mutable bool intro_ = false;
    mutable bool rechazada_ = false;
};

}  // namespace tpv
