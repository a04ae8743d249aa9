#pragma once
// What every sales window with a customer header shares, as one description: the party
// description (descripcion_tercero.h) on the customer's side: the header boxes 0 to 22 on the
// tabs "Datos &Generales", "Datos &Comerciales" and "Datos de &Envío", the agent, commission and
// shipping boxes, the commission base list, the agent's name label, the commission and its
// amount in the other currency, the invoice's line columns. The invoice and note window
// (descripcion_factura.cpp) and the quotes, pro formas, orders and delivery notes window
// (descripcion_documentos_venta.cpp) complete it with their own fourth tab, boxes, lists and
// store.

#include "documents/descripcion_tercero.h"

namespace tpv {

// Places in the sales header's tabs (in that order) and its totals panel.
namespace lugar_venta {
enum Pestana : int { Generales, Comerciales, Envio, Cuarta };
using lugar_tercero::aparte;
using lugar_tercero::en;
using lugar_tercero::totales;
}  // namespace lugar_venta

// What a sales type gives the shared description.
struct DatosVenta {
    QString tipo;      // the type's name: the window's caption and `NombreDocumento`
    QString singular;  // "Factura de Venta"
    TextosDocumento textos;
    QString rotulo_numero;  // the number box's caption: "Nº Factura:", "Numero:"
    PestanaDocumento cuarta;  // the fourth tab: the receipts, the tools
};

// The shared description of a sales window of window name `ventana`; its class derives from
// VentanaVenta (documents/ventana_venta.h).
DescripcionDocumento descripcion_venta(const QString& ventana, const DatosVenta& datos);

}  // namespace tpv
