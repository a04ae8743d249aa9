// The supplier orders and purchase delivery notes as a document window: the purchase description
// (descripcion_compra.h) with the check box "Facturado" and the box "Documento" on the
// commercial data, and the tab of tools whose frame the window places.

#include "documents/descripcion_compra.h"
#include "documents/documentos_compra.h"
#include "rules/documentos/tipos_documento.h"

#include <map>

namespace tpv {

namespace {

DescripcionDocumento construye_descripcion(const QString& tipo, const QString& su_numero, const QString& campo_su_numero)
{
    using namespace lugar_compra;
    DescripcionDocumento d = descripcion_compra(QStringLiteral("frmDocCompras"),
                                                {.tipo = tipo,
                                                 .rotulo_numero = QStringLiteral("Numero:"),
                                                 .rotulo_su_numero = su_numero,
                                                 .campo_su_numero = campo_su_numero,
                                                 .tercera = {QStringLiteral("&Utiles"), {}}});
    d.verificaciones = {{.indice = 0, .nombre = QStringLiteral("chkFacturado"), .texto = QStringLiteral("Facturado"),
                         .campo = QStringLiteral("Facturado"), .lugar = en(Comerciales, 3, 1)}};
    completa_descripcion(d, {{.indice = 23, .campo = QStringLiteral("Documento"), .ancho = 360,
                              .lugar = en(Comerciales, 3, 3, 3), .teclas = std::nullopt}});
    return d;
}

}  // namespace

const DescripcionDocumento& descripcion_documentos_compra(const QString& tipo)
{
    static const std::map<QString, DescripcionDocumento> descripciones = [] {
        std::map<QString, DescripcionDocumento> r;
        r.emplace(TipoPedidosProveedores,
                  construye_descripcion(TipoPedidosProveedores, QStringLiteral("Su Num. Pedido:"), QStringLiteral("Su Pedido")));
        r.emplace(TipoAlbaranesCompra,
                  construye_descripcion(TipoAlbaranesCompra, QStringLiteral("Su Num. Albarán:"), QStringLiteral("Su Albaran")));
        return r;
    }();
    const auto i = descripciones.find(tipo);
    return i != descripciones.end() ? i->second : descripciones.at(TipoPedidosProveedores);
}

}  // namespace tpv
