// The purchase invoice and the purchase note as a document window: the purchase description they
// share with the supplier orders and delivery notes (descripcion_compra.h), completed with their
// own third tab, the payments, and the store that keeps a document made from delivery notes
// unless the company allows changing it.

#include "documents/descripcion_compra.h"
#include "documents/factura_compra.h"
#include "documents/pestana_recibos.h"
#include "rules/documentos/tipos_documento.h"

namespace tpv {

namespace {

DescripcionDocumento construye_descripcion(const QString& tipo)
{
    const bool nota = tipo == TipoNotasCompra;
    DescripcionDocumento d = descripcion_compra(
        QStringLiteral("frmFacCompras"),
        {.tipo = nota ? TipoNotasCompra : TipoFacturasCompra,
         .textos = TextosDocumento::femeninos(),
         .rotulo_numero = nota ? QStringLiteral("Nº Nota:") : QStringLiteral("Nº Factura:"),
         .rotulo_su_numero = nota ? QStringLiteral("Su Num. Nota:") : QStringLiteral("Su Num. Factura:"),
         .campo_su_numero = nota ? QStringLiteral("Su Nota") : QStringLiteral("Su Factura"),
         .tercera = {QStringLiteral("&Pagos"), {}, 0}});
    d.almacen = almacen_factura(d.tipo);
    pon_pestana_recibos(d, tipo_documento(d.tipo), 0, lugar_compra::Tercera);
    return d;
}

}  // namespace

const DescripcionDocumento& descripcion_factura_compra(const QString& tipo)
{
    static const DescripcionDocumento factura = construye_descripcion(TipoFacturasCompra);
    static const DescripcionDocumento nota = construye_descripcion(TipoNotasCompra);
    return tipo == TipoNotasCompra ? nota : factura;
}

}  // namespace tpv
