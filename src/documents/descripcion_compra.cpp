/*
 * Builds the description of a purchases window from the data that tells one kind of purchase
 * document from another. The description common to all party documents is filled in with the
 * supplier's texts, table and places; then the box for the supplier's own number and the
 * label-printing command are added to it.
 */
#include "documents/descripcion_compra.h"

#include "documents/lineas_compra.h"
#include "documents/ventana_compra.h"
#include "shell/formularios.h"

#include <algorithm>

namespace tpv {

DescripcionDocumento descripcion_compra(const QString& ventana, const DatosCompra& datos)
{
    using namespace lugar_compra;
    // The first two tabs are fixed and the third comes from `datos`. The column function ignores
    // its window, so the line columns do not depend on it.
    DescripcionDocumento d = descripcion_tercero(
        ventana, {.tipo = datos.tipo,
                  .singular = singular_documento(datos.tipo),
                  .textos = datos.textos,
                  .rotulo_numero = datos.rotulo_numero,
                  .pestanas = {{QStringLiteral("Datos &Generales"), {0, 1, 4}}, {QStringLiteral("Datos &Comerciales"), {8}}, datos.tercera},
                  .rotulo_tercero = QStringLiteral("Proveedor:"),
                  .campo_tercero = QStringLiteral("Proveedor"),
                  .tabla_tercero = QStringLiteral("Proveedores"),
                  .pista_tercero = QStringLiteral("  F4 Buscar Proveedor "),
                  .lugar_forma_pago = en(Comerciales, 0, 1),
                  .lugar_transportista = en(Comerciales, 1, 1),
                  .lugar_portes = en(Comerciales, 2, 1),
                  .columnas = [](VentanaDocumento&) { return politica_lineas_compra(); }});
    completa_descripcion(d, {{.indice = 3, .etiqueta = datos.rotulo_su_numero, .campo = datos.campo_su_numero, .ancho = 200,
                              .lugar = en(Generales, 3, 1, 2), .teclas = std::nullopt}});
    // The supplier's own number comes after the supplier in the tab order.
    auto& c = d.casillas;
    // Box 3 must already be in the list, hence after `completa_descripcion`. The rotation needs it
    // to stand before box 4: 3, 4, 5 becomes 4, 3, 5, and the boxes after the supplier keep their
    // places.
    const auto su_numero = std::find_if(c.begin(), c.end(), [](const CasillaDocumento& k) { return k.indice == 3; });
    const auto proveedor = std::find_if(c.begin(), c.end(), [](const CasillaDocumento& k) { return k.indice == 4; });
    std::rotate(su_numero, su_numero + 1, proveedor + 1);

    // The command, its bar button and its hint are tied together by the key "etiquetas", which
    // must be the same in all three.
    d.comandos.push_back({"etiquetas", "Etiquetas", "Etiquetas (Ctrl+T)", {TeclaComando::con(Qt::Key_T, Qt::ControlModifier)},
                          de_ventana<VentanaCompra, &VentanaCompra::etiquetas_documento>()});
    // Placed right after "imprimir"; in a bar without that key `indexOf` gives -1, and the button
    // goes first.
    d.barra.insert(d.barra.indexOf(QStringLiteral("imprimir")) + 1, QStringLiteral("etiquetas"));
    d.pistas_barra.insert(QStringLiteral("etiquetas"),
                          QStringLiteral("Imprime etiquetas ") + d.textos.del + d.singular + QStringLiteral(" actual."));
    return d;
}

}  // namespace tpv
