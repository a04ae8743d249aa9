#pragma once
// The lines of a document on screen: one row of texts per line, the columns of the window's
// policy. The model always holds at least one row; a row whose code and description are empty
// is an empty line waiting to be filled. The texts are what the grid shows; the window writes
// the stored lines from them and the totals read them.

#include "documents/columnas_lineas.h"

#include <QAbstractTableModel>
#include <QStringList>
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

    QString texto(int fila, int columna) const;
    void pon_texto(int fila, int columna, const QString& texto);
    // True when the line has neither code nor description.
    bool vacia(int fila) const;

    // An empty line at `fila` (0 to the count); the lines from there move down one.
    void inserta_linea(int fila);
    // Removes the line; the last one left is emptied instead.
    void elimina_linea(int fila);
    // Every column of `origen` into `destino`.
    void copia_linea(int origen, int destino);
    // One empty line.
    void vacia_todo();

private:
    PoliticaLineas politica_;
    std::vector<QStringList> filas_;
};

}  // namespace tpv
