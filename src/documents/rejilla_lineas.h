#pragma once
// The line grid of the document windows: a table view over the line model and one text box,
// the cell editor, laid over the current cell. Cells are never typed into directly: the editor
// takes the typing and writes its text back, in its column's form, when it is left.
//
// How the editor is left decides what follows:
//  - Enter writes back, tells the window (`celda_dejada`, motivo Intro) and then moves on to the
//    column's next column in the same row, unless the window started a new line meanwhile;
//  - Esc closes it without writing back; the window is still told, with the editor's text, which
//    it leaves unread: the cell is as it was;
//  - Up and Down write back, tell the window and move one line;
//  - moving to another cell with the mouse, or the focus going to another control, writes back
//    into the cell that was left and tells the window; that control keeps the focus. A popup or another window taking the
//    focus leaves the editor open.
// F4 asks the window for the column's picker (`busqueda_pedida`); the window answers by putting
// the chosen value into the editor (`pon_texto_editor`) or into cells. F9 asks the quantity.
// F12 on a column that ends line entry writes the editor back and tells the window
// (`fin_lineas`), which moves the focus on.
//
// A row the model marks as shown only (`ModeloLineas::fija`) opens no editor and takes no line
// command: it is neither removed, repeated nor followed by a new line (a new line goes to the
// end instead).
//
// The window may refuse what was left in a cell (`rechaza_celda`, from its handler of
// `celda_dejada`): the cell gets back what it held, the editor opens over it again with the
// refused text for correction, and whatever was leaving the cell (Enter's move, a move to
// another line or cell, a new line) does not happen.
//
// A column that takes a code (`ColumnaLinea::toma_codigo`: the quantity, the price, the discount, the rates) tells a
// scanned code from a number (rules/maestros/linea_articulo.h, `es_codigo_en_numero`): a code
// left there with Enter is never written into the cell; the window is told
// (`codigo_en_numero`) and takes it as the next line's article, or refuses it as a cell's text.
// Where the editor opened on the cell's text (Enter, F4, a double click), what was typed after
// that text is judged on its own: a code scanned right after a confirmed quantity is that code,
// and the cell keeps what it held.
// A short numeric code reads as a number too, so the pace of the keys decides
// (`al_ritmo_de_escaner`). The scan is the burst that ends with Enter: the characters typed after
// the last pause over `PausaEscaner` and after the last key that edits (Backspace, Delete, a caret
// move, a selection, a paste), the Enter no pause after them. It is a code, never a number,
// whatever the editor held, and the code is what those keys typed:
//  - a burst that is all the editor got (it opened on the cell's value, on the scan's first key,
//    over a refused code) from two characters; one character alone only where an article has it
//    (`pon_articulo_conocido`);
//  - a burst after other keys in the same editor from `CaracteresCodigoTrasTeclas` characters: a
//    person's last digit or two and their Enter come as fast.
// An article's code or extra barcode is then that article's next line; any other is asked about
// as a code of no article and left in the editor, selected. The cell keeps the value it had, and
// whatever was typed before the scan is dropped. Typed at a person's pace it is the number
// typed, also where an article has that code.
// A code left in view after it was refused is no number: Enter asks about it again, and leaving
// the cell any other way (a move, a click elsewhere, F12, a command) closes the editor as Esc
// does. What is typed over it is typed as ever.
// Left any other way (a move, a click elsewhere, a save), a text that is no number is refused
// with "Solo se permiten números", the editor open on it.
//
// The window owns the rules: it loads the article, checks the stock and recomputes the totals
// in its handler of `celda_dejada`, and prints a finished line from `linea_terminada`.

#include "documents/modelo_lineas.h"

#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QTableView;

namespace tpv {

class RejillaLineas : public QWidget {
    Q_OBJECT
public:
    enum class Motivo { Intro, Escape, Otro };
    Q_ENUM(Motivo)

    explicit RejillaLineas(PoliticaLineas politica, QWidget* padre = nullptr);

    ModeloLineas* modelo() const { return modelo_; }
    QTableView* vista() const { return vista_; }
    QLineEdit* editor() const { return editor_; }

    int fila() const;
    // The width column `c` is shown with.
    int ancho_columna(int c) const;
    int columna() const;
    void ir_a(int fila, int columna);
    bool editor_abierto() const { return abierto_; }
    // The editor over the current cell. A code from 0 to 32 opens it on the cell's text with
    // the caret at the end; any other character alone with the caret after it.
    void abre_editor(int tecla = 32);
    // A picker's answer: into the editor, opened over the current cell when it was closed.
    void pon_texto_editor(const QString& texto);
    // Closes the editor, writing its text back when `escribe`; the window is told as for Esc
    // (not written) or a move (written). False when the window refused the text: the editor is
    // open again over its cell.
    bool cierra_editor(bool escribe);
    // Called from a handler of `celda_dejada`: the text left is refused (see the header).
    void rechaza_celda() { rechazada_ = true; }

    // Set by Enter in the editor: the current cell moves on after the window's handling.
    bool avanzar() const { return avanzar_; }
    void pon_avanzar(bool a) { avanzar_ = a; }
    // A closed document takes no new, repeated or refunded line.
    void pon_cerrado(bool c) { cerrado_ = c; }

    // A new empty line after the current one, or at the end (where the empty last line is the
    // new one); none when the current line is empty already (or the document is closed). The
    // line left is announced as finished first.
    bool nueva_linea(bool al_final);
    // The current line (or, on an empty line, the one above it) copied after itself and an
    // empty line after the copy. The refund makes the copy's quantity negative.
    void repite_linea();
    void abona_linea();
    // The current line removed, with what its editor held; the grid keeps one line at least.
    void elimina_linea();

    // The key hint of the current column.
    QString pista() const { return pista_; }

    // Whether a text is the code or an extra barcode of an article: a short numeric one scanned
    // into a cell that takes a code is then that article's next line.
    void pon_articulo_conocido(std::function<bool(const QString&)> conocido) { articulo_conocido_ = std::move(conocido); }

Q_SIGNALS:
    // The editor over (fila, columna) was left; `texto` is what it held.
    void celda_dejada(int fila, int columna, const QString& texto, tpv::RejillaLineas::Motivo motivo);
    // A code left with Enter on (fila, columna), a column that takes one; the cell keeps what it
    // held. The window may refuse it (`rechaza_celda`): the editor opens again with it.
    void codigo_en_numero(int fila, int columna, const QString& codigo);
    // F4 on a column with a picker; the editor is open over the cell.
    void busqueda_pedida(int fila, int columna);
    // Enter on a column that hands the focus on.
    void intro_fin_linea(int columna);
    // F12 on a column that ends line entry (the editor, if open, already written back).
    void fin_lineas(int columna);
    void pista_cambiada(const QString& pista);
    // The editor's text differs from its cell's.
    void editor_cambiado();
    // A line is complete (a new line follows it, or it was repeated): immediate printing.
    void linea_terminada(int fila);
    // Lines were copied, refunded or removed: the totals are out of date.
    void lineas_cambiadas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool tecla_rejilla(QKeyEvent* k);
    bool tecla_editor(QKeyEvent* k);
    // Closes the editor and tells the window; false when the window refused the text. `escaneo`:
    // the code its keys scanned, with Enter.
    bool termina(Motivo motivo, const QString& escaneo = {});
    // The editor open again over (fila, columna) with the text refused there, for correction.
    void reabre(int fila, int columna, const QString& texto);
    // The open editor given `texto`, the caret after it.
    void abre_sobre(const QString& texto);
    // The code scanned by the burst of keys that the Enter stamped `intro` ends, or empty.
    QString escaneado(quint64 intro) const;
    // The code left in the editor's `texto` with Enter, or empty when it holds a number;
    // `escaneo`: the code its last burst scanned.
    QString codigo_escrito(const QString& texto, const QString& escaneo) const;
    // When the key came: as the window system stamped it, or, carrying no time, with no pause
    // after the key before it.
    quint64 instante(const QKeyEvent* k);
    // A key typed into the open editor, for its pace.
    void anota_tecla(const QKeyEvent* k);
    void olvida_ritmo();
    void avanza();
    void pide_cantidad();
    void copia_anterior(bool abono);
    void coloca_editor();
    void cambio_celda(const QModelIndex& actual, const QModelIndex& anterior);
    bool editable(int fila, int c) const;

    ModeloLineas* modelo_;
    QTableView* vista_;
    QLineEdit* editor_;
    bool abierto_ = false;
    bool avanzar_ = false;
    bool cerrado_ = false;
    bool en_dialogo_ = false;
    bool rechazada_ = false;
    bool perdiendo_foco_ = false;  // the editor is being left for another control
    int fila_editor_ = -1;
    int columna_editor_ = -1;
    QString pista_;
    QString texto_abierto_;  // the cell's text the editor opened on; empty when it opened on a key
    // The last burst typed into the open editor: its characters since the last pause and the
    // last key that edits, and when each came.
    std::vector<quint64> ritmo_;
    QString rafaga_;
    bool tras_otras_teclas_ = false;  // the editor got other keys before that burst
    // A code refused and left in the editor; forgotten as soon as the editor's text changes.
    QString codigo_en_vista_;
    quint64 ultima_tecla_ = 0;
    std::function<bool(const QString&)> articulo_conocido_;
};

}  // namespace tpv
