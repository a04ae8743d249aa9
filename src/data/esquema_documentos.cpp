// Documents: a header table "Cabecera " + type and a line table "Lineas " + type for each of
// the eleven document types. Index names are "C" (header) or "L" (lines) + three letters of
// the type + "_" + three letters of the field.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

QString cabecera(const QString& tipo) { return QStringLiteral("Cabecera ") + tipo; }
QString lineas(const QString& tipo) { return QStringLiteral("Lineas ") + tipo; }

// The line table, the same for every type; the supplier-side lines that order receiving fills
// carry the job number "Obra" besides, copied from the supplier-order line into the purchase
// lines (a writer that rewrites the lines carries it over).
void declara_lineas(Catalogo& c, const QString& tipo, const QString& sigla, bool conObra = false)
{
    DeclaraTabla t = c.declara(lineas(tipo));
    t.largo("Numero")
        .largo("Linea")
        .texto("Articulo", 13)
        .texto("Descripcion", 40)
        .simple("Coste")
        .texto("Talla", 15)
        .texto("Color", 15)
        .simple("Cantidad")
        .simple("Precio")
        .simple("Descuento")
        .simple("IVA")
        .simple("RE");
    if (conObra)
        t.largo("Obra");
    t.clave("L" + sigla + "_NUM", {"Numero", "Linea"}).indice("L" + sigla + "_ART", {"Articulo"});
}

// The customer's data copied into a sales document, from "Razon Social" to "Telefono".
void datos_cliente(DeclaraTabla& t)
{
    t.texto("Razon Social", 40)
        .texto("Domicilio", 40)
        .largo("Codigo Postal")
        .texto("Poblacion", 40)
        .texto("Provincia", 25)
        .texto("Pais", 25)
        .texto("Telefono", 17);
}

void envio_e_importes(DeclaraTabla& t)
{
    t.texto("Notas", 40)
        .texto("Transportista", 40)
        .texto("Tipo Portes", 1)
        .simple("Descuento PP")
        .simple("Gastos")
        .simple("Portes");
}

// The last field of every header and its indexes. "Total Documento" keeps the document's total
// in its own currency, written by the totals engine with every change of the document, so lists
// sort and filter on it without totalling again. Its index (`indice_total`) begins with the
// currency: within one currency the order of the kept totals is the order of their amounts in the
// principal currency, so the search list reads each currency's documents in order from it and
// merges them. The party's index ends with the number, the list's order among one party's
// documents: the search list sorted by party reads it in order, where the party alone would leave
// the documents of the counter customer (nearly every ticket) to be sorted by number.
void indices_cabecera(DeclaraTabla& t, const QString& sigla, const QString& tercero)
{
    t.doble("Total Documento", QVariant());
    t.clave("C" + sigla + "_NUM", {"Numero"})
        .indice("C" + sigla + "_FEC", {"Fecha"})
        .indice("C" + sigla + (tercero == QLatin1String("Cliente") ? "_CLI" : "_PRO"), {tercero, "Numero"});
}

// Declared after every other index of the header, which keep their positions.
void indice_total(DeclaraTabla& t, const QString& sigla)
{
    t.indice("C" + sigla + "_TOT", {"Moneda", "Total Documento", "Numero"});
}

// The delivery notes not yet marked invoiced, by party and number: what the invoicing runs list
// for one party and how they find the next party with such notes, without reading the notes that
// were invoiced long ago. The condition is the one their queries state (rules/operaciones/facturacion_albaranes.cpp).
// Declared last.
void indice_pendientes(DeclaraTabla& t, const QString& sigla, const QString& tercero)
{
    t.indice_parcial("C" + sigla + "_PEN", {tercero, "Numero"}, QStringLiteral("IFNULL(\"Facturado\", 0) = 0"));
}

// The payment method, and the agent of a sales document, that the header names: a deletion of
// that master counts its documents here. Declared last, so that the earlier ones keep their
// positions.
void indices_citas(DeclaraTabla& t, const QString& sigla, bool representante)
{
    if (representante)
        t.indice("C" + sigla + "_REP", {"Representante"});
    t.indice("C" + sigla + "_FPA", {"Forma de Pago"});
}

// Text widths of the sales headers below are the entry limits of the document windows ("Notas"
// and "Transportista" take 40, wider than the invoicing window's 17); "Documento" takes the
// longest mark written on it ("En ContaPlus con fecha " and a date, "En " + type + " nº " +
// number).

// Quotes, proformas, customer orders and sales delivery notes: one layout, the marks
// "Facturado" and "Documento" after "Realizado por".
void declara_documento_venta(Catalogo& c, const QString& tipo, const QString& sigla,
                             bool conPedidoServido, bool albaran = false)
{
    DeclaraTabla t = c.declara(cabecera(tipo));
    t.largo("Numero")
        .fecha("Fecha")
        .entero("Moneda")
        .largo("Cliente")
        .memo("Observaciones")
        .largo("Representante")
        .simple("Comision")
        .texto("Aplicar Comision", 15)
        .largo("Forma de Pago")
        .fecha("Fecha Caducidad")
        .texto("Realizado por", 40)
        .booleano("Facturado")
        .texto("Documento", 50);
    datos_cliente(t);
    envio_e_importes(t);
    if (conPedidoServido)
        t.largo("Pedido Servido");
    indices_cabecera(t, sigla, QStringLiteral("Cliente"));
    if (conPedidoServido)
        t.indice("C" + sigla + "_PSE", {"Pedido Servido"});
    indice_total(t, sigla);
    indices_citas(t, sigla, true);
    if (albaran)
        indice_pendientes(t, sigla, QStringLiteral("Cliente"));
    declara_lineas(c, tipo, sigla);
}

// Sales invoices and notes: the same fields in the invoice window's order, the marks last;
// invoices add the cash-close mark and the customer order they served.
void declara_factura_venta(Catalogo& c, const QString& tipo, const QString& sigla, bool factura)
{
    DeclaraTabla t = c.declara(cabecera(tipo));
    t.largo("Numero").fecha("Fecha").entero("Moneda").largo("Cliente").memo("Observaciones");
    if (factura)
        t.booleano("Cierre Caja");
    t.largo("Representante")
        .simple("Comision")
        .texto("Aplicar Comision", 15)
        .largo("Forma de Pago")
        .fecha("Fecha Caducidad")
        .texto("Realizado por", 40);
    datos_cliente(t);
    envio_e_importes(t);
    t.booleano("Facturado").texto("Documento", 50);
    if (factura)
        t.largo("Pedido Servido");
    indices_cabecera(t, sigla, QStringLiteral("Cliente"));
    t.indice("C" + sigla + "_REP", {"Representante"});
    if (factura)
        t.indice("C" + sigla + "_PSE", {"Pedido Servido"});
    indice_total(t, sigla);
    indices_citas(t, sigla, false);
    declara_lineas(c, tipo, sigla);
}

// Purchase documents: supplier orders, delivery notes, invoices and notes. "referencia" is the
// supplier's own number of the document; delivery notes and invoices keep the supplier order
// they received in "Pedido Recibido"; their lines and the order lines carry "Obra". "Fecha" is
// second, for the search window.
void declara_documento_compra(Catalogo& c, const QString& tipo, const QString& sigla,
                              const QString& referencia, bool conPedidoRecibido, bool conObra,
                              bool albaran = false)
{
    DeclaraTabla t = c.declara(cabecera(tipo));
    t.largo("Numero")
        .fecha("Fecha")
        .largo("Proveedor")
        .texto(referencia, 25)
        .largo("Forma de Pago")
        .memo("Observaciones")
        .texto("Transportista", 40)
        .texto("Tipo Portes", 1)
        .simple("Descuento PP")
        .simple("Gastos")
        .simple("Portes")
        .entero("Moneda")
        .booleano("Facturado")
        .texto("Documento", 50);
    if (conPedidoRecibido)
        t.largo("Pedido Recibido");
    indices_cabecera(t, sigla, QStringLiteral("Proveedor"));
    if (conPedidoRecibido)
        t.indice("C" + sigla + "_PRE", {"Pedido Recibido"});
    indice_total(t, sigla);
    indices_citas(t, sigla, false);
    if (albaran)
        indice_pendientes(t, sigla, QStringLiteral("Proveedor"));
    declara_lineas(c, tipo, sigla, conObra);
}

}  // namespace

void declara_documentos(Catalogo& c)
{
    // Tickets: prices include tax; the total is kept only in "Total Documento". Columns in the
    // order the ticket window writes them (older files have "Forma de Pago" and "Aplazado"
    // appended). "Forma de Pago" holds "Efectivo" or "Tarjeta", not a payment-method code;
    // "Hora" is the time of the last save. "CTIV_CAJ" and "CTIV_DEP" serve the cash close and the till and assistant tabs.
    {
        DeclaraTabla t = c.declara(cabecera("Tickets de Venta"));
        t.largo("Numero")
            .fecha("Fecha")
            .fecha("Hora")
            .entero("Moneda")
            .largo("Cliente")
            .largo("Caja")
            .largo("Dependiente")
            .booleano("Cuenta")
            .texto("Forma de Pago", 10, texto_vacio())
            .simple("Entrega")
            .memo("Observaciones")
            .simple("Descuento PP")
            .booleano("Aplazado")
            .booleano("Facturado")
            .texto("Documento", 50);
        indices_cabecera(t, "TIV", QStringLiteral("Cliente"));
        t.indice("CTIV_CAJ", {"Caja"})
            .indice("CTIV_DEP", {"Dependiente"});
        indice_total(t, "TIV");
        // The deferred tickets alone, a handful among every sale: their list seeks here instead
        // of reading every ticket.
        t.indice_parcial("CTIV_APL", {"Numero"}, QStringLiteral("\"Aplazado\" <> 0"));
        // A customer's balance sums the kept total and the amount handed over of each of its
        // tickets (the counter customer holds most of them): read from here, never from the rows.
        t.indice("CTIV_SAL", {"Cliente", "Moneda", "Total Documento", "Entrega"});
    }
    declara_lineas(c, "Tickets de Venta", "TIV");

    declara_factura_venta(c, "Facturas de Venta", "FAV", true);
    declara_factura_venta(c, "Notas de Venta", "NOV", false);

    declara_documento_venta(c, "Presupuestos de Venta", "PRV", false);
    declara_documento_venta(c, "Facturas ProForma", "FPF", false);
    declara_documento_venta(c, "Pedidos de Clientes", "PDC", false);
    declara_documento_venta(c, "Albaranes de Venta", "ALV", true, true);

    declara_documento_compra(c, "Pedidos a Proveedores", "PAP", "Su Pedido", false, true);
    declara_documento_compra(c, "Albaranes de Compra", "ALC", "Su Albaran", true, true, true);
    declara_documento_compra(c, "Facturas de Compra", "FAC", "Su Factura", true, true);
    declara_documento_compra(c, "Notas de Compra", "NOC", "Su Nota", false, false);
}

}  // namespace tpv::esquema
