// Treasury: the six receipt and payment tables, income and expenses, and the link between
// closing invoices and their tickets.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

// The short name of each table, which its index names begin with.
struct Sigla {
    const char* tabla;
    const char* sigla;
};
constexpr Sigla kSiglas[] = {
    {"Recibos de Clientes", "RDC"},      {"Cobros de Notas de Venta", "CNV"}, {"Pagos a Proveedores", "PPR"},
    {"Pagos de Notas de Compra", "PNC"}, {"Pagos a Representantes", "PRE"},  {"Pagos a Dependientes", "PDE"},
    {"Ingresos", "ING"},                 {"Gastos", "GAS"},
};

QString sigla(const QString& tabla)
{
    for (const Sigla& s : kSiglas)
        if (tabla == QLatin1String(s.tabla))
            return QString::fromLatin1(s.sigla);
    return {};
}

// One row per instalment. The number is the first field and the due date the second, for the
// search window and the date order; the rest follows the treasury window's layout. "Estado"
// holds "Pagado" or "Pendiente". The party and till indexes find the instalments of one.
void declara_recibos(Catalogo& c, const TablaTesoreria& r)
{
    const QString s = sigla(r.tabla);
    c.declara(r.tabla)
        .largo(r.numero)
        .fecha(r.fecha)
        .entero("Moneda")
        .simple("Importe")
        .largo(r.tercero)
        .largo("Caja")
        .fecha("Fecha Libramiento")
        .texto("Estado", 10)
        .texto("Lugar Libramiento", 40)
        .largo(r.referencia)
        .entero("Orden")
        .texto("Descripcion", 40)
        .texto("Clausulas", 40)
        .texto("Banco", 40)
        .texto("Domicilio Banco", 40)
        .largo("Codigo Postal Banco")
        .texto("Poblacion Banco", 40)
        .texto("Provincia Banco", 25)
        .texto("Pais Banco", 25)
        .texto("Entidad", 4)
        .texto("Sucursal", 4)
        .texto("DC", 2)
        .texto("Cuenta", 10)
        .memo("Observaciones")
        .clave(s + "_NUM", {r.numero})
        .indice(s + "_VEN", {r.fecha})
        .indice(s + (r.referencia == QLatin1String("Factura") ? "_FAC" : "_PTR"), {r.referencia})
        .indice(s + "_" + r.tercero.left(3).toUpper(), {r.tercero})
        .indice(s + "_CAJ", {"Caja"});
}

void declara_movimientos(Catalogo& c, const TablaTesoreria& m)
{
    const QString s = sigla(m.tabla);
    c.declara(m.tabla)
        .largo(m.numero)
        .fecha(m.fecha)
        .entero("Moneda")
        .simple("Importe")
        .largo("Caja")
        .texto("Causante", 40)
        .texto("Descripcion", 40)
        .memo("Observaciones")
        .clave(s + "_NUM", {m.numero})
        .indice(s + "_FEC", {m.fecha})
        .indice(s + "_CAJ", {"Caja"});
}

}  // namespace

void declara_tesoreria(Catalogo& c)
{
    for (const TablaTesoreria& t : tablas_tesoreria()) {
        if (t.de_plazos())
            declara_recibos(c, t);
        else
            declara_movimientos(c, t);
    }

    // One row per ticket taken into a closing invoice of the cash close, keyed on both numbers
    // (a ticket is in one closing invoice at a time) and looked up by either.
    c.declara("Tickets en Facturas de Venta")
        .largo("Numero Factura")
        .largo("Numero Ticket")
        .clave("TFV_FAC", {"Numero Factura", "Numero Ticket"})
        .indice("TFV_TIC", {"Numero Ticket"});
}

}  // namespace tpv::esquema

namespace tpv {

const QList<TablaTesoreria>& tablas_tesoreria()
{
    static const QList<TablaTesoreria> t{
        {"Recibos de Clientes", "Numero Recibo", "Vencimiento", "Cliente", "Clientes", "Razon Social", "Factura", false},
        {"Cobros de Notas de Venta", "Numero Cobro", "Vencimiento", "Cliente", "Clientes", "Razon Social", "Factura", true},
        {"Pagos a Proveedores", "Numero Pago", "Vencimiento", "Proveedor", "Proveedores", "Razon Social", "Factura", false},
        {"Pagos de Notas de Compra", "Numero Pago", "Vencimiento", "Proveedor", "Proveedores", "Razon Social", "Factura",
         true},
        {"Pagos a Representantes", "Numero Pago", "Vencimiento", "Representante", "Representantes", "Nombre", "Factura",
         false},
        {"Pagos a Dependientes", "Numero Pago", "Vencimiento", "Dependiente", "Dependientes", "Nombre", "Parte Trabajo",
         false},
        {"Ingresos", "Numero Ingreso", "Fecha", {}, {}, {}, {}, false},
        {"Gastos", "Numero Gasto", "Fecha", {}, {}, {}, {}, false},
    };
    return t;
}

const TablaTesoreria* tabla_tesoreria(const QString& nombre)
{
    for (const TablaTesoreria& t : tablas_tesoreria())
        if (t.tabla == nombre)
            return &t;
    for (const TablaTesoreria& t : tablas_tesoreria())
        if (mismo_nombre(t.tabla, nombre))
            return &t;
    return nullptr;
}

}  // namespace tpv
