// The sales invoice and the sales note as a document window: the sales description they share
// with the other sales documents (descripcion_venta.h), completed with their own: the note
// without the cash-close box and the tickets list, its receipts called collections.

#include "documents/descripcion_venta.h"
#include "documents/factura_venta.h"
#include "documents/pestana_recibos.h"
#include "rules/documentos/tipos_documento.h"

namespace tpv {

namespace {

DescripcionDocumento construye_descripcion(const QString& tipo)
{
    using namespace lugar_venta;
    const bool nota = tipo == TipoNotasVenta;
    DescripcionDocumento d = descripcion_venta(
        QStringLiteral("frmFacVentas"),
        {.tipo = nota ? TipoNotasVenta : TipoFacturasVenta,
         .singular = nota ? QStringLiteral("Nota de Venta") : QStringLiteral("Factura de Venta"),
         .textos = TextosDocumento::femeninos(),
         .rotulo_numero = QStringLiteral("Nº Factura:"),
         .cuarta = {nota ? QStringLiteral("Co&bros") : QStringLiteral("&Recibos"), {}, 0}});
    d.almacen = almacen_factura(d.tipo);
    if (!nota)
        d.verificaciones = {{.indice = 0, .nombre = QStringLiteral("chkCierreCaja"), .texto = QStringLiteral("Cierre de Caja"),
                             .campo = QStringLiteral("Cierre Caja"), .lugar = en(Generales, 3, 1)}};
    pon_pestana_recibos(d, tipo_documento(d.tipo), 0, Cuarta);
    if (!nota)
        d.filas.push_back({.indice = 1,
                           .nombre = QStringLiteral("lvTickets"),
                           .columnas = {{QStringLiteral("Num."), 55}, {QStringLiteral("Fecha"), 85}, {QStringLiteral("Total"), 80, true}},
                           .lugar = aparte(Generales)});
    return d;
}

}  // namespace

const DescripcionDocumento& descripcion_factura(const QString& tipo)
{
    static const DescripcionDocumento factura = construye_descripcion(TipoFacturasVenta);
    static const DescripcionDocumento nota = construye_descripcion(TipoNotasVenta);
    return tipo == TipoNotasVenta ? nota : factura;
}

}  // namespace tpv
