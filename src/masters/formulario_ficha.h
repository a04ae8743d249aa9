#pragma once
// The form of a record window, built from its description (descripcion_ficha.h): the code and
// the name above the pages, the pages with their frames of label / control pairs, and every
// control with what stands beside it (search button and name label of a look-up, up-down,
// suffix, picture buttons, converted amount). It shows a stored value in a control and reads
// a control back as the value to store, empties, enables and disables the record's controls
// together, fills the lists and keeps the keyboard order. What the controls do when the
// operator acts on them is the window's (ficha_maestra.h): the form tells it through
// `AvisosFormulario`.

#include "masters/descripcion_ficha.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tpv {

// A number typed in a record field, read in double precision: a lone "-" is 0 and a leading
// "--" is dropped, as the entry of every number field reads it.
double lee_numero(const QString& texto);

// The text without the control characters a field cannot hold: every C0 control and DEL; a
// field of several lines keeps its tabs and line breaks.
QString sin_controles(const QString& texto, bool variasLineas);

// What the form's controls report to the window they stand on, and what the form asks of it.
class AvisosFormulario {
public:
    // The operator (or the program) changed an entry field, a list or a box.
    virtual void campo_cambiado(int indice) = 0;
    // The operator edited the text of a one-line entry field (typed, pasted, dropped).
    virtual void campo_tecleado(int indice) = 0;
    virtual void lista_cambiada(const QString& nombre) = 0;
    virtual void casilla_cambiada(const QString& nombre) = 0;
    // The buttons beside a field: search its table, choose a picture, open the picture.
    virtual void busqueda_campo(int indice) = 0;
    virtual void elige_imagen(int indice) = 0;
    virtual void abre_imagen(int indice) = 0;
    // True while the window itself fills the fields (a stored text is shown as it is).
    virtual bool rellenando() const = 0;
    // A number field's text in its display form, as its column keeps the value.
    virtual QString forma_numero(const ControlFicha& c, const QVariant& valor) const = 0;

protected:
    ~AvisosFormulario() = default;
};

class FormularioFicha {
public:
    // The controls are made on `ventana`, and report to `avisos`.
    FormularioFicha(QWidget& ventana, AvisosFormulario& avisos, const DescripcionFicha& descripcion);

    // Builds the header and the pages into `raiz`, the window's layout.
    void construye(QVBoxLayout* raiz);

    // ---- controls
    QWidget* campo(int indice) const { return campos_.value(indice); }
    QLabel* etiqueta(int indice) const { return etiquetas_.value(indice); }
    QLabel* nombre(int indice) const { return nombres_.value(indice); }
    QAbstractButton* buscar(int indice) const { return buscar_.value(indice); }
    QAbstractButton* abrir(int indice) const { return abrir_.value(indice); }
    QAbstractButton* editar(int indice) const { return editar_.value(indice); }
    QComboBox* lista(const QString& nombre) const { return listas_.value(nombre); }
    QCheckBox* casilla(const QString& nombre) const { return casillas_.value(nombre); }
    QLabel* euro(int indice) const { return euros_.value(indice); }
    QLabel* pic_euro(int indice) const { return picEuro_.value(indice); }
    QLabel* pic_pts(int indice) const { return picPts_.value(indice); }
    QLabel* imagen() const { return imagen_; }
    QTabWidget* paginas() const { return paginas_; }
    QComboBox* documentos() const { return documentos_; }
    const QList<QAbstractButton*>& flechas() const { return flechas_; }
    const QHash<int, QWidget*>& campos() const { return campos_; }
    const QHash<int, QLabel*>& etiquetas() const { return etiquetas_; }
    const QHash<int, QLabel*>& nombres() const { return nombres_; }
    const QHash<int, QLabel*>& euros() const { return euros_; }
    // The entry field's index of a widget; -1 when it is none.
    int indice_de(const QWidget* w) const;
    // The widget of a control of the description.
    QWidget* control(const ControlFicha& c) const;

    // ---- values
    QString texto(int indice) const;
    void pon_texto(int indice, const QString& texto);
    // A stored value shown in its control; a look-up shows the name of its code too.
    void muestra(const ControlFicha& c, const QVariant& valor);
    // The value to store; an invalid QVariant when the control writes nothing (a date that is
    // no date, a list showing no entry for no stored value).
    QVariant valor(const ControlFicha& c) const;
    // Every control emptied: texts, names, lists at their default entry, boxes unticked.
    void limpia();
    // The texts of a new record (`nuevo`) and, with `listas`, the lists' default entries.
    void pon_presets(bool listas);
    // Every list filled again from its entries (fixed, computed or read from its table).
    void rellena_listas();
    // The entries a list holds now.
    QList<EntradaLista> entradas(const QString& lista) const { return entradas_.value(lista); }
    // A choice made on screen replaces a stored value of no entry.
    void olvida_original(const QString& lista) { valorOriginal_.remove(lista); }
    // The record's controls enabled or disabled together (what keeps its own state aside).
    void habilita(bool si);
    // The fields that depend on a check box follow it: enabled while it is ticked, and
    // emptied when it is not ticked and `vaciar`.
    void sigue_casilla(const QString& casilla, bool vaciar);

    // ---- keyboard
    // The record's controls in keyboard order (the description's order).
    QList<QWidget*> orden_teclado() const;
    // The page of a control of the record; -1 above the pages or not one of them.
    int pagina_de(QWidget* control) const;

private:
    QWidget* construye_control(const ControlFicha& c, QWidget* padre);
    QWidget* construye_editor(const ControlFicha& c, QWidget* celda);
    void construye_pagina(int pagina, QWidget* hoja);

    QWidget& v_;
    AvisosFormulario& avisos_;
    const DescripcionFicha& d_;
    QTabWidget* paginas_ = nullptr;
    QHash<int, QWidget*> campos_;
    QHash<int, QLabel*> etiquetas_;
    QHash<int, QLabel*> nombres_;
    QHash<int, QAbstractButton*> buscar_;
    QHash<int, QAbstractButton*> abrir_;
    QHash<int, QAbstractButton*> editar_;
    QHash<int, QLabel*> euros_;
    QHash<int, QLabel*> picEuro_;
    QHash<int, QLabel*> picPts_;
    QHash<QString, QComboBox*> listas_;
    QHash<QString, QCheckBox*> casillas_;
    QHash<QString, QList<EntradaLista>> entradas_;
    QHash<QString, QString> valorOriginal_;  // a list's stored value that matches no entry
    QList<QAbstractButton*> flechas_;
    QComboBox* documentos_ = nullptr;
    QLabel* imagen_ = nullptr;
    bool limpiando_ = false;  // a field of several lines is losing its control characters
};

}  // namespace tpv
