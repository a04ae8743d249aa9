#pragma once
// Bulk stock and price maintenance ("frmArticulosMantenimiento"): the description, stock and
// first sale price of many articles at once, listed by a search or a range of one field, the
// price typed with or without IVA.
//
// The list is a model over a query read a page at a time in order of "Referencia" (each page
// starts after the last code read, so no statement stays open between commands and the first
// screen of 100,000 articles costs one page). Saving writes only the rows the operator changed,
// in one transaction, each only if the article is still as it was listed: an article deleted
// meanwhile is reported and never created again; one changed by someone else meanwhile stops
// the save with nothing written and the typed values kept on screen.

#include "rules/busqueda/mantenimiento_articulos.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <array>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace tpv {

class ModeloMantenimiento : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanoPagina = 200;
    enum Columna { Referencia, Descripcion, Stock, Precio, PrecioIVA, NumColumnas };

    explicit ModeloMantenimiento(QObject* padre = nullptr);

    // Replaces the rows by the articles the request picks (`tabla`, `modo` and its fields;
    // "Articulos" whatever `tabla` says) and reads the first page. Throws ErrorTPV for a field
    // the catalogue lacks or a bound that does not suit its field; the list is then empty.
    void lista(const PeticionBusqueda& p);
    // No article: one empty row.
    void vacia();
    int articulos() const { return static_cast<int>(filas_.size()); }

    QString texto(int fila, int columna) const;
    // Writes what was typed into a cell in the column's own form and, for a price, the other
    // price of the row. False when the cell cannot be edited or its text stays the same.
    bool escribe(int fila, int columna, const QString& texto);
    bool cambiada(int fila) const;
    bool hay_cambios() const;

    using Resultado = ResultadoMantenimiento;
    // Writes the changed rows in one transaction. With any article changed meanwhile nothing is
    // written and the rows keep their marks; otherwise the marks are cleared. Throws ErrorTPV on
    // a database failure, with nothing written.
    Resultado guarda();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre = {}) const override;
    void fetchMore(const QModelIndex& padre = {}) override;

private:
    // A row as read; its texts are made when first asked for (the view asks for the rows it
    // shows, so a page costs its reading, not the formatting of every cell).
    struct Fila {
        QString referencia;
        QVariant descripcion, stock, pvp;  // as read, to tell a change made meanwhile
        QVariant iva;                      // rate of the article's tax type; null when it has none
        bool cambiada = false;
        mutable std::array<QString, NumColumnas> textos;
        mutable bool escrita = false;
    };
    const std::array<QString, NumColumnas>& textos(const Fila& f) const;
    struct Valores {
        QVariant descripcion, stock, pvp;
    };
    // The values a save of the row stores.
    Valores nuevos(const Fila& f) const;
    void lee_pagina();
    void calcula_con_iva(const Fila& f) const;
    void calcula_sin_iva(Fila& f) const;

    std::vector<Fila> filas_;
    ListadoMantenimiento listado_;
    bool quedan_ = false;   // more pages to read
};

// The grid: an open edit box can be written into its cell from outside (a save with the box
// still open stores what was typed last).
class RejillaMantenimiento : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void confirma_edicion();
};

class frmArticulosMantenimiento : public QDialog {
    Q_OBJECT
public:
    explicit frmArticulosMantenimiento(QWidget* padre = nullptr);
    ~frmArticulosMantenimiento() override;

    void limpia_pestana_general();
    void limpia_todo() { limpia_pestana_general(); }

    // The commands, as the keys and buttons run them.
    void actualiza_lista();
    void limpia_lista();
    void guarda_registro();
    void cancela_registro();
    void salir();

    bool Modificado() const { return modificado_; }
    ModeloMantenimiento* modelo() const { return modelo_; }
    RejillaMantenimiento* rejilla() const { return rejilla_; }
    QAction* boton(const QString& clave) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void inhabilita_guardar();
    void marca_modificado();
    // The exit question; true when the window is to stay as it is.
    bool pregunta_guardar();
    void elige_modo();
    bool tecla_ventana(QKeyEvent* k);
    void en_foco(QObject* objeto);
    PeticionBusqueda peticion() const;

    ModeloMantenimiento* modelo_ = nullptr;
    RejillaMantenimiento* rejilla_ = nullptr;
    QRadioButton* optTodos_ = nullptr;
    QRadioButton* optSeleccion_ = nullptr;
    QRadioButton* optBusqueda_ = nullptr;
    QRadioButton* optBusEmpieza_ = nullptr;
    QRadioButton* optBusContiene_ = nullptr;
    QRadioButton* optBusTermina_ = nullptr;
    QGroupBox* frameSeleccion_ = nullptr;
    QGroupBox* frameBusqueda_ = nullptr;
    QComboBox* comCampoSeleccion_ = nullptr;
    QComboBox* comCampoBusqueda_ = nullptr;
    QLineEdit* desde_ = nullptr;
    QLineEdit* hasta_ = nullptr;
    QLineEdit* texBusqueda_ = nullptr;
    QToolBar* toolFichero_ = nullptr;
    QToolBar* toolLista_ = nullptr;
    bool modificado_ = false;
};

inline const QString PreguntaMantenimiento =
    QStringLiteral("Los artículos actuales han sufrido modificaciones. ¿Desea guardar los cambios?");

}  // namespace tpv
