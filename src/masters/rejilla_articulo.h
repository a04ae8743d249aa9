#pragma once
// The per-article grid editor: a modal window that edits the rows one article owns in a table
// ("Articulo" + "Linea" + the columns' fields) as lines of a grid. The lines are read in "Linea"
// order; a save rewrites every row of the article in one transaction, one row per line that
// holds text in column 0 or 1, "Linea" being the line's number in the grid.
//
// The opener writes `ArticuloPadre` and `DescripcionPadre` (Qt properties, so the window
// registry sets them by name) and shows the window modally through the dialog service; the
// window reads its lines when it is first shown (or on `carga()`).
//
// A change of a cell's text, and deleting a line, mark the window changed. The exit question
// answered Cancel keeps the window open with its changes; closing by the close box asks nothing.

#include <QDialog>
#include <QString>
#include <QVariant>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolBar;
class QAction;
class QKeyEvent;
class QLineEdit;
class QVBoxLayout;

namespace tpv {

// What one column holds and how a typed text is written into its cell.
struct ColumnaRejilla {
    enum class Tipo {
        Texto,     // as typed
        Cantidad,  // a number shown with the company's quantity decimals
        Importe,   // an amount of the principal currency
        Numero,    // a number kept as typed; stored values shown in general number form
        Calculada, // shown only, never edited nor stored
    };
    QString titulo;
    QString campo;  // field of the table ("" for a computed column)
    Tipo tipo = Tipo::Texto;
    int longitud = 0;  // maximum length of the typed text
    int ancho = 1000;  // width in fifteenths of a pixel (shell/medidas.h)
    int cifras = 0;    // digits the column shows whole however narrow `ancho` is (codes)
};

struct DescripcionRejilla {
    QString tabla;
    QString titulo;            // caption until the lines are shown
    QString prefijo;           // caption prefix before "code - description"
    QString titulo_rejilla;    // title above the grid
    QString pregunta_salir;    // the exit question
    QString nombre;            // noun of the toolbar hints ("articulo ")
    std::vector<ColumnaRejilla> columnas;
};

class RejillaArticulo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString ArticuloPadre MEMBER ArticuloPadre)
    Q_PROPERTY(QString DescripcionPadre MEMBER DescripcionPadre)

public:
    explicit RejillaArticulo(DescripcionRejilla descripcion, QWidget* padre = nullptr);

    QString ArticuloPadre;
    QString DescripcionPadre;

    // Reads the article's lines (done once when the window is first shown).
    void carga();
    void muestra_registro();
    // Writes the lines when changed; false when nothing could be stored (the window keeps them).
    bool guarda_registro();
    void cancela_registro();
    void salir();
    // The exit question; true when the window is to stay open.
    bool pregunta_guardar();
    void nuevo_articulo();
    void eliminar_articulo();

    bool Modificado() const { return modificado_; }
    const DescripcionRejilla& descripcion() const { return d_; }

    // ---- the grid, for the windows built on this one and for tests
    QTableView* rejilla() const { return vista_; }
    QStandardItemModel* modelo() const { return modelo_; }
    int lineas() const;
    QString celda(int linea, int columna) const;  // linea from 0
    // Writes a cell as the operator's edit would (formatted by the column's kind, marking the
    // window changed when the text differs) and runs the window's reaction to the edit.
    void edita_celda(int linea, int columna, const QString& texto, bool con_intro = false);
    QPushButton* boton_nuevo() const { return btnNuevo_; }
    QPushButton* boton_eliminar() const { return btnEliminar_; }
    QAction* accion(const QString& clave) const;
    // The hint of a toolbar button as the status bar shows it.
    QString pista_boton(const QString& clave) const;
    QLabel* etiqueta_nombre(int indice) const;  // 0 code, 1 description

    // The text a typed value takes in the cell of that column.
    static QString texto_celda(const ColumnaRejilla& columna, const QString& tecleado);
    // The text a stored value shows in the cell of that column.
    static QString texto_guardado(const ColumnaRejilla& columna, const QVariant& valor);

    // ---- the edit box's moves (called by the grid's cell editor)
    // Enter committed the cell: the next column, or the new-line button after the last one.
    virtual void tras_intro();
    // Up or Down committed the cell: one line up or down, staying at either end.
    void mueve_linea(int paso);
    // A key in the open edit box, before its own handling; true when consumed.
    virtual bool tecla_edicion(QKeyEvent* e, QLineEdit* editor);
    // The window's own keys (save, cancel, exit, insert and delete a line); true when consumed.
    bool tecla_ventana(QKeyEvent* e);
    // Writes an open edit box into its cell and closes it.
    void confirma_edicion();

protected:
    // A cell was written by the operator (`con_intro`: committed with Enter; `cambiada`: its text
    // is not what the cell held).
    virtual void celda_editada(int linea, int columna, bool con_intro, bool cambiada);
    // The lines were shown again (totals).
    virtual void lineas_mostradas() {}
    // Checks the lines before a save; false refuses the save (the window has told the operator).
    virtual bool lineas_validas() { return true; }
    // After a save, once the stored lines are shown again.
    virtual void lineas_guardadas() {}
    // A line was deleted.
    virtual void lineas_cambiadas() {}
    // A key on the grid itself (no edit box open), before its own handling; true when consumed.
    virtual bool tecla_rejilla(QKeyEvent* e);
    // The value stored from a cell of a number column.
    static QVariant valor_guardado(const ColumnaRejilla& columna, const QString& texto);

    void pon_celda(int linea, int columna, const QString& texto);  // no change mark, no reaction
    void marca_modificado();
    void inserta_linea_vacia(int debajo_de);  // an empty line below that one, made current
    int linea_actual() const;
    void pon_actual(int linea, int columna);
    QVBoxLayout* zona_inferior() const;  // below the grid, for a window's own controls

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool colocada_ = false;  // placed when first shown
    bool hay_texto(int linea) const;
    void pinta_botones();
    // The grid asks for room for all its columns as they are now.
    void ajusta_ancho_rejilla();
    void limpia_rejilla();

    DescripcionRejilla d_;
    QToolBar* barra_ = nullptr;
    QLabel* etiCodigo_ = nullptr;
    QLabel* etiDescripcion_ = nullptr;
    QTableView* vista_ = nullptr;
    QStandardItemModel* modelo_ = nullptr;
    QPushButton* btnNuevo_ = nullptr;
    QPushButton* btnEliminar_ = nullptr;
    QVBoxLayout* inferior_ = nullptr;
    bool modificado_ = false;
    bool cargada_ = false;
    bool rellenando_ = false;
};

}  // namespace tpv
