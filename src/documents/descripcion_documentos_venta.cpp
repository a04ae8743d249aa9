// The quotes, pro formas, customer orders and sales delivery notes as a document window: the
// sales description (descripcion_venta.h) with the check box "Facturado" and the box "Documento"
// on the commercial data, and the tab of tools whose frames the window places.

#include "documents/descripcion_venta.h"
#include "documents/documentos_venta.h"
#include "rules/documentos/tipos_documento.h"
#include "shell/formularios.h"

#include <map>

namespace tpv {

namespace {

DescripcionDocumento construye_descripcion(const QString& tipo)
{
    using namespace lugar_venta;
    // The words of the messages are the masculine set for the four, whatever the noun's gender:
    // "Permite añadir un Factura ProForma nuevo."
    DescripcionDocumento d = descripcion_venta(QStringLiteral("frmDocVentas"),
                                               {.tipo = tipo,
                                                .singular = singular_documento(tipo),
                                                .textos = TextosDocumento{},
                                                .rotulo_numero = QStringLiteral("Numero:"),
                                                .cuarta = {QStringLiteral("&Utiles"), {}}});
    d.verificaciones = {{.indice = 0, .nombre = QStringLiteral("chkFacturado"), .texto = QStringLiteral("Facturado"),
                         .campo = QStringLiteral("Facturado"), .lugar = en(Comerciales, 4, 1)}};
    d.casillas.push_back({.indice = 23, .campo = QStringLiteral("Documento"), .ancho = 360, .lugar = en(Comerciales, 4, 3, 3),
                          .teclas = std::nullopt});
    return d;
}

}  // namespace

const DescripcionDocumento& descripcion_documentos_venta(const QString& tipo)
{
    static const std::map<QString, DescripcionDocumento> descripciones = [] {
        std::map<QString, DescripcionDocumento> r;
        for (const QString& t : {TipoPresupuestosVenta, TipoFacturasProForma, TipoPedidosClientes, TipoAlbaranesVenta})
            r.emplace(t, construye_descripcion(t));
        return r;
    }();
    const auto i = descripciones.find(tipo);
    return i != descripciones.end() ? i->second : descripciones.at(TipoPresupuestosVenta);
}

}  // namespace tpv
