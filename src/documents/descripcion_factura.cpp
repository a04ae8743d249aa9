// The sales invoice and the sales note as a document window: the sales description they share
// with the other sales documents (descripcion_venta.h), completed with their own: the note
// without the cash-close box and the tickets list, its receipts called collections.

#include "base/ajustes.h"
#include "documents/descripcion_venta.h"
#include "documents/factura_venta.h"
#include "rules/tipos_documento.h"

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
    // A document made from delivery notes is changed only when the company allows it.
    d.almacen = [tipo = d.tipo](QSqlDatabase db) {
        AlmacenDocumentos a(db, tipo);
        a.permite_modificar_con_albaranes(ajuste_si(ajuste::ModificarFacturasAlbaranes));
        return a;
    };
    if (!nota)
        d.verificaciones = {{.indice = 0, .nombre = QStringLiteral("chkCierreCaja"), .texto = QStringLiteral("Cierre de Caja"),
                             .campo = QStringLiteral("Cierre Caja"), .lugar = en(Generales, 3, 1)}};
    d.filas = {
        {.indice = 0,
         .nombre = QStringLiteral("lvRecibos"),
         .columnas = {{QStringLiteral("Num."), 55},
                      {QStringLiteral("Vencimiento"), 90},
                      {QStringLiteral("Importe"), 90, true},
                      {QStringLiteral("Estado"), 80},
                      {QStringLiteral("Banco"), 130},
                      {QStringLiteral("Domicilio Banco"), 130},
                      {QStringLiteral("Ent."), 50},
                      {QStringLiteral("Suc."), 50},
                      {QStringLiteral("DC"), 35},
                      {QStringLiteral("Cuenta"), 100}},
         .lugar = en(Cuarta, 0, 0, 6)},
    };
    if (!nota)
        d.filas.push_back({.indice = 1,
                           .nombre = QStringLiteral("lvTickets"),
                           .columnas = {{QStringLiteral("Num."), 55}, {QStringLiteral("Fecha"), 85}, {QStringLiteral("Total"), 80, true}},
                           .lugar = aparte(Generales)});
    d.totales.push_back({.indice = 9, .rotulo = QStringLiteral("Suma:"), .lugar = en(Cuarta, 1, 3)});
    d.totales.push_back({.indice = 10, .rotulo = QStringLiteral("Pte. Cobro:"), .lugar = en(Cuarta, 1, 5)});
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
