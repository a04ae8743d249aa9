#pragma once
// The one list view of the listings, the line reports and the statistics tabs: a report view
// over a `FilasListado`. The rows stay where the listing keeps them (its vector of texts, or its
// source of rows made on demand); the model hands them to the view a page at a time
// (canFetchMore/fetchMore) and asks a row's texts only when the view paints it, so a list of any
// length costs no widget per row and its first screen appears at once. A click on a column title sorts by that column's shown text,
// ascending and descending in turn, with the arrow in its title.

#include "output/lista_impresa.h"
#include "rules/informes/columnas_listado.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

namespace tpv {

inline constexpr int TwipsPorPixel = 15;  // column widths are kept in twips, shown at this scale

class ModeloListado : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanoPagina = 200;

    explicit ModeloListado(QObject* padre = nullptr);

    void pon(FilasListado filas);
    void vacia();
    const QList<ColumnaListado>& columnas() const { return f_.columnas; }
    void pon_columna(int c, const ColumnaListado& col);
    int filas() const { return int(orden_.size()); }  // every row of the list, served or not
    QStringList celdas(int fila) const;                // in the order shown
    QVariant clave(int fila) const;
    // Stable sort by the shown text of the column; the column's arrow becomes 1 (ascending) or
    // 2 (descending) and the others lose theirs.
    void ordena(int columna, Qt::SortOrder orden);
    bool ordenada() const { return ordenada_; }
    // The rows shown as a source of their own, in the order shown (`filas`: rows shown), for the
    // printer; null when the listing keeps its texts in a vector.
    std::shared_ptr<const OrigenFilas> origen_mostrado(const QList<int>& filas) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    void fetchMore(const QModelIndex& padre = {}) override;
    // Hands the view every row not served yet, at once.
    void sirve_todas();

private:
    FilasListado f_;
    std::vector<int> orden_;  // shown row -> row of the listing
    int servidas_ = 0;        // rows handed to the view so far
    bool ordenada_ = false;
};

class VistaListado : public QTreeView {
    Q_OBJECT
public:
    explicit VistaListado(QWidget* padre = nullptr);

    // Replaces columns and rows; the list is unsorted again.
    void pon(FilasListado filas);
    void vacia();
    const QList<ColumnaListado>& columnas() const;
    void pon_columna(int c, const ColumnaListado& col);  // title, width or arrow
    int filas() const;                                   // every row of the list
    QStringList celdas(int fila) const;                  // in the order shown
    QVariant clave(int fila) const;
    QList<int> seleccionadas() const;                    // selected rows, in the order shown
    // As a click on the column's title does, without the toggle: the order is the one given.
    void ordena(int columna, Qt::SortOrder orden);
    bool ordenada() const;
    // The list as the printer and the text export take it: its columns, its font and row
    // height, and every row in the order shown (or only the selected ones).
    ListaImpresa lista_impresa(const QString& titulo, bool solo_seleccion) const;
    ModeloListado* modelo() const { return modelo_; }
    // Selects every row of the list, the pages not served yet included (Ctrl+A).
    void selectAll() override;

Q_SIGNALS:
    void abre(int fila);  // double click or Enter on a row

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pulsa_titulo(int columna);
    void pon_anchos();

    ModeloListado* modelo_;
};

}  // namespace tpv
