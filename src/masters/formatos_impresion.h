#pragma once
// The print-format designer frmFormatosImpresion (caption "Formatos de Impresión de
// Documentos"): a format's page description above, its elements in three grids, one per band,
// on the pages "Cabecera", "Detalle" and "Pie", on the master-record template. A format and its
// elements are saved, duplicated and deleted together, each in one transaction.
//
// Cells are edited in place: a list for the columns of fixed choices (the data item, alignment,
// font, yes/no, colour), a text box for the others. Enter writes and moves one column right
// (the last column stays), Esc writes nothing, Up and Down write and move one row; an editor
// writes only into the cell it was opened on, however it is left.

#include "masters/ficha_maestra.h"
#include "rules/impresos/formatos_impresion.h"
#include "shell/editor_celda.h"

#include <QTableWidget>
#include <functional>

class QAbstractButton;
class QCheckBox;

namespace tpv {

inline const QString TituloFormatosImpresion = QStringLiteral("Formatos de Impresión de Documentos");

// The elements of one band: one row per element, 13 columns of text.
class RejillaElementos : public QTableWidget {
    Q_OBJECT
public:
    // `oferta` gives the data items the "Campo" list offers at the moment it opens.
    RejillaElementos(Banda banda, std::function<QStringList()> oferta, QWidget* padre = nullptr);

    Banda banda() const { return banda_; }
    QString celda(int fila, int columna) const;
    void pon_celda(int fila, int columna, const QString& texto);
    // The cell texts of every row, in order (an empty band is one row of empty cells).
    QList<QStringList> filas() const;
    // The rows of a stored band; none leaves one empty row. The current cell becomes the first.
    void pon_filas(const QList<QStringList>& filas);
    void limpia() { pon_filas({}); }
    // Receipt mode captions columns 2 and 3 "Columna" and "Linea".
    void modo_ticket(bool ticket);
    // A new empty row directly below the current one, unless the current row has no data item.
    void nueva_linea();
    // The current row goes; the only row is emptied instead.
    void elimina_linea();
    // An open editor writes its value into its cell and closes.
    void cierra_editor();
    QStringList oferta() const { return oferta_(); }
    // Moves the current cell after an editor closed: one column right or one row up or down.
    void tras_editor(int filas, int columnas);
    // Room for every column as wide as it is, so that a window with room enough shows the last.
    QSize sizeHint() const override;

Q_SIGNALS:
    // A cell, an editor's text or a list's choice changed (the window's change rule).
    void cambiado();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    Banda banda_;
    std::function<QStringList()> oferta_;
    bool cargando_ = false;
};

// The floating editors of the element grids: the program's cell editor, with a list over the
// columns of fixed choices.
class EditorElemento : public EditorCelda {
    Q_OBJECT
public:
    explicit EditorElemento(RejillaElementos* rejilla);
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;

    // The entries of the list of a column; empty for a text column.
    QStringList entradas(int columna) const;
    static bool es_lista(int columna);
    static bool es_numero(int columna);

private:
    RejillaElementos* rejilla_;
};

class frmFormatosImpresion : public FicheroMaestro {
    Q_OBJECT
public:
    explicit frmFormatosImpresion(QWidget* padre = nullptr);
    ~frmFormatosImpresion() override;

    RejillaElementos* rejilla(Banda banda) const { return rejillas_[int(banda)]; }
    RejillaElementos* gridCabecera() const { return rejilla(Banda::Cabecera); }
    RejillaElementos* gridDetalle() const { return rejilla(Banda::Detalle); }
    RejillaElementos* gridPie() const { return rejilla(Banda::Pie); }
    QAbstractButton* btnNuevo(Banda banda) const { return nuevos_[int(banda)]; }
    QAbstractButton* btnEliminar(Banda banda) const { return eliminar_[int(banda)]; }
    QComboBox* comFichero() const { return lista(QStringLiteral("comFichero")); }
    QCheckBox* chkTicket() const { return casilla(QStringLiteral("chkTicket")); }
    QCheckBox* chkTamano() const { return casilla(QStringLiteral("chkTamaño")); }
    QCheckBox* chkDetalle() const { return casilla(QStringLiteral("chkDetalle")); }
    // The data items offered on the page on show, for the document type chosen.
    QStringList comCampo() const;

    // The controls follow the document type and the Ticket box: the pages a format of that type
    // prints, the delivery-note detail and description-length boxes, the page-size boxes and
    // the grids' captions. With `mostrando`, as a stored format is shown: boxes that do not apply
    // are emptied too.
    void aplica_estado(bool mostrando);
    // The grids are filled with the elements of the format shown.
    void muestra_elementos();

protected:
    QVariantMap valores_registro() const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cierra_editores();
    bool en_rejilla(QWidget* w) const;

    RejillaElementos* rejillas_[3] = {};
    QAbstractButton* nuevos_[3] = {};
    QAbstractButton* eliminar_[3] = {};
    std::vector<std::unique_ptr<PaginaAnexa>> paginas_;
};

}  // namespace tpv
