#pragma once
// What every document window with a party header shares, as one description: the number, date,
// party, remarks, payment method and carrier boxes, the prompt-payment, expenses and carriage
// boxes of the totals panel, the carriage list ("Debidos"/"Pagados"), the currency, party and
// payment-method name labels, the totals labels and the total in the other currency, the line
// columns the side gives, the toolbar and keys with their hints in the type's words. The sales
// description (descripcion_venta.h) and the purchase one (descripcion_compra.h) complete it with
// their own boxes, lists, tabs and store; a window completes those.

#include "documents/descripcion_documento.h"

namespace tpv {

// Places in a party header's tabs and its totals panel.
namespace lugar_tercero {
// The first tab of every party header.
constexpr int Generales = 0;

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
}  // namespace lugar_tercero

// What a side and its type give the shared description.
struct DatosTercero {
    QString tipo;      // the type's name: the window's caption and `NombreDocumento`
    QString singular;  // "Factura de Venta"
    TextosDocumento textos;
    QString rotulo_numero;  // the number box's caption: "Nº Factura:", "Numero:"
    std::vector<PestanaDocumento> pestanas;  // the header's tabs, "Datos &Generales" first
    // The party box (4) and its look-up.
    QString rotulo_tercero;  // "Cliente:"
    QString campo_tercero;   // the header's field: "Cliente"
    QString tabla_tercero;   // "Clientes"
    QString pista_tercero;   // "  F4 Buscar Cliente "
    // Where the side puts the payment method (its name beside it), the carrier and the carriage.
    LugarDocumento lugar_forma_pago;
    LugarDocumento lugar_transportista;
    LugarDocumento lugar_portes;
    // The line grid's columns, of the same places on both sides.
    std::function<PoliticaLineas(VentanaDocumento&)> columnas;
};

// The shared description of a party window of window name `ventana`; its class derives from
// VentanaTercero (documents/ventana_tercero.h), whose line buttons the line commands ask.
DescripcionDocumento descripcion_tercero(const QString& ventana, const DatosTercero& datos);

// The side's boxes, lists and labels added to the shared ones, every list kept in the order of
// their indexes (the order the window builds them, and tabs through them, in).
void completa_descripcion(DescripcionDocumento& d, std::vector<CasillaDocumento> casillas,
                          std::vector<ListaDocumento> listas = {}, std::vector<EtiquetaDocumento> nombres = {},
                          std::vector<EtiquetaDocumento> totales = {}, std::vector<PistaDocumento> pistas = {});

// The look-up of a header box in a master table by its code: name field, name label.
BusquedaCasilla busqueda_codigo(const QString& tabla, const QString& campo_nombre, int etiqueta);

}  // namespace tpv
