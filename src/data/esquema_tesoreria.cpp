// Treasury: the six receipt and payment tables, income and expenses, and the link between
// closing invoices and their tickets.

#include "data/esquema_declaraciones.h"

namespace tpv::esquema {

namespace {

struct TablaRecibos {
    const char* tabla;
    const char* sigla;
    const char* numero;      // number field, the key
    const char* tercero;     // party field
    const char* referencia;  // number of the document the instalment belongs to
};

// One row per instalment. The number is the first field and the due date the second, for the
// search window and the date order; the rest follows the treasury window's layout. "Estado"
// holds "Pagado" or "Pendiente". The party and till indexes find the instalments of one.
void declara_recibos(Catalogo& c, const TablaRecibos& r)
{
    const QString sigla = QString::fromLatin1(r.sigla);
    const QString tercero = QString::fromLatin1(r.tercero);
    const QString referencia = QString::fromLatin1(r.referencia);
    c.declara(QString::fromLatin1(r.tabla))
        .largo(QString::fromLatin1(r.numero))
        .fecha("Vencimiento")
        .entero("Moneda")
        .simple("Importe")
        .largo(tercero)
        .largo("Caja")
        .fecha("Fecha Libramiento")
        .texto("Estado", 10)
        .texto("Lugar Libramiento", 40)
        .largo(referencia)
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
        .clave(sigla + "_NUM", {QString::fromLatin1(r.numero)})
        .indice(sigla + "_VEN", {"Vencimiento"})
        .indice(sigla + (referencia == QLatin1String("Factura") ? "_FAC" : "_PTR"), {referencia})
        .indice(sigla + "_" + tercero.left(3).toUpper(), {tercero})
        .indice(sigla + "_CAJ", {"Caja"});
}

void declara_movimientos(Catalogo& c, const QString& tabla, const QString& numero, const QString& sigla)
{
    c.declara(tabla)
        .largo(numero)
        .fecha("Fecha")
        .entero("Moneda")
        .simple("Importe")
        .largo("Caja")
        .texto("Causante", 40)
        .texto("Descripcion", 40)
        .memo("Observaciones")
        .clave(sigla + "_NUM", {numero})
        .indice(sigla + "_FEC", {"Fecha"})
        .indice(sigla + "_CAJ", {"Caja"});
}

}  // namespace

void declara_tesoreria(Catalogo& c)
{
    static const TablaRecibos kRecibos[] = {
        {"Recibos de Clientes", "RDC", "Numero Recibo", "Cliente", "Factura"},
        {"Cobros de Notas de Venta", "CNV", "Numero Cobro", "Cliente", "Factura"},
        {"Pagos a Proveedores", "PPR", "Numero Pago", "Proveedor", "Factura"},
        {"Pagos de Notas de Compra", "PNC", "Numero Pago", "Proveedor", "Factura"},
        {"Pagos a Representantes", "PRE", "Numero Pago", "Representante", "Factura"},
        {"Pagos a Dependientes", "PDE", "Numero Pago", "Dependiente", "Parte Trabajo"},
    };
    for (const TablaRecibos& r : kRecibos)
        declara_recibos(c, r);

    declara_movimientos(c, "Ingresos", "Numero Ingreso", "ING");
    declara_movimientos(c, "Gastos", "Numero Gasto", "GAS");

    // One row per ticket taken into a closing invoice of the cash close, keyed on both numbers
    // (a ticket is in one closing invoice at a time) and looked up by either.
    c.declara("Tickets en Facturas de Venta")
        .largo("Numero Factura")
        .largo("Numero Ticket")
        .clave("TFV_FAC", {"Numero Factura", "Numero Ticket"})
        .indice("TFV_TIC", {"Numero Ticket"});
}

}  // namespace tpv::esquema
