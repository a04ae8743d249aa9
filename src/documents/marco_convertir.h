#pragma once
// The frame "Convertir a:" of the document windows that convert the document shown into a later
// type (the sales documents, the purchase orders and delivery notes): the targets list
// `comConvertir` and the button `btnConvertir` beside it, with the help labels `etiAyudaN` above
// them when the window has any. The window fills the targets (rules/operaciones/conversion.h
// `destinos_conversion`) and runs the base's `convierte_registro` from the button.

#include <QStringList>

class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;

namespace tpv {

struct MarcoConvertir {
    QGroupBox* marco = nullptr;
    QComboBox* destinos = nullptr;  // comConvertir
    QPushButton* boton = nullptr;   // btnConvertir
};

// The frame, child of `padre`, its button reading `texto_boton` ("Convertir", "Facturar",
// "Registrar"); one label per text of `ayudas`, in order, above the list.
MarcoConvertir crea_marco_convertir(QWidget* padre, const QString& texto_boton, const QStringList& ayudas = {});

}  // namespace tpv
