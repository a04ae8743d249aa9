/*
 * Makes the description of a sales window in two steps: it first has the shared party description
 * built with the customer's texts, tabs and places, then merges in the agent, commission and
 * shipping parts. The shared step decides which boxes exist, while this code decides on which tab
 * the payment method, carrier and carriage stand. Because the merge orders by index, the pieces
 * may be listed here apart from the shared ones and still end up in one sequence.
 */
#include "documents/descripcion_venta.h"

#include "documents/lineas_factura.h"
#include "rules/numeros/conversiones.h"

namespace tpv {

// Boxes come out as 0, 1, 4, 5 and then 6 to 22 without a gap: the shared step gives 8 and 19 to
// 22, and this one gives 6, 7 and 9 to 18.
DescripcionDocumento descripcion_venta(const QString& ventana, const DatosVenta& datos)
{
    using namespace lugar_venta;
    // The tabs must be listed in the order of the `Pestana` enum, since `en` places a box by tab
    // number: Comerciales is 1, so it has to be the second tab. The payment method at row 2,
    // column 1 of that tab gets its name label from column 2 on. The column callback ignores the
    // window it is given, so the line columns do not depend on it.
    DescripcionDocumento d = descripcion_tercero(
        ventana, {.tipo = datos.tipo,
                  .singular = datos.singular,
                  .textos = datos.textos,
                  .rotulo_numero = datos.rotulo_numero,
                  .pestanas = {{QStringLiteral("Datos &Generales"), {0, 1, 4}},
                               {QStringLiteral("Datos &Comerciales"), {6}},
                               {QStringLiteral("Datos de &Envío"), {11}},
                               datos.cuarta},
                  .rotulo_tercero = QStringLiteral("Cliente:"),
                  .campo_tercero = QStringLiteral("Cliente"),
                  .tabla_tercero = QStringLiteral("Clientes"),
                  .pista_tercero = QStringLiteral("  F4 Buscar Cliente "),
                  .lugar_forma_pago = en(Comerciales, 2, 1),
                  .lugar_transportista = en(Envio, 4, 3),
                  .lugar_portes = en(Envio, 0, 5),
                  .columnas = [](VentanaDocumento&) { return politica_lineas_factura(); }});

    // Empty on purpose: passed as `.teclas`, it leaves a box without a key filter, so names,
    // addresses and the telephone accept letters and signs.
    const std::optional<FiltroTeclas> texto;
    const auto digitos = FiltroTeclas::Digitos;
    // The arguments go by position: boxes, lists, name labels, totals, hints. The agent takes part
    // in three of them under the number 6, as box, label and hint, and its look-up names that
    // label too. The "Importe:" entry is in the totals list, where 0 sorts it before the shared 1
    // to 8, yet its place is on the commercial tab beside the commission and not in the totals
    // panel.
    completa_descripcion(
        d,
        {
            {.indice = 6, .etiqueta = QStringLiteral("Representante:"), .campo = QStringLiteral("Representante"), .ancho = 80,
             .lugar = en(Comerciales, 0, 1), .busqueda = busqueda_codigo(QStringLiteral("Representantes"), QStringLiteral("Nombre"), 6),
             .teclas = digitos, .pista = 6},
            {.indice = 7, .etiqueta = QStringLiteral("Comisión:"), .campo = QStringLiteral("Comision"), .ancho = 80,
             .lugar = en(Comerciales, 1, 1), .derecha = true, .formato = Descuento},
            {.indice = 9, .etiqueta = QStringLiteral("F. Caducidad:"), .campo = QStringLiteral("Fecha Caducidad"), .ancho = 90,
             .lugar = en(Comerciales, 3, 1), .teclas = texto, .fecha = true},
            {.indice = 10, .etiqueta = QStringLiteral("Realizado por:"), .campo = QStringLiteral("Realizado por"), .ancho = 260,
             .lugar = en(Comerciales, 3, 3), .teclas = texto},
            {.indice = 11, .etiqueta = QStringLiteral("Razón Social:"), .campo = QStringLiteral("Razon Social"), .ancho = 420,
             .lugar = en(Envio, 0, 1, 3), .teclas = texto},
            {.indice = 12, .etiqueta = QStringLiteral("Domicilio:"), .campo = QStringLiteral("Domicilio"), .ancho = 420,
             .lugar = en(Envio, 1, 1, 3), .teclas = texto},
            {.indice = 13, .etiqueta = QStringLiteral("Cod. Postal:"), .campo = QStringLiteral("Codigo Postal"), .ancho = 70,
             .lugar = en(Envio, 2, 1), .teclas = digitos, .formato = CodigoPostal},
            {.indice = 14, .etiqueta = QStringLiteral("Población:"), .campo = QStringLiteral("Poblacion"), .ancho = 220,
             .lugar = en(Envio, 2, 3), .teclas = texto},
            {.indice = 15, .etiqueta = QStringLiteral("Provincia:"), .campo = QStringLiteral("Provincia"), .ancho = 220,
             .lugar = en(Envio, 3, 1), .teclas = texto},
            {.indice = 16, .etiqueta = QStringLiteral("Pais:"), .campo = QStringLiteral("Pais"), .ancho = 220,
             .lugar = en(Envio, 3, 3), .teclas = texto},
            {.indice = 17, .etiqueta = QStringLiteral("Telefono:"), .campo = QStringLiteral("Telefono"), .ancho = 160,
             .lugar = en(Envio, 4, 1), .teclas = texto},
            {.indice = 18, .etiqueta = QStringLiteral("Notas:"), .campo = QStringLiteral("Notas"), .ancho = 420,
             .lugar = en(Envio, 5, 1, 3), .teclas = texto},
        },
        {
            {.indice = 0, .nombre = QStringLiteral("comAplicar"), .campo = QStringLiteral("Aplicar Comision"),
             .opciones = {QStringLiteral("Total"), QStringLiteral("Base Imponible")}, .lugar = en(Comerciales, 1, 3),
             .rotulo = QStringLiteral("%. Aplicar comisión sobre:")},
        },
        {{.indice = 6, .lugar = en(Comerciales, 0, 2, 4)}},
        {{.indice = 0, .rotulo = QStringLiteral("Importe:"), .lugar = en(Comerciales, 1, 5)}},
        {{.indice = 6, .texto = [](const VentanaDocumento&) { return QStringLiteral("  F4 Buscar Representante "); }}});
    // The commission in the other currency too.
    d.otra_moneda.push_back({.indice = 9});
    // The fourth tab has its title and data from `datos` but gets no box here; a window can still
    // add some with completa_descripcion, which sorts the lists again.
    return d;
}

}  // namespace tpv
