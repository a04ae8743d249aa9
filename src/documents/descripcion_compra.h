#pragma once
// What both purchase windows share, as one description: the party description
// (descripcion_tercero.h) on the supplier's side: the number, date, supplier's own number,
// supplier and remarks on "Datos &Generales"; the payment method, carrier and carriage on "Datos
// &Comerciales"; the third tab the window gives; the toolbar with "etiquetas" (Ctrl+T) after
// "imprimir"; the purchase line columns; hints in the type's words. The documents window
// (descripcion_documentos_compra.cpp) and the invoices and notes window complete it with their
// third tab, their marks and their store.

#include "documents/descripcion_tercero.h"

namespace tpv {

// Places in the purchase header's tabs (in that order) and its totals panel.
namespace lugar_compra {
enum Pestana : int { Generales, Comerciales, Tercera };
using lugar_tercero::aparte;
using lugar_tercero::en;
using lugar_tercero::totales;
}  // namespace lugar_compra

// What a purchase type gives the shared description.
struct DatosCompra {
    QString tipo;  // the type's name: the window's caption and `NombreDocumento`
    // The words of its messages; the singular is the type's (`singular_documento`).
    TextosDocumento textos = {};
    QString rotulo_numero;     // the number box's caption: "Nº Factura:", "Numero:"
    QString rotulo_su_numero;  // box 3's caption: "Su Num. Factura:"
    QString campo_su_numero;   // box 3's header field: "Su Factura"
    PestanaDocumento tercera;  // the third tab: the payments, the tools
};

// The shared description of a purchase window of window name `ventana`; its class derives from
// VentanaCompra (documents/ventana_compra.h).
DescripcionDocumento descripcion_compra(const QString& ventana, const DatosCompra& datos);

}  // namespace tpv
