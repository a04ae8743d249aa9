#pragma once
// What every sales window with a customer header shares, as one description: the header boxes 0
// to 22 on the tabs "Datos &Generales", "Datos &Comerciales" and "Datos de &Envío", the
// commission base and carriage lists, the customer, agent and payment-method name labels, the
// totals labels, the total and commission in the other currency, the invoice's line columns, the
// toolbar and keys with their hints in the type's words. The invoice and note window
// (descripcion_factura.cpp) and the quotes, pro formas, orders and delivery notes window
// (descripcion_documentos_venta.cpp) complete it with their own fourth tab, boxes, lists and
// store.

#include "documents/descripcion_documento.h"

namespace tpv {

// Places in the sales header's tabs (in that order) and its totals panel.
namespace lugar_venta {
enum Pestana : int { Generales, Comerciales, Envio, Cuarta };

inline LugarDocumento en(int pestana, int fila, int columna, int columnas = 1)
{
    return {ZonaDocumento::Cabecera, fila, columna, columnas, pestana};
}

inline LugarDocumento totales(int fila, int columna, int columnas = 1)
{
    return {ZonaDocumento::Totales, fila, columna, columnas};
}

// Made by the base, placed by the window among its extras.
inline LugarDocumento aparte(int pestana)
{
    return {ZonaDocumento::Cabecera, 0, 0, 0, pestana};
}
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
// VentanaVenta (documents/ventana_venta.h), whose line buttons the line commands ask.
DescripcionDocumento descripcion_venta(const QString& ventana, const DatosVenta& datos);

}  // namespace tpv
