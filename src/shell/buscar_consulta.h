#pragma once
// The search window's list: its captions, and the list model that runs the listing built in
// rules/busqueda/consulta_busqueda.h.
//
// The model reads the result a page at a time (canFetchMore/fetchMore) and formats a row's
// texts only when they are asked for, so the first screen of a table of any size appears at once.
// Sorting by a column runs the same listing again ordered by that column.

#include "rules/busqueda/consulta_busqueda.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace tpv {

// ---------------------------------------------------------------- captions

struct DisposicionBusqueda {
    QList<ColumnaLista> columnas;
    int ensanche = 0;  // fifteenths of a pixel the window and the list grow by
    QString titulo;    // "Buscar " + t
    QString todos;     // "&Todos los " + t or "&Todas las " + t
    QString seleccion; // "&Selección de " + t
    QString busqueda;  // "&Búsqueda de " + t
};

DisposicionBusqueda disposicion_busqueda(const QString& tabla, const QString& campo1, const QString& campo2);

// ---------------------------------------------------------------- the model

class ModeloBusqueda : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TamanoPagina = FilasPaginaBusqueda;

    explicit ModeloBusqueda(QObject* padre = nullptr);
    ~ModeloBusqueda() override;

    // Columns and check boxes; empties the list.
    void prepara(const QList<ColumnaLista>& columnas, bool seleccionMultiple);
    // Replaces the rows by a new listing in the list's own order (the first column ascending).
    // A failure is reported with the common error box; the rows read before it stay, and no
    // "[Ninguno]" row is added. An empty result gives the single row "[Ninguno]".
    bool lista(const PeticionBusqueda& p);
    // The last listing again, ordered by that column.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;
    // Ends the reading (the query is let go); the rows read stay.
    void termina();
    void vacia();

    QString texto(int fila, int columna) const;
    bool marcada(int fila) const;
    void marca(int fila, bool marcada);
    // The first-column texts of the ticked rows, in list order.
    QStringList marcadas() const;
    bool es_ninguno() const { return ninguno_; }
    bool leyendo() const { return consulta_ != nullptr; }
    // True when the last listing walked the index of its order within its budget (see
    // `ConsultaBusqueda::presupuesto`); false when it read the table in its own order or had no
    // choice to make.
    bool recorrio_indice() const { return recorrio_indice_; }
    // The listing last run, as it was built (its SQL and values).
    const ConsultaBusqueda& consulta() const { return plan_; }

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
        QVariantList valores;
        mutable QStringList textos;
        mutable bool escrita = false;
        bool marcada = false;
    };
    const QStringList& textos(const Fila& f) const;
    bool ejecuta(int orden, bool descendente, bool conservaMarcas);
    void lee_pagina();

    QList<ColumnaLista> columnas_;
    bool multiple_ = false;
    std::vector<Fila> filas_;
    QStringList pendientes_;  // ticked codes carried over a new order, not read again yet
    bool ninguno_ = false;
    PeticionBusqueda peticion_;
    bool hay_peticion_ = false;
    std::unique_ptr<OrigenBusqueda> origen_;
    std::unique_ptr<LecturaBusqueda> consulta_;
    ConsultaBusqueda plan_;
    bool recorrio_indice_ = false;
};

}  // namespace tpv
