#pragma once
// The three grid windows of one article, opened by the article window by registry name:
//  - "frmArticulosTallas": sizes and colours ("Articulos por Tallas"); each save hands the total
//    stock of the stored lines to the article window through `vp().StockTallas`;
//  - "frmArticulosCodigoBarras": extra barcodes ("Articulos por Codigos de Barras");
//  - "frmArticulosCompuestos": components ("Articulos Compuestos"), with line amounts and the
//    total in both currencies; "&Ajustar Precio" writes the total into the property
//    "ActualizaPVP1".."ActualizaPVP9" of `VentanaArticulo` (or of the parent window when that
//    member is not set). A component's code is looked up when it is committed with Enter and
//    whenever it changed, however it was committed; Enter on a code taken goes on to its
//    quantity. A component that is the composite itself or contains it is refused.
// The opener writes `ArticuloPadre` and `DescripcionPadre` (and `VentanaArticulo`) and shows
// the window modally through the dialog service.

#include "masters/rejilla_articulo.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLabel;

class QTimer;

namespace tpv {

class frmArticulosTallas : public RejillaArticulo {
    Q_OBJECT
public:
    explicit frmArticulosTallas(QWidget* padre = nullptr);
    QLabel* etiSuma() const { return suma_; }
    void calcula_totales();

protected:
    void celda_editada(int linea, int columna, bool con_intro, bool cambiada) override;
    void lineas_mostradas() override { calcula_totales(); }
    void lineas_cambiadas() override { calcula_totales(); }
    void lineas_guardadas() override;

private:
    QLabel* suma_ = nullptr;
};

class frmArticulosCodigoBarras : public RejillaArticulo {
    Q_OBJECT
public:
    explicit frmArticulosCodigoBarras(QWidget* padre = nullptr);
};

class frmArticulosCompuestos : public RejillaArticulo {
    Q_OBJECT
    Q_PROPERTY(QObject* VentanaArticulo READ ventana_articulo WRITE pon_ventana_articulo)
public:
    explicit frmArticulosCompuestos(QWidget* padre = nullptr);

    QObject* ventana_articulo() const { return articulo_; }
    void pon_ventana_articulo(QObject* v) { articulo_ = v; }

    // Looks the code of a line up: description, quantity 1 when empty, the article's "PVP 1".
    // False (with a beep) for a code that is not an article, and with a message for one that
    // would make the composition circular (the code is then taken out of the line). The current
    // cell stays where it is.
    bool carga_componente(int linea, const QString& codigo);
    void calcula_totales();
    // F4 on the code column: the article search, several codes at once when ticked.
    void busca_componentes();
    // F9: the quantity prompt.
    void pide_cantidad();
    // "&Ajustar Precio".
    void ajusta_precio();

    QLabel* etiTotal() const { return total_; }
    QLabel* etiEuro() const { return euro_; }
    QComboBox* comPVP() const { return pvp_; }
    // The hint timer of the code column: running while that column is current.
    QTimer* timerBuscar() const { return timerBuscar_; }

protected:
    void celda_editada(int linea, int columna, bool con_intro, bool cambiada) override;
    void tras_intro() override;
    bool tecla_edicion(QKeyEvent* e, QLineEdit* editor) override;
    bool tecla_rejilla(QKeyEvent* e) override;
    void lineas_mostradas() override;
    void lineas_cambiadas() override { calcula_totales(); }
    bool lineas_validas() override;

private:
    QString texto_ciclo(const QStringList& codigos) const;

    QPointer<QObject> articulo_;
    QLabel* total_ = nullptr;
    QLabel* euro_ = nullptr;
    QLabel* moneda_ = nullptr;
    QComboBox* pvp_ = nullptr;
    QTimer* timerBuscar_ = nullptr;
    bool referenciaAceptada_ = false;  // the code committed last was looked up and taken
};

}  // namespace tpv
