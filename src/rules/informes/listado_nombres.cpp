// What the listings window offers for a table: its stored fields, the calculated names of the
// table and of its document type, the kind of each calculated name, and how the range boxes of a
// stored field take their bounds.
#include "rules/informes/listados.h"

#include "rules/documentos/tipos_documento.h"

#include "base/error.h"
#include "base/variables.h"
#include "data/catalogo.h"
#include "data/columnas.h"

#include <QHash>

namespace tpv {

namespace {

// A name offered only while serie B documents are on.
struct Nombre {
    // Points at a string literal, so it stays valid for the whole run and nobody has to free it.
    // The bytes are UTF-8 (names such as "Nº Total Tickets" are not plain ASCII), so a reader has
    // to convert them with fromUtf8.
    const char* texto;
    // An entry written with its text alone gets false here, which means the name is offered
    // whether serie B is on or not.
    bool serie_b = false;
};

// Keyed by the exact table name. A name added here also needs an entry in `tipos_calculados` with
// the same spelling; without one its kind comes out empty, and the listing neither formats it as
// money nor sums it.
const QHash<QString, QList<Nombre>>& calculados_de_tabla()
{
    // Built at the first call and then kept. The serie B switch is not looked at here but in
    // `calculados_listado`, so changing it needs no rebuild.
    static const QHash<QString, QList<Nombre>> t = {
        {QStringLiteral("Articulos"),
         {{"PVP1 con IVA"}, {"Beneficio Actual"}, {"Stock Vendido"}, {"Importe Total Ventas"}, {"Stock Comprado"},
          {"Importe Total Compras"}, {"Stock Notas Venta", true}, {"Importe Notas Venta", true},
          {"Stock Notas Compra", true}, {"Importe Notas Compra", true}, {"Fecha Ultima Venta"},
          {"Ultimo Precio Venta"}, {"Fecha Ultima Compra"}, {"Valor Ultimo"}, {"Coste Promedio"},
          {"Valor Promedio"}}},
        {QStringLiteral("Clientes"),
         {{"Saldo Actual"}, {"Nº Total Tickets"}, {"Importe Total Tickets"}, {"Importe Cobrado en Tickets"},
          {"Nº Total Facturas"}, {"Importe Total Facturas"}, {"Nº Total Recibos"}, {"Importe Total Recibos"},
          {"Nº Total Notas", true}, {"Importe Total Notas", true}, {"Nº Total Cobros de Notas", true},
          {"Importe Total Cobros de Notas", true}, {"Fecha Ultima Factura"}, {"Importe Ultima Factura"},
          {"Fecha Primera Factura"}, {"Importe Primera Factura"}}},
        {QStringLiteral("Proveedores"),
         {{"Saldo Actual"}, {"Nº Total Facturas"}, {"Importe Total Facturas"}, {"Nº Total Pagos"},
          {"Importe Total Pagos"}, {"Nº Total Notas", true}, {"Importe Total Notas", true},
          {"Nº Total Pagos de Notas", true}, {"Importe Total Pagos de Notas", true}, {"Fecha Ultima Factura"},
          {"Importe Ultima Factura"}, {"Fecha Primera Factura"}, {"Importe Primera Factura"}}},
        {QStringLiteral("Representantes"),
         {{"Saldo Actual"}, {"Nº Total Facturas"}, {"Importe Total Facturas"}, {"Importe Comisiones Facturas"},
          {"Nº Total Pagos"}, {"Importe Total Pagos"}, {"Nº Total Notas", true}, {"Importe Total Notas", true},
          {"Importe Comisiones Notas", true}, {"Fecha Ultima Factura"}, {"Importe Ultima Factura"},
          {"Comision Ultima Factura"}}},
        {QStringLiteral("Familias"),
         {{"Saldo Actual"}, {"Stock Vendido"}, {"Importe Vendido"}, {"Stock Comprado"}, {"Importe Comprado"},
          {"Stock Notas Venta", true}, {"Importe Notas Venta", true}, {"Stock Notas Compra", true},
          {"Importe Notas Compra", true}, {"Fecha Ultima Venta"}, {"Fecha Ultima Compra"}}},
        {QStringLiteral("Zonas"),
         {{"Saldo Actual"}, {"Nº Total Facturas"}, {"Importe Total Facturas"}, {"Nº Total Recibos"},
          {"Importe Total Recibos"}, {"Nº Total Notas", true}, {"Importe Total Notas", true},
          {"Nº Total Cobros de Notas", true}, {"Importe Total Cobros de Notas", true}, {"Fecha Ultima Factura"},
          {"Importe Ultima Factura"}, {"Fecha Primera Factura"}, {"Importe Primera Factura"}}},
        {QStringLiteral("Dependientes"),
         {{"Saldo Actual"}, {"Nº Total Tickets"}, {"Importe Total Tickets"}, {"Nº Total Pagos"},
          {"Importe Total Pagos"}, {"Fecha Ultimo Ticket"}, {"Importe Ultimo Ticket"}, {"Fecha Primer Ticket"},
          {"Importe Primer Ticket"}}},
        {QStringLiteral("Cajas"),
         {{"Saldo Actual"}, {"Nº Total Tickets"}, {"Importe Total Tickets"}, {"Nº Total Recibos"},
          {"Importe Total Recibos"}, {"Nº Total Ingresos"}, {"Importe Total Ingresos"},
          {"Nº Total Pagos a Proveedores"}, {"Importe Total Pagos a Proveedores"},
          {"Nº Total Pagos a Representantes"}, {"Importe Total Pagos a Representantes"},
          {"Nº Total Pagos a Dependientes"}, {"Importe Total Pagos a Dependientes"}, {"Nº Total Gastos"},
          {"Importe Total Gastos"}, {"Nº Total Cobros Notas Venta", true},
          {"Importe Total Cobros Notas Venta", true}, {"Nº Total Pagos Notas Compra", true},
          {"Importe Total Pagos Notas Compra", true}}},
    };
    return t;
}

// The literals are read as UTF-8; read as Latin-1, a "º" or an accented letter would become two
// characters and the name would no longer match.
QStringList lista(std::initializer_list<const char*> nombres)
{
    QStringList r;
    for (const char* n : nombres)
        r.append(QString::fromUtf8(n));
    return r;
}

// The totals components and calculated names a document type offers, in the order offered.
QStringList calculados_de_tipo(const QString& tipo)
{
    // Ten names. Despite its name it also serves four sales types below, which add "Coste" and
    // "Beneficio" to it and so offer twelve.
    static const QStringList compra_corta = lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                                                   "Base Imponible", "Importe IVA", "Importe RE", "Gastos", "Portes",
                                                   "Total"});
    // One base, tax and surcharge per rate, kept apart because tickets offer these nine without
    // the rest of `cabeza`.
    static const QStringList por_tipo = lista({"Base 4%", "Base 7%", "Base 16%", "IVA 4%", "IVA 7%", "IVA 16%",
                                               "RE 0.5%", "RE 1%", "RE 4%"});
    static const QStringList cabeza = lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                                             "Base Imponible", "Importe IVA", "Importe RE"});
    static const QStringList pie = lista({"Gastos", "Portes", "Total"});
    // The types are tested one by one and the first match returns, so a new document type offers
    // nothing until it is added to one of these conditions.
    if (tipo == TipoPedidosProveedores || tipo == TipoAlbaranesCompra)
        return compra_corta;
    // The breakdown by rate goes between the head and the foot: 7 + 9 + 3 names, and the two of
    // payment make 21.
    if (tipo == TipoFacturasCompra || tipo == TipoNotasCompra)
        return cabeza + por_tipo + pie + lista({"Total Pagado", "Pendiente Pago"});
    if (tipo == TipoPresupuestosVenta || tipo == TipoFacturasProForma ||
        tipo == TipoPedidosClientes || tipo == TipoAlbaranesVenta)
        return compra_corta + lista({"Coste", "Beneficio"});
    // As for purchases but with five names of its own at the end: 7 + 9 + 3 + 5 = 24.
    if (tipo == TipoFacturasVenta || tipo == TipoNotasVenta)
        return cabeza + por_tipo + pie +
               lista({"Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro", "Tickets Incluidos"});
    // Only the taxable base and the tax of the head are offered here, then the nine by rate and
    // five more: 16 names.
    if (tipo == QLatin1String(TipoTickets))
        return lista({"Base Imponible", "Importe IVA"}) + por_tipo +
               lista({"Total", "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro"});
    // An empty type, as when a plain table is listed, ends here and adds no name.
    return {};
}

// One kind per name, whatever table it belongs to: "Saldo Actual" is an amount for customers and
// for tills alike. Two tables therefore cannot use one name for different kinds.
const QHash<QString, QString>& tipos_calculados()
{
    // Filled once by the lambda at the first call. `insert` replaces, so a name put in two of the
    // groups would keep the kind of the later one.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> r;
        const auto pon = [&r](const char* tipo, std::initializer_list<const char*> nombres) {
            for (const char* n : nombres)
                r.insert(QString::fromUtf8(n), QString::fromLatin1(tipo));
        };
        // "Suma Bruto", "Total" and the other components without a rate are not in this group, so
        // their kind is empty; `ejecuta_listado` treats them as money because it marks them as
        // components. "Coste" or "Pendiente Cobro" are not components and depend on this entry.
        pon("importe",
            {"PVP1 con IVA", "Beneficio Actual", "Importe Total Ventas", "Importe Total Compras", "Importe Notas Venta",
             "Importe Notas Compra", "Ultimo Precio Venta", "Valor Ultimo", "Coste Promedio", "Valor Promedio",
             "Saldo Actual", "Importe Total Tickets", "Importe Cobrado en Tickets", "Importe Total Facturas",
             "Importe Total Recibos", "Importe Total Notas", "Importe Total Cobros de Notas",
             "Importe Ultima Factura", "Importe Primera Factura", "Importe Total Pagos",
             "Importe Total Pagos de Notas", "Importe Comisiones Facturas", "Importe Comisiones Notas",
             "Comision Ultima Factura", "Importe Vendido", "Importe Comprado", "Importe Ultimo Ticket",
             "Importe Primer Ticket", "Importe Total Ingresos", "Importe Total Pagos a Proveedores",
             "Importe Total Pagos a Representantes", "Importe Total Pagos a Dependientes", "Importe Total Gastos",
             "Importe Total Cobros Notas Venta", "Importe Total Pagos Notas Compra", "Saldo Tesoreria",
             "Importe Total Presupuestos", "Importe Total Facturas Venta", "Importe Total Facturas Compra",
             "Importe Total Notas Venta", "Importe Total Notas Compra", "Coste", "Beneficio", "Total Cobrado",
             "Pendiente Cobro", "Total Pagado", "Pendiente Pago", "Base 4%", "Base 7%", "Base 16%", "IVA 4%",
             "IVA 7%", "IVA 16%", "RE 0.5%", "RE 1%", "RE 4%"});
        // Counts ("Nº ...") share the kind of stock figures: both are summed, and neither is shown
        // in the second currency.
        pon("cantidad",
            {"Stock Vendido", "Stock Comprado", "Stock Notas Venta", "Stock Notas Compra", "Nº Total Tickets",
             "Nº Total Facturas", "Nº Total Recibos", "Nº Total Notas", "Nº Total Cobros de Notas", "Nº Total Pagos",
             "Nº Total Pagos de Notas", "Nº Total Ingresos", "Nº Total Pagos a Proveedores",
             "Nº Total Pagos a Representantes", "Nº Total Pagos a Dependientes", "Nº Total Gastos",
             "Nº Total Cobros Notas Venta", "Nº Total Pagos Notas Compra", "Nº Total Presupuestos",
             "Nº Total Facturas Venta", "Nº Total Facturas Compra", "Nº Total Notas Venta", "Nº Total Notas Compra"});
        // "Tickets Incluidos" is a text, but this kind gives it what it needs in the list: left
        // alignment and no sum. Its range is compared as text, in a branch that `ejecuta_listado`
        // tests before the one for dates.
        pon("fecha", {"Fecha Ultima Venta", "Fecha Ultima Compra", "Fecha Ultima Factura", "Fecha Primera Factura",
                      "Fecha Ultimo Ticket", "Fecha Primer Ticket", "Tickets Incluidos"});
        return r;
    }();
    return t;
}

// The reference points into the catalogue itself, so callers keep it without copying. An unknown
// name throws instead of giving null, and callers need no check.
const Tabla& tabla_catalogo(const QString& tabla)
{
    const Tabla* t = catalogo().tabla(tabla);
    if (!t)
        throw ErrorTPV(nerror::ArgumentoNoValido, QStringLiteral("La tabla \"%1\" no existe").arg(tabla));
    return *t;
}

// Checks the table first, so a wrong table is reported as such and not as a missing field. It
// looks at the catalogue alone, not at whether the company file has the column.
const Campo& campo_catalogo(const QString& tabla, const QString& campo)
{
    const Campo* c = tabla_catalogo(tabla).campo(campo);
    if (!c)
        throw ErrorTPV(nerror::ArgumentoNoValido,
                       QStringLiteral("El campo \"%1\" no existe en la tabla \"%2\"").arg(campo, tabla));
    return *c;
}

}  // namespace

QStringList campos_listado(QSqlDatabase db, const QString& tabla)
{
    const Tabla& t = tabla_catalogo(tabla);
    // "Gastos" and "Portes" are also names of totals components, and in most tables they are held
    // back here together with "Linea". These two tables keep every field they have.
    const bool todos = tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores");
    QStringList r;
    // The file's own columns in its order, spelt as the catalogue spells them: a field an older
    // file lacks is not offered, and a column the program does not know is never named.
    for (const QString& columna : columnas(db, tabla)) {
        // A null result means a column the catalogue does not know; it is skipped, not reported.
        const Campo* c = t.campo(columna);
        if (!c)
            continue;
        if (!todos && (c->nombre == QLatin1String("Gastos") || c->nombre == QLatin1String("Portes") ||
                       c->nombre == QLatin1String("Linea")))
            continue;
        r.append(c->nombre);
    }
    return r;
}

// The table's own names come first and those of the document type `tabla2` after them. With an
// empty `tabla2` only the first part remains.
QStringList calculados_listado(const QString& tabla, const QString& tabla2)
{
    QStringList r;
    // Read anew at each call, so the names offered follow the switch at once.
    const bool serie_b = vp().ModoBActivo;
    // `value` gives an empty list for a table without calculated names, so such a table adds
    // nothing here.
    for (const Nombre& n : calculados_de_tabla().value(tabla))
        if (serie_b || !n.serie_b)
            r.append(QString::fromUtf8(n.texto));
    return r + calculados_de_tipo(tabla2);
}

// Gives "importe", "cantidad" or "fecha", and an empty text for a name it does not know, which
// includes stored fields.
QString tipo_campo_calculado(const QString& nombre)
{
    return tipos_calculados().value(nombre);
}

// The 19 names the totals engine is asked for, in the order of the longest document types: 7 of
// the head, 9 by rate, 3 of the foot.
const QStringList& componentes_total_listado()
{
    static const QStringList c = lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                                        "Base Imponible", "Importe IVA", "Importe RE", "Base 4%", "Base 7%",
                                        "Base 16%", "IVA 4%", "IVA 7%", "IVA 16%", "RE 0.5%", "RE 1%", "RE 4%",
                                        "Gastos", "Portes", "Total"});
    return c;
}

// Compares the exact text, case included. "Coste" and "Beneficio" give false, so they are worked
// out with the calculated fields and not with the totals.
bool es_componente_total(const QString& nombre)
{
    return componentes_total_listado().contains(nombre);
}

// The type comes from the catalogue, so the connection is not used. An unknown table or field
// throws.
TipoCampoRango tipo_campo_rango(QSqlDatabase, const QString& tabla, const QString& campo)
{
    switch (campo_catalogo(tabla, campo).tipo) {
    case TipoCampo::Booleano:
        return TipoCampoRango::SiNo;
    case TipoCampo::Fecha:
        return TipoCampoRango::Fecha;
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Contador:
        return TipoCampoRango::Entero;
    case TipoCampo::Simple:
    case TipoCampo::Doble:
    case TipoCampo::Moneda:
        return TipoCampoRango::Decimal;
    // Texts and memos end here, as does a field type added later, until it gets a case of its own.
    default:
        return TipoCampoRango::Texto;
    }
}

// The most characters a bound may have. A yes/no field takes two, enough for "Si" or "No"; a date
// takes ten, as in "dd-mm-yyyy"; a number takes nine whatever its type; a text takes the size of
// its field.
int longitud_campo(QSqlDatabase db, const QString& tabla, const QString& campo)
{
    switch (tipo_campo_rango(db, tabla, campo)) {
    case TipoCampoRango::SiNo:
        return 2;
    case TipoCampoRango::Fecha:
        return 10;
    case TipoCampoRango::Entero:
    case TipoCampoRango::Decimal:
        return 9;
    default:
        // A memo has no defined size: 0, no limit.
        return campo_catalogo(tabla, campo).tamano;
    }
}

}  // namespace tpv
