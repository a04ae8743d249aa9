#pragma once
// The article window frmArticulos (caption "Artículos"): the description of
// descripcion_articulos.h on the master-record template, with what only articles have: the code
// drawn as a Code 39 barcode in `picBarras`, the price adjustment from the last purchase price
// and a margin (`comPVP`, "&Ajustar Precio"), and the buttons that open the article's own
// windows by their registry names:
//   "&Tallas y Colores"         -> "frmArticulosTallas"
//   "Co&mposición"              -> "frmArticulosCompuestos" (only while "Comp&uesto" is ticked)
//   "&Otros Códigos de Barras"  -> "frmArticulosCodigoBarras"
// Each is opened modally for the code and description in the boxes at the moment of the click
// (also for an article being added), with these members written first:
//   `ArticuloPadre`    (QString) the text of the code box;
//   `DescripcionPadre` (QString) the text of the description box;
//   `VentanaArticulo`  (QObject*) this window, for hand-backs written on it.
// What comes back, taken when the window closes and stored only when the article is saved:
//   the global `vp().StockTallas`, set by each save of the sizes window: the total of the
//   stored sizes and colours, put into "Stock";
//   `ActualizaPVP1` .. `ActualizaPVP9` (QString, written on this window or a property of the
//   components window): a new price n as displayed text, put into the box of price n.
// An empty text means nothing pending. A window that is not registered is reported.

#include "masters/descripcion_articulos.h"
#include "masters/ficha_maestra.h"

#include <QPixmap>
#include <QSize>

class QComboBox;
class QLabel;
class QPushButton;

namespace tpv {

inline const QString VentanaTallas = QStringLiteral("frmArticulosTallas");
inline const QString VentanaCompuestos = QStringLiteral("frmArticulosCompuestos");
inline const QString VentanaCodigosBarras = QStringLiteral("frmArticulosCodigoBarras");

// The Code 39 barcode of the text in a picture of that size: black bars on white from the left
// edge over the full height, quiet zones included; all white when the text holds lower case or a
// character Code 39 cannot encode, or does not fit the picture.
QPixmap dibuja_codigo_barras(const QString& texto, QSize tamano);

class frmArticulos : public FicheroMaestro {
    Q_OBJECT
    Q_PROPERTY(QString ActualizaPVP1 READ ActualizaPVP1 WRITE setActualizaPVP1)
    Q_PROPERTY(QString ActualizaPVP2 READ ActualizaPVP2 WRITE setActualizaPVP2)
    Q_PROPERTY(QString ActualizaPVP3 READ ActualizaPVP3 WRITE setActualizaPVP3)
    Q_PROPERTY(QString ActualizaPVP4 READ ActualizaPVP4 WRITE setActualizaPVP4)
    Q_PROPERTY(QString ActualizaPVP5 READ ActualizaPVP5 WRITE setActualizaPVP5)
    Q_PROPERTY(QString ActualizaPVP6 READ ActualizaPVP6 WRITE setActualizaPVP6)
    Q_PROPERTY(QString ActualizaPVP7 READ ActualizaPVP7 WRITE setActualizaPVP7)
    Q_PROPERTY(QString ActualizaPVP8 READ ActualizaPVP8 WRITE setActualizaPVP8)
    Q_PROPERTY(QString ActualizaPVP9 READ ActualizaPVP9 WRITE setActualizaPVP9)

public:
    explicit frmArticulos(QWidget* padre = nullptr);

    // Prices handed back by the components window (see above).
    QString ActualizaPVP1() const { return actualiza_[1]; }
    void setActualizaPVP1(const QString& v) { actualiza_[1] = v; }
    QString ActualizaPVP2() const { return actualiza_[2]; }
    void setActualizaPVP2(const QString& v) { actualiza_[2] = v; }
    QString ActualizaPVP3() const { return actualiza_[3]; }
    void setActualizaPVP3(const QString& v) { actualiza_[3] = v; }
    QString ActualizaPVP4() const { return actualiza_[4]; }
    void setActualizaPVP4(const QString& v) { actualiza_[4] = v; }
    QString ActualizaPVP5() const { return actualiza_[5]; }
    void setActualizaPVP5(const QString& v) { actualiza_[5] = v; }
    QString ActualizaPVP6() const { return actualiza_[6]; }
    void setActualizaPVP6(const QString& v) { actualiza_[6] = v; }
    QString ActualizaPVP7() const { return actualiza_[7]; }
    void setActualizaPVP7(const QString& v) { actualiza_[7] = v; }
    QString ActualizaPVP8() const { return actualiza_[8]; }
    void setActualizaPVP8(const QString& v) { actualiza_[8] = v; }
    QString ActualizaPVP9() const { return actualiza_[9]; }
    void setActualizaPVP9(const QString& v) { actualiza_[9] = v; }

    // The barcode's label, its picture brought up to the code shown (it is drawn when painted).
    QLabel* picBarras() const;
    QComboBox* comPVP() const { return comPVP_; }
    QPushButton* btnAjustar() const { return btnAjustar_; }
    QPushButton* btnTallas() const { return btnTallas_; }
    QPushButton* btnComposicion() const { return btnComposicion_; }
    QPushButton* btnOtros() const { return btnOtros_; }

    // "&Ajustar Precio": the price chosen in `comPVP` from the last purchase price and its margin.
    void ajusta_precio();
    // Opens one of the article's own windows (see above); false when it is not registered.
    bool abre_ventana_articulo(const QString& nombre);

private:
    void dibuja_barras();
    void pon_barras() const;
    void descripcion_cambiada(const QString& nueva);
    void recoge_devoluciones(QObject* ventana);

    QLabel* picBarras_ = nullptr;
    mutable bool barrasPendientes_ = false;  // the code changed since the picture was drawn
    QComboBox* comPVP_ = nullptr;
    QPushButton* btnAjustar_ = nullptr;
    QPushButton* btnTallas_ = nullptr;
    QPushButton* btnComposicion_ = nullptr;
    QPushButton* btnOtros_ = nullptr;
    QString actualiza_[10];
    QString descripcionAnterior_;
};

}  // namespace tpv
